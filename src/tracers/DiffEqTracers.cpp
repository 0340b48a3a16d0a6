// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/DiffEqTracers.h"

#include "expr/Arithmetic.h"

#include "expr/Evaluator.h"
#include "functions/FunctionDef.h"
#include "tracers/PointTracing.h"
#include "tracers/TracerFramework.h"

#include <algorithm>
#include <cmath>

namespace drovan {
namespace {

// The system tracer halves its step where the direction turns by 6.28 · s₀ · k radians a
// step: the double 6.28 widened, not 2π; every stored point depends on it bit for bit.
constexpr long double TurningConstant = 6.28;
constexpr int BisectionSteps = 10;

// A point of the (u, w) plane of a slope equation.
struct Point {
    long double u, w;
};

// dy/dx = f(x, y); with Mirror, dx/dy = f(y, x). u is the independent variable, stepped by
// h · dir, and w the dependent one; Au and Aw are their amplitudes.
template <bool Mirror> class SlopeEquation {
  public:
    SlopeEquation(TraceContext& context, const FunctionDef& function, const PointTraceOptions& options)
        : m_f(function.expression.evaluator()),
          m_dfdu(Mirror ? function.derivative2.evaluator() : function.derivative1.evaluator()),
          m_dfdw(Mirror ? function.derivative1.evaluator() : function.derivative2.evaluator()),
          m_u(Mirror ? context.cells.cellY : context.cells.cellX),
          m_w(Mirror ? context.cells.cellX : context.cells.cellY),
          m_au(Mirror ? context.view.amplitudeY : context.view.amplitudeX),
          m_aw(Mirror ? context.view.amplitudeX : context.view.amplitudeY),
          m_du(Mirror ? options.startDirectionY : options.startDirectionX),
          m_dw(Mirror ? options.startDirectionX : options.startDirectionY), m_s0(function.step),
          m_goOn(function.continueAtSingularities) {}

    BranchEnd runBranch(PointTracing& tracing);

  private:
    // The u length of a step of normalised length s₀ along slope s.
    long double stepLength(long double s) const {
        return m_s0 / std::sqrt(square(1 / m_au) + square(s / m_aw));
    }

    // c = ∂f/∂u + s · ∂f/∂w, the derivative of the slope along the solution; false when a
    // derivative is undefined at the current point.
    bool slopeChange(long double s, long double& c) const {
        const long double dfdu = evaluate(m_dfdu);
        const long double dfdw = evaluate(m_dfdw);
        if (dfdu == UndefinedValue || dfdw == UndefinedValue) return false;
        c = s * dfdw + dfdu;
        return true;
    }

    // What resolveSlopeReversal found; dir = 0 ends the branch whatever it returns.
    enum class Reversal { Fold, Passage, Extremum };
    Reversal resolveSlopeReversal(long double& s, long double& dir, long double& h, const Point& previous,
                                  long double sp);
    bool throughInfinity(const Point& previous, long double s, long double sp);
    bool curvedStep(long double s, long double h, long double dir);

    const CompiledExpression& m_f;
    const CompiledExpression& m_dfdu;
    const CompiledExpression& m_dfdw;
    long double& m_u;
    long double& m_w;
    const long double m_au, m_aw, m_du, m_dw, m_s0;
    const bool m_goOn;
};

// The slope s has just changed sign sharply against the previous one. Either the solution
// folds back at a vertical tangent (like a circle at its leftmost point: dir turns), or it
// passes through one (like a cusp: the place of the sign change is bisected on the w line
// and the step restarts from there at a third of its length), or the slope went through
// zero at an extremum of w, where a solution w(u) goes on as it came. dir = 0 ends the branch.
template <bool Mirror>
typename SlopeEquation<Mirror>::Reversal
SlopeEquation<Mirror>::resolveSlopeReversal(long double& s, long double& dir, long double& h,
                                            const Point& previous, long double sp) {
    long double w0 = m_w;
    long double c0 = 0;
    if (!slopeChange(s, c0)) {
        dir = 0;
        return Reversal::Passage;
    }
    const long double sigma = s > 0 ? 1 : -1;
    m_w = w0 + sigma * m_s0 * m_aw * dir;
    long double w1 = m_w;
    const long double s1 = evaluate(m_f);
    long double c1 = 0;
    if (s1 == UndefinedValue || !slopeChange(s1, c1)) {
        dir = 0;
        return Reversal::Passage;
    }
    // Beyond the point the slope still grows in magnitude in the direction of travel.
    if (c1 * s1 * dir > 0) {
        // Only a slope that changed sign through infinity marks a vertical tangent; through
        // zero it is an extremum, which a solution of finite slopes cannot fold at.
        if (!throughInfinity(previous, s, sp)) {
            m_w = w0;
            return Reversal::Extremum;
        }
        if (s * c0 * dir > 0 && m_goOn) {
            dir = -dir;
            m_w = w0;
        } else {
            dir = 0;
        }
        return Reversal::Fold;
    }
    m_w = (w0 + w1) / 2;
    for (int i = 0; i < BisectionSteps; ++i) {
        const long double sm = evaluate(m_f);
        if (sm == UndefinedValue) {
            dir = 0;
            return Reversal::Passage;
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
        return Reversal::Passage;
    }
    h = stepLength(s) / 3;
    // The slope half-way along the coming step.
    s = s + (h * c / 2) * dir;
    return Reversal::Passage;
}

// Whether the slope went from sp at the previous point to s at the current one through a
// large value rather than through zero: half-way between the points, f lies outside the
// range of the two slopes (the range holds zero, which a passage through zero crosses).
// An undefined value half-way counts as a pole. The current point is left as it was.
template <bool Mirror>
bool SlopeEquation<Mirror>::throughInfinity(const Point& previous, long double s, long double sp) {
    const Point current{m_u, m_w};
    m_u = (previous.u + current.u) / 2;
    m_w = (previous.w + current.w) / 2;
    const long double half = evaluate(m_f);
    m_u = current.u;
    m_w = current.w;
    return half == UndefinedValue || half > std::max(s, sp) || half < std::min(s, sp);
}

// A step of slope s and length h that follows the curvature: the tangent step plus, along
// the normal in the normalised plane, the part of the second-order term c · h² / 2 that lies
// across the tangent (c = w'' = ∂f/∂u + s · ∂f/∂w). A first-order step on a curve always
// lands outside it, by about κL²/2, which is what makes a closed curve spiral outwards where
// the steps are first-order. False, with nothing moved, when a derivative is undefined or the
// curve turns so fast that the offset would exceed a quarter of a step (then the radius of
// curvature is under two steps and the step cannot follow it anyway).
template <bool Mirror> bool SlopeEquation<Mirror>::curvedStep(long double s, long double h, long double dir) {
    long double c = 0;
    if (!slopeChange(s, c)) return false;
    const long double k = m_au / m_aw;
    const long double sk = s * k;
    const long double q = h * h * c / 2 / (1 + sk * sk);
    if (!(std::fabs(q) / m_aw * std::sqrt(1 + sk * sk) <= m_s0 / 4)) return false;
    m_u = m_u + (h * dir - q * s * k * k);
    m_w = m_w + (h * dir * s + q);
    return true;
}

template <bool Mirror> BranchEnd SlopeEquation<Mirror>::runBranch(PointTracing& tracing) {
    long double dir = tracing.branch == ForwardBranch ? 1 : -1;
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
    // The point where the previous slope sp was taken: the point stored last, unless a
    // passage moved the current point off it before the step, which keeps it here. Read only
    // where the slope reverses, so that no step copies it.
    bool previousKept = false;
    Point kept{0, 0};
    const auto previous = [&]() -> Point {
        if (previousKept) return kept;
        const CurvePoint stored = tracing.lastPoint();
        return Mirror ? Point{stored.y, stored.x} : Point{stored.x, stored.y};
    };
    for (;;) {
        long double s = evaluate(m_f);
        if (s == UndefinedValue) {
            if (sp == UndefinedValue || hp == 0 || !m_goOn) return BranchEnd::Branch;
            // Across with the previous slope and step; hp = 0 makes the next step first-order.
            previousKept = false;
            m_u = m_u + hp * dir;
            m_w = m_w + hp * dir * sp;
            arc = arc + hp * std::sqrt(1 + sp * sp);
            hp = 0;
        } else {
            long double h = stepLength(s);
            enum class Step { FirstOrder, SecondOrder, Curved } step = Step::FirstOrder;
            // The change of slope over the step, (s − sp) · h / (2 hp), found once for the
            // test against the threshold and the two-step formula. Its magnitude is the
            // test's |s − sp| · h / (2 hp) bit for bit while h ≥ 0 and hp > 0: negating an
            // operand only negates a rounded product or quotient.
            long double change = 0;
            // The bisection of a passage moved the current point off the one stored.
            bool passage = false;
            bool changeKnown = hp > 0 && h >= 0;
            if (changeKnown) change = (s - sp) * h / (2 * hp);
            if (sp != UndefinedValue) {
                if (hp > 0 &&
                    (changeKnown ? std::fabs(change) : std::fabs(s - sp) * h / (2 * hp)) > threshold) {
                    // The slope changes by more than the screen diagonal's slope in one step:
                    // near a vertical tangent the step follows the curvature.
                    if (s * sp < 0) {
                        const Reversal reversal = resolveSlopeReversal(s, dir, h, previous(), sp);
                        changeKnown = false;
                        if (dir == 0) return BranchEnd::Branch;
                        passage = reversal == Reversal::Passage;
                        if (reversal == Reversal::Fold) step = Step::Curved;
                        // At an extremum the solution is as smooth as anywhere; the two-step
                        // formula is exact there for a slope linear in u.
                        if (reversal == Reversal::Extremum) step = Step::SecondOrder;
                    } else {
                        step = Step::Curved;
                    }
                } else if (hp == 0) {
                    if (s * sp < 0) dir = -dir;
                } else {
                    step = Step::SecondOrder;
                }
            }
            previousKept = passage;
            if (passage) kept = {m_u, m_w};
            if (step != Step::Curved || !curvedStep(s, h, dir)) {
                m_u = m_u + h * dir;
                if (step == Step::SecondOrder)
                    // Two-step Adams–Bashforth with a variable step: (s − sp) / hp stands for w''.
                    m_w = m_w + (s + (changeKnown ? change : (s - sp) * h / (2 * hp))) * h * dir;
                else
                    m_w = m_w + h * dir * s;
            }
            arc = arc + h * std::sqrt(1 + s * s);
            sp = s;
            hp = h;
        }
        if (!tracing.afterStep(arc)) return BranchEnd::Branch;
    }
}

// dx/dτ = P(x, y), dy/dτ = Q(x, y): steps of normalised length s₀ along the field, shortened
// by k where the direction turns fast.
//
// The rule for k only looks back: it sizes a step by the turn of the step before, and the
// first step of a branch, with nothing to look back on, is a whole step. Around an orbit
// smaller than the step that first step lands far outside it, and the curve never comes
// back near its start. So the field at the end of each step is looked at before the point
// is kept (it is the field the next step needs anyway): when it turned by more than
// `turnLimit` against the field the step followed, the step is taken again from the same
// point, shorter. Curves whose field never turns that fast within one step are untouched.
class SystemEquation {
  public:
    SystemEquation(TraceContext& context, const FunctionDef& function, const PointTraceOptions& options)
        : m_p(function.expression.item(1)), m_q(function.expression.item(2)), m_x(context.cells.cellX),
          m_y(context.cells.cellY), m_view(context.view), m_ax(context.view.amplitudeX),
          m_ay(context.view.amplitudeY), m_dx(options.startDirectionX), m_dy(options.startDirectionY),
          m_s0(function.step), m_turnLimit(std::min(2 * TurningConstant * function.step, MaxTurnLimit)),
          m_tanLimit2(square(std::tan(m_turnLimit))), m_minK(std::ldexp(function.step, -40)),
          m_goOn(function.continueAtSingularities) {}

    BranchEnd runBranch(PointTracing& tracing);

  private:
    // The field (pn, qn) met at the end of a step along v = (vx, vy), oriented as the
    // branch goes, against v, in the normalised metric: the scalar and cross products.
    struct Turn {
        long double dot, cross;
    };
    Turn turnOf(long double pn, long double qn, long double vx, long double vy, long double dir) const {
        const long double ex = dir * pn / m_ax;
        const long double ey = dir * qn / m_ay;
        return {ex * (vx / m_ax) + ey * (vy / m_ay), (vx / m_ax) * ey - (vy / m_ay) * ex};
    }
    // The rule for k: the step shrinks as the direction turns from the previous step's
    // angle, never below s₀. The angles are compared as atan2 returns them: crossing the
    // negative x direction looks like a full turn and takes the step down to the floor s₀.
    long double stepFactor(long double theta, long double thetaP, long double k) const {
        if (thetaP != UndefinedValue)
            k = 1 / (std::fabs(theta - thetaP) / (m_s0 * k * TurningConstant) + 1);
        else
            k = 1;
        return k < m_s0 ? m_s0 : k;
    }
    struct Field {
        long double p, q;
    };
    // The vector v of the step and u of the step before.
    struct Vectors {
        long double vx, vy, ux, uy;
    };
    // The step from the current point: the equal-step Adams–Bashforth form 1.5 v − 0.5 u,
    // scaled by k. While retaking lasts it is taken again from the same point, shorter, as
    // long as the field met turns beyond the limit from v. The point is left moved; the
    // field met there is returned, and k is that of the step kept.
    Field retakenStep(PointTracing& tracing, const Vectors& step, long double dir, long double& k,
                      bool& retake, long double& turned) {
        const long double fromX = m_x;
        const long double fromY = m_y;
        for (;;) {
            m_x = fromX + k * (step.vx + (step.vx - step.ux) / 2);
            m_y = fromY + k * (step.vy + (step.vy - step.uy) / 2);
            const Field met{evaluate(m_p), evaluate(m_q)};
            if (!retake || met.p == UndefinedValue || met.q == UndefinedValue) return met;
            const auto [dot, cross] = turnOf(met.p, met.q, step.vx, step.vy, dir);
            if (dot > 0 && cross * cross <= m_tanLimit2 * dot * dot) return met;
            // A field that still turns that fast over the shortest step reverses or breaks
            // there rather than circling: the step is kept, and the branch goes on by the
            // rule for k alone.
            if (k <= m_minK) {
                retake = false;
                return met;
            }
            // A turn above the limit at least halves k; a turn that is not a number, or a field
            // that vanishes where the step lands, would not shrink it: then the step is kept
            // as it is.
            const long double shorter =
                std::max(m_minK, k * (m_turnLimit / 2) / std::atan2(std::fabs(cross), dot));
            if (!(shorter < k)) return met;
            // Still inside the start point's neighbourhood, the orbit may be smaller than it:
            // the curve cannot come back near its start before its direction has gone once
            // round.
            if (tracing.nearStartArmed) {
                tracing.nearStartArmed = false;
                turned = 0;
            }
            k = shorter;
        }
    }
    // After each step: retaking ends once the branch is farther than s₀ / 2 from its start,
    // and the near-start test is armed again once the field went round, or once the branch
    // is clear of the start point: 2 s₀ away, so that an orbit just wider than s₀ / 2 that
    // grazes the edge of that neighbourhood half-way round does not end there.
    void afterMove(PointTracing& tracing, bool& retake, long double turned) const {
        if (retake && !nearStartPoint(m_view, tracing.x0(), tracing.y0(), m_x, m_y, m_s0)) retake = false;
        if (!tracing.nearStartArmed &&
            (std::fabs(turned) >= 2 * Pi ||
             !nearStartPoint(m_view, tracing.x0(), tracing.y0(), m_x, m_y, 4 * m_s0)))
            tracing.nearStartArmed = true;
    }

    // The largest turn of the field accepted within one step: twice the turn at which the
    // rule for k halves a whole step, and never more than about 29°.
    static constexpr long double MaxTurnLimit = 0.5;

    const CompiledExpression& m_p;
    const CompiledExpression& m_q;
    long double& m_x;
    long double& m_y;
    const PlotView& m_view;
    const long double m_ax, m_ay, m_dx, m_dy, m_s0;
    const long double m_turnLimit;
    const long double m_tanLimit2;
    // A retaken step is never shortened below this k; it is then kept as it is.
    const long double m_minK;
    const bool m_goOn;
};

BranchEnd SystemEquation::runBranch(PointTracing& tracing) {
    long double dir = tracing.branch == ForwardBranch ? 1 : -1;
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
    // The field at the current point, evaluated when the point was reached.
    long double pc = pp;
    long double qc = qp;
    // Steps are retaken only until the branch is first farther than s₀ / 2 from its start.
    bool retake = true;
    // The turn of the field since the near-start test was suspended.
    long double turned = 0;
    for (;;) {
        long double pn;
        long double qn;
        if (pc == UndefinedValue || qc == UndefinedValue) {
            if (!m_goOn || pp == UndefinedValue || qp == UndefinedValue) return BranchEnd::Branch;
            m_x = m_x + vx;
            m_y = m_y + vy;
            pp = qp = thetaP = UndefinedValue;
            ux = vx;
            uy = vy;
            arc = arc + std::sqrt(vx * vx + vy * vy);
            pn = evaluate(m_p);
            qn = evaluate(m_q);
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
            // Where the squares of the normalised field overflow or vanish (amplitudes
            // beyond about 1E±2466, or a field of such a size) no step of length s₀ can be
            // computed: the branch ends instead of stalling.
            if (!std::isfinite(m) || m == 0) return BranchEnd::Branch;
            vx = pc * m;
            vy = qc * m;
            const long double theta = std::atan2(vy, vx);
            k = stepFactor(theta, thetaP, k);
            const Field met = retakenStep(tracing, {vx, vy, ux, uy}, dir, k, retake, turned);
            pn = met.p;
            qn = met.q;
            arc = arc + k * std::sqrt(vx * vx + vy * vy);
            pp = pc;
            qp = qc;
            ux = vx;
            uy = vy;
            thetaP = theta;
            if (!tracing.nearStartArmed && pn != UndefinedValue && qn != UndefinedValue) {
                const Turn turn = turnOf(pn, qn, vx, vy, dir);
                turned += std::atan2(turn.cross, turn.dot);
            }
        }
        afterMove(tracing, retake, turned);
        if (!tracing.afterStep(arc)) return BranchEnd::Branch;
        pc = pn;
        qc = qn;
    }
}

// Runs the branches (both, or the one along the start direction) and ends the tracing.
template <typename Equation> void traceBranches(PointTracing& tracing, Equation& equation) {
    if (!tracing.begin()) return;
    runBranches(tracing, equation);
}

bool isStartPoint(long double x0, long double y0) {
    return std::isfinite(x0) && std::isfinite(y0);
}

template <bool Mirror>
void traceSlope(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                long double y0, const PointTraceOptions& options) {
    if (!function.expression || !function.derivative1 || !function.derivative2 || !isStartPoint(x0, y0))
        return;
    const WaitCursor hourglass(context.services);
    setPointScanBounds(context.view, context.state, Mirror ? IntervalAxis::Y : IntervalAxis::X,
                       function.intervalFrom, function.intervalTo, options.bounds);
    PointTracing tracing(context, function, surface, x0, y0,
                         {options.family, NearDrawnSegment::Always, options.hasStartDirection()});
    SlopeEquation<Mirror> equation(context, function, options);
    traceBranches(tracing, equation);
}

} // namespace

void traceDiffEqY(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                  long double y0, const PointTraceOptions& options) {
    traceSlope<false>(context, function, surface, x0, y0, options);
}

void traceDiffEqX(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                  long double y0, const PointTraceOptions& options) {
    traceSlope<true>(context, function, surface, x0, y0, options);
}

void traceDiffEqSystem(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                       long double y0, const PointTraceOptions& options) {
    if (!function.expression || !isStartPoint(x0, y0)) return;
    const WaitCursor hourglass(context.services);
    setPointScanBounds(context.view, context.state, IntervalAxis::None, function.intervalFrom,
                       function.intervalTo, options.bounds);
    PointTracing tracing(context, function, surface, x0, y0,
                         {options.family, NearDrawnSegment::Always, options.hasStartDirection()});
    SystemEquation equation(context, function, options);
    traceBranches(tracing, equation);
}

} // namespace drovan
