// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CanvasPath.h"

#include <algorithm>
#include <cmath>

namespace drovan {

namespace {

// Liang-Barsky: the part of the segment from a to b inside the box, as the parameters
// t0 <= t1 of its ends; false when nothing of it is inside.
bool clipSegment(CanvasPoint a, CanvasPoint b, double left, double top, double right, double bottom,
                 double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // One entry for each edge, left, right, top, bottom: the place at t is within an edge when p*t
    // <= q. With a box from 0 to 100 and a line from x = -50 to 150 at y = 10, left gives t0 =
    // -50/-200 = 0.25 and right gives t1 = 150/200 = 0.75.
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this edge: it is wholly outside, or the edge sets no limit.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
    }
    return t0 <= t1;
}

CanvasPoint along(CanvasPoint a, CanvasPoint b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

bool finite(double x, double y) {
    return std::isfinite(x) && std::isfinite(y);
}

} // namespace

CanvasPath::CanvasPath(Canvas& canvas, double left, double top, double right, double bottom, double margin)
    : m_canvas(canvas), m_left(left - margin), m_top(top - margin), m_right(right + margin),
      m_bottom(bottom + margin) {
    // A quarter of a device pixel is below what anti-aliasing shows.
    const double minimum = 0.25 / std::max(canvas.pixelRatio(), 1e-3);
    // Kept squared so that keep needs no root. At a pixel ratio of 2 the distance is 0.125 and its
    // square 0.015625.
    m_minimumSquared = minimum * minimum;
}

void CanvasPath::moveTo(double x, double y) {
    finish();
    m_at = {x, y};
    m_atDefined = finite(x, y);
}

void CanvasPath::lineTo(double x, double y) {
    const CanvasPoint to{x, y};
    // A NaN or infinite place ends the piece, and the first finite one after it only starts a new
    // one, so no line crosses the gap.
    if (!finite(x, y) || !m_atDefined) {
        moveTo(x, y);
        return;
    }
    // Most lines lie inside the box: they need no cutting.
    if (!m_points.empty() && inside(to)) {
        keep(to, false);
        m_at = to;
        return;
    }
    double t0 = 0;
    double t1 = 1;
    if (!clipSegment(m_at, to, m_left, m_top, m_right, m_bottom, t0, t1)) {
        finish();
        m_at = to;
        return;
    }
    // No points are held when the last place was outside or finish was called since: the piece
    // then starts at the entry point, or at m_at.
    if (t0 > 0 || m_points.empty()) {
        finish();
        m_points.push_back(t0 > 0 ? along(m_at, to, t0) : m_at);
    }
    keep(t1 < 1 ? along(m_at, to, t1) : to, t1 < 1);
    if (t1 < 1) finish();
    m_at = to;
}

void CanvasPath::keep(CanvasPoint point, bool last) {
    const CanvasPoint& previous = m_points.back();
    const double dx = point.x - previous.x;
    const double dy = point.y - previous.y;
    // Measured from the last point kept, so small steps add up: with a minimum of 0.25, steps of
    // 0.1 skip 0.1 and 0.2 and keep 0.3.
    if (!last && dx * dx + dy * dy < m_minimumSquared) {
        m_skipped = point;
        m_hasSkipped = true;
        return;
    }
    m_points.push_back(point);
    m_hasSkipped = false;
    if (m_batch != 0 && m_points.size() >= m_batch) {
        const CanvasPoint end = m_points.back();
        m_canvas.polyline(m_points.data(), m_points.size());
        // The last point drawn also starts the next part, so the parts join without a gap.
        m_points.assign(1, end);
    }
}

void CanvasPath::finish() {
    if (m_hasSkipped) m_points.push_back(m_skipped);
    m_hasSkipped = false;
    if (m_points.size() >= 2) m_canvas.polyline(m_points.data(), m_points.size());
    m_points.clear();
}

} // namespace drovan
