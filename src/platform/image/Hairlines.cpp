// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image/Hairlines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace drovan {

namespace {
// floor for the places of a picture, far inside int's range: without SSE4.1 std::floor is a
// call into the mathematics library, which took half the time of a line.
inline int floorInt(double v) {
    const int n = static_cast<int>(v);
    return v < n ? n - 1 : n;
}
} // namespace

Hairlines::Hairlines(QImage& image, double scaleX, double scaleY, double offsetX, double offsetY,
                     int clipLeft, int clipTop, int clipRight, int clipBottom)
    : m_scaleX(scaleX), m_scaleY(scaleY), m_offsetX(offsetX), m_offsetY(offsetY),
      m_clipLeft(std::max(clipLeft, 0)), m_clipTop(std::max(clipTop, 0)),
      m_clipRight(std::min(clipRight, image.width())), m_clipBottom(std::min(clipBottom, image.height())) {
    if (image.format() != QImage::Format_RGB32 || image.isNull()) return;
    m_bits = image.bits();
    m_stride = image.bytesPerLine();
}

void Hairlines::polyline(const CanvasPoint* points, std::size_t count, Rgb colour) {
    if (!m_bits || count < 2) return;
    m_red = colour.red;
    m_green = colour.green;
    m_blue = colour.blue;
    const auto device = [&](std::size_t i) {
        return CanvasPoint{points[i].x * m_scaleX + m_offsetX, points[i].y * m_scaleY + m_offsetY};
    };
    // A joint where the line turns by more than about 30 degrees, or from one major axis to
    // the other, gets the round caps of both its lines: their spans would not meet there.
    const auto capped = [&](CanvasPoint a, CanvasPoint b, CanvasPoint c) {
        const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
        const bool steepBefore = std::fabs(uy) > std::fabs(ux);
        const bool steepAfter = std::fabs(vy) > std::fabs(vx);
        const double dot = ux * vx + uy * vy;
        return steepBefore != steepAfter || dot * dot < 0.75 * (ux * ux + uy * uy) * (vx * vx + vy * vy) ||
               dot < 0;
    };
    CanvasPoint previous = device(0);
    CanvasPoint at = device(1);
    bool startCap = true;
    for (std::size_t i = 1; i < count; ++i) {
        const bool last = i + 1 == count;
        const CanvasPoint next = last ? at : device(i + 1);
        const bool endCap = last || (m_width > 1 && capped(previous, at, next));
        line(previous.x, previous.y, at.x, at.y, startCap, endCap);
        startCap = endCap;
        previous = at;
        at = next;
    }
}

inline void Hairlines::blend(int x, int y, int weight) {
    if (x < m_clipLeft || x >= m_clipRight || y < m_clipTop || y >= m_clipBottom || weight <= 0) return;
    auto* pixel = reinterpret_cast<std::uint32_t*>(m_bits + y * m_stride) + x;
    const std::uint32_t p = *pixel;
    const int r = static_cast<int>((p >> 16) & 0xff);
    const int g = static_cast<int>((p >> 8) & 0xff);
    const int b = static_cast<int>(p & 0xff);
    const int nr = r + (((m_red - r) * weight) >> 8);
    const int ng = g + (((m_green - g) * weight) >> 8);
    const int nb = b + (((m_blue - b) * weight) >> 8);
    *pixel = 0xff000000u | static_cast<std::uint32_t>(nr) << 16 | static_cast<std::uint32_t>(ng) << 8 |
             static_cast<std::uint32_t>(nb);
}

// A pixel that one line of the polyline covered keeps what it has of the colour when another
// covers it less: the joints of a wide line are not drawn darker than the line.
inline void Hairlines::cover(int x, int y, int weight) {
    blend(x, y, weight >= 250 ? 256 : weight / 2);
}

void Hairlines::line(double x0, double y0, double x1, double y1, bool startCap, bool endCap) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const bool steep = std::fabs(dy) > std::fabs(dx);
    // Along the major axis a, the pixel centres a = k + 0.5 from the start's column up to,
    // not including, the end's; the minor place b at each, split between its two nearest
    // pixels.
    const double a0 = steep ? y0 : x0;
    const double a1 = steep ? y1 : x1;
    const double b0 = steep ? x0 : y0;
    const double slope = (a1 != a0) ? (steep ? dx / dy : dy / dx) : 0;
    const int first = floorInt(std::min(a0, a1));
    const int last = floorInt(std::max(a0, a1));
    // The end column belongs to the next line, in whichever direction this one runs.
    const int from = a1 >= a0 ? first : first + 1;
    const int to = a1 >= a0 ? last - 1 : last;
    // Only the part inside the clip rectangle along the major axis is walked.
    const int low = std::max(from, steep ? m_clipTop : m_clipLeft);
    const int high = std::min(to, (steep ? m_clipBottom : m_clipRight) - 1);
    if (m_width <= 1) {
        for (int k = low; k <= high; ++k) {
            const double b = b0 + (k + 0.5 - a0) * slope - 0.5;
            const int near = floorInt(b);
            const int weight = static_cast<int>((b - near) * 256);
            if (steep) {
                blend(near, k, 256 - weight);
                blend(near + 1, k, weight);
            } else {
                blend(k, near, 256 - weight);
                blend(k, near + 1, weight);
            }
        }
        return;
    }
    // A wide line covers, across each column, the span of its width measured along the minor
    // axis: full pixels inside, the two end pixels by the part of them it covers. At the ends
    // of the polyline the span reaches half a width further, narrowing to a round cap; between
    // two of its lines the next one goes on from the column this one left.
    const double half = m_width / 2 * std::sqrt(1 + slope * slope);
    const double lowA = std::min(a0, a1);
    const double highA = std::max(a0, a1);
    const bool lowCap = a1 >= a0 ? startCap : endCap;
    const bool highCap = a1 >= a0 ? endCap : startCap;
    const int capFrom =
        std::max(lowCap ? floorInt(lowA - m_width / 2) : from, steep ? m_clipTop : m_clipLeft);
    const int capTo =
        std::min(highCap ? floorInt(highA + m_width / 2) : to, (steep ? m_clipBottom : m_clipRight) - 1);
    for (int k = capFrom; k <= capTo; ++k) {
        // Past an end the span is that of the end itself, narrowed toward the cap's tip.
        const double at = std::clamp(k + 0.5, lowA, highA);
        const double beyond = std::fabs(k + 0.5 - at);
        const double reach =
            half * std::sqrt(std::max(0.0, 1 - (2 * beyond / m_width) * (2 * beyond / m_width)));
        if (reach <= 0) continue;
        const double b = b0 + (at - a0) * slope;
        const double top = b - reach;
        const double bottom = b + reach;
        const int first = floorInt(top);
        const int last = floorInt(bottom);
        for (int m = first; m <= last; ++m) {
            const double covered = std::min(bottom, m + 1.0) - std::max(top, static_cast<double>(m));
            const int weight = static_cast<int>(covered * 256);
            if (steep)
                cover(m, k, weight);
            else
                cover(k, m, weight);
        }
    }
}

} // namespace drovan
