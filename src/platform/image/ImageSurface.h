// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DrawingSurface.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace drovan {

/// A drawing surface over an off-screen RGB image; needs no display. One-pixel lines are
/// drawn by our own Bresenham walk straight into the pixels (exact end-pixel exclusion and
/// bitwise XOR); wider pens go through QPainter. A wide line in Copy mode takes its shape
/// from QPainter once per extent and pen (the shape does not depend on where the line lies),
/// and paints only the pixels that the wide line painted just before has not: a curve drawn
/// with a pen of a thousand pixels costs about the pixels it covers, not a thousand squared
/// for each of its segments.
class ImageSurface final : public DrawingSurface {
  public:
    ImageSurface() = default;
    /// A surface of the given size, or an empty one (isNull) when the image cannot be had.
    ImageSurface(int width, int height);

    bool isNull() const { return m_image.isNull(); }
    const QImage& image() const { return m_image; }
    QImage& image() {
        painting();
        return m_image;
    }
    /// Takes the other surface's pixels (shared until either is drawn on); pen, brush and
    /// raster operation stay.
    void copyPixelsFrom(const ImageSurface& other) {
        painting();
        m_image = other.m_image;
    }
    /// The rectangle as the bytes of a PNG file, or nullopt when it cannot be encoded.
    std::optional<std::string> encodePng(int left, int top, int width, int height) const;

    int width() const override { return m_image.width(); }
    int height() const override { return m_image.height(); }
    void setPen(const Pen& pen) override {
        if (!(pen == m_pen)) painting();
        m_pen = pen;
    }
    Pen pen() const override { return m_pen; }
    void setBrush(const Brush& brush) override { m_brush = brush; }
    void setRasterOp(RasterOp op) override {
        if (op != m_op) painting();
        m_op = op;
    }
    RasterOp rasterOp() const override { return m_op; }
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void drawPath(const PathStep* steps, std::size_t count) override;
    void rectangle(int left, int top, int right, int bottom) override;
    Rgb pixel(int x, int y) const override;
    void setPixel(int x, int y, Rgb colour) override;
    void readRow(int x, int y, int count, std::uint32_t* colours) const override;
    void fillRow(int x, int y, int count, Rgb colour) override;

    /// The widest pen drawn as it is: wider pens are drawn this wide, which covers the same
    /// pixels wherever a line comes within the surface's width and height of it.
    int widestDrawnPen() const { return 2 * (width() + height()) + 8; }

  private:
    /// The pixels of a wide line from (0, 0) to (dx, dy) as QPainter paints them: one run a
    /// row, from row `top` on (relative to the start point), `left[r]` to `right[r]`
    /// inclusive (none where left > right).
    struct Capsule {
        int top = 0;
        std::vector<std::int32_t> left, right;
    };
    static std::uint64_t keyOf(int dx, int dy) {
        return std::uint64_t{static_cast<std::uint32_t>(dx)} << 32 | static_cast<std::uint32_t>(dy);
    }
    void wideSegment(int x0, int y0, int x1, int y1);
    const Capsule* capsule(int dx, int dy, int penWidth);
    // Before any painting other than a wide line in Copy mode: the pixels of the line painted
    // last may change.
    void painting() { m_paintedKey.reset(); }

    QImage m_image;
    Pen m_pen;
    Brush m_brush;
    RasterOp m_op = RasterOp::Copy;
    int m_x = 0;
    int m_y = 0;
    // The shapes of the wide lines drawn, by their extent, for the pen width m_capsuleWidth.
    std::unordered_map<std::uint64_t, Capsule> m_capsules;
    int m_capsuleWidth = 0;
    // The shape of the wide line painted last, at (m_paintedX, m_paintedY), while nothing has
    // painted since: its pixels hold the pen's colour, so the next line paints only the rest.
    std::optional<std::uint64_t> m_paintedKey;
    int m_paintedX = 0;
    int m_paintedY = 0;
};

} // namespace drovan
