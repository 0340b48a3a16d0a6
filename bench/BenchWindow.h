// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/Evaluator.h"
#include "functions/DirectionField.h"
#include "functions/FunctionDef.h"
#include "platform/ScriptedServices.h"
#include "tracers/FieldCurves.h"
#include "window/PlotWindow.h"
#include "window/ScriptedHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace drovan {

/// A main window of the benchmarks: on scripted services and host, of the client size given,
/// its picture painted once; functions defined from their formulas and traced from a point
/// as a click would.
struct BenchWindow {
    ScriptedServices services;
    ScriptedHost host;
    PlotWindow window{services, host};

    BenchWindow(int width, int height) {
        host.attach(&window);
        window.resizeView(width, height);
        host.repaint();
    }
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    /// A function of that nature, kind and formula appended to the list.
    FunctionDef& define(Nature nature, CurveKind kind, std::string_view text, const std::string& name = "f") {
        auto function = std::make_unique<FunctionDef>(makeFromTemplate(name, window.functions[0]));
        function->nature = nature;
        function->kind = kind;
        compileExpression(*function, text, window.cells);
        FunctionDef& added = *function;
        window.functions.append(std::move(function));
        return added;
    }

    /// The curve of the function from (x0, y0), drawn on the window's surface.
    void trace(FunctionDef& function, long double x0, long double y0) {
        TraceContext context = window.traceContext();
        traceFieldCurve(context, function, host.window(), functionClassCode(function), x0, y0);
    }
};

/// The trees a tracer's step evaluates, in order; null for none.
struct StepTrees {
    const CompiledExpression* first = nullptr;
    const CompiledExpression* second = nullptr;
    const CompiledExpression* third = nullptr;
};

/// The trees a tracer's step evaluates, alone, at every point the function's curves hold, as
/// often as `rounds` says: the number of points evaluated (each with every tree).
inline std::size_t evaluateStoredPoints(VariableCells& cells, const FunctionDef& function,
                                        const StepTrees& trees, int rounds = 1) {
    long double sum = 0;
    std::size_t points = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const auto& curve : function.curves) {
            for (const CurvePoint& p : *curve) {
                cells.cellX = p.x;
                cells.cellY = p.y;
                sum += evaluate(*trees.first);
                if (trees.second) sum += evaluate(*trees.second);
                if (trees.third) sum += evaluate(*trees.third);
            }
            points += curve->size();
        }
    }
    benchmark::DoNotOptimize(sum);
    return points;
}

/// A tracing benchmark's figures against its floor, the evaluations alone: the nanoseconds a
/// stored point took (`tracingSeconds` over `points`), those the trees alone take at the
/// points the function holds now (the fastest of five runs of about 10 ms each), what the
/// tracer spends beyond them, and the ratio of the two times.
inline void reportAgainstEvaluations(benchmark::State& state, double tracingSeconds, std::size_t points,
                                     VariableCells& cells, const FunctionDef& function,
                                     const StepTrees& trees) {
    using Clock = std::chrono::steady_clock;
    if (points == 0 || storedPoints(function) == 0) return;
    const double tracing = tracingSeconds * 1e9 / static_cast<double>(points);
    int rounds = 1;
    while (true) {
        const auto begin = Clock::now();
        evaluateStoredPoints(cells, function, trees, rounds);
        if (std::chrono::duration<double>(Clock::now() - begin).count() > 0.01) break;
        rounds *= 2;
    }
    double evaluation = 1e300;
    for (int run = 0; run < 5; ++run) {
        const auto begin = Clock::now();
        const std::size_t evaluated = evaluateStoredPoints(cells, function, trees, rounds);
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        evaluation = std::min(evaluation, seconds * 1e9 / static_cast<double>(evaluated));
    }
    state.counters["ns/point"] = tracing;
    state.counters["eval ns/point"] = evaluation;
    state.counters["overhead ns/point"] = tracing - evaluation;
    state.counters["x evaluations"] = tracing / evaluation;
}

} // namespace drovan
