// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image/SmoothExport.h"

#include "platform/image/PainterCanvas.h"
#include "platform/image/StreamNumber.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace drovan {

namespace {
// As for the back buffer: 1 GiB of pixels at most.
constexpr qint64 MaxPixels = qint64{1} << 28;
// The resolution of a screen at scale 1, so that the labels' points are the window's pixels.
constexpr int ScreenDotsPerInch = 96;

// "1234.56,567.891 ".
constexpr std::size_t TypicalPointLength = 16;

// The points of the polylines drawn, as QSvgGenerator writes them ("x,y x,y "), one after
// the other, and where each polyline's text ends.
struct PolylinePoints {
    std::string text;
    std::vector<std::size_t> ends;
};

// QSvgGenerator writes each number through a text stream, which builds a locale and a UTF-16
// string for it: most of the time of a picture of many points. So every polyline reaches the
// generator as a placeholder of two points, with the pen and in the place its own would have,
// and its points are written here in the same notation, to go where the placeholder's are.
class PlaceholderPolylines final : public Canvas {
  public:
    static constexpr CanvasPoint Placeholder[2] = {{1e9, 1e9}, {1e9, 1e9}};
    // What the generator writes for a placeholder.
    static constexpr std::string_view PlaceholderText = "points=\"1e+09,1e+09 1e+09,1e+09 \"";

    PlaceholderPolylines(Canvas& canvas, PolylinePoints& points) : m_canvas(canvas), m_points(points) {}

    double pixelRatio() const override { return m_canvas.pixelRatio(); }
    void fillRect(double left, double top, double width, double height, Rgb colour, double opacity) override {
        m_canvas.fillRect(left, top, width, height, colour, opacity);
    }
    void setStroke(const Stroke& stroke) override { m_canvas.setStroke(stroke); }
    void polyline(const CanvasPoint* points, std::size_t count) override {
        // As the painter's canvas, which draws no polyline of one point.
        if (count < 2) return;
        // Written in place, a run of points at a time in room for the longest numbers, then
        // cut to what was written.
        std::string& text = m_points.text;
        for (std::size_t first = 0; first < count; first += PointsAtOnce) {
            const std::size_t run = std::min(PointsAtOnce, count - first);
            const std::size_t start = text.size();
            text.resize(start + run * (2 * MaxStreamNumberLength + 2));
            char* at = text.data() + start;
            for (const CanvasPoint* point = points + first; point != points + first + run; ++point) {
                at = writeStreamNumber(at, point->x);
                *at++ = ',';
                at = writeStreamNumber(at, point->y);
                *at++ = ' ';
            }
            text.resize(static_cast<std::size_t>(at - text.data()));
        }
        m_points.ends.push_back(text.size());
        m_canvas.polyline(Placeholder, 2);
    }
    void circle(CanvasPoint centre, double radius, bool filled) override {
        m_canvas.circle(centre, radius, filled);
    }
    double textWidth(std::string_view text) const override { return m_canvas.textWidth(text); }
    double lineHeight() const override { return m_canvas.lineHeight(); }
    void text(double left, double top, std::string_view text, Rgb colour) override {
        m_canvas.text(left, top, text, colour);
    }

  private:
    static constexpr std::size_t PointsAtOnce = 1024;
    Canvas& m_canvas;
    PolylinePoints& m_points;
};

// The document with the points of each placeholder replaced by those of its polyline, in
// order, made in the string of the points: from the last, each polyline's points move right
// to their place and the document's text after them goes behind. Nullopt when the
// placeholders are not one a polyline (a generator that writes them otherwise).
std::optional<std::string> filledIn(std::string_view document, PolylinePoints& points) {
    constexpr std::string_view placeholder = PlaceholderPolylines::PlaceholderText;
    constexpr std::size_t prefix = std::string_view("points=\"").size();
    constexpr std::size_t replaced = placeholder.size() - prefix - 1;
    const std::vector<std::size_t>& ends = points.ends;
    std::vector<std::size_t> places;
    places.reserve(ends.size());
    for (std::size_t at = document.find(placeholder); at != std::string_view::npos;
         at = document.find(placeholder, at + placeholder.size()))
        places.push_back(at + prefix);
    if (places.size() != ends.size()) return std::nullopt;
    std::string& text = points.text;
    const std::size_t total = document.size() - places.size() * replaced + text.size();
    text.resize(total);
    char* const out = text.data();
    std::size_t placed = total;
    std::size_t documentEnd = document.size();
    for (std::size_t i = places.size(); i-- > 0;) {
        const std::size_t after = places[i] + replaced;
        placed -= documentEnd - after;
        std::memcpy(out + placed, document.data() + after, documentEnd - after);
        const std::size_t from = i == 0 ? 0 : ends[i - 1];
        placed -= ends[i] - from;
        std::memmove(out + placed, out + from, ends[i] - from);
        documentEnd = places[i];
    }
    std::memcpy(out, document.data(), documentEnd);
    return std::move(text);
}

// The SVG document of the drawing as QSvgGenerator writes it.
std::optional<std::string> generatedSvg(const ClientRect& rect, const std::function<void(Canvas&)>& draw) {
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

std::optional<std::string> smoothSvg(const ClientRect& rect, const std::function<void(Canvas&)>& draw,
                                     std::size_t expectedPoints) {
    if (rect.width <= 0 || rect.height <= 0) return std::nullopt;
    PolylinePoints points;
    // Growing by doubling would copy the text and touch fresh memory at each step, about a
    // fifth of the export of a large picture; room that stays unused is never touched.
    try {
        points.text.reserve(expectedPoints * TypicalPointLength);
    } catch (const std::bad_alloc&) {
        // Then the text grows as it is written.
    }
    try {
        const std::optional<std::string> document = generatedSvg(rect, [&](Canvas& canvas) {
            PlaceholderPolylines placeholders(canvas, points);
            draw(placeholders);
        });
        if (!document) return std::nullopt;
        if (std::optional<std::string> filled = filledIn(*document, points)) return filled;
        return generatedSvg(rect, draw);
    } catch (const std::bad_alloc&) {
        // A document larger than the memory left is one that cannot be made.
        return std::nullopt;
    }
}

} // namespace drovan
