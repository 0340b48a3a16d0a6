// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image/SmoothSurface.h"

#include "platform/CanvasSurface.h"
#include "platform/image/PainterCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace drovan {

namespace {
// Lines kept before they are drawn whether or not the window asks: a long tracing between two
// flushes holds no more than this.
constexpr std::size_t MaxPending = 1 << 16;
// The largest image, in device pixels, as for the back buffer.
constexpr double MaxDevicePixels = double(1 << 28);
} // namespace

// A ratio that is zero, negative, infinite or not a number becomes 1, and negative sizes become 0,
// so the arithmetic below works on finite values.
SmoothSurface::SmoothSurface(int width, int height, double ratio, int clipLeft, int clipTop)
    : m_ratio(ratio > 0 && std::isfinite(ratio) ? ratio : 1), m_width(std::max(width, 0)),
      m_height(std::max(height, 0)), m_clipLeft(clipLeft), m_clipTop(clipTop) {
    // Rounded up, so that a partly covered last column still has its pixel: 101 client pixels at
    // ratio 1.25 are 126.25, hence 127 device pixels.
    const double deviceWidth = std::ceil(m_width * m_ratio);
    const double deviceHeight = std::ceil(m_height * m_ratio);
    // The area is multiplied as doubles, which cannot overflow as ints would. Both sides are at
    // least 1 here, so an area within the limit also means that each side fits the casts to int.
    if (m_width == 0 || m_height == 0 || deviceWidth * deviceHeight > MaxDevicePixels) return;
    m_image = QImage(static_cast<int>(deviceWidth), static_cast<int>(deviceHeight), QImage::Format_RGB32);
    if (m_image.isNull()) return;
    // With the ratio set, a painter on the image takes client coordinates and scales them itself.
    m_image.setDevicePixelRatio(m_ratio);
    m_image.fill(Qt::black);
}

const QImage& SmoothSurface::image() {
    flush();
    return m_image;
}

// Only what the other surface has already drawn comes over; its own pending steps stay with it.
void SmoothSurface::copyPixelsFrom(const SmoothSurface& other) {
    m_image = other.m_image;
    m_ratio = other.m_ratio;
    m_width = other.m_width;
    m_height = other.m_height;
    m_clipLeft = other.m_clipLeft;
    m_clipTop = other.m_clipTop;
    // The current place and pen stay, as on a surface of pixels.
    for (const Step& step : m_pending) {
        // The dropped steps still count for the state that flush starts from. Without this the
        // next line would be drawn in the pen, and from the place, of the last real flush.
        if (step.kind == Step::SetPen) m_drawnPen = step.pen;
        if (step.kind == Step::Move || step.kind == Step::Line) {
            m_lastX = step.x;
            m_lastY = step.y;
        }
    }
    m_pending.clear();
}

void SmoothSurface::paint(const std::function<void(Canvas&)>& draw) {
    // What is pending came first, so it has to lie under the new drawing.
    flush();
    if (m_image.isNull()) return;
    QPainter painter(&m_image);
    painter.setClipRect(QRectF(m_clipLeft, m_clipTop, m_width - m_clipLeft, m_height - m_clipTop));
    Hairlines hairlines = hairlinesOn(m_image);
    PainterCanvas canvas(painter, m_ratio, &hairlines);
    draw(canvas);
}

Hairlines SmoothSurface::hairlinesOn(QImage& image) const {
    // The bounds are whole device pixels, halves rounded away from zero: a clip edge at 41 with
    // ratio 1.5 is 61.5, so 62.
    const auto device = [&](double v) { return static_cast<int>(std::lround(v * m_ratio)); };
    return Hairlines(image, m_ratio, m_ratio, 0, 0, device(m_clipLeft), device(m_clipTop), device(m_width),
                     device(m_height));
}

void SmoothSurface::flush() {
    if (m_pending.empty()) return;
    std::vector<Step> steps;
    // Taken out before the image is looked at, so a surface without an image also empties its list
    // instead of letting it grow.
    steps.swap(m_pending);

    if (m_image.isNull()) return;
    QPainter painter(&m_image);
    painter.setClipRect(QRectF(m_clipLeft, m_clipTop, m_width - m_clipLeft, m_height - m_clipTop));
    Hairlines hairlines = hairlinesOn(m_image);
    PainterCanvas canvas(painter, m_ratio, &hairlines);
    CanvasSurface surface(canvas, m_clipLeft, m_clipTop, m_width, m_height);
    // The lines go on from where the last flush left them, in its pen.
    surface.setPen(m_drawnPen);
    surface.smoothTo(m_lastX, m_lastY, false, {});
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Move:
        case Step::Line:
            surface.smoothTo(step.x, step.y, step.kind == Step::Line, {});
            m_lastX = step.x;
            m_lastY = step.y;
            break;
        case Step::SetPen:
            surface.setPen(step.pen);
            m_drawnPen = step.pen;
            break;
        case Step::Fill:
            // The fill goes straight to the canvas, past the surface that gathers the lines, so
            // the lines before it are flushed first to keep the order of the steps.
            surface.flush();
            canvas.fillRect(step.x, step.y, step.width, step.height, step.colour);
            break;
        }
    }
    surface.flush();
}

void SmoothSurface::add(const Step& step) {
    m_pending.push_back(step);
    if (m_pending.size() >= MaxPending) flush();
}

void SmoothSurface::setPen(const Pen& pen) {
    m_pen = pen;
    // The pen is queued among the lines, so those queued earlier keep their old one. m_pen answers
    // pen() at once, while m_drawnPen follows only as the steps are drawn.
    add({Step::SetPen, 0, 0, 0, 0, pen, {}});
}

void SmoothSurface::moveTo(int x, int y) {
    // Half a pixel leads to the pixel's centre: column 3 becomes 3.5.
    add({Step::Move, x + 0.5, y + 0.5, 0, 0, {}, {}});
}

void SmoothSurface::lineTo(int x, int y) {
    smoothTo(x + 0.5, y + 0.5, true, {x, y, true});
}

void SmoothSurface::smoothTo(double x, double y, bool line, const PathStep&) {
    // A line in another raster operation becomes a move, so the next line still starts at its end.
    // The operation is read now, not at flush, so changing it later does not touch what is queued.
    const bool drawn = line && m_op == RasterOp::Copy;
    add({drawn ? Step::Line : Step::Move, x, y, 0, 0, {}, {}});
}

void SmoothSurface::rectangle(int left, int top, int right, int bottom) {
    // Right and bottom are exclusive: from 10 to 13 the width is 3, columns 10 to 12. The brush's
    // colour is copied into the step.
    add({Step::Fill, double(left), double(top), right - left, bottom - top, {}, m_brush.colour});
}

Rgb SmoothSurface::pixel(int x, int y) const {
    if (m_image.isNull() || x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
    // At ratio 1.5 the centre of client column 2 is 3.75, which falls in device column 3.
    const int dx = std::min(static_cast<int>((x + 0.5) * m_ratio), m_image.width() - 1);
    const int dy = std::min(static_cast<int>((y + 0.5) * m_ratio), m_image.height() - 1);
    const QRgb c = m_image.pixel(dx, dy);
    return {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
            static_cast<std::uint8_t>(qBlue(c))};
}

void SmoothSurface::setPixel(int x, int y, Rgb colour) {
    fillRow(x, y, 1, colour);
}

void SmoothSurface::fillRow(int x, int y, int count, Rgb colour) {
    if (count <= 0 || y < 0 || y >= m_height) return;
    add({Step::Fill, double(x), double(y), count, 1, {}, colour});
}

} // namespace drovan
