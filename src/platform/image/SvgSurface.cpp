// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image/SvgSurface.h"

#include <QPen>

#include <algorithm>

namespace drovan {
namespace {
QColor toQt(Rgb colour) {
    return {colour.red, colour.green, colour.blue};
}
// Out-of-range coordinates are clipped by the viewer; this keeps them within what QPoint
// and the generator's text stay sane with.
int bounded(int v) {
    return std::clamp(v, -(1 << 24), 1 << 24);
}
} // namespace

SvgSurface::SvgSurface(int left, int width, int height) : m_left(left), m_width(width), m_height(height) {
    m_buffer.open(QIODevice::WriteOnly);
    m_generator.setOutputDevice(&m_buffer);
    m_generator.setSize(QSize(width, height));
    m_generator.setViewBox(QRect(0, 0, width, height));
    m_generator.setTitle(QStringLiteral("Drovan"));
    m_painter.begin(&m_generator);
    m_painter.translate(-left, 0);
    m_painter.setClipRect(QRect(left, 0, width, height));
    m_painter.setBrush(Qt::NoBrush);
}

void SvgSurface::setPen(const Pen& pen) {
    if (pen == m_pen) return;
    // The lines so far keep their pen; the next ones go on from where they stopped.
    flushPolyline();
    m_pen = pen;
}

void SvgSurface::moveTo(int x, int y) {
    flushPolyline();
    m_polyline = QPolygon{QPoint(bounded(x), bounded(y))};
}

void SvgSurface::lineTo(int x, int y) {
    if (m_polyline.isEmpty()) m_polyline.append(QPoint(0, 0));
    m_polyline.append(QPoint(bounded(x), bounded(y)));
}

void SvgSurface::rectangle(int left, int top, int right, int bottom) {
    flushPolyline();
    m_painter.setPen(QPen(toQt(m_pen.colour), std::max(m_pen.width, 1)));
    m_painter.setBrush(toQt(m_brush.colour));
    m_painter.drawRect(
        QRect(QPoint(bounded(left), bounded(top)), QPoint(bounded(right) - 1, bounded(bottom) - 1)));
    m_painter.setBrush(Qt::NoBrush);
}

void SvgSurface::setPixel(int x, int y, Rgb colour) {
    flushPolyline();
    m_painter.fillRect(QRect(bounded(x), bounded(y), 1, 1), toQt(colour));
}

void SvgSurface::flushPolyline() {
    if (m_polyline.size() >= 2) {
        QPen pen(toQt(m_pen.colour), std::max(m_pen.width, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        m_painter.setPen(pen);
        m_painter.drawPolyline(m_polyline);
    }
    // The current position stays where the last line ended.
    if (!m_polyline.isEmpty()) m_polyline = QPolygon{m_polyline.back()};
}

std::optional<std::string> SvgSurface::finish() {
    flushPolyline();
    m_polyline.clear();
    if (!m_painter.end()) return std::nullopt;
    const QByteArray& bytes = m_buffer.data();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace drovan
