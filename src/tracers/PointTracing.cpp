// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/PointTracing.h"

#include "functions/FunctionDef.h"
#include "tracers/TracerFramework.h"

#include <cmath>
#include <memory>

namespace drovan {

PointTracing::PointTracing(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                           long double x0, long double y0, PointTracingRules rules)
    : m_context(context), m_function(function), m_surface(surface), m_x0(x0), m_y0(y0), m_s0(function.step),
      m_nearStart(context.view, x0, y0, function.step), m_rules(rules), m_trail(context.view, function.step),
      m_watchTrail(context.state.endSettledBranches && !function.stopNearDrawn), m_pixels(context.view),
      m_smooth(surface.smooth()) {}

bool PointTracing::createCurve() {
    m_room = pointsLeft(m_context, m_function);
    try {
        auto owned = std::make_unique<CurveRecord>();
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
        keepPixel(pixelOf(m_x0, m_y0), m_backPixels);
        if (m_function.stopNearDrawn && m_context.state.indexDrawnPoints) {
            m_drawn.emplace(m_context.view, m_s0 / 2);
            m_drawn->add(m_x0, m_y0);
        }
    } catch (const std::bad_alloc&) {
        m_drawn.reset();
        return false;
    }
    branch = m_rules.oneBranch ? ForwardBranch : BackwardBranch;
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
    d = 0;
    nearStartArmed = true;
    m_branchStartSize = m_curve->size();
    m_return = TrailReturn::None;
    if (m_watchTrail) m_trail.restart(m_x0, m_y0);
    // The point the branch moves from: the start point on the backward branch, which comes
    // first, and at the start of the forward branch the curve's last point.
    const CurvePoint from = branch == BackwardBranch ? m_curve->head() : m_curve->last();
    m_lastPixel = pixelOf(from.x, from.y);
    setBoundPixels();
    const std::int32_t px = m_context.view.screenX(m_x0);
    const std::int32_t py = m_context.view.screenY(m_y0);
    if (m_smooth) {
        m_surface.moveTo(px, py);
        return;
    }
    m_pending[m_pendingCount++] = {px, py, false};
    if (m_pendingCount == PendingSteps) drawPending();
}

void PointTracing::setBoundPixels() {
    const PlotView& view = m_context.view;
    const TracerState& state = m_context.state;
    // The transform is monotonic in each coordinate when every quantity it divides by or
    // multiplies with is a positive finite number.
    const auto positive = [](long double v) { return v > 0 && std::isfinite(v); };
    if (!(positive(view.amplitudeX) && positive(view.amplitudeY) && positive(view.pixelsX) &&
          positive(view.pixelsY) && std::isfinite(view.centreX) && std::isfinite(view.centreY))) {
        m_boundPixels = {0, 0, 0, 0};
        return;
    }
    m_boundPixels = {view.screenX(state.scanMinX), view.screenX(state.scanMaxX), view.screenY(state.scanMaxY),
                     view.screenY(state.scanMinY)};
}

void PointTracing::drawPending() {
    if (m_pendingCount == 0) return;
    m_surface.drawPath(m_pending, m_pendingCount);
    m_pendingCount = 0;
    show();
}

void PointTracing::beep() {
    m_context.services.beep();
}

void PointTracing::runOutOfRoom(NoRoom why) {
    if (!m_noRoom) m_noRoom = why;
    branch = NoBranch;
}

void PointTracing::finish() {
    if (m_drawn) m_context.state.drawnPointsExamined += m_drawn->examined();
    finishCurve();
    // After the curve is drawn, so that the user sees what was kept.
    if (m_noRoom) reportNoRoom(m_context, *m_noRoom);
}

void PointTracing::finishCurve() {
    drawPending();
    if (m_curve == nullptr) return;
    const bool family = familyMode();
    if (!family || d > 0) drawStored(m_context.backBuffer);
    if (family && d > 0) {
        drawStored(m_surface);
        show();
    }
    if (family && d <= 0) {
        m_curve = nullptr;
        m_function.curves.removeAt(m_function.curves.count() - 1);
    }
}

// The curve as PlotView::drawCurve draws it: the head moved to, every later point lined to
// unless it lies over the panel or the status line (a tracing stores no undefined point).
void PointTracing::drawStored(DrawingSurface& surface) const {
    if (!m_pixelsKept) {
        m_context.view.drawCurve(surface, *m_curve, m_function.pen);
        return;
    }
    if (m_curve->empty()) return;
    surface.setPen(m_function.pen);
    constexpr std::size_t Batch = 512;
    PathStep steps[Batch];
    std::size_t count = 0;
    bool first = true;
    const auto add = [&](const Pixel& p) {
        steps[count++] = {p.x, p.y, !first && p.x > PANEL_WIDTH && p.y > STATUS_HEIGHT};
        first = false;
        if (count == Batch) {
            surface.drawPath(steps, count);
            count = 0;
        }
    };
    for (auto p = m_frontPixels.rbegin(); p != m_frontPixels.rend(); ++p)
        add(*p);
    for (const Pixel& p : m_backPixels)
        add(p);
    if (count > 0) surface.drawPath(steps, count);
}

} // namespace drovan
