// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image/SmoothExport.h"

#include "platform/image/PainterCanvas.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace drovan {

namespace {
// As for the back buffer: 1 GiB of pixels at most.
constexpr qint64 MaxPixels = qint64{1} << 28;
// The resolution of a screen at scale 1, so that the labels' points are the window's pixels.
constexpr int ScreenDotsPerInch = 96;
} // namespace

std::optional<std::string> smoothPng(const ClientRect& rect, int width, int height,
                                     const std::function<void(Canvas&)>& draw) {
    if (rect.width <= 0 || rect.height <= 0 || width <= 0 || height <= 0 ||
        qint64{width} * height > MaxPixels)
        return std::nullopt;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return std::nullopt;
    image.fill(Qt::black);
    const double scaleX = double(width) / rect.width;
    const double scaleY = double(height) / rect.height;
    {
        QPainter painter(&image);
        painter.scale(scaleX, scaleY);
        painter.translate(-rect.left, -rect.top);
        painter.setClipRect(QRectF(rect.left, rect.top, rect.width, rect.height));
        Hairlines hairlines(image, scaleX, scaleY, -rect.left * scaleX, -rect.top * scaleY, 0, 0, width,
                            height);
        PainterCanvas canvas(painter, std::min(scaleX, scaleY), &hairlines);
        draw(canvas);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return std::nullopt;
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::optional<std::string> smoothSvg(const ClientRect& rect, const std::function<void(Canvas&)>& draw) {
    if (rect.width <= 0 || rect.height <= 0) return std::nullopt;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(rect.width, rect.height));
    generator.setViewBox(QRect(0, 0, rect.width, rect.height));
    generator.setResolution(ScreenDotsPerInch);
    generator.setTitle(QStringLiteral("Drovan"));
    QPainter painter;
    if (!painter.begin(&generator)) return std::nullopt;
    painter.translate(-rect.left, -rect.top);
    painter.setClipRect(QRectF(rect.left, rect.top, rect.width, rect.height));
    {
        PainterCanvas canvas(painter, 1);
        draw(canvas);
    }
    if (!painter.end()) return std::nullopt;
    const QByteArray& bytes = buffer.data();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace drovan
