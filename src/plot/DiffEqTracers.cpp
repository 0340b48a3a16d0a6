// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/DiffEqTracers.h"

#include "expr/Evaluator.h"
#include "functions/FunctionDef.h"
#include "plot/TracerFramework.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

namespace drovan {
namespace {

// The system tracer halves its step where the direction turns by 6.28 · s₀ · k radians a
// step: the double 6.28 widened, not 2π; every stored point depends on it bit for bit.
constexpr long double TurningConstant = 6.28;
constexpr int BisectionSteps = 10;

inline long double square(long double v) { return v * v; }

enum class BranchEnd { Branch, Tracing };

// What the branches of one tracing share: the new curve, the start point, the branch
// counter, the family countdown d, and the checks after every step.
class PointTracing {
public:
    PointTracing(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                 long double y0)
        : m_context(context), m_function(function), m_surface(surface), m_x0(x0), m_y0(y0), m_s0(function.step) {}

    std::int16_t branch = 0;
    long double d = 0;

    TraceContext& context() { return m_context; }

    // The empty curve at the end of the function's curves, holding the start point; false
    // when there was no memory for it.
    bool begin() {
        auto owned = std::make_unique<CurveRecord>();
        owned->appendPoint(m_x0, m_y0, 0);
        m_curve = owned.get();
        if (!m_function.curves.insertAt(std::move(owned), m_function.curves.count())) return false;
        m_surface.setPen(m_function.pen);
        branch = hasStartDirection(m_context.state) ? 1 : 0;
        return true;
    }

    void startBranch() {
        m_context.cells.cellX = m_x0;
        m_context.cells.cellY = m_y0;
        d = 0;
        m_surface.moveTo(m_context.view.screenX(m_x0), m_context.view.screenY(m_y0));
    }

    void beep() { m_context.services.beep(); }

    // The branch number, not the direction of travel, decides the end the point goes to.
    void store(long double x, long double y, long double arc) {
        if (branch == 0)
            m_curve->prependPoint(x, y, -arc);
        else
            m_curve->appendPoint(x, y, arc);
    }

    // Stores and draws the point the step reached (cellX, cellY); false when the branch
    // ends there.
    bool afterStep(long double arc) {
        const long double x = m_context.cells.cellX;
        const long double y = m_context.cells.cellY;
        // A step can overflow or stall only for absurd slopes or a view finer than the
        // precision of its centre; such a point is not stored and the branch cannot go on.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(arc)) return false;
        const CurvePoint& previous = branch == 0 ? m_curve->head() : m_curve->last();
        if (x == previous.x && y == previous.y) return false;

        const FunctionDef& f = m_function;
        const PlotView& view = m_context.view;
        TracerState& state = m_context.state;
        if (f.stopNearDrawn == 1 && nearOwnCurve(view, *m_curve, x, y, m_s0 / 2)) {
            store(x, y, arc);
            drawTo(x, y);
            return false;
        }
        store(x, y, arc);
        if (state.checkFamilyCurves == 0) {
            drawTo(x, y);
        } else {
            d = d - m_s0;
            if (d <= 0) {
                d = distanceToFamilyCurves(view, state.familyCurves, x, y, 1.5L * m_s0);
                if (d == 0) return false;
            }
        }
        if (f.stopNearDrawn == 0 && f.stopNearStart == 1 && nearStartPoint(view, m_x0, m_y0, x, y, m_s0)) {
            branch = 2;
            return false;
        }
        if (f.stopOnRightButton == 1 && m_context.services.pollRightButton()) {
            m_context.services.setCursor(CursorShape::Hourglass);
            return false;
        }
        if (m_curve->size() >= state.maxTracedPoints) {
            branch = 2; // the curve is full: no further branch either
            return false;
        }
        return !outsideScanBounds(state, x, y);
    }

    // In family mode a curve that ended near a family curve, or before its first countdown,
    // is dropped; the others were not drawn while tracing and are drawn now.
    void finish() {
        const TracerState& state = m_context.state;
        const PlotView& view = m_context.view;
        if (state.checkFamilyCurves == 0 || d > 0) view.drawCurve(m_context.backBuffer, *m_curve, m_function.pen);
        if (state.checkFamilyCurves == 1 && d > 0) {
            view.drawCurve(m_surface, *m_curve, m_function.pen);
            show();
        }
        if (state.checkFamilyCurves == 1 && d <= 0) {
            m_curve = nullptr;
            m_function.curves.removeAt(m_function.curves.count() - 1);
        }
    }

private:
    void drawTo(long double x, long double y) {
        m_context.view.lineToWorld(m_surface, x, y);
        show();
    }
    void show() {
        if (m_context.showWindow) m_context.showWindow();
    }

    TraceContext& m_context;
    FunctionDef& m_function;
    DrawingSurface& m_surface;
    CurveRecord* m_curve = nullptr;
    const long double m_x0;
    const long double m_y0;
    const long double m_s0;
};

// dy/dx = f(x, y); with Mirror, dx/dy = f(y, x). u is the independent variable, stepped by
// h · dir, and w the dependent one; Au and Aw are their amplitudes.
template <bool Mirror>
class SlopeEquation {
public:
    SlopeEquation(TraceContext& context, const FunctionDef& function)
        : m_f(*function.expression), m_dfdu(Mirror ? *function.derivative2 : *function.derivative1),
          m_dfdw(Mirror ? *function.derivative1 : *function.derivative2),
          m_u(Mirror ? context.cells.cellY : context.cells.cellX),
          m_w(Mirror ? context.cells.cellX : context.cells.cellY),
          m_au(Mirror ? context.view.amplitudeY : context.view.amplitudeX),
          m_aw(Mirror ? context.view.amplitudeX : context.view.amplitudeY),
          m_du(Mirror ? context.state.startDirectionY : context.state.startDirectionX),
          m_dw(Mirror ? context.state.startDirectionX : context.state.startDirectionY), m_s0(function.step),
          m_goOn(function.continueAtSingularities == 1) {}

    BranchEnd runBranch(PointTracing& tracing);

private:
    // The u length of a step of normalised length s₀ along slope s.
    long double stepLength(long double s) const { return m_s0 / std::sqrt(square(1 / m_au) + square(s / m_aw)); }

    // c = ∂f/∂u + s · ∂f/∂w, the derivative of the slope along the solution; false when a
    // derivative is undefined at the current point.
    bool slopeChange(long double s, long double& c) const {
        const long double dfdu = evaluate(m_dfdu);
        const long double dfdw = evaluate(m_dfdw);
        if (dfdu == UndefinedValue || dfdw == UndefinedValue) return false;
        c = s * dfdw + dfdu;
        return true;
    }

    void resolveSlopeReversal(long double& s, long double& dir, long double& h);

    const ExprNode& m_f;
    const ExprNode& m_dfdu;
    const ExprNode& m_dfdw;
    long double& m_u;
    long double& m_w;
    const long double m_au, m_aw, m_du, m_dw, m_s0;
    const bool m_goOn;
};

// The slope s has just changed sign sharply against the previous one. Either the solution
// folds back at a vertical tangent (like a circle at its leftmost point: dir turns), or it
// passes through one (like a cusp: the place of the sign change is bisected on the w line
// and the step restarts from there at a third of its length). dir = 0 ends the branch.
template <bool Mirror>
void SlopeEquation<Mirror>::resolveSlopeReversal(long double& s, long double& dir, long double& h) {
    long double w0 = m_w;
    long double c0 = 0;
    if (!slopeChange(s, c0)) {
        dir = 0;
        return;
    }
    const long double sigma = s > 0 ? 1 : -1;
    m_w = w0 + sigma * m_s0 * m_aw * dir;
    long double w1 = m_w;
    const long double s1 = evaluate(m_f);
    long double c1 = 0;
    if (s1 == UndefinedValue || !slopeChange(s1, c1)) {
        dir = 0;
        return;
    }
    // Beyond the point the slope still grows in magnitude in the direction of travel.
    if (c1 * s1 * dir > 0) {
        if (s * c0 * dir > 0 && m_goOn) {
            dir = -dir;
            m_w = w0;
        } else {
            dir = 0;
        }
        return;
    }
    m_w = (w0 + w1) / 2;
    for (int i = 0; i < BisectionSteps; ++i) {
        const long double sm = evaluate(m_f);
        if (sm == UndefinedValue) {
            dir = 0;
            return;
        }
        if (sm * s1 > 0)
            w1 = m_w;
        else
            w0 = m_w;
        m_w = (w0 + w1) / 2;
    }
    s = evaluate(m_f);
    long double c = 0;
    if (s == UndefinedValue || !slopeChange(s, c)) {
        dir = 0;
        return;
    }
    h = stepLength(s) / 3;
    // The slope half-way along the coming step.
    s = s + (h * c / 2) * dir;
}

template <bool Mirror>
BranchEnd SlopeEquation<Mirror>::runBranch(PointTracing& tracing) {
    long double dir = tracing.branch == 1 ? 1 : -1;
    long double arc = 0;
    tracing.startBranch();
    long double sp = evaluate(m_f);
    if (sp == UndefinedValue) {
        // Not defined at the start point: step off along w and go on from there, away from
        // the start point in the same w direction.
        m_w = m_w + m_s0 * m_aw * dir;
        sp = evaluate(m_f);
        arc = arc + m_aw * m_s0;
        if (sp == UndefinedValue) {
            tracing.beep();
            return BranchEnd::Tracing;
        }
        if (sp < 0) dir = -dir;
        // No line goes to this point; the first one drawn starts at the start point.
        tracing.store(tracing.context().cells.cellX, tracing.context().cells.cellY, arc);
    }
    long double hp = stepLength(sp);
    if (m_du * (dir * hp) / (m_au * m_au) + m_dw * (hp * sp * dir) / (m_aw * m_aw) < 0) dir = -dir;

    const long double threshold = m_aw / m_au;
    for (;;) {
        long double s = evaluate(m_f);
        if (s == UndefinedValue) {
            if (sp == UndefinedValue || hp == 0 || !m_goOn) return BranchEnd::Branch;
            // Across with the previous slope and step; hp = 0 makes the next step first-order.
            m_u = m_u + hp * dir;
            m_w = m_w + hp * dir * sp;
            arc = arc + hp * std::sqrt(1 + sp * sp);
            hp = 0;
        } else {
            long double h = stepLength(s);
            bool secondOrder = false;
            if (sp != UndefinedValue) {
                if (hp > 0 && std::fabs(s - sp) * h / (2 * hp) > threshold) {
                    // The slope changes by more than the screen diagonal's slope in one step.
                    if (s * sp < 0) {
                        resolveSlopeReversal(s, dir, h);
                        if (dir == 0) return BranchEnd::Branch;
                    }
                } else if (hp == 0) {
                    if (s * sp < 0) dir = -dir;
                } else {
                    secondOrder = true;
                }
            }
            m_u = m_u + h * dir;
            if (secondOrder)
                // Two-step Adams–Bashforth with a variable step: (s − sp) / hp stands for w''.
                m_w = m_w + (s + (s - sp) * h / (2 * hp)) * h * dir;
            else
                m_w = m_w + h * dir * s;
            arc = arc + h * std::sqrt(1 + s * s);
            sp = s;
            hp = h;
        }
        if (!tracing.afterStep(arc)) return BranchEnd::Branch;
    }
}

// dx/dτ = P(x, y), dy/dτ = Q(x, y): steps of normalised length s₀ along the field, shortened
// by k where the direction turns fast.
class SystemEquation {
public:
    SystemEquation(TraceContext& context, const FunctionDef& function)
        : m_p(listItem(*function.expression, 1)), m_q(listItem(*function.expression, 2)), m_x(context.cells.cellX),
          m_y(context.cells.cellY), m_ax(context.view.amplitudeX), m_ay(context.view.amplitudeY),
          m_dx(context.state.startDirectionX), m_dy(context.state.startDirectionY), m_s0(function.step),
          m_goOn(function.continueAtSingularities == 1) {}

    BranchEnd runBranch(PointTracing& tracing);

private:
    const ExprNode& m_p;
    const ExprNode& m_q;
    long double& m_x;
    long double& m_y;
    const long double m_ax, m_ay, m_dx, m_dy, m_s0;
    const bool m_goOn;
};

BranchEnd SystemEquation::runBranch(PointTracing& tracing) {
    long double dir = tracing.branch == 1 ? 1 : -1;
    long double arc = 0;
    tracing.startBranch();
    long double pp = evaluate(m_p);
    long double qp = evaluate(m_q);
    if (pp == UndefinedValue || qp == UndefinedValue || (pp == 0 && qp == 0)) {
        tracing.beep();
        return BranchEnd::Tracing;
    }
    const long double ax2 = m_ax * m_ax;
    const long double ay2 = m_ay * m_ay;
    const long double n = std::sqrt(square(pp / m_ax) + square(qp / m_ay));
    long double ux = dir * m_s0 * pp / n;
    long double uy = m_s0 * qp / n * dir;
    if (m_dx * (dir * ux) / ax2 + m_dy * (dir * uy) / ay2 < 0) {
        dir = -dir;
        ux = -ux;
        uy = -uy;
    }
    long double thetaP = std::atan2(uy, ux);
    long double k = 1;
    // The step vector of the previous step, repeated across an undefined point.
    long double vx = ux;
    long double vy = uy;
    for (;;) {
        long double pc = evaluate(m_p);
        long double qc = evaluate(m_q);
        if (pc == UndefinedValue || qc == UndefinedValue) {
            if (!m_goOn || pp == UndefinedValue || qp == UndefinedValue) return BranchEnd::Branch;
            m_x = m_x + vx;
            m_y = m_y + vy;
            pp = qp = thetaP = UndefinedValue;
            ux = vx;
            uy = vy;
            arc = arc + std::sqrt(vx * vx + vy * vy);
        } else {
            if (pp == UndefinedValue || qp == UndefinedValue) {
                pp = pc;
                qp = qc;
                ux = vx;
                uy = vy;
            }
            // The field turned by more than a right angle since the previous point.
            if ((pc * pp) / ax2 + (qc * qp) / ay2 < 0) {
                if (!m_goOn) return BranchEnd::Branch;
                dir = -dir;
            }
            if (pc == 0 && qc == 0) {
                if (!m_goOn) return BranchEnd::Branch;
                pc = pp;
                qc = qp;
                if (pc == 0 && qc == 0) return BranchEnd::Branch;
            }
            const long double m = dir * m_s0 / std::sqrt(square(pc / m_ax) + square(qc / m_ay));
            vx = pc * m;
            vy = qc * m;
            const long double theta = std::atan2(vy, vx);
            // The angles are compared as atan2 returns them: crossing the negative x
            // direction looks like a full turn and takes the step down to the floor s₀.
            if (thetaP != UndefinedValue)
                k = 1 / (std::fabs(theta - thetaP) / (m_s0 * k * TurningConstant) + 1);
            else
                k = 1;
            if (k < m_s0) k = m_s0;
            // The equal-step Adams–Bashforth form 1.5 v − 0.5 u, scaled by k.
            m_x = m_x + k * (vx + (vx - ux) / 2);
            m_y = m_y + k * (vy + (vy - uy) / 2);
            arc = arc + k * std::sqrt(vx * vx + vy * vy);
            pp = pc;
            qp = qc;
            ux = vx;
            uy = vy;
            thetaP = theta;
        }
        if (!tracing.afterStep(arc)) return BranchEnd::Branch;
    }
}

// Runs the branches (both, or the one along the start direction) and ends the tracing. A
// point that finds no memory ends the tracing there, keeping what was stored.
template <typename Equation>
void traceBranches(PointTracing& tracing, Equation& equation) {
    try {
        if (!tracing.begin()) return;
    } catch (const std::bad_alloc&) {
        return;
    }
    try {
        while (tracing.branch < 2) {
            if (equation.runBranch(tracing) == BranchEnd::Tracing) break;
            if (tracing.context().state.checkFamilyCurves == 1 && tracing.d <= 0) break;
            ++tracing.branch;
        }
    } catch (const std::bad_alloc&) {
    }
    tracing.finish();
}

bool isStartPoint(long double x0, long double y0) { return std::isfinite(x0) && std::isfinite(y0); }

template <bool Mirror>
void traceSlope(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                long double y0) {
    if (!function.expression || !function.derivative1 || !function.derivative2 || !isStartPoint(x0, y0)) return;
    const WaitCursor hourglass(context.services);
    setPointScanBounds(context.view, context.state, Mirror ? IntervalAxis::Y : IntervalAxis::X,
                       function.intervalFrom, function.intervalTo);
    PointTracing tracing(context, function, surface, x0, y0);
    SlopeEquation<Mirror> equation(context, function);
    traceBranches(tracing, equation);
}

} // namespace

void traceDiffEqY(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                  long double y0) {
    traceSlope<false>(context, function, surface, x0, y0);
}

void traceDiffEqX(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                  long double y0) {
    traceSlope<true>(context, function, surface, x0, y0);
}

void traceDiffEqSystem(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                       long double y0) {
    if (!function.expression || !isStartPoint(x0, y0)) return;
    const WaitCursor hourglass(context.services);
    setPointScanBounds(context.view, context.state, IntervalAxis::None, function.intervalFrom,
                       function.intervalTo);
    PointTracing tracing(context, function, surface, x0, y0);
    SystemEquation equation(context, function);
    traceBranches(tracing, equation);
}

} // namespace drovan
