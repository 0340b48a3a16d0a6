// SPDX-License-Identifier: GPL-3.0-or-later
// The phase-plane tools: the direction field of y' = sin(x·y) drawn over a 1920 x 1080 client
// area (about 3000 segments, two evaluations each), and the nullclines of the pendulum
// x' = y, y' = -sin x traced from the scan of the window of drovan-cli (580 x 440, Ax = Ay = 4).
#include "BenchWindow.h"

#include "functions/DirectionField.h"
#include "searches/Nullclines.h"
#include "view/FieldPicture.h"
#include "window/PlotWindow.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace {

using namespace drovan;

void directionField(benchmark::State& state) {
    BenchWindow w(1920, 1080);
    const FunctionDef& f = w.define(DiffEqOrder1, 0, "sin(x*y)");
    const PixelArea area{PANEL_WIDTH, STATUS_HEIGHT, 1920, 1080};
    int segments = 0;
    for (auto _ : state) {
        segments =
            drawDirectionField(w.window.backBuffer, w.window.view, f, w.window.cells, area, {128, 128, 128});
        benchmark::DoNotOptimize(segments);
    }
    state.counters["segments"] = segments;
}
BENCHMARK(directionField)->Unit(benchmark::kMillisecond);

void pendulumNullclines(benchmark::State& state) {
    BenchWindow w(580, 440);
    FunctionDef& pendulum = w.define(DiffEqOrder1, 2, "y, -sin(x)");
    int pieces = 0;
    for (auto _ : state) {
        TraceContext context = w.window.traceContext();
        pieces =
            drawNullclines(context, pendulum, w.host.windowSurface(), functionClassCode(pendulum)).pieces;
        state.PauseTiming();
        clearCurves(pendulum.curves);
        state.ResumeTiming();
    }
    state.counters["pieces"] = pieces;
}
BENCHMARK(pendulumNullclines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
