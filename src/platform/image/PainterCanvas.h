// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Canvas.h"
#include "platform/image/Hairlines.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPointF>

#include <vector>

namespace drovan {

/// The labels' size in the system's UI font.
inline constexpr double LabelPointSize = 9;

/// A canvas on a QPainter (an image, an SVG generator, a widget) whose transform maps client
/// pixels to the device: anti-aliased, text in the application's UI font at LabelPointSize.
/// Without a QGuiApplication there are no fonts: text is then written in the drawing
/// surfaces' pixel font, one square a pixel.
class PainterCanvas final : public Canvas {
  public:
    /// `ratio`: device pixels per client pixel, the device pixel ratio times the painter's
    /// scale. The painter's clipping stays as the caller set it; `hairlines`, when given,
    /// draws the lines of the thinnest pen on the same image, within the same clipping.
    PainterCanvas(QPainter& painter, double ratio, Hairlines* hairlines = nullptr);

    double pixelRatio() const override { return m_ratio; }
    void fillRect(double left, double top, double width, double height, Rgb colour,
                  double opacity = 1) override;
    void setStroke(const Stroke& stroke) override;
    void polyline(const CanvasPoint* points, std::size_t count) override;
    void circle(CanvasPoint centre, double radius, bool filled) override;
    double textWidth(std::string_view text) const override;
    double lineHeight() const override;
    void text(double left, double top, std::string_view text, Rgb colour) override;

    /// The QPen of a stroke at that many device pixels per client pixel.
    static QPen penOf(const Stroke& stroke, double ratio);

  private:
    QPainter& m_painter;
    double m_ratio;
    /// Draws the solid lines of the thinnest pen when set.
    Hairlines* m_hairlines;
    bool m_hairline = false;
    bool m_fonts;
    QFont m_font;
    QColor m_colour;
    Stroke m_stroke;
    std::vector<QPointF> m_points;
};

} // namespace drovan
