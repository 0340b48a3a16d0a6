// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/PointTracing.h"

#include "functions/FunctionDef.h"
#include "plot/TracerFramework.h"

#include <cmath>
#include <memory>

namespace drovan {

// Grows one curve of a function point by point. begin appends an empty curve to the function and
// stores the start point, startBranch puts the cells and the pen on that point, and afterStep
// takes each new point from the cells, stores it and answers whether the branch may go on. finish
// then keeps or drops the curve. In family mode the whole curve is drawn only there, once it is
// known to stay.
PointTracing::PointTracing(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                           long double x0, long double y0, PointTracingRules rules)
    : m_context(context), m_function(function), m_surface(surface), m_x0(x0), m_y0(y0), m_s0(function.step),
      m_rules(rules) {}

// Asked again at each step and in finish, so checkFamilyCurves must hold still in between: points
// left undrawn while it was 1 would never reach m_surface if finish found it 0.
bool PointTracing::familyMode() const {
    return m_rules.family == FamilyMode::Obeyed && m_context.state.checkFamilyCurves == 1;
}

bool PointTracing::createCurve() {
    try {
        auto owned = std::make_unique<CurveRecord>();
        // The function's list owns the record after the move; m_curve only points to it and is set
        // once the insertion has worked.
        CurveRecord* curve = owned.get();
        if (!m_function.curves.insertAt(std::move(owned), m_function.curves.count())) return false;
        m_curve = curve;
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_surface.setPen(m_function.pen);
    return true;
}

bool PointTracing::storeStart() {
    try {
        m_curve->appendPoint(m_x0, m_y0, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    branch = hasStartDirection(m_context.state) ? 1 : 0;
    return true;
}

bool PointTracing::begin() {
    if (!createCurve()) return false;
    if (storeStart()) return true;
    // No curve is left behind without its start point.
    m_curve = nullptr;
    m_function.curves.removeAt(m_function.curves.count() - 1);
    return false;
}

void PointTracing::startBranch() {
    m_context.cells.cellX = m_x0;
    m_context.cells.cellY = m_y0;
    // With d at 0, the first step of a branch in family mode measures the distance at once.
    d = 0;
    m_surface.moveTo(m_context.view.screenX(m_x0), m_context.view.screenY(m_y0));
}

void PointTracing::beep() {
    m_context.services.beep();
}

// Arc lengths rise from head to last: steps of arc 0.1 and 0.2 on branch 0 leave -0.2, -0.1, 0 in
// the curve.
void PointTracing::store(long double x, long double y, long double arc) {
    if (branch == 0)
        m_curve->prependPoint(x, y, -arc);
    else
        m_curve->appendPoint(x, y, arc);
}

bool PointTracing::afterStep(long double arc) {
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
    const bool family = familyMode();
    if (f.stopNearDrawn == 1 && nearOwnCurve(view, *m_curve, x, y, m_s0 / 2)) {
        store(x, y, arc);
        if (m_rules.nearDrawnSegment == NearDrawnSegment::Always || !family) drawTo(x, y);
        return false;
    }
    store(x, y, arc);
    if (!family) {
        drawTo(x, y);
    } else {
        // d is the distance still free of family curves, so they are searched only when it is used
        // up: with m_s0 = 0.1 and d = 0.35, three steps leave 0.25, 0.15 and 0.05, and the fourth
        // measures again.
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

void PointTracing::finish() {
    if (m_curve == nullptr) return;
    const PlotView& view = m_context.view;
    const bool family = familyMode();
    if (!family || d > 0) view.drawCurve(m_context.backBuffer, *m_curve, m_function.pen);
    if (family && d > 0) {
        view.drawCurve(m_surface, *m_curve, m_function.pen);
        show();
    }
    // Removing the last entry relies on no other curve having been appended since begin; m_curve
    // is cleared because its record goes with the entry.
    if (family && d <= 0) {
        m_curve = nullptr;
        m_function.curves.removeAt(m_function.curves.count() - 1);
    }
}

void PointTracing::drawTo(long double x, long double y) {
    m_context.view.lineToWorld(m_surface, x, y);
    show();
}

void PointTracing::show() {
    if (m_context.showWindow) m_context.showWindow();
}

} // namespace drovan
