// SPDX-License-Identifier: GPL-3.0-or-later
// Printing formulas and their derivatives. A call whose argument holds another call costs a
// look at where the reader would cut it; nested calls make each level look again.
#include "expr/Derivative.h"
#include "expr/Parser.h"
#include "expr/Printer.h"
#include "expr/VariableCells.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace drovan;

std::string nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "sin(x*(y+";
    text += "x";
    for (int i = 0; i < depth; ++i)
        text += "))";
    return text;
}

void printTypedFormula(benchmark::State& state) {
    const VariableCells cells;
    const ExprTree tree = parseExpression(
        "sqrt(x^2+y^2)*exp(-x*y/2*(cos x))+atan(y/x)-log(abs(sin(x*(y+(cos x)))))", cells.fileOrder());
    for (auto _ : state)
        benchmark::DoNotOptimize(printExpression(*tree));
}
BENCHMARK(printTypedFormula);

// sin(x*(y+sin(x*(y+...)))) nested `depth` deep, or its derivative with respect to x.
void printNested(benchmark::State& state) {
    const VariableCells cells;
    ExprTree tree = parseExpression(nested(static_cast<int>(state.range(0))), cells.fileOrder());
    if (state.range(1)) tree = derivative(*tree, cells.variableX);
    std::size_t length = 0;
    for (auto _ : state) {
        const std::string text = printExpression(*tree);
        length = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["chars"] = static_cast<double>(length);
}
BENCHMARK(printNested)
    ->Args({25, 0})
    ->Args({25, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
