// SPDX-License-Identifier: GPL-3.0-or-later
// The searches of a click, drawing included, on the window of drovan-cli (580 x 440, Ax = Ay
// = 4, step 0.01): the level search from a click 2 world units away from the level, with the
// evaluations of f and its gradient it spends (walk and refinement, not the tracing of the
// curve found) as a counter; the crossing search of the pendulum x' = y, y' = -sin x from
// (3, 0), which finds the saddle (pi, 0) and traces its four separatrices.
#include "BenchWindow.h"

#include "functions/DirectionField.h"
#include "searches/CrossingSearch.h"
#include "searches/LevelSearch.h"
#include "window/PlotWindow.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace {

using namespace drovan;

// f, the level, and a start 2 world units (50 steps) from the level.
struct LevelCase {
    const char* formula;
    long double level, x, y;
};
constexpr LevelCase LevelCases[] = {
    {"x", 2, 0, 0},         // a plane: the walk is straight
    {"x*x+y*y", 9, 1, 0},   // the circle of radius 3 from inside
    {"sin(x)+y", 1, 0, -1}, // a curved valley
};

void levelSearch(benchmark::State& state) {
    const LevelCase& c = LevelCases[state.range(0)];
    BenchWindow w(580, 440);
    FunctionDef& f = w.define(LevelCurve, 0, c.formula);
    std::uint64_t evaluations = 0;
    std::int64_t searches = 0;
    for (auto _ : state) {
        TraceContext context = w.window.traceContext();
        LevelSearch search{f, c.level, w.window.random};
        benchmark::DoNotOptimize(searchLevelCurve(context, search, w.host.window(), c.x, c.y));
        evaluations += search.evaluations;
        ++searches;
        f.curves.clear();
    }
    state.SetLabel(c.formula);
    state.counters["evaluations"] = static_cast<double>(evaluations) / static_cast<double>(searches);
}
BENCHMARK(levelSearch)->DenseRange(0, 2);

void pendulumCrossing(benchmark::State& state) {
    BenchWindow w(580, 440);
    FunctionDef& f = w.define(DiffEqOrder1, 2, "y, -sin(x)");
    std::int64_t points = 0;
    for (auto _ : state) {
        TraceContext context = w.window.traceContext();
        benchmark::DoNotOptimize(
            searchCrossing(context, f, w.host.window(), 3, 0, SystemField, w.window.random));
        for (const auto& curve : f.curves)
            points += static_cast<std::int64_t>(curve->size());
        f.curves.clear();
    }
    state.counters["points"] =
        benchmark::Counter(static_cast<double>(points), benchmark::Counter::kAvgIterations);
}
BENCHMARK(pendulumCrossing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
