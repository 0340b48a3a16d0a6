// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Colour.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace drovan {

enum class RasterOp { Copy, Xor };

/// One step of a polyline: a line to (x, y) with the current pen, or a move there.
struct PathStep {
    int x;
    int y;
    bool line;
};

/// A 2-D drawing surface in client pixels. Coordinates are 32-bit and may lie far outside
/// the surface: it clips.
class DrawingSurface {
  public:
    virtual ~DrawingSurface() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual void setPen(const Pen& pen) = 0;
    virtual Pen pen() const = 0;
    virtual void setBrush(const Brush& brush) = 0;
    virtual void setRasterOp(RasterOp op) = 0;
    virtual RasterOp rasterOp() const = 0;

    virtual void moveTo(int x, int y) = 0;
    /// A line with the current pen from the current position to (x, y), which becomes the
    /// current position. The end pixel itself is not painted, so a polyline paints every
    /// joint once (which XOR drawing needs).
    virtual void lineTo(int x, int y) = 0;
    /// The steps in order, as lineTo and moveTo would take them one by one; a surface may
    /// draw a whole run of lines faster.
    virtual void drawPath(const PathStep* steps, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (steps[i].line)
                lineTo(steps[i].x, steps[i].y);
            else
                moveTo(steps[i].x, steps[i].y);
        }
    }
    /// True for a surface that draws anti-aliased lines between places known to a fraction of
    /// a pixel: polylines then reach it through smoothTo, the others take the pixels.
    virtual bool smooth() const { return false; }
    /// A step of a polyline known to a fraction of a pixel: a line (when `line`) or a move to
    /// the client place (x, y), which is not finite where the point is undefined. `pixel` is
    /// the same step as a surface of pixels takes it, which this default does.
    virtual void smoothTo(double x, double y, bool line, const PathStep& pixel) {
        (void)x;
        (void)y;
        (void)line;
        if (pixel.line)
            lineTo(pixel.x, pixel.y);
        else
            moveTo(pixel.x, pixel.y);
    }
    /// Fills [left, right) × [top, bottom) with the brush and outlines it with the pen.
    virtual void rectangle(int left, int top, int right, int bottom) = 0;

    /// The colour at (x, y); black outside the surface.
    virtual Rgb pixel(int x, int y) const = 0;
    virtual void setPixel(int x, int y, Rgb colour) = 0;

    /// The colours of `count` pixels of row y from column x on, as pixel() gives them, each
    /// packed as 0xRRGGBB (packedRgb). A surface that holds its pixels in rows reads them here
    /// without a call per pixel.
    virtual void readRow(int x, int y, int count, std::uint32_t* colours) const {
        for (int i = 0; i < count; ++i)
            colours[i] = packedRgb(pixel(x + i, y));
    }
    /// Sets `count` pixels of row y from column x on, as setPixel() does each.
    virtual void fillRow(int x, int y, int count, Rgb colour) {
        for (int i = 0; i < count; ++i)
            setPixel(x + i, y, colour);
    }

    /// Writes the text in the pen's colour with the surface's own pixel font (digits, "+",
    /// "-", ".", "E" and space; other characters show as a blank cell), its top left cell at
    /// (x, y). The font needs no font files, so the text looks the same in every program and
    /// test. Overridden only to observe it.
    virtual void drawText(int x, int y, std::string_view text);
};

/// The pixel font: each character cell is TextCellWidth × TextCellHeight pixels, the glyph
/// itself one pixel narrower (the space between characters).
inline constexpr int TextCellWidth = 6;
inline constexpr int TextCellHeight = 7;
/// The width in pixels of a text in the pixel font.
constexpr int textWidth(std::string_view text) {
    return text.empty() ? 0 : static_cast<int>(text.size()) * TextCellWidth - 1;
}

} // namespace drovan
