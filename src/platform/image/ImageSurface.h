// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DrawingSurface.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace drovan {

/// A drawing surface over an off-screen RGB image; needs no display. One-pixel lines are
/// drawn by our own Bresenham walk straight into the pixels (exact end-pixel exclusion and
/// bitwise XOR); wider pens go through QPainter.
class ImageSurface final : public DrawingSurface {
  public:
    ImageSurface() = default;
    /// A surface of the given size, or an empty one (isNull) when the image cannot be had.
    ImageSurface(int width, int height);

    bool isNull() const { return m_image.isNull(); }
    const QImage& image() const { return m_image; }
    QImage& image() { return m_image; }
    /// Takes the other surface's pixels (shared until either is drawn on); pen, brush and
    /// raster operation stay.
    void copyPixelsFrom(const ImageSurface& other) { m_image = other.m_image; }
    /// The rectangle as the bytes of a PNG file, or nullopt when it cannot be encoded.
    std::optional<std::string> encodePng(int left, int top, int width, int height) const;

    int width() const override { return m_image.width(); }
    int height() const override { return m_image.height(); }
    void setPen(const Pen& pen) override { m_pen = pen; }
    Pen pen() const override { return m_pen; }
    void setBrush(const Brush& brush) override { m_brush = brush; }
    void setRasterOp(RasterOp op) override { m_op = op; }
    RasterOp rasterOp() const override { return m_op; }
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void drawPath(const PathStep* steps, std::size_t count) override;
    void rectangle(int left, int top, int right, int bottom) override;
    Rgb pixel(int x, int y) const override;
    void setPixel(int x, int y, Rgb colour) override;
    void readRow(int x, int y, int count, std::uint32_t* colours) const override;
    void fillRow(int x, int y, int count, Rgb colour) override;

  private:
    QImage m_image;
    Pen m_pen;
    Brush m_brush;
    RasterOp m_op = RasterOp::Copy;
    int m_x = 0;
    int m_y = 0;
};

} // namespace drovan
