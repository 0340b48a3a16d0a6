// SPDX-License-Identifier: GPL-3.0-or-later
#include "searches/LevelSearch.h"

#include "expr/Arithmetic.h"

#include "expr/Evaluator.h"
#include "expr/PolarCells.h"
#include "expr/TotalDerivative.h"
#include "functions/FunctionDef.h"
#include "platform/Translatable.h"
#include "tracers/GradientTracers.h"
#include "tracers/LevelCurveTracers.h"
#include "tracers/TracerFramework.h"
#include "tracers/TrailIndex.h"

#include <cmath>
#include <new>

namespace drovan {
namespace {

constexpr const char* NotFoundCaption = DROVAN_TEXT("Search for a level curve");
constexpr const char* NotFoundText = DROVAN_TEXT("Value not found.");
// The walk ends when it comes back within this many steps of its own trail.
constexpr long double TrailFraction = 0.25L;
// Refinement: the level is accepted within this many steps, and reached within step².
constexpr long double AcceptanceSteps = 4;

bool defined(long double v) {
    return v != UndefinedValue;
}

// An integer R from 0 to 1023.
int randomIndex(RandomSequence& random) {
    return random.next() * 1024 / 32768;
}

// A world offset between −s₀ and almost +s₀, whatever the scales of the axes.
long double randomOffset(RandomSequence& random, long double s0) {
    return static_cast<long double>(randomIndex(random) - 512) * s0 / 512;
}

void drawLevelCurve(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                    long double level) {
    const long double x = context.cells.cellX;
    const long double y = context.cells.cellY;
    const VariableCells& cells = context.cells;
    PointTraceOptions options;
    options.level = level;
    options.polarCells = containsVariable(*function.expression, cells.variableA) ||
                         containsVariable(*function.expression, cells.variableR);
    traceLevelCurve(context, function, surface, x, y, options);
}

// The walk of one search: two attempts from the same start point, sharing one trail.
class LevelWalk {
  public:
    LevelWalk(TraceContext& context, LevelSearch& search, DrawingSurface& surface, bool draw)
        : m_context(context), m_search(search), m_surface(surface),
          m_f(search.function.expression.evaluator()), m_dfdx(search.function.derivative1.evaluator()),
          m_dfdy(search.function.derivative2.evaluator()), m_cells(context.cells),
          m_ax(context.view.amplitudeX), m_ay(context.view.amplitudeY), m_s0(search.function.step),
          m_c(search.level), m_draw(draw) {}

    /// The walk ended because its trail held as many points as the picture had room for.
    bool noRoom = false;

    bool run(long double x, long double y) {
        // The trail is never drawn: it only tells a walk that comes back on itself. It takes
        // the memory of as many stored points, so it holds no more than the picture has room
        // for: at a step far below the view's size it could otherwise outgrow the memory.
        m_room = pointsLeft(m_context, m_search.function);
        TrailIndex trail(m_context.view, m_s0 * TrailFraction);
        trail.add(x, y);
        return attempt(trail, 0, x, y) || (!noRoom && attempt(trail, 1, x, y));
    }

  private:
    void evaluateHere(bool startPoint) {
        setPolarCells(m_cells, startPoint);
        m_fv = evaluate(m_f);
        m_gx = evaluate(m_dfdx);
        m_gy = evaluate(m_dfdy);
        m_search.evaluations += 3;
    }
    bool irregularHere() const {
        return !defined(m_fv) || !defined(m_gx) || !defined(m_gy) || (m_gx == 0 && m_gy == 0);
    }
    void jump() {
        m_cells.cellX = m_cells.cellX + randomOffset(m_search.random, m_s0);
        m_cells.cellY = m_cells.cellY + randomOffset(m_search.random, m_s0);
    }
    void move(long double sense) {
        m_cells.cellX = m_cells.cellX + sense * (m_ax * m_m * m_wx);
        m_cells.cellY = m_cells.cellY + sense * (m_ay * m_m * m_wy);
    }
    bool foundHere() {
        if (m_draw) drawLevelCurve(m_context, m_search.function, m_surface, m_c);
        return true;
    }
    // The level lies between the previous point and this one, or within a step: refine from
    // the previous point; a rejected refinement leaves the walk where it was.
    bool refineBehind() {
        if (m_moved) move(-1);
        if (refineOntoLevel(m_context, m_search, m_surface, m_draw)) return true;
        if (m_moved) move(+1);
        return false;
    }

    bool attempt(TrailIndex& trail, int index, long double x, long double y);

    // The direction (wx, wy) of the next move: the extrapolated gradient, else the gradient,
    // else a random one, never zero. True when it turned back against the previous gradient:
    // an extremum of f lies behind.
    bool chooseDirection(long double& gxp, long double& gyp) {
        m_wx = m_ax * extrapolatedGradient(m_gx, gxp, m_ax);
        m_wy = m_ay * extrapolatedGradient(m_gy, gyp, m_ay);
        if (m_wx == 0 && m_wy == 0) {
            m_wx = m_ax * m_gx;
            m_wy = m_ay * m_gy;
        }
        while (m_wx == 0 && m_wy == 0) {
            m_wx = randomIndex(m_search.random) - 512;
            m_wy = randomIndex(m_search.random) - 512;
        }
        return m_wx * gxp + m_wy * gyp < 0;
    }

    // After a move, whether the walk goes on: it ends when it overflowed (it would never
    // leave the scan bounds), came back onto its trail, at a right-button press, outside the
    // scan bounds, or when its trail holds what the picture has room for.
    bool goesOn(TrailIndex& trail) {
        const long double xw = m_cells.cellX;
        const long double yw = m_cells.cellY;
        if (!std::isfinite(xw) || !std::isfinite(yw)) return false;
        const bool backOnTrail = trail.near(xw, yw);
        trail.add(xw, yw);
        if (backOnTrail) return false;
        if (m_search.function.stopOnRightButton && m_context.services.pollRightButton()) {
            m_context.services.setCursor(CursorShape::Hourglass);
            return false;
        }
        if (m_context.services.pollStop()) return false;
        if (outsideScanBounds(m_context.state, xw, yw)) return false;
        if (trail.size() >= m_room) {
            noRoom = true;
            return false;
        }
        return true;
    }

    TraceContext& m_context;
    LevelSearch& m_search;
    DrawingSurface& m_surface;
    const CompiledExpression& m_f;
    const CompiledExpression& m_dfdx;
    const CompiledExpression& m_dfdy;
    VariableCells& m_cells;
    const long double m_ax, m_ay, m_s0, m_c;
    const bool m_draw;
    std::size_t m_room = 0;
    // f and its gradient at the current point.
    long double m_fv = 0, m_gx = 0, m_gy = 0;
    // The last move: m times the direction (wx, wy) of the normalised plane.
    bool m_moved = false;
    long double m_m = 0, m_wx = 0, m_wy = 0;
};

bool LevelWalk::attempt(TrailIndex& trail, int index, long double x, long double y) {
    m_cells.cellX = x;
    m_cells.cellY = y;
    evaluateHere(true);
    if (irregularHere()) {
        jump();
        evaluateHere(false);
    }
    long double fp = m_fv;
    long double gxp = m_gx;
    long double gyp = m_gy;
    if (m_fv == m_c) return foundHere();
    long double dir = m_fv < m_c ? 1 : -1;
    if (index == 1) dir = -dir;
    if (irregularHere()) return false;
    m_moved = false;
    for (;;) {
        evaluateHere(false);
        if (!defined(m_fv) || !defined(m_gx) || !defined(m_gy)) {
            if (defined(gxp) && defined(gyp)) {
                if (m_moved) move(+1);
                gxp = UndefinedValue;
                gyp = UndefinedValue;
                fp = m_fv;
            } else {
                // The second undefined point in a row.
                jump();
                evaluateHere(false);
                fp = m_fv;
                if (!defined(m_fv) || !defined(m_gx) || !defined(m_gy)) return false;
                gxp = 0;
                gyp = 0;
            }
        } else {
            // The level is less than one step away in the normalised plane, or was passed.
            const long double g = square(m_ax * m_gx) + square(m_ay * m_gy);
            if (square(m_fv - m_c) < g * m_s0 * m_s0 || (m_fv - m_c) * (fp - m_c) <= 0) {
                if (refineBehind()) return true;
            }
            const bool turned = chooseDirection(gxp, gyp);
            if (turned) dir = -dir;
            m_m = dir * m_s0 / std::sqrt(m_wx * m_wx + m_wy * m_wy);
            move(+1);
            m_moved = true;
            if (turned && refineBehind()) return true;
            gxp = m_gx;
            gyp = m_gy;
            fp = m_fv;
        }

        if (!goesOn(trail)) return false;
    }
}

} // namespace

bool refineOntoLevel(TraceContext& context, LevelSearch& search, DrawingSurface& surface, bool draw) {
    FunctionDef& function = search.function;
    VariableCells& cells = context.cells;
    const long double ax = context.view.amplitudeX;
    const long double ay = context.view.amplitudeY;
    const long double s0 = function.step;
    const long double c = search.level;
    const long double xs = cells.cellX;
    const long double ys = cells.cellY;
    const auto reject = [&] {
        cells.cellX = xs;
        cells.cellY = ys;
        return false;
    };
    // |c − f| and √G before the last move.
    long double distance = 0;
    long double root = 0;
    bool settled = false;
    for (int i = 0; i < MaxRefinementSteps && !settled; ++i) {
        setPolarCells(cells, false);
        const long double fv = evaluate(function.expression.evaluator());
        const long double gx = evaluate(function.derivative1.evaluator());
        const long double gy = evaluate(function.derivative2.evaluator());
        search.evaluations += 3;
        if (!defined(fv) || !defined(gx) || !defined(gy)) return reject();
        const long double g = square(ax * gx) + square(ay * gy);
        if (g != 0) {
            cells.cellX = cells.cellX + ((c - fv) * gx / (2 * g)) * ax * ax;
            cells.cellY = cells.cellY + ((c - fv) * gy / (2 * g)) * ay * ay;
        }
        distance = std::fabs(c - fv);
        root = std::sqrt(g);
        // Four steps away or more: the refinement diverges; within step²: converged.
        settled = distance >= AcceptanceSteps * s0 * root || distance <= s0 * s0 * root;
    }
    if (!settled || !(distance <= AcceptanceSteps * s0 * root) || !std::isfinite(cells.cellX) ||
        !std::isfinite(cells.cellY))
        return reject();
    if (draw) drawLevelCurve(context, function, surface, c);
    return true;
}

namespace {

// What a walk of the search gave: whether it found a point (left in the cells), and whether
// its trail filled the room of the picture first.
struct WalkEnd {
    bool found = false;
    bool noRoom = false;
};

WalkEnd walkToLevel(TraceContext& context, LevelSearch& search, DrawingSurface& surface, long double x,
                    long double y, bool draw) {
    FunctionDef& function = search.function;
    WalkEnd end;
    // A level or a start point that is not a number cannot be met by any walk.
    if (function.expression && function.derivative1 && function.derivative2 && std::isfinite(search.level) &&
        std::isfinite(x) && std::isfinite(y)) {
        const WaitCursor hourglass(context.services);
        setPointScanBounds(context.view, context.state, IntervalAxis::None, UndefinedValue, UndefinedValue);
        try {
            LevelWalk walk(context, search, surface, draw);
            end.found = walk.run(x, y);
            end.noRoom = walk.noRoom;
        } catch (const std::bad_alloc&) {
            // The trail found no memory: the search ends with what it has, nothing.
        }
    }
    return end;
}

} // namespace

bool searchLevelCurve(TraceContext& context, LevelSearch& search, DrawingSurface& surface, long double x,
                      long double y) {
    const WalkEnd end = walkToLevel(context, search, surface, x, y, true);
    // A walk that filled the room of the picture says so instead: it did not end by itself.
    if (end.noRoom && !end.found)
        reportNoRoom(context, NoRoom::Budget);
    else if (!end.found && !context.services.pollStop())
        context.services.messageBox(NotFoundCaption, NotFoundText, MessageIcon::Information,
                                    MessageButtons::Ok);
    return end.found;
}

std::optional<PlanePoint> findLevelPoint(TraceContext& context, LevelSearch& search, DrawingSurface& surface,
                                         long double x, long double y) {
    if (!walkToLevel(context, search, surface, x, y, false).found) return std::nullopt;
    return PlanePoint{context.cells.cellX, context.cells.cellY};
}

FunctionDef makeSearchRecord(const FunctionDef& from, ExprTree f, const VariableCells& cells) {
    FunctionDef record;
    record.name = "";
    record.derivative1 = deriveTotalX(*f, cells.plane());
    record.derivative2 = deriveTotalY(*f, cells.plane());
    record.expression = std::move(f);
    record.step = from.step;
    record.pen = from.pen;
    record.visible = true;
    record.nature = LevelCurve;
    record.kind = 0;
    record.recomputeOnZoom = false;
    record.intervalFrom = UndefinedValue;
    record.intervalTo = UndefinedValue;
    record.continueAtSingularities = true;
    record.stopOnRightButton = true;
    record.stopNearStart = true;
    record.stopNearDrawn = false;
    record.traced = true;
    return record;
}

} // namespace drovan
