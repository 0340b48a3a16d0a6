// SPDX-License-Identifier: GPL-3.0-or-later
// Points stored per second by the explicit tracers, next to the rate at which the same
// trees evaluate alone over the same parameter values (one point costs one evaluation of
// the expression and one of its derivative), and how soon a right-button press stops a
// tracing.
#include "tracers/ExplicitTracers.h"

#include "expr/Evaluator.h"
#include "functions/FunctionDef.h"
#include "platform/image/ImageSurface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <string_view>
#include <vector>

namespace drovan {
namespace {

using Clock = std::chrono::steady_clock;

// Reports a right-button press at one chosen poll (0: never) and notes when it did.
class PressAtPoll final : public UserServices {
  public:
    long pressAt = 0;
    long polls = 0;
    Clock::time_point pressed{};

    void beep() override {}
    void showReason(const std::string&) override {}
    MessageAnswer messageBox(const std::string&, const std::string&, MessageIcon, MessageButtons) override {
        return MessageAnswer::Ok;
    }
    std::optional<std::string> inputText(const std::string&, const std::string&, const std::string& initial,
                                         int) override {
        return initial;
    }
    std::optional<std::string> openFileName(const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> saveFileName(const std::string&, const std::string&) override { return {}; }
    CursorShape cursor() const override { return m_cursor; }
    void setCursor(CursorShape shape) override { m_cursor = shape; }
    bool pollRightButton() override {
        if (++polls != pressAt) return false;
        pressed = Clock::now();
        return true;
    }

  private:
    CursorShape m_cursor = CursorShape::Arrow;
};

// The tracing context of a main window with the default view on a 580 x 440 client area.
struct Tracing {
    PlotView view;
    VariableCells cells;
    TracerState state;
    PressAtPoll services;
    ImageSurface backBuffer{580, 440};
    ImageSurface window{580, 440};
    TraceContext context{view, cells, state, services, backBuffer, window, [] {}};
    FunctionDef function = makeTemplate();
    Clock::time_point returned{};

    Tracing(CurveKind kind, std::string_view text, long double step, long double from = UndefinedValue,
            long double to = UndefinedValue) {
        view.fitToClient(580, 440);
        function.kind = kind;
        function.step = step;
        function.intervalFrom = from;
        function.intervalTo = to;
        compileExpression(function, text, cells);
    }

    std::size_t run() {
        services.polls = 0;
        traceExplicit(context, function);
        returned = Clock::now();
        std::size_t points = 0;
        for (const auto& curve : function.curves)
            points += curve->size();
        return points;
    }
};

constexpr long double FineStep = 1e-5L;

void tracerRate(benchmark::State& state, CurveKind kind, std::string_view text) {
    Tracing tracing(kind, text, FineStep);
    std::size_t points = 0;
    for (auto _ : state) {
        points += tracing.run();
        benchmark::DoNotOptimize(tracing.function.curves.count());
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}

// The parameter values of one tracing's points, evaluated in a plain loop.
void evaluationRate(benchmark::State& state, CurveKind kind, std::string_view text, bool withDerivative) {
    Tracing tracing(kind, text, FineStep);
    const std::size_t count = tracing.run();
    std::vector<long double> values;
    values.reserve(count);
    long double* cell = &tracing.cells.cellX;
    if (kind == 0) {
        for (const auto& curve : tracing.function.curves)
            for (const CurvePoint& p : *curve)
                values.push_back(p.x);
    } else {
        cell = &tracing.cells.cellA;
        for (std::size_t i = 0; i < count; ++i)
            values.push_back(static_cast<long double>(i) * FineStep);
    }
    // The evaluators the tracers use.
    const CompiledExpression& expression = tracing.function.expression.evaluator();
    const CompiledExpression& derivative = tracing.function.derivative1.evaluator();
    std::size_t evaluated = 0;
    for (auto _ : state) {
        long double sum = 0;
        for (const long double v : values) {
            *cell = v;
            sum += evaluate(expression);
            if (withDerivative) sum += evaluate(derivative);
        }
        benchmark::DoNotOptimize(sum);
        evaluated += values.size();
    }
    state.counters["points/s"] =
        benchmark::Counter(static_cast<double>(evaluated), benchmark::Counter::kIsRate);
}

void BM_TraceGraphOfX(benchmark::State& state) {
    tracerRate(state, 0, "(sin x)*x");
}
void BM_EvaluateGraphOfX(benchmark::State& state) {
    evaluationRate(state, 0, "(sin x)*x", true);
}
void BM_EvaluateGraphOfXExpressionOnly(benchmark::State& state) {
    evaluationRate(state, 0, "(sin x)*x", false);
}
void BM_TracePolarOfA(benchmark::State& state) {
    tracerRate(state, 3, "cos(3*a)");
}
void BM_EvaluatePolarOfA(benchmark::State& state) {
    evaluationRate(state, 3, "cos(3*a)", true);
}
void BM_EvaluatePolarOfAExpressionOnly(benchmark::State& state) {
    evaluationRate(state, 3, "cos(3*a)", false);
}

// Time from the poll that reports a press, in the middle of a long piece, to the return of
// the tracing.
void BM_RightButtonStopsAPiece(benchmark::State& state) {
    Tracing tracing(0, "(sin x)*x", FineStep);
    tracing.services.pressAt = 100000;
    double totalNs = 0;
    for (auto _ : state) {
        tracing.run();
        totalNs +=
            std::chrono::duration<double, std::nano>(tracing.returned - tracing.services.pressed).count();
    }
    state.counters["stop_ns"] = totalNs / static_cast<double>(state.iterations());
}

// A scan over t in [0, 1e12] that finds nothing visible, stopped by a press at its first
// poll: the time per iteration is the longest a press waits between two coarse polls.
void BM_RightButtonStopsACoarseScan(benchmark::State& state) {
    Tracing tracing(2, "t , 100", 0.01L, 0, 1e12L);
    tracing.services.pressAt = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(tracing.run());
}

BENCHMARK(BM_TraceGraphOfX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateGraphOfX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateGraphOfXExpressionOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TracePolarOfA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluatePolarOfA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluatePolarOfAExpressionOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RightButtonStopsAPiece)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RightButtonStopsACoarseScan)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace drovan

BENCHMARK_MAIN();
