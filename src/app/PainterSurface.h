// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DrawingSurface.h"

#include <QPainter>

namespace drovan {

/// Draws through a QPainter that is painting a widget, for what the window shows over its
/// image without keeping it there. Lines are one pixel wide whatever the pen's width, there
/// is no XOR, and nothing can be read back (pixel answers black).
class PainterSurface final : public DrawingSurface {
  public:
    PainterSurface(QPainter& painter, int width, int height)
        : m_painter(painter), m_width(width), m_height(height) {}

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void setPen(const Pen& pen) override;
    Pen pen() const override { return m_pen; }
    void setBrush(const Brush& brush) override;
    void setRasterOp(RasterOp) override {}
    RasterOp rasterOp() const override { return RasterOp::Copy; }
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void rectangle(int left, int top, int right, int bottom) override;
    Rgb pixel(int, int) const override { return {}; }
    void setPixel(int x, int y, Rgb colour) override;

  private:
    QPainter& m_painter;
    int m_width;
    int m_height;
    Pen m_pen;
    Brush m_brush;
    int m_x = 0;
    int m_y = 0;
};

} // namespace drovan
