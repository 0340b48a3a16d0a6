// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/LevelCurveTracers.h"

#include "expr/Arithmetic.h"

#include "expr/Evaluator.h"
#include "expr/PolarCells.h"
#include "functions/FunctionDef.h"
#include "tracers/PointTracing.h"
#include "tracers/TracerFramework.h"

#include <cmath>

namespace drovan {
namespace {

// f = c followed in the normalised plane (u = x / Ax, v = y / Ay): each move is a tangent
// step of normalised length s₀, the gradient turned by a right angle to the side dir, plus
// the Newton step −(f − c) / N along the unit normalised gradient, so that the curve is
// followed with the same accuracy on the screen whatever the scales of the axes.
class LevelCurveWalk {
  public:
    LevelCurveWalk(TraceContext& context, const FunctionDef& function, const PointTraceOptions& options)
        : m_f(function.expression.evaluator()), m_dfdx(function.derivative1.evaluator()),
          m_dfdy(function.derivative2.evaluator()), m_cells(context.cells), m_ax(context.view.amplitudeX),
          m_ay(context.view.amplitudeY), m_dx(options.startDirectionX), m_dy(options.startDirectionY),
          m_s0(function.step), m_goOn(function.continueAtSingularities), m_polar(options.polarCells) {}

    // The level and the gradient at the start point (in the cells); false when the level is
    // undefined (after a beep) or the gradient undefined or zero (silently).
    bool start(PointTracing& tracing, long double level) {
        if (m_polar) setPolarCells(m_cells, true);
        m_c = level != UndefinedValue ? level : evaluate(m_f);
        if (m_c == UndefinedValue) {
            tracing.beep();
            return false;
        }
        m_fx = evaluate(m_dfdx);
        m_fy = evaluate(m_dfdy);
        return m_fx != UndefinedValue && m_fy != UndefinedValue && (m_fx != 0 || m_fy != 0);
    }

    BranchEnd runBranch(PointTracing& tracing);

  private:
    // The tangent move of the previous point, taken across an undefined point or a rest point.
    void alongPreviousTangent(long double dir, long double nu, long double nv, long double& arc) {
        m_cells.cellX = m_cells.cellX + m_ax * (-dir * m_s0 * nv);
        m_cells.cellY = m_cells.cellY + m_ay * (dir * m_s0 * nu);
        arc = arc + m_s0 * std::sqrt(square(m_ax * nv) + square(m_ay * nu));
    }

    const CompiledExpression& m_f;
    const CompiledExpression& m_dfdx;
    const CompiledExpression& m_dfdy;
    VariableCells& m_cells;
    const long double m_ax, m_ay, m_dx, m_dy, m_s0;
    const bool m_goOn;
    const bool m_polar;
    long double m_c = 0;
    long double m_fx = 0;
    long double m_fy = 0;
};

BranchEnd LevelCurveWalk::runBranch(PointTracing& tracing) {
    long double dir = tracing.branch == ForwardBranch ? 1 : -1;
    tracing.startBranch();
    if (m_polar) setPolarCells(m_cells, true);
    long double arc = 0;
    // The unit normalised gradient of the last regular point, (0, 0) at the start, and the
    // length N of the gradient of the previous point, 0 at the start and after a step across
    // an undefined point or a rest point.
    long double nu = 0;
    long double nv = 0;
    long double n = 0;
    // The previous step passed a rest point. The gradient before it is kept in (nu, nv):
    // beyond a saddle the gradient is reversed, and without it to compare with the curve
    // would turn back at the next point and go to and fro over the saddle for ever.
    bool restPassed = false;
    // The first tangent move is (−fy, fx) · dir, scaled by Ax · Ay.
    if (m_dx * (-dir * m_fy) / (m_ax * m_ax) + m_dy * (dir * m_fx) / (m_ay * m_ay) < 0) dir = -dir;
    for (;;) {
        if (m_polar) setPolarCells(m_cells, false);
        const long double fx = evaluate(m_dfdx);
        const long double fy = evaluate(m_dfdy);
        const long double fv = evaluate(m_f);
        if (fv == UndefinedValue || fx == UndefinedValue || fy == UndefinedValue) {
            // A second undefined point in a row finds N = 0 and ends the branch.
            if (!m_goOn || n == 0) return BranchEnd::Branch;
            alongPreviousTangent(dir, nu, nv, arc);
            n = 0;
        } else {
            n = std::sqrt(square(m_ax * fx) + square(m_ay * fy));
            // The gradient turned by more than 120° since the previous point: a saddle.
            if (m_ax * fx * nu + m_ay * fy * nv < -n / 2) {
                if (!m_goOn) return BranchEnd::Branch;
                dir = -dir;
            }
            // A gradient too small for its square to be represented is a rest point too:
            // nothing may be divided by N = 0.
            if ((fx == 0 && fy == 0) || n == 0) {
                if (restPassed || (nu == 0 && nv == 0) || !m_goOn) return BranchEnd::Branch;
                alongPreviousTangent(dir, nu, nv, arc);
                restPassed = true;
            } else {
                restPassed = false;
                nu = m_ax * fx / n;
                nv = m_ay * fy / n;
                // The Newton correction would be longer than half a step: the curve is lost.
                if (std::fabs(fv - m_c) > n * m_s0 / 2) return BranchEnd::Branch;
                m_cells.cellX = m_cells.cellX + m_ax * (-dir * m_s0 * nv - (fv - m_c) * nu / n);
                m_cells.cellY = m_cells.cellY + m_ay * (dir * m_s0 * nu - (fv - m_c) * nv / n);
                // The world length of the tangent move; the correction is not counted.
                arc = arc + m_s0 * std::sqrt(square(m_ax * nv) + square(m_ay * nu));
            }
        }
        if (!tracing.afterStep(arc)) return BranchEnd::Branch;
    }
}

} // namespace

void traceLevelCurve(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                     long double y0, const PointTraceOptions& options) {
    if (!function.expression || !function.derivative1 || !function.derivative2 || !std::isfinite(x0) ||
        !std::isfinite(y0))
        return;
    const WaitCursor hourglass(context.services);
    setPointScanBounds(context.view, context.state, IntervalAxis::None, function.intervalFrom,
                       function.intervalTo, options.bounds);
    PointTracing tracing(context, function, surface, x0, y0,
                         {options.family, NearDrawnSegment::OutsideFamilyMode, options.hasStartDirection()});
    // The curve exists, empty, before the start point is examined, and stays so when the
    // start point has no level or no gradient: nothing is drawn then.
    if (!tracing.createCurve()) return;
    context.cells.cellX = x0;
    context.cells.cellY = y0;
    LevelCurveWalk walk(context, function, options);
    if (!walk.start(tracing, options.level) || !tracing.storeStart()) return;
    runBranches(tracing, walk);
}

} // namespace drovan
