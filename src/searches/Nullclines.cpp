// SPDX-License-Identifier: GPL-3.0-or-later
#include "searches/Nullclines.h"

#include "expr/Evaluator.h"
#include "expr/PolarCells.h"
#include "functions/DirectionField.h"
#include "functions/FunctionDef.h"
#include "platform/ForwardingServices.h"
#include "searches/LevelSearch.h"
#include "tracers/LevelCurveTracers.h"
#include "tracers/TracerFramework.h"
#include "tracers/TrailIndex.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace drovan {
namespace {

// Bisections of an edge stop when it is shorter than this part of a step, far closer to the
// zero than the level-curve tracer needs its start point.
constexpr long double BisectionPart = 1e-3L;
constexpr int MaxBisections = 64;

// Forwards every service to the window's and remembers whether a right-button press or a
// request to stop was taken, so that what ends one piece ends the whole drawing.
class PressWatch final : public ForwardingServices {
  public:
    using ForwardingServices::ForwardingServices;
    bool pressed = false;

    bool pollRightButton() override {
        const bool press = target().pollRightButton();
        pressed = pressed || press;
        return press;
    }
    bool pollStop() override {
        const bool stop = target().pollStop();
        pressed = pressed || stop;
        return stop;
    }
};

bool isConstant(const ExprNode& tree, const VariableCells& cells) {
    return !containsVariable(tree, cells.variableX) && !containsVariable(tree, cells.variableY) &&
           !containsVariable(tree, cells.variableR) && !containsVariable(tree, cells.variableA);
}

int gridNodes(long double pixels) {
    const long double nodes = std::ceil(2 * pixels / NullclineGridPixels);
    return static_cast<int>(std::clamp<long double>(nodes, 2, MaxNullclineGridNodes));
}

struct Node {
    long double x, y, v;
};

// The nullclines of one component: the grid, the bisections and the pieces traced.
class ComponentScan {
  public:
    ComponentScan(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                  const ExprNode& component, PressWatch& watch, NullclineResult& result)
        : m_context(context), m_function(function), m_surface(surface), m_watch(watch), m_result(result),
          m_record(makeSearchRecord(function, copyTree(component), context.cells)),
          m_f(m_record.expression.evaluator()), m_dfdx(m_record.derivative1.evaluator()),
          m_dfdy(m_record.derivative2.evaluator()), m_s0(function.step),
          m_trail(context.view, function.step) {
        m_options.level = 0;
        m_options.polarCells = true;
        m_options.family = FamilyMode::Ignored;
    }

    // False when a right-button press ended it.
    bool run() {
        const PlotView& view = m_context.view;
        const int nx = gridNodes(view.pixelsX);
        const int ny = gridNodes(view.pixelsY);
        m_hx = 2 * view.amplitudeX / nx;
        m_hy = 2 * view.amplitudeY / ny;
        m_left = view.centreX - view.amplitudeX;
        m_bottom = view.centreY - view.amplitudeY;
        // Three rows of nodes at a time: the edges along a row and those to the next one, and
        // the runs of three nodes along a row or a column for the zeros that only touch.
        std::vector<Node> previous(static_cast<std::size_t>(nx));
        std::vector<Node> row(static_cast<std::size_t>(nx));
        std::vector<Node> next(static_cast<std::size_t>(nx));
        fillRow(row, 0);
        for (int j = 0; j < ny; ++j) {
            // A scan of a formula slow to evaluate can be stopped before any piece is found.
            if (m_watch.pollRightButton() || m_watch.pollStop()) return false;
            if (j + 1 < ny) fillRow(next, j + 1);
            // The touching zeros of the row first: the start that a sign change at a node on
            // such a zero would try leads nowhere, and would keep them from being tried.
            for (int i = 0; i < nx; ++i) {
                const auto k = static_cast<std::size_t>(i);
                if (i > 0 && i + 1 < nx && !touching(row[k - 1], row[k], row[k + 1], Along::X)) return false;
                if (j > 0 && j + 1 < ny && !touching(previous[k], row[k], next[k], Along::Y)) return false;
            }
            for (int i = 0; i < nx; ++i) {
                const Node& node = row[static_cast<std::size_t>(i)];
                if (i + 1 < nx && !edge(node, row[static_cast<std::size_t>(i) + 1])) return false;
                if (j + 1 < ny && !edge(node, next[static_cast<std::size_t>(i)])) return false;
            }
            previous.swap(row);
            row.swap(next);
        }
        return true;
    }

  private:
    // The nodes lie half a cell inside the rectangle, off its edges, where a start point would
    // leave the tracer's bounds at once.
    void fillRow(std::vector<Node>& nodes, int j) {
        const long double y = m_bottom + (j + 0.5L) * m_hy;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const long double x = m_left + (static_cast<long double>(i) + 0.5L) * m_hx;
            nodes[i] = {x, y, valueAt(x, y)};
        }
    }

    long double valueAt(long double x, long double y) {
        VariableCells& cells = m_context.cells;
        cells.cellX = x;
        cells.cellY = y;
        setPolarCells(cells, true);
        return evaluate(m_f);
    }

    // One edge of the grid; false when a right-button press ended the drawing.
    bool edge(const Node& a, const Node& b) {
        if (!std::isfinite(a.v) || !std::isfinite(b.v) || (a.v > 0) == (b.v > 0)) return true;
        Node above = a.v > 0 ? a : b;
        Node below = a.v > 0 ? b : a;
        const long double shortest = m_s0 * BisectionPart;
        for (int k = 0; k < MaxBisections; ++k) {
            if (normalisedSquare(m_context.view, above.x - below.x, above.y - below.y) <= shortest * shortest)
                break;
            const long double x = (above.x + below.x) / 2;
            const long double y = (above.y + below.y) / 2;
            const long double v = valueAt(x, y);
            if (!std::isfinite(v)) return true;
            (v > 0 ? above : below) = {x, y, v};
        }
        const Node& start = std::fabs(above.v) < std::fabs(below.v) ? above : below;
        // Across a pole the component grows on the way instead of falling to zero.
        if (!(std::fabs(start.v) <= std::fmax(std::fabs(a.v), std::fabs(b.v)))) return true;
        if (m_trail.near(start.x, start.y)) return true;
        trace(start.x, start.y);
        // A full picture ends the drawing as a press does: a further piece could store nothing.
        return !m_watch.pressed && !m_context.outOfRoom;
    }

    enum class Along { X, Y };

    // The derivative of the component along the axis at (x, y); UndefinedValue where undefined.
    long double slopeAt(const Node& node, Along along) {
        VariableCells& cells = m_context.cells;
        cells.cellX = node.x;
        cells.cellY = node.y;
        setPolarCells(cells, true);
        return evaluate(along == Along::X ? m_dfdx : m_dfdy);
    }

    // Three nodes in a row or a column, b in the middle, where the component keeps its sign
    // and |v| is smallest at b: a zero that the component only touches (the square of a
    // function that changes sign) lies between a and c if the component's floor there is
    // within the scan's resolution of 0. The floor is where the derivative along the axis
    // changes sign, bisected down to a thousandth of a step; it is within the resolution when
    // the component there is at most half its value a thousandth of a step to either side,
    // as for a floor of 0. The piece is then traced as the level curve of the component's
    // value at the lower of those two sides, which runs within that thousandth of a step of
    // the floor on that side; a pole, where |v| grows, is no floor. A valley whose floor
    // crosses 0 holds two sign changes between a and c: the first is traced as such. False
    // when a right-button press ended the drawing.
    bool touching(const Node& a, const Node& b, const Node& c, Along along) {
        if (!std::isfinite(a.v) || !std::isfinite(b.v) || !std::isfinite(c.v)) return true;
        const long double sigma = a.v > 0 ? 1 : -1;
        if (!(sigma * c.v > 0) || !(sigma * a.v > 0) || sigma * b.v < 0) return true;
        const long double fb = std::fabs(b.v);
        if (!(fb <= std::fabs(a.v) && fb <= std::fabs(c.v)) || (fb == std::fabs(a.v) && fb == std::fabs(c.v)))
            return true;
        if (m_trail.near(b.x, b.y)) return true;
        Node low = a;
        Node high = c;
        if (!(sigma * slopeAt(low, along) < 0) || !(sigma * slopeAt(high, along) > 0)) return true;
        const long double shortest = m_s0 * BisectionPart;
        for (int k = 0; k < MaxBisections; ++k) {
            if (normalisedSquare(m_context.view, high.x - low.x, high.y - low.y) <= shortest * shortest)
                break;
            const Node middle{(low.x + high.x) / 2, (low.y + high.y) / 2, 0};
            const long double slope = slopeAt(middle, along);
            if (!std::isfinite(slope)) break;
            (sigma * slope <= 0 ? low : high) = middle;
        }
        Node bottom{(low.x + high.x) / 2, (low.y + high.y) / 2, 0};
        bottom.v = valueAt(bottom.x, bottom.y);
        if (!std::isfinite(bottom.v)) return true;
        if (sigma * bottom.v < 0) return edge(a, bottom);
        const PlotView& view = m_context.view;
        const long double dx = along == Along::X ? shortest * view.amplitudeX : 0;
        const long double dy = along == Along::Y ? shortest * view.amplitudeY : 0;
        Node left{bottom.x - dx, bottom.y - dy, 0};
        Node right{bottom.x + dx, bottom.y + dy, 0};
        left.v = valueAt(left.x, left.y);
        right.v = valueAt(right.x, right.y);
        if (!std::isfinite(left.v) || !std::isfinite(right.v)) return true;
        const Node& lower = sigma * left.v < sigma * right.v ? left : right;
        const long double upper = std::fmax(sigma * left.v, sigma * right.v);
        if (!(sigma * lower.v > 0) || !(2 * sigma * bottom.v <= upper)) return true;
        if (m_trail.near(lower.x, lower.y)) return true;
        trace(lower.x, lower.y, lower.v);
        return !m_watch.pressed && !m_context.outOfRoom;
    }

    void trace(long double x, long double y, long double level = 0) {
        m_options.level = level;
        traceLevelCurve(m_context, m_record, m_surface, x, y, m_options);
        CurveVector& traced = m_record.curves;
        if (traced.empty()) {
            m_trail.add(x, y);
            return;
        }
        std::shared_ptr<CurveRecord> curve = traced.detachAt(traced.count() - 1);
        if (!curve || curve->size() < 2) {
            // A start that leads nowhere is not tried again nearby.
            m_trail.add(x, y);
            return;
        }
        for (const CurvePoint& p : *curve)
            m_trail.add(p.x, p.y);
        const std::size_t size = curve->size();
        curve->dashed = true;
        try {
            if (m_function.curves.append(std::move(curve))) {
                ++m_result.pieces;
                // Every piece kept counts against the budget of the pieces after it, which
                // see it in the picture, or here when there is none.
                if (!m_context.picture) m_context.heldPoints += size;
            }
        } catch (const std::bad_alloc&) {
            // The piece stays on the screen only.
        }
    }

    TraceContext& m_context;
    FunctionDef& m_function;
    DrawingSurface& m_surface;
    PressWatch& m_watch;
    NullclineResult& m_result;
    // The temporary record: never in the function list, released with the scan.
    FunctionDef m_record;
    const CompiledExpression& m_f;
    const CompiledExpression& m_dfdx;
    const CompiledExpression& m_dfdy;
    const long double m_s0;
    TrailIndex m_trail;
    PointTraceOptions m_options;
    long double m_left = 0;
    long double m_bottom = 0;
    long double m_hx = 0;
    long double m_hy = 0;
};

} // namespace

NullclineResult drawNullclines(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                               FieldKind kind) {
    NullclineResult result;
    const DirectionField field = buildDirectionField(function, kind);
    if (!field) return result;
    PressWatch watch(context.services);
    // With the window's picture, so that the pieces kept count against its point budget.
    TraceContext watched{context.view,       context.cells,  context.state,      watch,
                         context.backBuffer, context.window, context.showWindow, context.picture};
    watched.outOfRoom = context.outOfRoom;
    if (!context.picture) watched.heldPoints = context.heldPoints + storedPoints(function);
    try {
        for (const ExprNode* component : {field.p(), field.q()}) {
            if (isConstant(*component, context.cells)) continue;
            ComponentScan scan(watched, function, surface, *component, watch, result);
            if (!scan.run()) {
                result.interrupted = watch.pressed;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        // What was traced until then is kept.
    }
    context.outOfRoom = watched.outOfRoom;
    result.noRoom = watched.outOfRoom;
    return result;
}

} // namespace drovan
