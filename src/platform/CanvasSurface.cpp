// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CanvasSurface.h"

#include <algorithm>

namespace drovan {

namespace {
// Enough for the end of a wide pen outside the visible rectangle to be drawn.
constexpr double Margin = 64;
} // namespace

CanvasSurface::CanvasSurface(Canvas& canvas, int left, int top, int right, int bottom)
    : m_canvas(canvas), m_right(right), m_bottom(bottom), m_path(canvas, left, top, right, bottom, Margin) {
    // The canvas must start with the stroke of m_pen, because setPen returns early for an equal
    // pen.
    m_canvas.setStroke(strokeOf(m_pen));
}

void CanvasSurface::setPen(const Pen& pen) {
    if (pen == m_pen) return;
    // Pending points take the stroke the canvas has when they are drawn, so they must go out
    // before it changes.
    m_path.finish();
    m_pen = pen;
    m_canvas.setStroke(strokeOf(pen));
}

void CanvasSurface::setRasterOp(RasterOp op) {
    if (op == m_op) return;
    m_path.finish();
    m_op = op;
}

void CanvasSurface::moveTo(int x, int y) {
    m_path.moveTo(x + 0.5, y + 0.5);
}

void CanvasSurface::lineTo(int x, int y) {
    // An XOR line only moves the current place, so a later copied line still starts from the right
    // point.
    if (m_op == RasterOp::Xor)
        m_path.moveTo(x + 0.5, y + 0.5);
    else
        m_path.lineTo(x + 0.5, y + 0.5);
}

void CanvasSurface::smoothTo(double x, double y, bool line, const PathStep&) {
    if (line && m_op == RasterOp::Copy)
        m_path.lineTo(x, y);
    else
        m_path.moveTo(x, y);
}

void CanvasSurface::rectangle(int left, int top, int right, int bottom) {
    // Pending lines go out first, so that the fill lies over them and not under.
    m_path.finish();
    m_canvas.fillRect(left, top, right - left, bottom - top, m_brush.colour);
}

void CanvasSurface::setPixel(int x, int y, Rgb colour) {
    fillRow(x, y, 1, colour);
}

void CanvasSurface::fillRow(int x, int y, int count, Rgb colour) {
    m_path.finish();
    const int left = std::max(x, 0);
    // The sum is taken in long long because x + count can pass the int range. With x = -3 and
    // count = 10, columns 0 to 6 are filled.
    const int right =
        static_cast<int>(std::min<long long>(static_cast<long long>(x) + std::max(count, 0), m_right));
    if (right > left && y >= 0 && y < m_bottom) m_canvas.fillRect(left, y, right - left, 1, colour);
}

} // namespace drovan
