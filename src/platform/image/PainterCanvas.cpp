// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image/PainterCanvas.h"

#include "platform/DrawingSurface.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointF>
#include <QString>

#include <algorithm>
#include <cstdint>

namespace drovan {

namespace {

// Draws rectangles, polylines, circles and text through a borrowed QPainter, in client coordinates
// that the painter's transform maps to the device. setStroke has to come before polyline and
// circle: it keeps the colour, sets the painter's pen and chooses whether polylines go to
// Hairlines or to the painter. The constructor settles once how text is measured and drawn: with
// Qt's font, or with the pixel font, which PixelText turns into small filled rectangles.
QColor toQt(Rgb colour, double opacity = 1) {
    QColor c(colour.red, colour.green, colour.blue);
    c.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

QString toQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The pixel font drawn through the painter, where there are no fonts.
class PixelText final : public DrawingSurface {
  public:
    // drawText is given no colour, so the text's colour travels in the pen.
    PixelText(QPainter& painter, Rgb colour) : m_painter(painter) { m_pen.colour = colour; }
    int width() const override { return 0; }
    int height() const override { return 0; }
    void setPen(const Pen& pen) override { m_pen = pen; }
    Pen pen() const override { return m_pen; }
    void setBrush(const Brush&) override {}
    void setRasterOp(RasterOp) override {}
    RasterOp rasterOp() const override { return RasterOp::Copy; }
    void moveTo(int, int) override {}
    void lineTo(int, int) override {}
    void rectangle(int, int, int, int) override {}
    Rgb pixel(int, int) const override { return {}; }
    void setPixel(int x, int y, Rgb colour) override { m_painter.fillRect(QRectF(x, y, 1, 1), toQt(colour)); }

  private:
    QPainter& m_painter;
    Pen m_pen;
};

} // namespace

// The painter and hairlines are borrowed and must outlive the canvas. A ratio that is not positive
// becomes 1, because penOf divides by it.
PainterCanvas::PainterCanvas(QPainter& painter, double ratio, Hairlines* hairlines)
    : m_painter(painter), m_ratio(ratio > 0 ? ratio : 1),
      m_hairlines(hairlines && hairlines->usable() ? hairlines : nullptr),
      m_fonts(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (m_fonts) {
        m_font = QGuiApplication::font();
        m_font.setPointSizeF(LabelPointSize);
    }
}

QPen PainterCanvas::penOf(const Stroke& stroke, double ratio) {
    QPen pen(toQt(stroke.colour));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Width 1 (and the widths a file may hold below it) is the device's own pixel; each pixel
    // more is one client pixel more.
    const double extra = std::clamp(stroke.width, 1, MaxSmoothPenWidth) - 1;
    double dashUnit = 1 / ratio;
    if (extra == 0) {
        pen.setCosmetic(true);
        pen.setWidthF(1);
    } else {
        // In client units, so that the transform yields extra * ratio + 1 device pixels: width 3
        // at ratio 2 gives 2.5 here and 5 on the device.
        pen.setWidthF(extra + 1 / ratio);
        dashUnit = pen.widthF();
    }
    if (stroke.dashed) {
        // Dashes of 6 client pixels (or three widths of a wide pen) and gaps of 4, in the
        // pen's own units.
        const double dash = std::max(6.0, 3 * (extra + 1));
        // Round caps would lengthen each dash by half the pen's width at both ends and eat into
        // the gaps.
        pen.setCapStyle(Qt::FlatCap);
        // Qt counts dash patterns in pen widths, hence the division. At ratio 2, width 1 gives 12
        // and 8 units of half a client pixel; width 3 gives 9 / 2.5 = 3.6 and 6 / 2.5 = 2.4.
        pen.setDashPattern({dash / dashUnit, dash * 2 / 3 / dashUnit});
    }
    return pen;
}

void PainterCanvas::fillRect(double left, double top, double width, double height, Rgb colour,
                             double opacity) {
    m_painter.fillRect(QRectF(left, top, width, height), toQt(colour, opacity));
}

void PainterCanvas::setStroke(const Stroke& stroke) {
    m_stroke = stroke;
    m_hairline = m_hairlines && !stroke.dashed;
    if (m_hairline) {
        const double extra = std::clamp(stroke.width, 1, MaxSmoothPenWidth) - 1;
        // Hairlines takes device pixels, so this equals penOf's width after the transform.
        m_hairlines->setWidth(1 + extra * m_ratio);
    }
    m_colour = toQt(stroke.colour);
    // Needed even when Hairlines draws the polylines, since circle always outlines with the
    // painter's pen.
    m_painter.setPen(penOf(stroke, m_ratio));
    m_painter.setBrush(Qt::NoBrush);
}

void PainterCanvas::polyline(const CanvasPoint* points, std::size_t count) {
    if (count < 2) return;
    if (m_hairline) {
        m_hairlines->polyline(points, count, m_stroke.colour);
        return;
    }
    // The buffer is a member so that its memory serves again for the next polyline.
    m_points.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        m_points[i] = QPointF(points[i].x, points[i].y);
    m_painter.drawPolyline(m_points.data(), static_cast<int>(count));
}

void PainterCanvas::circle(CanvasPoint centre, double radius, bool filled) {
    m_painter.setBrush(filled ? QBrush(m_colour) : QBrush(Qt::NoBrush));
    m_painter.drawEllipse(QPointF(centre.x, centre.y), radius, radius);
    m_painter.setBrush(Qt::NoBrush);
}

double PainterCanvas::textWidth(std::string_view text) const {
    if (!m_fonts) return drovan::textWidth(text);
    // Measured for the painter's device, as a font sized in points depends on its resolution.
    return QFontMetricsF(m_font, m_painter.device()).horizontalAdvance(toQt(text));
}

double PainterCanvas::lineHeight() const {
    if (!m_fonts) return TextCellHeight;
    return QFontMetricsF(m_font, m_painter.device()).height();
}

void PainterCanvas::text(double left, double top, std::string_view text, Rgb colour) {
    if (!m_fonts) {
        PixelText pixels(m_painter, colour);
        // The pixel font starts on whole client pixels; the cast cuts toward zero, so 12.7 becomes
        // 12.
        pixels.drawText(static_cast<int>(left), static_cast<int>(top), text);
        return;
    }
    // The text's colour replaces the stroke's pen, which later lines and circles still need.
    const QPen previous = m_painter.pen();
    m_painter.setFont(m_font);
    m_painter.setPen(toQt(colour));
    const QFontMetricsF metrics(m_font, m_painter.device());
    // drawText places the baseline, so the ascent is added to the top: top 20 with ascent 11 draws
    // at 31.
    m_painter.drawText(QPointF(left, top + metrics.ascent()), toQt(text));
    m_painter.setPen(previous);
}

} // namespace drovan
