// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Canvas.h"
#include "platform/DrawingSurface.h"
#include "platform/image/Hairlines.h"

#include <QImage>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace drovan {

/// The smooth picture of a client area: an image with `ratio` device pixels per client pixel
/// (a HiDPI screen's device pixel ratio), and a drawing surface on it for what is drawn while
/// the program works (the segments of a growing curve, the grey rows of the bitmap export),
/// anti-aliased as the rest of the picture. Lines are kept until flush, so that a painter is
/// opened once for many of them; XOR drawing (the marker cross) is left out, since the
/// window draws the smooth marker over the picture. Lines are clipped to the plot area.
class SmoothSurface final : public DrawingSurface {
  public:
    SmoothSurface() = default;
    /// A surface of width × height client pixels, clipped to x ≥ clipLeft, y ≥ clipTop; an
    /// empty one (isNull) when the image cannot be had.
    SmoothSurface(int width, int height, double ratio, int clipLeft, int clipTop);

    bool isNull() const { return m_image.isNull(); }
    double ratio() const { return m_ratio; }
    /// The image, with what is pending drawn.
    const QImage& image();
    /// Takes the other surface's picture (shared until either is drawn on); the lines not yet
    /// drawn are dropped, and the next line starts from its move.
    void copyPixelsFrom(const SmoothSurface& other);
    /// Draws on the picture through a canvas, after what is pending.
    void paint(const std::function<void(Canvas&)>& draw);
    /// Draws what is pending.
    void flush();

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void setPen(const Pen& pen) override;
    Pen pen() const override { return m_pen; }
    void setBrush(const Brush& brush) override { m_brush = brush; }
    void setRasterOp(RasterOp op) override { m_op = op; }
    RasterOp rasterOp() const override { return m_op; }
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    bool smooth() const override { return true; }
    void smoothTo(double x, double y, bool line, const PathStep& pixel) override;
    void rectangle(int left, int top, int right, int bottom) override;
    /// The colour of the device pixel under the centre of client pixel (x, y).
    Rgb pixel(int x, int y) const override;
    void setPixel(int x, int y, Rgb colour) override;
    void fillRow(int x, int y, int count, Rgb colour) override;

  private:
    struct Step {
        enum Kind : std::uint8_t { Move, Line, SetPen, Fill } kind;
        double x;
        double y;
        int width;
        int height;
        Pen pen;
        Rgb colour;
    };
    void add(const Step& step);
    /// The thinnest lines drawn straight into the image, within the plot area.
    Hairlines hairlinesOn(QImage& image) const;

    QImage m_image;
    double m_ratio = 1;
    int m_width = 0;
    int m_height = 0;
    int m_clipLeft = 0;
    int m_clipTop = 0;
    Pen m_pen;
    Brush m_brush;
    RasterOp m_op = RasterOp::Copy;
    std::vector<Step> m_pending;
    /// Where the lines drawn so far ended, and their pen.
    double m_lastX = NAN;
    double m_lastY = NAN;
    Pen m_drawnPen;
};

} // namespace drovan
