// SPDX-License-Identifier: GPL-3.0-or-later
#include "families/Families.h"

#include "expr/Arithmetic.h"

#include "expr/Evaluator.h"
#include "expr/PolarCells.h"
#include "functions/DirectionField.h"
#include "functions/FunctionDef.h"
#include "tracers/FamilyCurveIndex.h"
#include "tracers/FieldCurves.h"
#include "tracers/GradientTracers.h"
#include "tracers/TracerFramework.h"
#include "tracers/TrailIndex.h"

#include <cmath>
#include <memory>
#include <new>

namespace drovan {
namespace {

// Members and transversal run this far beyond each edge of the view: the double 1.2 widened.
constexpr long double Enlargement = 1.2;

enum class Start { Go, EndBranch, EndOperation };
enum class Check { Go, EndBranch, EndOperation };
// The order of the checks after a transversal step: that of the level-curve family tests
// the closing of the transversal first and has no second look at the family curves.
enum class CheckOrder { Common, LevelCurves };

// What every family shares: the scan bounds at 1.2 times the view (of the transversal and of
// every member), the transversal and its index, the members at every `spacing` along it, the
// checks after each transversal step, and keeping or releasing the transversal at the end.
class FamilyFrame {
  public:
    FamilyFrame(TraceContext& context, FunctionDef& function, long double x0, long double y0,
                long double spacing)
        : m_context(context), m_function(function), m_x0(x0), m_y0(y0), m_spacing(spacing),
          m_s0(function.step), m_trail(context.view, function.step / 2),
          m_transversal(std::make_unique<CurveRecord>()) {
        const PlotView& view = context.view;
        const ScanBounds bounds{
            view.centreX - Enlargement * view.amplitudeX, view.centreX + Enlargement * view.amplitudeX,
            view.centreY - Enlargement * view.amplitudeY, view.centreY + Enlargement * view.amplitudeY};
        TracerState& state = context.state;
        state.scanMinX = bounds.minX;
        state.scanMaxX = bounds.maxX;
        state.scanMinY = bounds.minY;
        state.scanMaxY = bounds.maxY;
        m_memberOptions.polarCells = true;
        m_memberOptions.bounds = bounds;
    }
    FamilyFrame(const FamilyFrame&) = delete;
    FamilyFrame& operator=(const FamilyFrame&) = delete;

    // The start point, with param 0, as the first point of the transversal.
    void storeStart() {
        m_transversal->appendPoint(m_x0, m_y0, 0);
        if (m_indexed) m_trail.add(m_x0, m_y0);
    }

    // The member through (x, y); false, with nothing traced, when the picture has no room
    // left for a point (the member before said so) or the operation was asked to stop.
    template <typename Walk> bool member(Walk& walk, long double x, long double y) {
        if (m_context.outOfRoom || pointsLeft(m_context, m_function) == 0 || m_context.services.pollStop())
            return false;
        traceFieldCurve(m_context, m_function, walk.surface, Walk::MemberKind, x, y, m_memberOptions);
        return true;
    }

    // Both branches of the transversal, each from the start point. A start or a check that
    // ends the whole operation returns at once; the transversal is then still kept or
    // released by `finish`.
    template <typename Walk> void runBranches(Walk& walk, bool storeStartInFirstBranch, CheckOrder order) {
        VariableCells& cells = m_context.cells;
        for (const Branch branch : {BackwardBranch, ForwardBranch}) {
            m_branch = branch;
            long double dir = branch == BackwardBranch ? -1 : 1;
            cells.cellX = m_x0;
            cells.cellY = m_y0;
            long double d = 0;
            if (branch == BackwardBranch && storeStartInFirstBranch) storeStart();
            const Start start = walk.start(dir, d);
            if (start == Start::EndOperation) return;
            if (start == Start::EndBranch) continue;
            while (walk.step(dir, d)) {
                const long double x = cells.cellX;
                const long double y = cells.cellY;
                if (!std::isfinite(x) || !std::isfinite(y)) break;
                const Check check =
                    order == CheckOrder::Common ? checks(walk, x, y, d) : levelChecks(walk, x, y, d);
                if (check == Check::EndOperation) return;
                if (check == Check::EndBranch) break;
            }
        }
    }

    // The transversal goes to the family curves while the overview keeps them
    // (checkFamilyCurves), else it is released.
    void finish() {
        TracerState& state = m_context.state;
        if (state.checkFamilyCurves && m_transversal) appendFamilyCurve(state, std::move(m_transversal));
        m_transversal.reset();
    }

    // An early end that releases the transversal whatever the family curves.
    void release() { m_transversal.reset(); }

  private:
    bool nearFamily(long double x, long double y) const {
        return nearFamilyCurves(m_context.view, m_context.state, x, y, m_s0 / 2);
    }

    void store(long double x, long double y) {
        if (m_branch == BackwardBranch)
            m_transversal->prependPoint(x, y, 0);
        else
            m_transversal->appendPoint(x, y, 0);
        if (m_indexed) m_trail.add(x, y);
    }

    // Whether the transversal has closed on itself.
    bool closed(long double x, long double y) const {
        return m_indexed ? m_trail.near(x, y) : nearOwnCurve(m_context.view, *m_transversal, x, y, m_s0 / 2);
    }

    // A member every `spacing` along the transversal, one at most per step; the cells are
    // set back to the transversal's point after it.
    template <typename Walk> bool memberIfDue(Walk& walk, long double x, long double y, long double& d) {
        if (!(d > m_spacing)) return true;
        d = d - m_spacing;
        if (!member(walk, x, y)) return false;
        m_context.cells.cellX = x;
        m_context.cells.cellY = y;
        return true;
    }

    Check lastChecks(long double x, long double y) {
        TracerState& state = m_context.state;
        if (m_function.stopOnRightButton && m_context.services.pollRightButton()) {
            m_context.services.setCursor(CursorShape::Hourglass);
            return Check::EndBranch;
        }
        // Esc or "Stop" ends the whole family, keeping the members traced so far.
        if (m_context.services.pollStop()) return Check::EndOperation;
        if (outsideScanBounds(state, x, y)) return Check::EndBranch;
        // A transversal that never ends by itself (a spiral that never closes) stops where a
        // traced curve would.
        if (m_transversal->size() >= state.maxTracedPoints) return Check::EndBranch;
        return Check::Go;
    }

    template <typename Walk> Check checks(Walk& walk, long double x, long double y, long double& d) {
        const bool familyMode = m_context.state.checkFamilyCurves;
        if (!familyMode && nearFamily(x, y)) return Check::EndBranch;
        if (!memberIfDue(walk, x, y, d)) return Check::EndOperation;
        if (closed(x, y)) {
            // The transversal has closed on itself.
            store(x, y);
            return Check::EndBranch;
        }
        // Outside family mode the members leave the family curves as they were, and the
        // first test has just found none of them near.
        if (familyMode && nearFamily(x, y)) return Check::EndBranch;
        store(x, y);
        return lastChecks(x, y);
    }

    template <typename Walk> Check levelChecks(Walk& walk, long double x, long double y, long double& d) {
        if (closed(x, y)) {
            store(x, y);
            return Check::EndBranch;
        }
        if (!m_context.state.checkFamilyCurves && nearFamily(x, y)) return Check::EndBranch;
        if (!memberIfDue(walk, x, y, d)) return Check::EndOperation;
        store(x, y);
        return lastChecks(x, y);
    }

    TraceContext& m_context;
    FunctionDef& m_function;
    const long double m_x0;
    const long double m_y0;
    const long double m_spacing;
    const long double m_s0;
    PointTraceOptions m_memberOptions;
    // The transversal's points, for its test of closing on itself.
    TrailIndex m_trail;
    const bool m_indexed = m_context.state.indexFamilyCurves;
    std::unique_ptr<CurveRecord> m_transversal;
    Branch m_branch = BackwardBranch;
};

// Where a walk of the transversal reaches the window, its function and the member tracers.
struct WalkBase {
    TraceContext& context;
    FunctionDef& function;
    DrawingSurface& surface;
    const long double ax = context.view.amplitudeX;
    const long double ay = context.view.amplitudeY;
    const long double s0 = function.step;
    const bool goOn = function.continueAtSingularities;

    void beep() { context.services.beep(); }
};

// The orthogonal trajectories of dw/du = f: where the solutions have slope s the transversal
// has slope −(Aw/Au)² / s, perpendicular in the normalised plane; stepped by the two-step
// rule of the tracer applied to its slope, which is proportional to 1/s. Mirror exchanges
// the roles of x and y ("Rect x'(y,x)").
template <bool Mirror> struct SlopeWalk : WalkBase {
    static constexpr FieldKind MemberKind = Mirror ? SlopeXField : SlopeYField;

    SlopeWalk(TraceContext& c, FunctionDef& f, DrawingSurface& s)
        : WalkBase{c, f, s}, m_f(f.expression.evaluator()), m_u(Mirror ? c.cells.cellY : c.cells.cellX),
          m_w(Mirror ? c.cells.cellX : c.cells.cellY), m_au(Mirror ? ay : ax), m_aw(Mirror ? ax : ay) {}

    long double stepLength(long double s) const {
        return s0 / std::sqrt(square(1 / m_au) + square(m_aw / (m_au * m_au * s)));
    }

    Start start(long double dir, long double& d) {
        m_sp = evaluate(m_f);
        if (m_sp == UndefinedValue) {
            m_u = m_u + s0 * m_au * dir;
            d = d + s0;
            m_sp = evaluate(m_f);
            if (m_sp == UndefinedValue || m_sp == 0) {
                beep();
                return Start::EndOperation;
            }
        }
        if (m_sp == 0) {
            // The transversal is vertical here; one step along it finds a slope to go on with.
            m_w = m_w - s0 * m_aw * dir;
            d = d + s0;
            m_sp = evaluate(m_f);
            if (m_sp == UndefinedValue || m_sp == 0) {
                beep();
                return Start::EndOperation;
            }
        }
        m_hp = stepLength(m_sp);
        return Start::Go;
    }

    bool step(long double& dir, long double& d) {
        const long double s = evaluate(m_f);
        if (s == 0) {
            m_w = m_w - s0 * m_aw * dir;
            d = d + s0;
            if (evaluate(m_f) == UndefinedValue || m_sp == 0) return false;
            m_sp = 0;
            return true;
        }
        const long double ratio = square(m_aw / m_au);
        if (s == UndefinedValue) {
            // Across with the previous slope and step; continueAtSingularities is not asked.
            if (m_sp == UndefinedValue || m_sp == 0) return false;
            m_u = m_u + m_hp * dir;
            m_w = m_w - ratio * m_hp * dir / m_sp;
            m_sp = UndefinedValue;
            d = d + s0;
            return true;
        }
        const long double h = stepLength(s);
        if (m_sp == UndefinedValue || m_sp == 0) {
            m_sp = s;
            m_hp = h;
        } else if (std::fabs(1 / s - 1 / m_sp) * h / (2 * m_hp) > m_au / m_aw) {
            // The slope of the transversal changes too much for one step.
            if (s * m_sp < 0) dir = -dir;
            m_sp = s;
            m_hp = h;
        }
        m_u = m_u + h * dir;
        m_w = m_w - (1 / s + (1 / s - 1 / m_sp) * h / (2 * m_hp)) * h * dir * ratio;
        d = d + s0;
        m_sp = s;
        m_hp = h;
        return true;
    }

    const CompiledExpression& m_f;
    long double& m_u;
    long double& m_w;
    const long double m_au, m_aw;
    long double m_sp = 0;
    long double m_hp = 0;
};

// An integral curve of T = (−(Ax/Ay) · Q, (Ay/Ax) · P), perpendicular to (P, Q) in the
// normalised plane, stepped as the system tracer steps with its turning factor fixed at 1.
struct SystemWalk : WalkBase {
    static constexpr FieldKind MemberKind = SystemField;

    SystemWalk(TraceContext& c, FunctionDef& f, DrawingSurface& s)
        : WalkBase{c, f, s}, m_p(f.expression.item(1)), m_q(f.expression.item(2)) {}

    Start start(long double dir, long double&) {
        const long double q = evaluate(m_q);
        const long double p = evaluate(m_p);
        if (p == UndefinedValue || q == UndefinedValue) {
            beep();
            return Start::EndOperation;
        }
        m_tpx = -(ax / ay) * q;
        m_tpy = (ay / ax) * p;
        const long double n = std::sqrt(square(m_tpx / ax) + square(m_tpy / ay));
        if (n == 0) {
            beep();
            return Start::EndOperation;
        }
        m_tpDefined = true;
        m_ux = dir * s0 * m_tpx / n;
        m_uy = dir * s0 * m_tpy / n;
        m_vx = m_ux;
        m_vy = m_uy;
        return Start::Go;
    }

    bool step(long double& dir, long double& d) {
        long double& x = context.cells.cellX;
        long double& y = context.cells.cellY;
        const long double q = evaluate(m_q);
        const long double p = evaluate(m_p);
        if (p == UndefinedValue || q == UndefinedValue) {
            if (!goOn || !m_tpDefined) return false;
            x = x + m_vx;
            y = y + m_vy;
            m_tpDefined = false;
            m_ux = m_vx;
            m_uy = m_vy;
            d = d + s0;
            return true;
        }
        long double tx = -(ax / ay) * q;
        long double ty = (ay / ax) * p;
        if (!m_tpDefined) {
            m_tpx = tx;
            m_tpy = ty;
            m_ux = m_vx;
            m_uy = m_vy;
            m_tpDefined = true;
        }
        if ((tx * m_tpx) / (ax * ax) + (ty * m_tpy) / (ay * ay) < 0) {
            if (!goOn) return false;
            dir = -dir;
        }
        if (tx == 0 && ty == 0) {
            if (!goOn) return false;
            tx = m_tpx;
            ty = m_tpy;
            if (tx == 0 && ty == 0) return false;
        }
        const long double n = std::sqrt(square(tx / ax) + square(ty / ay));
        if (n == 0) return false;
        const long double m = dir * s0 / n;
        m_vx = m * tx;
        m_vy = m * ty;
        x = x + m_vx + (m_vx - m_ux) / 2;
        y = y + m_vy + (m_vy - m_uy) / 2;
        m_tpx = tx;
        m_tpy = ty;
        m_ux = m_vx;
        m_uy = m_vy;
        d = d + s0;
        return true;
    }

    const CompiledExpression& m_p;
    const CompiledExpression& m_q;
    long double m_tpx = 0, m_tpy = 0;
    bool m_tpDefined = false;
    long double m_ux = 0, m_uy = 0, m_vx = 0, m_vy = 0;
};

// The transversal of the level curves: the line of steepest slope of f in the normalised
// plane, stepped like a gradient line on the normalised gradient; it ends at a summit or a
// pit instead of passing over it.
struct GradientLineWalk : WalkBase {
    static constexpr FieldKind MemberKind = LevelField;

    GradientLineWalk(TraceContext& c, FunctionDef& f, DrawingSurface& s)
        : WalkBase{c, f, s}, m_dfdx(f.derivative1.evaluator()), m_dfdy(f.derivative2.evaluator()) {}

    Start start(long double, long double&) {
        setPolarCells(context.cells, true);
        m_gxp = evaluate(m_dfdx);
        m_gyp = evaluate(m_dfdy);
        if (m_gxp == UndefinedValue || m_gyp == UndefinedValue) {
            beep();
            return Start::EndOperation;
        }
        const long double n = std::sqrt(square(ax * m_gxp) + square(ay * m_gyp));
        if (n == 0) {
            beep();
            return Start::EndOperation;
        }
        m_ux = ax * m_gxp / n;
        m_uy = ay * m_gyp / n;
        return Start::Go;
    }

    bool step(long double& dir, long double& d) {
        VariableCells& cells = context.cells;
        setPolarCells(cells, false);
        const long double gx = evaluate(m_dfdx);
        const long double gy = evaluate(m_dfdy);
        if (gx == UndefinedValue || gy == UndefinedValue) return false;
        // The previous gradient is always defined here: a step at an undefined one ends.
        const long double wx = ax * extrapolatedGradient(gx, m_gxp, ax);
        const long double wy = ay * extrapolatedGradient(gy, m_gyp, ay);
        if (wx == 0 && wy == 0) return false;
        if (wx * m_ux + wy * m_uy < 0) return false;
        const long double norm = std::sqrt(wx * wx + wy * wy);
        if (norm == 0) return false;
        const long double m = dir * s0 / norm;
        cells.cellX = cells.cellX + ax * wx * m;
        cells.cellY = cells.cellY + ay * wy * m;
        d = d + s0;
        m_gxp = gx;
        m_gyp = gy;
        m_ux = wx;
        m_uy = wy;
        return true;
    }

    const CompiledExpression& m_dfdx;
    const CompiledExpression& m_dfdy;
    long double m_gxp = 0, m_gyp = 0, m_ux = 0, m_uy = 0;
};

// The transversal of the gradient lines: the level curve of f through the start point,
// followed with the step of the level-curve tracer (a tangent move plus a Newton correction
// towards the level), turning back at a saddle whatever the options say.
struct LevelCurveWalk : WalkBase {
    static constexpr FieldKind MemberKind = GradientField;

    LevelCurveWalk(TraceContext& c, FunctionDef& f, DrawingSurface& s)
        : WalkBase{c, f, s}, m_f(f.expression.evaluator()), m_dfdx(f.derivative1.evaluator()),
          m_dfdy(f.derivative2.evaluator()) {}

    // The level of the start point (in the cells); EndOperation after a beep when it is
    // undefined, silently when the gradient there is undefined or zero.
    Start prepare() {
        setPolarCells(context.cells, true);
        m_c = evaluate(m_f);
        if (m_c == UndefinedValue) {
            beep();
            return Start::EndOperation;
        }
        const long double fx = evaluate(m_dfdx);
        const long double fy = evaluate(m_dfdy);
        if (fx == UndefinedValue || fy == UndefinedValue || (fx == 0 && fy == 0)) return Start::EndOperation;
        return Start::Go;
    }

    Start start(long double, long double&) {
        m_nu = 0;
        m_nv = 0;
        return Start::Go;
    }

    bool step(long double& dir, long double& d) {
        VariableCells& cells = context.cells;
        setPolarCells(cells, false);
        const long double fx = evaluate(m_dfdx);
        const long double fy = evaluate(m_dfdy);
        const long double fv = evaluate(m_f);
        if (fx == UndefinedValue || fy == UndefinedValue || fv == UndefinedValue) return false;
        const long double n = std::sqrt(square(ax * fx) + square(ay * fy));
        // The gradient turned by more than 120°: a saddle, passed by turning back.
        if (ax * fx * m_nu + ay * fy * m_nv < -n / 2) dir = -dir;
        if ((fx == 0 && fy == 0) || n == 0) {
            if ((m_nu == 0 && m_nv == 0) || !goOn) return false;
            cells.cellX = cells.cellX + ax * (-dir * s0 * m_nv);
            cells.cellY = cells.cellY + ay * (dir * s0 * m_nu);
            m_nu = 0;
            m_nv = 0;
            d = d + s0;
            return true;
        }
        m_nu = ax * fx / n;
        m_nv = ay * fy / n;
        if (std::fabs(fv - m_c) > n * s0 / 2) return false;
        cells.cellX = cells.cellX + ax * (-dir * s0 * m_nv - (fv - m_c) * m_nu / n);
        cells.cellY = cells.cellY + ay * (dir * s0 * m_nu - (fv - m_c) * m_nv / n);
        d = d + s0;
        return true;
    }

    const CompiledExpression& m_f;
    const CompiledExpression& m_dfdx;
    const CompiledExpression& m_dfdy;
    long double m_c = 0;
    long double m_nu = 0, m_nv = 0;
};

// The system's transversal and members need no derivative trees.
bool canStart(const FunctionDef& function, long double x0, long double y0, long double spacing,
              bool derivatives = true) {
    return function.expression && (!derivatives || (function.derivative1 && function.derivative2)) &&
           std::isfinite(x0) && std::isfinite(y0) && !std::isnan(spacing);
}

// The first member, then both branches of the transversal; the transversal kept or released.
template <typename Walk>
void runFamily(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
               long double y0, long double spacing, CheckOrder order) {
    if (!canStart(function, x0, y0, spacing)) return;
    const WaitCursor hourglass(context.services);
    FamilyFrame frame(context, function, x0, y0, spacing);
    Walk walk(context, function, surface);
    try {
        if (!frame.member(walk, x0, y0)) return;
        frame.runBranches(walk, true, order);
        frame.finish();
    } catch (const std::bad_alloc&) {
        // The members drawn so far stay; the transversal is released with the frame.
    }
}

} // namespace

void familyDiffEqY(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                   long double y0, long double spacing) {
    runFamily<SlopeWalk<false>>(context, function, surface, x0, y0, spacing, CheckOrder::Common);
}

void familyDiffEqX(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                   long double y0, long double spacing) {
    runFamily<SlopeWalk<true>>(context, function, surface, x0, y0, spacing, CheckOrder::Common);
}

void familyDiffEqSystem(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                        long double y0, long double spacing) {
    if (!canStart(function, x0, y0, spacing, false)) return;
    const WaitCursor hourglass(context.services);
    FamilyFrame frame(context, function, x0, y0, spacing);
    SystemWalk walk(context, function, surface);
    try {
        frame.storeStart();
        if (!frame.member(walk, x0, y0)) return;
        frame.runBranches(walk, false, CheckOrder::Common);
        frame.finish();
    } catch (const std::bad_alloc&) {
    }
}

void familyLevelCurves(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                       long double y0, long double spacing) {
    runFamily<GradientLineWalk>(context, function, surface, x0, y0, spacing, CheckOrder::LevelCurves);
}

void familyGradientLines(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                         long double x0, long double y0, long double spacing) {
    if (!canStart(function, x0, y0, spacing)) return;
    const WaitCursor hourglass(context.services);
    FamilyFrame frame(context, function, x0, y0, spacing);
    LevelCurveWalk walk(context, function, surface);
    try {
        if (!frame.member(walk, x0, y0)) return;
        context.cells.cellX = x0;
        context.cells.cellY = y0;
        if (walk.prepare() == Start::EndOperation) {
            frame.release();
            return;
        }
        frame.storeStart();
        frame.runBranches(walk, false, CheckOrder::Common);
        frame.finish();
    } catch (const std::bad_alloc&) {
    }
}

void drawFamily(TraceContext& context, FunctionDef& function, DrawingSurface& surface, FieldKind fieldKind,
                long double x0, long double y0, long double spacing) {
    switch (fieldKind) {
    case SlopeYField:
        familyDiffEqY(context, function, surface, x0, y0, spacing);
        break;
    case SlopeXField:
        familyDiffEqX(context, function, surface, x0, y0, spacing);
        break;
    case LevelField:
        familyLevelCurves(context, function, surface, x0, y0, spacing);
        break;
    case GradientField:
        familyGradientLines(context, function, surface, x0, y0, spacing);
        break;
    case SystemField:
        familyDiffEqSystem(context, function, surface, x0, y0, spacing);
        break;
    default:
        break;
    }
}

} // namespace drovan
