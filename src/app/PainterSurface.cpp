// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PainterSurface.h"

namespace drovan {
namespace {
QColor toQt(Rgb colour) {
    return {colour.red, colour.green, colour.blue};
}
} // namespace

void PainterSurface::setPen(const Pen& pen) {
    m_pen = pen;
    m_painter.setPen(toQt(pen.colour));
}

void PainterSurface::setBrush(const Brush& brush) {
    m_brush = brush;
}

void PainterSurface::moveTo(int x, int y) {
    m_x = x;
    m_y = y;
}

void PainterSurface::lineTo(int x, int y) {
    // The end pixel is not painted, as on every surface (exactly so for the horizontal and
    // vertical lines of the overlay).
    const int stepX = (x > m_x) - (x < m_x);
    const int stepY = (y > m_y) - (y < m_y);
    if (stepX != 0 || stepY != 0) m_painter.drawLine(m_x, m_y, x - stepX, y - stepY);
    m_x = x;
    m_y = y;
}

void PainterSurface::rectangle(int left, int top, int right, int bottom) {
    m_painter.fillRect(left, top, right - left, bottom - top, toQt(m_brush.colour));
}

void PainterSurface::setPixel(int x, int y, Rgb colour) {
    m_painter.fillRect(x, y, 1, 1, toQt(colour));
}

} // namespace drovan
