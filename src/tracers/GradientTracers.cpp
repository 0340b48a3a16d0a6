// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/GradientTracers.h"

#include "expr/Arithmetic.h"

#include "expr/Evaluator.h"
#include "expr/PolarCells.h"
#include "functions/FunctionDef.h"
#include "tracers/PointTracing.h"
#include "tracers/TracerFramework.h"

#include <cmath>

namespace drovan {
namespace {

// Moves of normalised length s₀ parallel in the world plane to the gradient (∂f/∂x, ∂f/∂y),
// extrapolated by the two-step Adams–Bashforth rule; dir = +1 goes up the slope of f.
class GradientWalk {
  public:
    GradientWalk(TraceContext& context, const FunctionDef& function, const PointTraceOptions& options)
        : m_dfdx(function.derivative1.evaluator()), m_dfdy(function.derivative2.evaluator()),
          m_cells(context.cells), m_ax(context.view.amplitudeX), m_ay(context.view.amplitudeY),
          m_dx(options.startDirectionX), m_dy(options.startDirectionY), m_s0(function.step),
          m_goOn(function.continueAtSingularities), m_polar(options.polarCells) {}

    BranchEnd runBranch(PointTracing& tracing);

  private:
    const CompiledExpression& m_dfdx;
    const CompiledExpression& m_dfdy;
    VariableCells& m_cells;
    const long double m_ax, m_ay, m_dx, m_dy, m_s0;
    const bool m_goOn;
    const bool m_polar;
};

BranchEnd GradientWalk::runBranch(PointTracing& tracing) {
    long double dir = tracing.branch == ForwardBranch ? 1 : -1;
    tracing.startBranch();
    if (m_polar) setPolarCells(m_cells, true);
    // The previous gradient, UndefinedValue right after a step across an undefined point.
    long double gxp = evaluate(m_dfdx);
    long double gyp = evaluate(m_dfdy);
    if (gxp == UndefinedValue || gyp == UndefinedValue) {
        tracing.beep();
        return BranchEnd::Tracing;
    }
    if (std::sqrt(square(gxp / m_ax) + square(gyp / m_ay)) == 0) {
        tracing.beep();
        return BranchEnd::Tracing;
    }
    // The previous direction and the new one in the normalised plane, and the signed step
    // factor of the last regular move.
    long double ux = gxp / m_ax;
    long double uy = gyp / m_ay;
    long double wx = 0;
    long double wy = 0;
    long double m = 0;
    long double arc = 0;
    if (m_dx * (dir * ux) / m_ax + m_dy * (dir * uy) / m_ay < 0) dir = -dir;
    for (;;) {
        if (m_polar) setPolarCells(m_cells, false);
        const long double gx = evaluate(m_dfdx);
        const long double gy = evaluate(m_dfdy);
        if (gx == UndefinedValue || gy == UndefinedValue) {
            // Across with the last move; a second undefined point in a row ends the branch.
            if (!m_goOn || gxp == UndefinedValue || gyp == UndefinedValue) return BranchEnd::Branch;
            m_cells.cellX = m_cells.cellX + m_ax * wx * m;
            m_cells.cellY = m_cells.cellY + m_ay * wy * m;
            gxp = gyp = UndefinedValue;
            ux = wx;
            uy = wy;
            arc = arc + std::fabs(m) * std::sqrt(square(m_ax * wx) + square(m_ay * wy));
        } else {
            wx = extrapolatedGradient(gx, gxp, m_ax) / m_ax;
            wy = extrapolatedGradient(gy, gyp, m_ay) / m_ay;
            // A direction too short for its square to be represented counts as zero: the
            // step factor must not divide by 0.
            long double w = std::sqrt(wx * wx + wy * wy);
            if (w == 0) {
                if (!m_goOn) return BranchEnd::Branch;
                wx = gx / m_ax;
                wy = gy / m_ay;
                w = std::sqrt(wx * wx + wy * wy);
                if (w == 0) return BranchEnd::Branch;
            }
            // The gradient turned by more than a right angle: a summit or a pit was passed,
            // and the line goes on in the same direction on the screen.
            if (wx * ux + wy * uy < 0) {
                if (!m_goOn) return BranchEnd::Branch;
                dir = -dir;
            }
            m = dir * m_s0 / w;
            m_cells.cellX = m_cells.cellX + m_ax * wx * m;
            m_cells.cellY = m_cells.cellY + m_ay * wy * m;
            arc = arc + std::fabs(m) * std::sqrt(square(m_ax * wx) + square(m_ay * wy));
            gxp = gx;
            gyp = gy;
            ux = wx;
            uy = wy;
        }
        if (!tracing.afterStep(arc)) return BranchEnd::Branch;
    }
}

} // namespace

void traceGradientLine(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                       long double y0, const PointTraceOptions& options) {
    if (!function.derivative1 || !function.derivative2 || !std::isfinite(x0) || !std::isfinite(y0)) return;
    const WaitCursor hourglass(context.services);
    setPointScanBounds(context.view, context.state, IntervalAxis::None, function.intervalFrom,
                       function.intervalTo, options.bounds);
    PointTracing tracing(context, function, surface, x0, y0,
                         {options.family, NearDrawnSegment::Always, options.hasStartDirection()});
    if (!tracing.begin()) return;
    GradientWalk walk(context, function, options);
    runBranches(tracing, walk);
}

} // namespace drovan
