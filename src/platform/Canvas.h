// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Colour.h"

#include <cstddef>
#include <string_view>

namespace drovan {

/// A place on a canvas in client pixels, with their fractions.
struct CanvasPoint {
    double x = 0;
    double y = 0;
};

/// How a canvas strokes its lines. The width is a pen's width in device-independent pixels:
/// 1 (or less) is the thinnest line the device has, one device pixel; each pixel more adds
/// one device-independent pixel.
struct Stroke {
    Rgb colour{255, 255, 255};
    int width = 1;
    bool dashed = false;
};

/// The widest line of the smooth picture, in client pixels: a wider pen is drawn this wide.
/// Stroking costs in proportion to the area a line covers, and a picture of many curves in a
/// pen hundreds of pixels wide would take minutes, covering the plot area all the same.
inline constexpr int MaxSmoothPenWidth = 48;

/// The stroke of a pen in the smooth picture.
inline Stroke strokeOf(const Pen& pen, bool dashed = false) {
    return {pen.colour, pen.width, dashed};
}

/// The smooth drawing of the window, the PNG and the SVG: anti-aliased lines between places
/// given to a fraction of a pixel, text in the system's UI font, filled shapes. Coordinates
/// are client pixels; the canvas maps them to its device (twice as many pixels on a HiDPI
/// screen, a larger PNG, SVG units) and clips to the rectangle it was given.
class Canvas {
  public:
    virtual ~Canvas() = default;

    /// Device pixels per client pixel: how thin the thinnest line is.
    virtual double pixelRatio() const = 0;

    virtual void fillRect(double left, double top, double width, double height, Rgb colour,
                          double opacity = 1) = 0;
    virtual void setStroke(const Stroke& stroke) = 0;
    /// One stroked piece through the points in order. The points lie within a few thousand
    /// pixels of the canvas (callers clip), so that no device overflows.
    virtual void polyline(const CanvasPoint* points, std::size_t count) = 0;
    /// A circle stroked with the current stroke, filled with its colour when `filled`.
    virtual void circle(CanvasPoint centre, double radius, bool filled) = 0;

    /// The size of a text in client pixels, and the height of a line of text.
    virtual double textWidth(std::string_view text) const = 0;
    virtual double lineHeight() const = 0;
    /// A one-line text with its top left corner at (left, top).
    virtual void text(double left, double top, std::string_view text, Rgb colour) = 0;
};

} // namespace drovan
