// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/PlotView.h"

#include "functions/FunctionDef.h"
#include "view/CurvePixels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

namespace drovan {

namespace {

constexpr std::int32_t PixelMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t PixelMax = std::numeric_limits<std::int32_t>::max();

// Truncation toward zero that saturates instead of overflowing: a world point far outside
// the view (or at infinity) lands far outside the surface, which clips. NaN has no side to
// saturate to and gives PixelMin, so lineToWorld never draws into it.
//
// A plain conversion of a long double reloads the x87 control word twice, which stalls the
// pipeline and cost two thirds of a redraw. Instead, adding and removing 1.5 * 2^63 rounds v
// to an integer in the current mode, one step back toward zero makes it the truncation, and
// the exact integer goes through double, whose conversion needs no mode switch.
std::int32_t toPixel(long double v) {
    if (!(v > -2147483649.0L && v < 2147483648.0L)) return v >= 2147483648.0L ? PixelMax : PixelMin;
    constexpr long double roundingShift = 13835058055282163712.0L;
    long double n = (v + roundingShift) - roundingShift;
    if (v >= 0 ? n > v : n < v) n += v >= 0 ? -1 : 1;
    return static_cast<std::int32_t>(static_cast<double>(n));
}

// A pixel a few steps away from a saturated one stays in range.
std::int32_t nudge(std::int32_t v, int delta) {
    const long long moved = static_cast<long long>(v) + delta;
    return static_cast<std::int32_t>(std::clamp<long long>(moved, PixelMin, PixelMax));
}

bool isDefinedPoint(long double x, long double y) {
    return std::isfinite(x) && std::isfinite(y);
}

// No real screen is this many half pixels wide; the limit only matters when the pixel extents
// were set by hand to absurd values.
constexpr int MaxTicksPerDirection = 1 << 17;

// The ticks from the centre towards one end of an axis, placed by tick(t) for each world t.
// Ticks closer than half a pixel would paint every column (or row) between the centre and the
// end, and there can be 1E+4000 of them; stepping by half a pixel paints the same pixels with
// two ticks a pixel. A step lost in the rounding of t (a tiny scale against a huge centre)
// ends the run rather than repeating one tick for ever.
template <typename Tick>
void drawTickRun(long double centre, long double amplitude, long double scale, long double pixels,
                 bool increasing, Tick tick) {
    const long double halfPixel = amplitude / pixels / 2;
    const long double step = (scale > 0 && scale < halfPixel) ? halfPixel : scale;
    long double t = centre;
    for (int n = 0; n < MaxTicksPerDirection; ++n) {
        if (increasing ? !(t < centre + amplitude) : !(t > centre - amplitude)) return;
        tick(t);
        const long double next = increasing ? t + step : t - step;
        if (increasing ? !(next > t) : !(next < t)) return;
        t = next;
    }
}

} // namespace

long double PlotView::worldX(std::int32_t px) const {
    // The difference wraps as 32-bit integer arithmetic does; it never overflows for pixels
    // of a real client area.
    const auto offset =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(px) - static_cast<std::uint32_t>(originX));
    return (static_cast<long double>(offset) / pixelsX) * amplitudeX + centreX;
}

long double PlotView::worldY(std::int32_t py) const {
    const auto offset =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(originY) - static_cast<std::uint32_t>(py));
    return (static_cast<long double>(offset) / pixelsY) * amplitudeY + centreY;
}

std::int32_t PlotView::screenX(long double x) const {
    return toPixel(static_cast<long double>(originX) + ((x - centreX) * pixelsX) / amplitudeX);
}

std::int32_t PlotView::screenY(long double y) const {
    return toPixel(static_cast<long double>(originY) + (-(((y - centreY) * pixelsY) / amplitudeY)));
}

// Inlining the transforms here and this into drawCurve takes a redraw of a million stored
// points from 70 to 50 ms.
[[gnu::flatten]] void PlotView::lineToWorld(DrawingSurface& surface, long double x, long double y) const {
    const std::int32_t px = screenX(x);
    const std::int32_t py = screenY(y);
    // An undefined point saturates to an arbitrary far pixel; a stroke into it would cross
    // the whole picture, so it breaks the line like a point over the panel.
    const bool defined = isDefinedPoint(x, y);
    const bool line = px > PANEL_WIDTH && py > STATUS_HEIGHT && defined;
    if (surface.smooth()) {
        // A smooth surface takes the place itself and clips at the plot area's edges.
        const long double fx = static_cast<long double>(originX) + ((x - centreX) * pixelsX) / amplitudeX;
        const long double fy =
            static_cast<long double>(originY) + (-(((y - centreY) * pixelsY) / amplitudeY));
        surface.smoothTo(defined ? static_cast<double>(fx) : NAN, defined ? static_cast<double>(fy) : NAN,
                         defined, {px, py, line});
    } else if (line) {
        surface.lineTo(px, py);
    } else {
        surface.moveTo(px, py);
    }
}

void PlotView::drawMarker(DrawingSurface& surface, long double x, long double y) const {
    if (!isDefinedPoint(x, y)) return;
    const std::int32_t px = screenX(x);
    const std::int32_t py = screenY(y);
    const RasterOp previous = surface.rasterOp();
    surface.setRasterOp(RasterOp::Xor);
    surface.moveTo(nudge(px, -5), py);
    surface.lineTo(nudge(px, 5), py);
    surface.moveTo(px, nudge(py, -5));
    surface.lineTo(px, nudge(py, 5));
    surface.setRasterOp(previous);
}

namespace {

constexpr std::size_t PathBatch = 512;

} // namespace

void PlotView::drawCurve(DrawingSurface& surface, const CurveRecord& record, const Pen& pen) const {
    if (record.empty()) return;
    surface.setPen(pen);
    const CurvePixels pixels(*this);
    PathStep steps[PathBatch];
    std::size_t count = 0;
    // The head only moves. Tracers store no undefined point, but a file may hold one; the
    // point after it starts a new stroke instead of one coming from where the undefined point
    // saturated. Otherwise a point over the panel or the status line breaks the line, as
    // lineToWorld does.
    bool first = true;
    bool broken = false;
    record.forEachRun([&](const unsigned char* bytes, std::size_t points) {
        for (const unsigned char* at = bytes; at != bytes + points * CurveRecord::PointBytes;
             at += CurveRecord::PointBytes) {
            const long double x = CurveRecord::realAt(at);
            const long double y = CurveRecord::realAt(at + CurveRecord::RealBytes);
            std::int32_t px;
            std::int32_t py;
            // A point the products could map is finite.
            const bool mapped = pixels.x(x, px) & pixels.y(y, py);
            const bool defined = mapped || isDefinedPoint(x, y);
            const bool line = !first && !broken && px > PANEL_WIDTH && py > STATUS_HEIGHT && defined;
            first = false;
            broken = !defined;
            steps[count++] = {px, py, line};
            if (count == PathBatch) {
                surface.drawPath(steps, count);
                count = 0;
            }
        }
    });
    if (count > 0) surface.drawPath(steps, count);
}

void PlotView::drawFunctionCurves(DrawingSurface& surface, const FunctionDef& function) const {
    if (!function.visible) return;
    for (const auto& curve : function.curves)
        drawCurve(surface, *curve, function.pen);
}

void PlotView::fitToClient(int width, int height) {
    // The origin is the middle of the plot area right of the panel and below the status line.
    originX = std::max(width / 2 + PANEL_WIDTH / 2, PANEL_WIDTH + 1);
    originY = std::max(height / 2 + STATUS_HEIGHT / 2, STATUS_HEIGHT + 1);
    pixelsX = static_cast<long double>(originX - PANEL_WIDTH);
    pixelsY = static_cast<long double>(originY - STATUS_HEIGHT);
    if (adjustMode == MinimalAmplitude) {
        pixelsX = pixelsY = std::max(pixelsX, pixelsY);
    } else if (adjustMode == MaximalAmplitude) {
        pixelsX = pixelsY = std::min(pixelsX, pixelsY);
    }
}

void PlotView::drawPicture(DrawingSurface& backBuffer, const FunctionList& functions) const {
    drawBackground(backBuffer);
    drawStoredCurves(backBuffer, functions);
}

void PlotView::drawBackground(DrawingSurface& backBuffer) const {
    backBuffer.setBrush(backgroundBrush);
    backBuffer.setPen(Pen{{0, 0, 0}, 1});
    backBuffer.rectangle(0, 0, backBuffer.width(), backBuffer.height());
    backBuffer.setPen(axesPen);

    const std::int32_t axisRow = screenY(axesY);
    backBuffer.moveTo(screenX(centreX - amplitudeX), axisRow);
    backBuffer.lineTo(screenX(centreX + amplitudeX), axisRow);
    const std::int32_t axisColumn = screenX(axesX);
    backBuffer.moveTo(axisColumn, screenY(centreY - amplitudeY));
    backBuffer.lineTo(axisColumn, screenY(centreY + amplitudeY));

    // Ticks are measured from the view centre, so the tick at the centre is drawn by both runs.
    if (centreY - amplitudeY < axesY && axesY < centreY + amplitudeY) {
        const auto tick = [&](long double t) {
            const std::int32_t column = screenX(t);
            backBuffer.moveTo(column, nudge(axisRow, -5));
            backBuffer.lineTo(column, nudge(axisRow, 5));
        };
        drawTickRun(centreX, amplitudeX, scaleX, pixelsX, true, tick);
        drawTickRun(centreX, amplitudeX, scaleX, pixelsX, false, tick);
    }
    if (centreX - amplitudeX < axesX && axesX < centreX + amplitudeX) {
        const auto tick = [&](long double t) {
            const std::int32_t row = screenY(t);
            backBuffer.moveTo(nudge(axisColumn, -5), row);
            backBuffer.lineTo(nudge(axisColumn, 5), row);
        };
        drawTickRun(centreY, amplitudeY, scaleY, pixelsY, true, tick);
        drawTickRun(centreY, amplitudeY, scaleY, pixelsY, false, tick);
    }
}

void PlotView::drawStoredCurves(DrawingSurface& backBuffer, const FunctionList& functions) const {
    // Index 0 is the template, which is never drawn.
    for (int i = 1; i < functions.count(); ++i)
        drawFunctionCurves(backBuffer, functions[i]);
}

long double PlotView::radiusMax() const {
    long double m = 0;
    for (const long double cx : {centreX - amplitudeX, centreX + amplitudeX})
        for (const long double cy : {centreY - amplitudeY, centreY + amplitudeY})
            m = std::max(m, std::hypot(cx, cy));
    return m;
}

long double PlotView::radiusMin() const {
    const long double left = centreX - amplitudeX;
    const long double right = centreX + amplitudeX;
    const long double bottom = centreY - amplitudeY;
    const long double top = centreY + amplitudeY;
    const bool xContainsZero = left * right <= 0;
    const bool yContainsZero = bottom * top <= 0;
    if (xContainsZero && yContainsZero) return 0;
    long double m = 1E+4000L;
    if (xContainsZero) m = std::min({m, std::fabs(bottom), std::fabs(top)});
    if (yContainsZero) m = std::min({m, std::fabs(left), std::fabs(right)});
    for (const long double cx : {left, right})
        for (const long double cy : {bottom, top})
            m = std::min(m, std::hypot(cx, cy));
    return m;
}

std::int16_t exponent10(long double v) {
    const long double e = std::floor(std::log10(std::fabs(v)));
    if (std::isnan(e)) return 0;
    // Finite values give -4951 to 4932; 0 (log10 = -inf) and infinity saturate to the ends
    // of the range, so a zero range asks for the most digits.
    return static_cast<std::int16_t>(std::clamp<long double>(e, std::numeric_limits<std::int16_t>::min(),
                                                             std::numeric_limits<std::int16_t>::max()));
}

namespace {

// "x = -1.<digits>E-4951" is 13 characters and the digits; 36 digits keep every line within
// the 49 characters of its buffer, and they are already well past the 19 digits that an
// extended real holds.
constexpr int MaxPrecision = 36;
constexpr int TextBufferSize = 50;

std::string formatLine(const char* format, int precision, long double value) {
    char text[TextBufferSize];
    std::snprintf(text, sizeof text, format, precision, value);
    return text;
}

} // namespace

int displayPrecision(long double centre, long double range) {
    if (centre == 0) return 3;
    const int d = exponent10(centre) - exponent10(range);
    return d > 0 ? std::min(3 + d, MaxPrecision) : 3;
}

CoordinateTexts formatCoordinates(const PlotView& view, long double x, long double y, VariableCells& cells) {
    CoordinateTexts texts;
    texts.x = formatLine("x = %.*LE", displayPrecision(view.centreX, view.amplitudeX), x);
    texts.y = formatLine("y = %.*LE", displayPrecision(view.centreY, view.amplitudeY), y);
    const long double r = std::sqrt(x * x + y * y);
    cells.cellR = r;
    const long double rMin = view.radiusMin();
    texts.r = formatLine("r = %.*LE", displayPrecision(rMin, view.radiusMax() - rMin), r);
    if (x != 0 || y != 0) {
        const long double a = std::atan2(y, x);
        cells.cellA = a;
        texts.a = formatLine("a = %.*LE", 4, a);
    } else {
        texts.a = "a not defined";
    }
    return texts;
}

} // namespace drovan
