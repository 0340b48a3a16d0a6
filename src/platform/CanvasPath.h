// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Canvas.h"

#include <cstddef>
#include <vector>

namespace drovan {

/// Turns a run of moves and lines into the canvas's polylines: each line is cut to a box a
/// little larger than the visible rectangle (a line that leaves it ends its polyline there,
/// one that comes back starts a new one), an undefined place breaks the line, and a point
/// closer than a fraction of a device pixel to the last one kept is left out, the last point
/// of a piece always kept. The box keeps every place the canvas sees within a few thousand
/// pixels of it, whatever the world coordinates were.
class CanvasPath {
  public:
    /// The visible rectangle [left, right) × [top, bottom) of the canvas; `margin` pixels
    /// more on each side are kept, so that a wide pen's end outside is drawn as well.
    CanvasPath(Canvas& canvas, double left, double top, double right, double bottom, double margin);
    CanvasPath(const CanvasPath&) = delete;
    CanvasPath& operator=(const CanvasPath&) = delete;
    ~CanvasPath() { finish(); }

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    /// Draws what is pending; the current place stays.
    void finish();
    /// Points drawn from the start of the piece before it is handed to the canvas in parts; 0
    /// keeps every piece whole (one polyline each, as an SVG wants them).
    void setBatch(std::size_t points) { m_batch = points; }

  private:
    void keep(CanvasPoint point, bool last);
    bool inside(CanvasPoint p) const {
        return p.x >= m_left && p.x <= m_right && p.y >= m_top && p.y <= m_bottom;
    }

    Canvas& m_canvas;
    double m_left, m_top, m_right, m_bottom;
    double m_minimumSquared;
    std::size_t m_batch = 16384;
    std::vector<CanvasPoint> m_points;
    CanvasPoint m_at;
    bool m_atDefined = false;
    /// A point left out for being too close, drawn when the piece ends.
    CanvasPoint m_skipped;
    bool m_hasSkipped = false;
};

} // namespace drovan
