// SPDX-License-Identifier: GPL-3.0-or-later
// Level curves and gradient lines at the default step: stored points per second of the
// circles x*x+y*y = c and of the gradient lines of sin(x)*cos(y) (drawing included: every
// segment on the window, every finished curve into the back buffer), next to the bare
// evaluation rate of the trees one step evaluates (f and its two derivatives for a level
// curve, the two derivatives for a gradient line) over the same points. Each tracing also
// reports, against those evaluations at its own points, its time a point, theirs, what it
// spends beyond them ("overhead ns/point") and the ratio of the two. Accuracy figures as
// counters: how far the unit circle strays from radius 1 and how far it ends from its start.
#include "BenchWindow.h"

#include "expr/Evaluator.h"
#include "functions/DirectionField.h"
#include "tracers/FieldCurves.h"
#include "tracers/TracerFramework.h"
#include "window/PlotWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string_view>

namespace {

using namespace drovan;

constexpr int StartPoints = 16;

// Closed circles of radius 0.2 to 3.2; each is traced once round by its backward branch.
void startCircles(BenchWindow& w, FunctionDef& f) {
    for (int i = 0; i < StartPoints; ++i)
        w.trace(f, 0.2L + 0.2L * i, 0);
}

// Lines from the pits and summits of sin(x) cos(y) up and down the slope, across the view.
void startSinCos(BenchWindow& w, FunctionDef& f) {
    for (int i = 0; i < StartPoints; ++i)
        w.trace(f, -3.7L + 0.47L * i, 0.3L + 0.2L * (i % 5));
}

// The trees a step evaluates: the two derivatives, and f itself for a level curve.
StepTrees stepTrees(const FunctionDef& f) {
    return {&f.derivative1.evaluator(), &f.derivative2.evaluator(),
            f.nature == LevelCurve ? &f.expression.evaluator() : nullptr};
}

template <void (*Start)(BenchWindow&, FunctionDef&)>
void traceCurves(benchmark::State& state, Nature nature, std::string_view text) {
    BenchWindow w(1280, 800);
    FunctionDef& f = w.define(nature, 0, text);
    std::size_t points = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Start(w, f);
        points += storedPoints(f);
        clearCurves(f.curves);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
    state.counters["points/curve"] = static_cast<double>(points) / (state.iterations() * StartPoints);
    // The floor: the same trees at the points these tracings store.
    Start(w, f);
    reportAgainstEvaluations(state, seconds, points, w.window.cells, f, stepTrees(f));
    clearCurves(f.curves);
}

// The trees alone, at the points those tracings store: f, ∂f/∂x and ∂f/∂y a step for a level
// curve, the two derivatives for a gradient line.
template <void (*Start)(BenchWindow&, FunctionDef&)>
void evaluateAlong(benchmark::State& state, Nature nature, std::string_view text) {
    BenchWindow w(1280, 800);
    FunctionDef& f = w.define(nature, 0, text);
    Start(w, f);
    std::size_t steps = 0;
    for (auto _ : state)
        steps += evaluateStoredPoints(w.window.cells, f, stepTrees(f));
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void traceCircles(benchmark::State& state) {
    traceCurves<startCircles>(state, LevelCurve, "x*x+y*y");
}
void evaluateCircles(benchmark::State& state) {
    evaluateAlong<startCircles>(state, LevelCurve, "x*x+y*y");
}
void traceSinCos(benchmark::State& state) {
    traceCurves<startSinCos>(state, LevelGradient, "sin(x)*cos(y)");
}
void evaluateSinCos(benchmark::State& state) {
    evaluateAlong<startSinCos>(state, LevelGradient, "sin(x)*cos(y)");
}
BENCHMARK(traceCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(evaluateCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(traceSinCos)->Unit(benchmark::kMillisecond);
BENCHMARK(evaluateSinCos)->Unit(benchmark::kMillisecond);

// The unit circle from (1, 0) in the default view: the largest normalised departure from
// radius 1, and the normalised distance from its last point to its start (the near-start
// test ends it within 0.005).
void circleClosure(benchmark::State& state) {
    long double gap = 0;
    long double drift = 0;
    std::size_t points = 0;
    for (auto _ : state) {
        BenchWindow w(1280, 800);
        w.window.view.amplitudeX = w.window.view.amplitudeY = 4;
        FunctionDef& f = w.define(LevelCurve, 0, "x*x+y*y");
        w.trace(f, 1, 0);
        const CurveRecord& curve = f.curves[0];
        points = curve.size();
        gap = std::sqrt(normalisedSquare(w.window.view, curve.head().x - 1, curve.head().y));
        for (const CurvePoint& p : curve)
            drift = std::fmax(drift, std::fabs(std::hypot(p.x, p.y) - 1) / 4);
    }
    state.counters["gap"] = static_cast<double>(gap);
    state.counters["drift"] = static_cast<double>(drift);
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(circleClosure)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
