// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image/ImageSurface.h"

#include <QBuffer>
#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace drovan {

namespace {

// Exact products of two 33-bit line extents need more than 64 bits.
__extension__ using Wide = __int128;

// Wider pens only make Qt's fixed-point rasteriser overflow; no useful pen comes near this.
constexpr int maxPenWidth = 1 << 16;
// 1 GiB of pixels, more than any window needs. Larger requests fail here rather than reach
// allocators that abort instead of failing (sanitizers) or overcommit and fail on first touch.
constexpr std::int64_t maxPixels = std::int64_t{1} << 28;
// Well inside the range of Qt's fixed-point rasteriser, even with the widest pen added.
constexpr int moderateCoordinate = 1 << 20;
// Wide lines of at most this extent along each axis keep their shape for the next one; a
// longer one is painted by QPainter where it lies.
constexpr int maxCapsuleExtent = 64;
// The shapes kept at most; beyond, they are made afresh.
constexpr std::size_t maxCapsules = 1024;

std::uint32_t packed(Rgb colour) {
    return 0xff000000u | std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 | colour.blue;
}

std::uint32_t* pixels(QImage& image) {
    if (image.isNull() || image.format() != QImage::Format_RGB32) return nullptr;
    return reinterpret_cast<std::uint32_t*>(image.bits());
}

Wide floorDiv(Wide num, Wide den) {
    Wide q = num / den;
    return (num % den != 0 && (num < 0) != (den < 0)) ? q - 1 : q;
}

Wide ceilDiv(Wide num, Wide den) {
    return -floorDiv(-num, den);
}

// The inclusive range of steps i, 0 <= i <= last, for which origin + sign * i lies in [0, size).
void stepsInside(std::int64_t origin, int sign, std::int64_t size, std::int64_t last, std::int64_t& low,
                 std::int64_t& high) {
    low = sign > 0 ? -origin : origin - size + 1;
    high = sign > 0 ? size - 1 - origin : origin;
    low = std::max<std::int64_t>(low, 0);
    high = std::min(high, last);
}

// One Bresenham walk along the major axis: `count` pixels from `index`, the minor axis
// advancing whenever the error passes `wrap`.
struct Walk {
    std::ptrdiff_t index;
    std::ptrdiff_t majorStep;
    std::ptrdiff_t minorStep;
    std::int64_t count;
    std::int64_t error;
    std::int64_t errorStep;
    std::int64_t wrap;
};

template <RasterOp op> void walk(std::uint32_t* bits, Walk w, std::uint32_t colour) {
    for (std::int64_t n = w.count; n > 0; --n) {
        if constexpr (op == RasterOp::Xor)
            bits[w.index] ^= colour;
        else
            bits[w.index] = colour;
        w.index += w.majorStep;
        w.error += w.errorStep;
        if (w.error >= w.wrap) {
            w.error -= w.wrap;
            w.index += w.minorStep;
        }
    }
}

// Pixel i (0 <= i < da) of a line whose major extent is da and minor extent db <= da lies at
// major a0 + sa*i and minor b0 + sb*k(i), k(i) = floor((2*i*db + da) / (2*da)): the pixel
// nearest the ideal line, a tie going away from the start. (0,0)-(4,2) lights (0,0) (1,1)
// (2,1) (3,2). Clipping only narrows the range of i, so the lit pixels never change, and the
// work is proportional to the visible part.
bool clipWalk(std::int64_t a0, std::int64_t b0, std::int64_t da, std::int64_t db, int sa, int sb,
              std::int64_t majorSize, std::int64_t minorSize, std::ptrdiff_t majorStep,
              std::ptrdiff_t minorStep, std::ptrdiff_t stride, bool majorIsX, Walk& w) {
    std::int64_t first = 0;
    std::int64_t last = 0;
    stepsInside(a0, sa, majorSize, da - 1, first, last);
    std::int64_t kLow = 0;
    std::int64_t kHigh = 0;
    stepsInside(b0, sb, minorSize, db, kLow, kHigh);
    if (first > last || kLow > kHigh) return false;
    if (db > 0) {
        if (kLow > 0) first = std::max<std::int64_t>(first, ceilDiv(Wide{2 * kLow - 1} * da, Wide{2 * db}));
        last = std::min<std::int64_t>(last, ceilDiv(Wide{2 * kHigh + 1} * da, Wide{2 * db}) - 1);
        if (first > last) return false;
    }
    Wide num = Wide{2 * first} * db + da;
    std::int64_t k = static_cast<std::int64_t>(num / (2 * da));
    std::int64_t major = a0 + sa * first;
    std::int64_t minor = b0 + sb * k;
    std::int64_t x = majorIsX ? major : minor;
    std::int64_t y = majorIsX ? minor : major;
    w = {.index = static_cast<std::ptrdiff_t>(y * stride + x),
         .majorStep = majorStep,
         .minorStep = minorStep,
         .count = last - first + 1,
         .error = static_cast<std::int64_t>(num % (2 * da)),
         .errorStep = 2 * db,
         .wrap = 2 * da};
    return true;
}

// The pixels of an image as the line walk needs them, fetched once for a whole path: each of
// these is a call into Qt, and bits() checks whether the image must be detached.
struct Raster {
    std::uint32_t* bits;
    std::int64_t width;
    std::int64_t height;
    std::ptrdiff_t stride;
};

Raster rasterOf(QImage& image) {
    std::uint32_t* bits = pixels(image);
    if (!bits) return {nullptr, 0, 0, 0};
    return {bits, image.width(), image.height(), image.bytesPerLine() / 4};
}

// The walk of a segment from (x0, y0) to (x1, y1) that is not a point: dx and dy its extents.
struct Segment {
    std::int64_t da, db;
    std::ptrdiff_t majorStep, minorStep;
    int sx, sy;
    bool xMajor;
};

[[gnu::always_inline]] inline Segment segmentOf(std::int64_t dx, std::int64_t dy, std::ptrdiff_t stride) {
    const std::int64_t adx = dx < 0 ? -dx : dx;
    const std::int64_t ady = dy < 0 ? -dy : dy;
    const int sx = dx < 0 ? -1 : 1;
    const int sy = dy < 0 ? -1 : 1;
    const bool xMajor = adx >= ady;
    const std::ptrdiff_t xStep = sx;
    const std::ptrdiff_t yStep = sy * stride;
    return {xMajor ? adx : ady,
            xMajor ? ady : adx,
            xMajor ? xStep : yStep,
            xMajor ? yStep : xStep,
            sx,
            sy,
            xMajor};
}

bool insideRaster(const Raster& raster, std::int64_t x, std::int64_t y) {
    return x >= 0 && x < raster.width && y >= 0 && y < raster.height;
}

// A segment whose ends both lie on the surface: no clipping arithmetic. The path of a curve
// is mostly made of such segments, a pixel or two long, walked without a call.
template <RasterOp op>
[[gnu::always_inline]] inline void insideLine(const Raster& raster, int x0, int y0, int x1, int y1,
                                              std::uint32_t colour) {
    const Segment s = segmentOf(std::int64_t{x1} - x0, std::int64_t{y1} - y0, raster.stride);
    if (s.da == 0) return;
    walk<op>(raster.bits,
             {.index = static_cast<std::ptrdiff_t>(y0 * raster.stride + x0),
              .majorStep = s.majorStep,
              .minorStep = s.minorStep,
              .count = s.da,
              .error = s.da,
              .errorStep = 2 * s.db,
              .wrap = 2 * s.da},
             colour);
}

void thinLine(const Raster& raster, int x0, int y0, int x1, int y1, std::uint32_t colour, RasterOp op) {
    std::uint32_t* bits = raster.bits;
    if (!bits) return;
    if (op == RasterOp::Xor) colour &= 0x00ffffffu;
    // Most segments of a curve lie wholly inside, and then need no clipping arithmetic.
    if (insideRaster(raster, x0, y0) && insideRaster(raster, x1, y1)) {
        if (op == RasterOp::Xor)
            insideLine<RasterOp::Xor>(raster, x0, y0, x1, y1, colour);
        else
            insideLine<RasterOp::Copy>(raster, x0, y0, x1, y1, colour);
        return;
    }
    const Segment s = segmentOf(std::int64_t{x1} - x0, std::int64_t{y1} - y0, raster.stride);
    if (s.da == 0) return;
    Walk w;
    if (s.xMajor) {
        if (!clipWalk(x0, y0, s.da, s.db, s.sx, s.sy, raster.width, raster.height, s.majorStep, s.minorStep,
                      raster.stride, true, w))
            return;
    } else {
        if (!clipWalk(y0, x0, s.da, s.db, s.sy, s.sx, raster.height, raster.width, s.majorStep, s.minorStep,
                      raster.stride, false, w))
            return;
    }
    if (op == RasterOp::Xor)
        walk<RasterOp::Xor>(bits, w, colour);
    else
        walk<RasterOp::Copy>(bits, w, colour);
}

// Liang-Barsky: narrows [t0, t1] to the part of p + t*d with low <= coordinate <= high.
bool clipParameter(double p, double d, double low, double high, double& t0, double& t1) {
    if (d == 0) return p >= low && p <= high;
    double a = (low - p) / d;
    double b = (high - p) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
}

bool moderate(int v) {
    return v >= -moderateCoordinate && v <= moderateCoordinate;
}

// The pen of a wide line in QPainter: solid, round caps and joins, no antialiasing.
void setUpPainter(QPainter& painter, Rgb colour, int penWidth, RasterOp op) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (op == RasterOp::Xor) painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(QColor(colour.red, colour.green, colour.blue), penWidth, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
}

void wideLine(QImage& image, int x0, int y0, int x1, int y1, Rgb colour, int penWidth, RasterOp op) {
    if (image.isNull()) return;
    const double px = x0;
    const double py = y0;
    const double dx = double(x1) - px;
    const double dy = double(y1) - py;
    double t0 = 0;
    double t1 = 1;
    // QPainter clips lines of moderate coordinates itself, exactly. Only beyond that is the
    // segment cut to the part within half a pen of the surface (the round caps at the cut
    // points then stay outside); the cut points are not integers, so the edges of the band may
    // move by a pixel where a pixel centre lies on them.
    const bool inRange = moderate(x0) && moderate(y0) && moderate(x1) && moderate(y1) &&
                         moderate(image.width()) && moderate(image.height());
    if (!inRange) {
        const double margin = penWidth / 2 + 2;
        if (!clipParameter(px, dx, -margin, image.width() + margin, t0, t1)) return;
        if (!clipParameter(py, dy, -margin, image.height() + margin, t0, t1)) return;
    }
    QPainter painter(&image);
    if (!painter.isActive()) return;
    setUpPainter(painter, colour, penWidth, op);
    if (inRange)
        painter.drawLine(QLine(x0, y0, x1, y1));
    else
        painter.drawLine(QLineF(px + t0 * dx, py + t0 * dy, px + t1 * dx, py + t1 * dy));
}

template <RasterOp op>
void fillSpan(std::uint32_t* row, std::int64_t from, std::int64_t to, std::uint32_t colour) {
    for (std::int64_t x = from; x < to; ++x) {
        if constexpr (op == RasterOp::Xor)
            row[x] ^= colour;
        else
            row[x] = colour;
    }
}

} // namespace

ImageSurface::ImageSurface(int width, int height) {
    if (width <= 0 || height <= 0 || std::int64_t{width} * height > maxPixels) return;
    m_image = QImage(width, height, QImage::Format_RGB32);
    if (!m_image.isNull()) m_image.fill(0xff000000u);
}

void ImageSurface::moveTo(int x, int y) {
    m_x = x;
    m_y = y;
}

void ImageSurface::lineTo(int x, int y) {
    const int x0 = m_x;
    const int y0 = m_y;
    m_x = x;
    m_y = y;
    if (x0 == x && y0 == y) return;
    if (m_pen.width <= 1)
        thinLine(rasterOf(m_image), x0, y0, x, y, packed(m_pen.colour), m_op);
    else
        wideSegment(x0, y0, x, y);
}

const ImageSurface::Capsule* ImageSurface::capsule(int dx, int dy, int penWidth) {
    if (penWidth != m_capsuleWidth || m_capsules.size() >= maxCapsules) {
        painting();
        m_capsules.clear();
        m_capsuleWidth = penWidth;
    }
    const std::uint64_t key = keyOf(dx, dy);
    if (const auto found = m_capsules.find(key); found != m_capsules.end())
        return found->second.left.empty() ? nullptr : &found->second;
    // QPainter paints the line once on an image of its own, with room around it.
    Capsule& shape = m_capsules[key];
    const int margin = penWidth / 2 + 2;
    const int ox = margin + std::max(0, -dx);
    const int oy = margin + std::max(0, -dy);
    QImage scratch(std::abs(dx) + 2 * margin + 1, std::abs(dy) + 2 * margin + 1, QImage::Format_RGB32);
    if (scratch.isNull()) return nullptr;
    scratch.fill(0xff000000u);
    {
        QPainter painter(&scratch);
        if (!painter.isActive()) return nullptr;
        setUpPainter(painter, {255, 255, 255}, penWidth, RasterOp::Copy);
        painter.drawLine(QLine(ox, oy, ox + dx, oy + dy));
    }
    Capsule made;
    made.top = -oy;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(scratch.constScanLine(y));
        int first = -1;
        int last = -2;
        int lit = 0;
        for (int x = 0; x < scratch.width(); ++x) {
            if ((row[x] & 0x00ffffffu) == 0) continue;
            if (first < 0) first = x;
            last = x;
            ++lit;
        }
        // A row of more than one run, or a shape that reaches the edge of its image, is
        // painted by QPainter where it lies.
        const bool edge = y == 0 || y == scratch.height() - 1 || first == 0 || last == scratch.width() - 1;
        if (lit != last - first + 1 || (lit > 0 && edge)) return nullptr;
        made.left.push_back(first - ox);
        made.right.push_back(last - ox);
    }
    shape = std::move(made);
    return &shape;
}

void ImageSurface::wideSegment(int x0, int y0, int x1, int y1) {
    const int penWidth = std::min({m_pen.width, widestDrawnPen(), maxPenWidth});
    const Capsule* shape = nullptr;
    if (m_op == RasterOp::Copy && moderate(x0) && moderate(y0) && moderate(x1) && moderate(y1) &&
        moderate(width()) && moderate(height())) {
        // Moderate coordinates: the extents cannot overflow.
        const int dx = x1 - x0;
        const int dy = y1 - y0;
        if (std::abs(dx) <= maxCapsuleExtent && std::abs(dy) <= maxCapsuleExtent)
            shape = capsule(dx, dy, penWidth);
    }
    std::uint32_t* bits = pixels(m_image);
    if (!shape || !bits) {
        painting();
        wideLine(m_image, x0, y0, x1, y1, m_pen.colour, penWidth, m_op);
        return;
    }
    const std::uint32_t colour = packed(m_pen.colour);
    const std::ptrdiff_t stride = m_image.bytesPerLine() / 4;
    const std::int64_t w = width();
    const Capsule* before = nullptr;
    if (m_paintedKey) {
        const auto found = m_capsules.find(*m_paintedKey);
        if (found != m_capsules.end() && !found->second.left.empty()) before = &found->second;
    }
    const std::int64_t beforeTop = before ? std::int64_t{m_paintedY} + before->top : 0;
    const std::int64_t beforeRows = before ? static_cast<std::int64_t>(before->left.size()) : 0;
    // The rows of the shape that lie on the surface.
    const std::int64_t top = std::int64_t{y0} + shape->top;
    const std::int64_t firstRow = std::max<std::int64_t>(0, -top);
    const std::int64_t endRow =
        std::min<std::int64_t>(static_cast<std::int64_t>(shape->left.size()), height() - top);
    for (std::int64_t r = firstRow; r < endRow; ++r) {
        const std::int64_t y = top + r;
        const std::int64_t from = std::max<std::int64_t>(0, std::int64_t{x0} + shape->left[r]);
        const std::int64_t to = std::min<std::int64_t>(w, std::int64_t{x0} + shape->right[r] + 1);
        if (from >= to) continue;
        std::uint32_t* row = bits + y * stride;
        const std::int64_t br = y - beforeTop;
        if (before && br >= 0 && br < beforeRows && before->left[br] <= before->right[br]) {
            // The line before painted [paintedFrom, paintedTo) of this row already.
            const std::int64_t paintedFrom = std::int64_t{m_paintedX} + before->left[br];
            const std::int64_t paintedTo = std::int64_t{m_paintedX} + before->right[br] + 1;
            fillSpan<RasterOp::Copy>(row, from, std::min(to, paintedFrom), colour);
            fillSpan<RasterOp::Copy>(row, std::max(from, paintedTo), to, colour);
        } else {
            fillSpan<RasterOp::Copy>(row, from, to, colour);
        }
    }
    m_paintedKey = keyOf(x1 - x0, y1 - y0);
    m_paintedX = x0;
    m_paintedY = y0;
}

void ImageSurface::drawPath(const PathStep* steps, std::size_t count) {
    if (m_pen.width > 1) {
        DrawingSurface::drawPath(steps, count);
        return;
    }
    const Raster raster = rasterOf(m_image);
    const std::uint32_t colour = packed(m_pen.colour);
    const bool copy = m_op == RasterOp::Copy && raster.bits;
    for (std::size_t i = 0; i < count; ++i) {
        const int x0 = m_x;
        const int y0 = m_y;
        m_x = steps[i].x;
        m_y = steps[i].y;
        if (!steps[i].line || (x0 == m_x && y0 == m_y)) continue;
        // The common case walked here; the rest as lineTo draws it.
        if (copy && insideRaster(raster, x0, y0) && insideRaster(raster, m_x, m_y))
            insideLine<RasterOp::Copy>(raster, x0, y0, m_x, m_y, colour);
        else
            thinLine(raster, x0, y0, m_x, m_y, colour, m_op);
    }
}

void ImageSurface::rectangle(int left, int top, int right, int bottom) {
    painting();
    std::uint32_t* bits = pixels(m_image);
    if (!bits) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const std::ptrdiff_t stride = m_image.bytesPerLine() / 4;
    const std::int64_t border = std::max(1, m_pen.width);
    const std::int64_t innerLeft = std::int64_t{left} + border;
    const std::int64_t innerRight = std::int64_t{right} - border;
    const std::int64_t innerTop = std::int64_t{top} + border;
    const std::int64_t innerBottom = std::int64_t{bottom} - border;
    const std::int64_t x0 = std::max(left, 0);
    const std::int64_t x1 = std::min(right, width());
    const std::int64_t y0 = std::max(top, 0);
    const std::int64_t y1 = std::min(bottom, height());
    if (x0 >= x1 || y0 >= y1) return;
    const bool xorMode = m_op == RasterOp::Xor;
    const std::uint32_t mask = xorMode ? 0x00ffffffu : 0xffffffffu;
    const std::uint32_t penColour = packed(m_pen.colour) & mask;
    const std::uint32_t brushColour = packed(m_brush.colour) & mask;
    auto span = [xorMode](std::uint32_t* row, std::int64_t from, std::int64_t to, std::uint32_t colour) {
        if (xorMode)
            fillSpan<RasterOp::Xor>(row, from, to, colour);
        else
            fillSpan<RasterOp::Copy>(row, from, to, colour);
    };
    for (std::int64_t y = y0; y < y1; ++y) {
        std::uint32_t* row = bits + y * stride;
        if (y < innerTop || y >= innerBottom || innerLeft >= innerRight) {
            span(row, x0, x1, penColour);
            continue;
        }
        const std::int64_t fillFrom = std::clamp(innerLeft, x0, x1);
        const std::int64_t fillTo = std::clamp(innerRight, x0, x1);
        span(row, x0, fillFrom, penColour);
        span(row, fillFrom, fillTo, brushColour);
        span(row, fillTo, x1, penColour);
    }
}

Rgb ImageSurface::pixel(int x, int y) const {
    if (m_image.format() != QImage::Format_RGB32 || x < 0 || y < 0 || x >= width() || y >= height())
        return {};
    const std::uint32_t value = reinterpret_cast<const std::uint32_t*>(m_image.constScanLine(y))[x];
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value)};
}

void ImageSurface::setPixel(int x, int y, Rgb colour) {
    painting();
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    std::uint32_t* bits = pixels(m_image);
    if (bits) bits[y * std::ptrdiff_t{m_image.bytesPerLine() / 4} + x] = packed(colour);
}

void ImageSurface::readRow(int x, int y, int count, std::uint32_t* colours) const {
    if (count <= 0) return;
    // Outside the surface is black, as pixel() gives it.
    std::fill(colours, colours + count, 0u);
    if (m_image.format() != QImage::Format_RGB32 || y < 0 || y >= height()) return;
    const std::int64_t first = std::max<std::int64_t>(0, -std::int64_t{x});
    const std::int64_t last = std::min<std::int64_t>(count, std::int64_t{width()} - x);
    const auto* row = reinterpret_cast<const std::uint32_t*>(m_image.constScanLine(y)) + x;
    for (std::int64_t i = first; i < last; ++i)
        colours[i] = row[i] & 0x00ffffffu;
}

void ImageSurface::fillRow(int x, int y, int count, Rgb colour) {
    painting();
    if (y < 0 || y >= height() || count <= 0) return;
    std::uint32_t* bits = pixels(m_image);
    if (!bits) return;
    const std::int64_t from = std::max<std::int64_t>(x, 0);
    const std::int64_t to = std::min<std::int64_t>(std::int64_t{x} + count, width());
    if (from >= to) return;
    fillSpan<RasterOp::Copy>(bits + y * std::ptrdiff_t{m_image.bytesPerLine() / 4}, from, to, packed(colour));
}

std::optional<std::string> ImageSurface::encodePng(int left, int top, int width, int height) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!m_image.copy(left, top, width, height).save(&buffer, "PNG")) return std::nullopt;
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace drovan
