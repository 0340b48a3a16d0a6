// SPDX-License-Identifier: GPL-3.0-or-later
// Families and overviews in the window of drovan-cli (580 x 440, Ax = Ay = 4), with the
// family curves and transversals indexed (the program) and scanned point by point (the
// second argument 0): the overview of the pendulum x' = y, y' = -sin x at spacings 0.1 and
// 0.05 (it has no limit curve: its families start where the orientation of the field turns),
// the overview of y' = sin(x*y) at 0.05 (fourteen limit curves, whose copies every transversal
// step is tested against), and the family of the parabolas of y' = x from (1, 0) at spacing
// 0.02. Counters: the members drawn and the points stored.
#include "BenchWindow.h"

#include "families/Families.h"
#include "families/Overview.h"
#include "functions/DirectionField.h"
#include "window/PlotWindow.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string_view>

namespace {

using namespace drovan;

struct Window : BenchWindow {
    FunctionDef* function = nullptr;

    Window(CurveKind kind, std::string_view text)
        : BenchWindow(580, 440), function(&define(DiffEqOrder1, kind, text)) {}

    void report(benchmark::State& state) const {
        std::size_t points = 0;
        for (const auto& curve : function->curves)
            points += curve->size();
        state.counters["members"] = function->curves.count();
        state.counters["points"] = static_cast<double>(points);
    }
};

void pendulumOverview(benchmark::State& state) {
    Window w(2, "y, -sin(x)");
    w.window.tracer.indexFamilyCurves = state.range(1) == 1;
    const long double spacing = state.range(0) == 10 ? 0.1L : 0.05L;
    for (auto _ : state) {
        state.PauseTiming();
        clearCurves(w.function->curves);
        state.ResumeTiming();
        TraceContext context = w.window.traceContext();
        drawOverview(context, *w.function, w.host.windowSurface(), SystemField, true, spacing);
    }
    w.report(state);
}
BENCHMARK(pendulumOverview)
    ->ArgNames({"per100", "indexed"})
    ->Args({10, 1})
    ->Args({5, 1})
    ->Args({10, 0})
    ->Args({5, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void limitCurveOverview(benchmark::State& state) {
    Window w(0, "sin(x*y)");
    w.window.tracer.indexFamilyCurves = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        clearCurves(w.function->curves);
        state.ResumeTiming();
        TraceContext context = w.window.traceContext();
        drawOverview(context, *w.function, w.host.windowSurface(), SlopeYField, true, 0.05L);
    }
    w.report(state);
}
BENCHMARK(limitCurveOverview)->ArgNames({"indexed"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// "Draw limit curves" of the rotation x' = -y, y' = x (none) at steps 1E-6 and 1.1E-8 (the
// smallest), with the scan of the outer ellipse bounded by the view's pixels (1) and at
// half the step (0, only at 1E-6: at 1.1E-8 it takes minutes). Counter: the samples taken.
void rotationLimitCurves(benchmark::State& state) {
    Window w(2, "-y, x");
    w.window.tracer.boundEllipseScan = state.range(1) == 1;
    w.function->step = state.range(0) == 6 ? 1E-6L : 1.1E-8L;
    OverviewAnchors anchors;
    for (auto _ : state) {
        TraceContext context = w.window.traceContext();
        anchors = OverviewAnchors{};
        drawOverview(context, *w.function, w.host.windowSurface(), SystemField, false, 0.1L, &anchors);
    }
    state.counters["samples"] = static_cast<double>(anchors.samples);
}
BENCHMARK(rotationLimitCurves)
    ->ArgNames({"stepExp", "bounded"})
    ->Args({6, 1})
    ->Args({6, 0})
    ->Args({8, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void parabolaFamily(benchmark::State& state) {
    Window w(0, "x");
    w.window.tracer.indexFamilyCurves = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        clearCurves(w.function->curves);
        state.ResumeTiming();
        TraceContext context = w.window.traceContext();
        familyDiffEqY(context, *w.function, w.host.windowSurface(), 1, 0, 0.02L);
    }
    w.report(state);
}
BENCHMARK(parabolaFamily)->ArgNames({"indexed"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
