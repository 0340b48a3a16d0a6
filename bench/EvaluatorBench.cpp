// SPDX-License-Identifier: GPL-3.0-or-later
// evaluate() against the same formulas as native long double code and as muparser
// (double precision). Each benchmark sweeps x over [-2, 2) and y over a few values so
// that nothing is constant-folded, and sums the results so that nothing is optimised away.
#include "expr/Evaluator.h"
#include "expr/Parser.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#ifdef DROVAN_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

using drovan::Variable;

struct Formula {
    const char* name;
    const char* text; // Drovan's syntax: a function name takes the rest of its term
    const char* muparserText;
    long double (*native)(long double x, long double y);
};

const Formula formulas[] = {
    {"polynomial", "x^3-2*x^2+3*x-4", "x^3-2*x^2+3*x-4",
     [](long double x, long double) { return std::pow(x, 3.0L) - 2 * std::pow(x, 2.0L) + 3 * x - 4; }},
    {"rational", "(x^2+1)/(x-3)", "(x^2+1)/(x-3)",
     [](long double x, long double) { return (std::pow(x, 2.0L) + 1) / (x - 3); }},
    {"trigonometric", "sin(x)*cos(y)", "sin(x)*cos(y)",
     [](long double x, long double y) { return std::sin(x) * std::cos(y); }},
    {"hypotenuse", "sqrt(x*x+y*y)", "sqrt(x*x+y*y)",
     [](long double x, long double y) { return std::sqrt(x * x + y * y); }},
    {"gaussian", "(exp(-x^2))/(1+y^2)", "exp(-x^2)/(1+y^2)",
     [](long double x, long double y) { return std::exp(-std::pow(x, 2.0L)) / (1 + std::pow(y, 2.0L)); }},
};

constexpr int Points = 1024;

long double sweepX(int i) { return -2.0L + (4.0L * i) / Points; }
long double sweepY(int i) { return 0.5L + (i % 7) * 0.25L; }

void evaluatorBench(benchmark::State& state, const Formula* formula) {
    long double x = 0, y = 0, r = 0, a = 0, t = 0;
    const Variable vx{"x", &x}, vy{"y", &y}, vr{"r", &r}, va{"a", &a}, vt{"t", &t};
    const Variable* list[] = {&vx, &vy, &vr, &va, &vt};
    drovan::ExprTree tree = drovan::parseExpression(formula->text, list);
    long double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < Points; ++i) {
            x = sweepX(i);
            y = sweepY(i);
            sum += drovan::evaluate(*tree);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * Points);
}

void nativeBench(benchmark::State& state, const Formula* formula) {
    long double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < Points; ++i) {
            long double x = sweepX(i), y = sweepY(i);
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
            sum += formula->native(x, y);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * Points);
}

#ifdef DROVAN_HAVE_MUPARSER
void muparserBench(benchmark::State& state, const Formula* formula) {
    double x = 0, y = 0;
    mu::Parser parser;
    parser.DefineVar("x", &x);
    parser.DefineVar("y", &y);
    parser.SetExpr(formula->muparserText);
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < Points; ++i) {
            x = static_cast<double>(sweepX(i));
            y = static_cast<double>(sweepY(i));
            sum += parser.Eval();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * Points);
}
#endif

int registerAll() {
    for (const Formula& f : formulas) {
        benchmark::RegisterBenchmark((std::string("evaluate/") + f.name).c_str(), evaluatorBench, &f);
        benchmark::RegisterBenchmark((std::string("native/") + f.name).c_str(), nativeBench, &f);
#ifdef DROVAN_HAVE_MUPARSER
        benchmark::RegisterBenchmark((std::string("muparser/") + f.name).c_str(), muparserBench, &f);
#endif
    }
    return 0;
}

const int registered = registerAll();

} // namespace

BENCHMARK_MAIN();
