// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzzer's seed files into the folder given as the only argument: small valid
// function files of every nature, so the fuzzer starts from the shapes the program writes.
#include "files/AtomicFile.h"
#include "files/FunctionFile.h"

#include <cstdio>
#include <memory>
#include <string>

using namespace drovan;

namespace {

// Builds lists of functions in memory and turns each list into one seed file. Each list begins in
// startUp with the template alone; add then copies entry 0, so it must not be called on an empty
// list. The lists are compiled and saved against one shared set of variable cells. A failed save
// does not stop main, which still tries the remaining files and reports the failure in its exit
// status.
FunctionDef& add(FunctionList& functions, const VariableCells& cells, const char* name, Nature nature,
                 CurveKind kind, const char* formula) {
    auto function = std::make_unique<FunctionDef>(makeFromTemplate(name, functions[0]));
    function->nature = nature;
    function->kind = kind;
    compileExpression(*function, formula, cells);
    // The reference is taken before the move leaves the pointer null. The object stays at its
    // place on the heap, so callers can go on setting fields through it.
    FunctionDef& added = *function;
    functions.append(std::move(function));
    return added;
}

FunctionList startUp() {
    FunctionList functions;
    functions.append(std::make_unique<FunctionDef>(makeTemplate()));
    return functions;
}

bool save(const std::string& folder, const char* name, const PlotView& view, const FunctionList& functions,
          const VariableCells& cells) {
    const auto bytes = writeFunctionFile(view, functions, cells);
    // When no bytes come back, nothing is written and the result is false.
    return bytes && writeFileAtomically(folder + "/" + name, *bytes);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    VariableCells cells;
    bool ok = save(folder, "start-up.fct", PlotView{}, startUp(), cells);

    FunctionList explicitOnes = startUp();
    FunctionDef& sine = add(explicitOnes, cells, "sine", Function, 0, "sin(x)");
    sine.traced = 1;
    sine.intervalFrom = -3;
    sine.intervalTo = 3;
    auto curve = std::make_unique<CurveRecord>();
    // Seven points from x = -3 to 3 with gaps between them: i = 2 gives x = -1 with an undefined
    // y, i = 3 gives x = 0 with y = 0.5.
    for (int i = 0; i <= 6; ++i)
        curve->appendPoint(i - 3.0L, i % 2 ? 0.5L : UndefinedValue, i);
    sine.curves.append(std::move(curve));
    add(explicitOnes, cells, "circle", Function, 5, "1 , t");
    PlotView view;
    view.amplitudeX = 2;
    view.centreY = -1.5L;
    view.backgroundBrush.colour = {255, 255, 255};
    view.axesPen = {{0, 0, 255}, 2};
    // The save stands before "&& ok", since the other way round an earlier failure would skip it.
    ok = save(folder, "explicit.fct", view, explicitOnes, cells) && ok;

    FunctionList pointOnes = startUp();
    FunctionDef& ode = add(pointOnes, cells, "ode", DiffEqOrder1, 0, "x-y");
    auto solution = std::make_unique<CurveRecord>();
    solution->appendPoint(0, 1, 0);
    solution->appendPoint(0.01L, 0.99L, 0.01L);
    ode.curves.append(std::move(solution));
    ode.curves.append(std::make_unique<CurveRecord>());
    add(pointOnes, cells, "system", DiffEqOrder1, 2, "y , -x");
    add(pointOnes, cells, "level", LevelCurve, 0, "x^2+y^2-r*a").pen = {{0, 255, 0}, 3};
    add(pointOnes, cells, "gradient", LevelGradient, 0, "exp(x)*cos(y)");
    add(pointOnes, cells, "order 2", DiffEqOrder2, 0, "x");
    ok = save(folder, "point-initiated.fct", PlotView{}, pointOnes, cells) && ok;

    if (!ok) std::fprintf(stderr, "could not write the seeds into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
