// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Canvas.h"

#include <QImage>

#include <cstddef>

namespace drovan {

/// Anti-aliased solid lines drawn straight into the pixels of an RGB32 image, in a fraction of
/// what a general painter takes for them: the thinnest pen of the smooth picture, one device
/// pixel wide, which is by far its most common line, and wider pens as spans across the line. Along its major
/// axis a line lights the two pixels nearest to it in each column (or row) by how near they are; each line
/// leaves out the column of its end, which the next line of a polyline starts with, as the lines of the back
/// buffer leave out their end pixel.
class Hairlines {
  public:
    /// Client places map to device pixels as device = client × scale + offset; nothing is
    /// drawn outside the device rectangle [clipLeft, clipRight) × [clipTop, clipBottom).
    Hairlines(QImage& image, double scaleX, double scaleY, double offsetX, double offsetY, int clipLeft,
              int clipTop, int clipRight, int clipBottom);

    /// True when the image is one this can draw into.
    bool usable() const { return m_bits != nullptr; }
    /// The width of the lines in device pixels; 1 and less is the thinnest line.
    void setWidth(double deviceWidth) { m_width = deviceWidth; }
    void polyline(const CanvasPoint* points, std::size_t count, Rgb colour);

  private:
    void line(double x0, double y0, double x1, double y1, bool startCap, bool endCap);
    void blend(int x, int y, int weight);
    void cover(int x, int y, int weight);

    unsigned char* m_bits = nullptr;
    qsizetype m_stride = 0;
    double m_scaleX, m_scaleY, m_offsetX, m_offsetY;
    int m_clipLeft, m_clipTop, m_clipRight, m_clipBottom;
    int m_red = 0, m_green = 0, m_blue = 0;
    double m_width = 1;
};

} // namespace drovan
