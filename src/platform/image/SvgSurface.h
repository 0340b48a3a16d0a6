// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DrawingSurface.h"

#include <QBuffer>
#include <QPainter>
#include <QPolygon>
#include <QSvgGenerator>

#include <optional>
#include <string>

namespace drovan {

/// A drawing surface that writes an SVG document: each run of lines after a move becomes one
/// polyline with the pen's colour and width, rectangles and pixels become filled rectangles.
/// It shows the part of the client area from (left, 0) on; nothing can be read back (pixel
/// answers black) and XOR draws as a plain copy.
class SvgSurface final : public DrawingSurface {
  public:
    SvgSurface(int left, int width, int height);
    SvgSurface(const SvgSurface&) = delete;
    SvgSurface& operator=(const SvgSurface&) = delete;

    int width() const override { return m_left + m_width; }
    int height() const override { return m_height; }
    void setPen(const Pen& pen) override;
    Pen pen() const override { return m_pen; }
    void setBrush(const Brush& brush) override { m_brush = brush; }
    void setRasterOp(RasterOp op) override { m_op = op; }
    RasterOp rasterOp() const override { return m_op; }
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void rectangle(int left, int top, int right, int bottom) override;
    Rgb pixel(int, int) const override { return {}; }
    void setPixel(int x, int y, Rgb colour) override;

    /// Ends the document: its bytes, or nullopt when it could not be written.
    std::optional<std::string> finish();

  private:
    void flushPolyline();

    int m_left;
    int m_width;
    int m_height;
    QBuffer m_buffer;
    QSvgGenerator m_generator;
    QPainter m_painter;
    QPolygon m_polyline;
    Pen m_pen;
    Brush m_brush;
    RasterOp m_op = RasterOp::Copy;
};

} // namespace drovan
