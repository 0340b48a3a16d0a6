// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/IntegratedCurves.h"

#include "expr/Evaluator.h"
#include "functions/DirectionField.h"
#include "functions/FunctionDef.h"
#include "tracers/DormandPrince.h"
#include "tracers/RungeKutta4.h"
#include "tracers/TracerFramework.h"

#include <algorithm>
#include <cmath>

namespace drovan {
namespace {

// A Runge–Kutta 4 step that moves farther than this many steps s₀ is taken again at half its
// time step: near an equilibrium the step of one s₀ of arc length is too long for the field.
constexpr long double LongestStep = 1.5L;
constexpr int Halvings = 40;
// An adaptive step never covers more than this many steps s₀, so the stop rules, tested at
// the stored points, keep seeing the curve.
constexpr long double LongestAdaptiveStep = 32;
// Accepted adaptive steps in a row that move the curve by less than one s₀ in all: the curve
// has come to rest.
constexpr int MostSilentSteps = 4096;
constexpr long double Safety = 0.9L;
constexpr long double AbsoluteFloor = 1024;
constexpr long double LeastFactor = 0.2L;
constexpr long double GreatestFactor = 5;

// F of the field kind through the function's compiled trees and the cells, in the direction
// of travel.
class FunctionField final : public PlaneField {
  public:
    FunctionField(const FunctionDef& function, std::uint8_t fieldKind, VariableCells& cells)
        : m_first(fieldKind == SystemField ? function.expression.item(1) : function.expression.evaluator()),
          m_second(fieldKind == SystemField ? function.expression.item(2) : function.expression.evaluator()),
          m_kind(fieldKind), m_cells(cells) {}

    long double dir = 1;

    bool at(PlaneVector p, PlaneVector& v) const override {
        m_cells.cellX = p.x;
        m_cells.cellY = p.y;
        const long double a = evaluate(m_first);
        if (a == UndefinedValue || !std::isfinite(a)) return false;
        long double b = 1;
        if (m_kind == SystemField) {
            b = evaluate(m_second);
            if (b == UndefinedValue || !std::isfinite(b)) return false;
            v = {dir * a, dir * b};
        } else if (m_kind == SlopeYField) {
            v = {dir, dir * a};
        } else {
            v = {dir * a, dir};
        }
        return true;
    }

  private:
    const CompiledExpression& m_first;
    const CompiledExpression& m_second;
    const std::uint8_t m_kind;
    VariableCells& m_cells;
};

class IntegratedEquation {
  public:
    IntegratedEquation(TraceContext& context, const FunctionDef& function, std::uint8_t fieldKind,
                       const PointTraceOptions& options)
        : m_field(function, fieldKind, context.cells), m_cells(context.cells), m_ax(context.view.amplitudeX),
          m_ay(context.view.amplitudeY), m_dx(options.startDirectionX), m_dy(options.startDirectionY),
          m_s0(function.step), m_tolerance(function.integrator.tolerance),
          m_adaptive(function.integrator.method == IntegratorMethod::Adaptive),
          m_timeParam(fieldKind == SystemField) {}

    BranchEnd runBranch(PointTracing& tracing);

  private:
    long double normalised(PlaneVector v) const { return std::hypot(v.x / m_ax, v.y / m_ay); }
    // Stores p, reached at time tau, through the checks of the frame.
    bool emit(PointTracing& tracing, PlaneVector p, long double tau) {
        m_arc += std::hypot(p.x - m_last.x, p.y - m_last.y);
        m_last = p;
        m_cells.cellX = p.x;
        m_cells.cellY = p.y;
        return tracing.afterStep(m_timeParam ? tau : m_arc);
    }
    BranchEnd rungeKutta4(PointTracing& tracing, PlaneVector p, PlaneVector k1);
    BranchEnd adaptive(PointTracing& tracing, PlaneVector p, PlaneVector k1);
    long double errorRatio(const DormandPrinceStep& step) const;

    FunctionField m_field;
    VariableCells& m_cells;
    const long double m_ax, m_ay, m_dx, m_dy, m_s0, m_tolerance;
    const bool m_adaptive;
    const bool m_timeParam;
    PlaneVector m_last;
    long double m_arc = 0;
};

BranchEnd IntegratedEquation::runBranch(PointTracing& tracing) {
    tracing.startBranch();
    const PlaneVector start{tracing.x0(), tracing.y0()};
    m_field.dir = tracing.branch == 1 ? 1 : -1;
    PlaneVector k1;
    if (!m_field.at(start, k1) || (k1.x == 0 && k1.y == 0)) {
        tracing.beep();
        return BranchEnd::Tracing;
    }
    if (m_dx * k1.x / (m_ax * m_ax) + m_dy * k1.y / (m_ay * m_ay) < 0) {
        m_field.dir = -m_field.dir;
        k1 = -1 * k1;
    }
    m_last = start;
    m_arc = 0;
    return m_adaptive ? adaptive(tracing, start, k1) : rungeKutta4(tracing, start, k1);
}

BranchEnd IntegratedEquation::rungeKutta4(PointTracing& tracing, PlaneVector p, PlaneVector k1) {
    long double tau = 0;
    PlaneVector before = p;
    for (;;) {
        const long double speed = normalised(k1);
        if (speed == 0) return BranchEnd::Branch;
        long double h = m_s0 / speed;
        PlaneVector q;
        int halvings = 0;
        for (;; h /= 2) {
            if (!rungeKutta4Step(m_field, p, k1, h, q)) return BranchEnd::Branch;
            if (normalised(q - p) <= LongestStep * m_s0) break;
            if (++halvings == Halvings) return BranchEnd::Branch;
        }
        // Two steps that end back near where they began circle an equilibrium.
        if (normalised(q - before) < m_s0 / 2 && tau > 0) return BranchEnd::Branch;
        tau += h;
        before = p;
        p = q;
        const bool defined = m_field.at(p, k1);
        if (!emit(tracing, p, tau) || !defined) return BranchEnd::Branch;
    }
}

// The error of the step against the tolerance, in the root-mean-square norm of the two
// coordinates, each relative to its size; near zero, relative to a thousandth of the view's
// amplitude.
long double IntegratedEquation::errorRatio(const DormandPrinceStep& step) const {
    const long double sx =
        m_tolerance * std::max({m_ax / AbsoluteFloor, std::fabs(step.start.x), std::fabs(step.end.x)});
    const long double sy =
        m_tolerance * std::max({m_ay / AbsoluteFloor, std::fabs(step.start.y), std::fabs(step.end.y)});
    return std::sqrt((step.error.x / sx) * (step.error.x / sx) + (step.error.y / sy) * (step.error.y / sy)) /
           std::sqrt(2.0L);
}

BranchEnd IntegratedEquation::adaptive(PointTracing& tracing, PlaneVector p, PlaneVector k1) {
    long double tau = 0;
    long double h = m_s0 / normalised(k1);
    // The normalised arc length still to go from the end of the last step to the next stored
    // point.
    long double toNext = m_s0;
    int silent = 0;
    DormandPrinceStep step;
    for (;;) {
        const long double speed = normalised(k1);
        if (speed == 0) return BranchEnd::Branch;
        h = std::min(h, LongestAdaptiveStep * m_s0 / speed);
        long double ratio = 0;
        for (;;) {
            if (tau + h == tau) return BranchEnd::Branch;
            if (!step.take(m_field, p, k1, h)) {
                h *= LeastFactor;
                continue;
            }
            ratio = errorRatio(step);
            if (ratio <= 1) break;
            h *= std::max(LeastFactor, Safety * std::pow(ratio, -0.2L));
        }
        // The points of the step one s₀ of arc length apart, the arc taken as the chord.
        const long double length = normalised(step.end - step.start);
        long double along = toNext;
        for (; along <= length; along += m_s0) {
            const long double theta = along / length;
            if (!emit(tracing, step.at(theta), tau + theta * h)) return BranchEnd::Branch;
        }
        silent = along == toNext ? silent + 1 : 0;
        toNext = along - length;
        if (silent == MostSilentSteps) return BranchEnd::Branch;
        tau += h;
        p = step.end;
        k1 = step.endSlope;
        h *= ratio == 0 ? GreatestFactor
                        : std::clamp(Safety * std::pow(ratio, -0.2L), LeastFactor, GreatestFactor);
    }
}

} // namespace

bool tracedByIntegrator(const FunctionDef& function, std::uint8_t fieldKind) {
    return function.integrator.method != IntegratorMethod::AsDrawn && function.nature == DiffEqOrder1 &&
           (fieldKind == SlopeYField || fieldKind == SlopeXField || fieldKind == SystemField);
}

void traceIntegrated(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                     std::uint8_t fieldKind, long double x0, long double y0,
                     const PointTraceOptions& options) {
    if (!function.expression || !std::isfinite(x0) || !std::isfinite(y0)) return;
    const WaitCursor hourglass(context.services);
    const IntervalAxis axis = fieldKind == SlopeYField   ? IntervalAxis::X
                              : fieldKind == SlopeXField ? IntervalAxis::Y
                                                         : IntervalAxis::None;
    setPointScanBounds(context.view, context.state, axis, function.intervalFrom, function.intervalTo,
                       options.bounds);
    PointTracing tracing(context, function, surface, x0, y0,
                         {options.family, NearDrawnSegment::Always, options.hasStartDirection()});
    IntegratedEquation equation(context, function, fieldKind, options);
    if (!tracing.begin()) return;
    runBranches(tracing, equation);
}

} // namespace drovan
