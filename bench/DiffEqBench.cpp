// SPDX-License-Identifier: GPL-3.0-or-later
// Differential-equation tracings at the default step: stored points per second of
// y' = sin(x*y), of the circles of y' = -x/y and of the pendulum x' = y, y' = -sin x
// (drawing included: every segment on the window, every finished curve into the back
// buffer), next to the bare evaluation rate of the same formulas over the same kind of
// points. Each tracing also reports, against those evaluations at its own points, its time a
// point, theirs, what it spends beyond them ("overhead ns/point") and the ratio of the two.
// Accuracy figures as counters: the
// relative error of y' = y from (0, 1) at x = 3.9, and how far the orbit of x' = -y, y' = x
// ends from its start. The near-drawn test on a long curve, with and without its cells.
#include "BenchWindow.h"

#include "expr/Evaluator.h"
#include "tracers/DiffEqTracers.h"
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

// Curves across the whole view, from the left edge at 16 heights.
void startSinXY(BenchWindow& w, FunctionDef& f) {
    for (int i = 0; i < StartPoints; ++i)
        w.trace(f, -3.9L, -3.75L + 0.5L * i);
}

// Circles of y' = -x/y from their tops, radius 0.2 to 3.5: each folds at both vertical
// tangents and ends near its start after one turn.
void startCircles(BenchWindow& w, FunctionDef& f) {
    for (int i = 0; i < StartPoints; ++i)
        w.trace(f, 0, 0.2L + 0.22L * i);
}

// Closed orbits (each ends near its start) and rotations (each goes from edge to edge).
void startPendulum(BenchWindow& w, FunctionDef& f) {
    for (int i = 0; i < StartPoints; ++i)
        w.trace(f, 0, 0.2L + 0.22L * i);
}

// One closed orbit of the pendulum, from (0, 1.5), traced StartPoints times.
void startPendulumOrbit(BenchWindow& w, FunctionDef& f) {
    for (int i = 0; i < StartPoints; ++i)
        w.trace(f, 0, 1.5L);
}

// The trees a step evaluates: y' = f, or P and Q of a system.
StepTrees stepTrees(const FunctionDef& f) {
    if (f.kind == 2) return {&f.expression.item(1), &f.expression.item(2)};
    return {&f.expression.evaluator()};
}

// With range(0) = 0 the branches are traced without the watch for a return onto their own
// trail (none of these curves settles): the cost of that watch.
template <void (*Start)(BenchWindow&, FunctionDef&)>
void traceCurves(benchmark::State& state, CurveKind kind, std::string_view text) {
    BenchWindow w(1280, 800);
    w.window.tracer.endSettledBranches = state.range(0) == 1;
    FunctionDef& f = w.define(DiffEqOrder1, kind, text);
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

// The trees alone, at the points those tracings store: one evaluation a step for y', two
// for the system.
template <void (*Start)(BenchWindow&, FunctionDef&)>
void evaluateAlong(benchmark::State& state, CurveKind kind, std::string_view text) {
    BenchWindow w(1280, 800);
    FunctionDef& f = w.define(DiffEqOrder1, kind, text);
    Start(w, f);
    std::size_t steps = 0;
    for (auto _ : state)
        steps += evaluateStoredPoints(w.window.cells, f, stepTrees(f));
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void traceSinXY(benchmark::State& state) {
    traceCurves<startSinXY>(state, 0, "sin(x*y)");
}
void evaluateSinXY(benchmark::State& state) {
    evaluateAlong<startSinXY>(state, 0, "sin(x*y)");
}
void traceCircles(benchmark::State& state) {
    traceCurves<startCircles>(state, 0, "-x/y");
}
void evaluateCircles(benchmark::State& state) {
    evaluateAlong<startCircles>(state, 0, "-x/y");
}
void tracePendulum(benchmark::State& state) {
    traceCurves<startPendulum>(state, 2, "y,-sin(x)");
}
void evaluatePendulum(benchmark::State& state) {
    evaluateAlong<startPendulum>(state, 2, "y,-sin(x)");
}
void tracePendulumOrbit(benchmark::State& state) {
    traceCurves<startPendulumOrbit>(state, 2, "y,-sin(x)");
}
BENCHMARK(traceSinXY)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(evaluateSinXY)->Unit(benchmark::kMillisecond);
BENCHMARK(traceCircles)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(evaluateCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(tracePendulum)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(evaluatePendulum)->Unit(benchmark::kMillisecond);
BENCHMARK(tracePendulumOrbit)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One click on a curve that settles: into the focus of the damped pendulum from (1, 1), and
// onto the limit cycle r = 1 from (3, 1), with the watch (range(1) = 1) and without it, when
// the branch goes round until it holds MaxTracedPoints.
void traceSettling(benchmark::State& state) {
    const char* const fields[] = {"y , -sin(x)-0.25*y", "x*(1-x*x-y*y)-y , y*(1-x*x-y*y)+x"};
    const long double starts[][2] = {{1, 1}, {3, 1}};
    const auto which = static_cast<std::size_t>(state.range(0));
    std::size_t points = 0;
    for (auto _ : state) {
        BenchWindow w(1280, 800);
        w.window.tracer.endSettledBranches = state.range(1) == 1;
        FunctionDef& f = w.define(DiffEqOrder1, 2, fields[which]);
        w.trace(f, starts[which][0], starts[which][1]);
        points = storedPoints(f);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(traceSettling)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// y' = y from (0, 1) against e^x at x = 3.9, interpolated between the stored points on
// either side. The y axis must reach e^3.9 = 49.4: Ay = 64 with Ax = 4, and both 64.
void exponentialError(benchmark::State& state) {
    const long double amplitudeX = static_cast<long double>(state.range(0));
    long double error = 0;
    std::size_t points = 0;
    for (auto _ : state) {
        BenchWindow w(1280, 800);
        w.window.view.amplitudeX = amplitudeX;
        w.window.view.amplitudeY = 64;
        FunctionDef& f = w.define(DiffEqOrder1, 0, "y");
        w.trace(f, 0, 1);
        const CurveRecord& curve = f.curves[0];
        points = curve.size();
        for (std::size_t i = 1; i < curve.size(); ++i) {
            const CurvePoint& a = curve[i - 1];
            const CurvePoint& b = curve[i];
            if (a.x <= 3.9L && 3.9L <= b.x) {
                const long double y = a.y + (b.y - a.y) * (3.9L - a.x) / (b.x - a.x);
                error = std::fabs(y / std::exp(3.9L) - 1);
            }
        }
    }
    state.counters["relError"] = static_cast<double>(error);
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(exponentialError)->Arg(4)->Arg(64)->Iterations(1);

// The orbit of x' = -y, y' = x from (1, 0) in the default view: the normalised distance
// from its last point to its start (the near-start test ends it within 0.005), and the
// largest normalised departure from the unit circle.
void orbitClosure(benchmark::State& state) {
    long double gap = 0;
    long double drift = 0;
    std::size_t points = 0;
    for (auto _ : state) {
        BenchWindow w(1280, 800);
        w.window.view.amplitudeX = w.window.view.amplitudeY = 4;
        FunctionDef& f = w.define(DiffEqOrder1, 2, "-y,x");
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
BENCHMARK(orbitClosure)->Iterations(1);

// "Stop when passing near an already drawn point" on y' = 1 at a step of 3E-5 (94,000
// points from edge to edge), with the curve's points kept by cells (1) and with the scan of
// the whole curve at every step (0), which it replaces.
void nearDrawnLine(benchmark::State& state) {
    std::size_t points = 0;
    for (auto _ : state) {
        BenchWindow w(1280, 800);
        w.window.tracer.indexDrawnPoints = state.range(0) == 1;
        FunctionDef& f = w.define(DiffEqOrder1, 0, "1");
        f.step = 3E-5L;
        f.stopNearDrawn = 1;
        w.trace(f, 0, 0);
        points = storedPoints(f);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(nearDrawnLine)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
