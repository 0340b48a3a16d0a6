// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Canvas.h"
#include "platform/CanvasPath.h"
#include "platform/DrawingSurface.h"

namespace drovan {

/// A drawing surface that draws on a canvas, for what is drawn by pixels (the direction
/// field, the segments of a growing curve) in the smooth picture: a line between two pixels
/// runs between their centres, a place known to a fraction of a pixel is taken as it is, and
/// the pen's width is a stroke width. XOR drawing (the marker cross) is left out: the smooth
/// picture draws its marker over everything. Nothing can be read back (pixel answers black).
class CanvasSurface final : public DrawingSurface {
  public:
    /// Draws on the canvas within the client rectangle [left, right) × [top, bottom).
    CanvasSurface(Canvas& canvas, int left, int top, int right, int bottom);

    int width() const override { return m_right; }
    int height() const override { return m_bottom; }
    void setPen(const Pen& pen) override;
    Pen pen() const override { return m_pen; }
    void setBrush(const Brush& brush) override { m_brush = brush; }
    void setRasterOp(RasterOp op) override;
    RasterOp rasterOp() const override { return m_op; }
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    bool smooth() const override { return true; }
    void smoothTo(double x, double y, bool line, const PathStep& pixel) override;
    void rectangle(int left, int top, int right, int bottom) override;
    Rgb pixel(int, int) const override { return {}; }
    void setPixel(int x, int y, Rgb colour) override;
    void fillRow(int x, int y, int count, Rgb colour) override;
    /// Hands what is pending to the canvas.
    void flush() { m_path.finish(); }

  private:
    Canvas& m_canvas;
    int m_right;
    int m_bottom;
    CanvasPath m_path;
    Pen m_pen;
    Brush m_brush;
    RasterOp m_op = RasterOp::Copy;
};

} // namespace drovan
