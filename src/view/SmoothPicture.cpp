// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/SmoothPicture.h"

#include "functions/FunctionDef.h"
#include "platform/CanvasPath.h"
#include "view/PictureContents.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace drovan {

namespace {

// Draws the plot on a Canvas in fractional client pixels, from the view and stored curves that it
// is handed. World points go through smoothPlace, or in drawSmoothCurve through an inline form of
// the same transform; axes and curves then pass through a CanvasPath bounded by the plot area,
// while the legend and markers go to the canvas directly. Ticks and numbers both come from
// smoothScaleLabels, so they agree. The background fills the whole plot area, so it has to be
// drawn before the rest, and drawLegend takes a corner such as legendCorner chooses. No state is
// kept between calls: each function that strokes sets its own stroke first.
constexpr int TickHalfLength = 5;
constexpr double LegendMargin = 8;
constexpr double LegendPadding = 6;
constexpr double LegendLine = 22;
constexpr double LegendGap = 6;
// A legend looks for its corner in at most this many stored points.
constexpr std::size_t LegendSamples = 200'000;

// Left and top edges belong to the box, right and bottom ones do not. A NaN coordinate fails the
// comparisons, so an undefined point is in no box.
struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool contains(CanvasPoint p) const {
        return p.x >= left && p.x < left + width && p.y >= top && p.y < top + height;
    }
};

// Never less than the panel's width: a client area 100 pixels wide gives 180, so the plot area
// becomes 0 wide instead of negative. plotBottom does the same for the height.
double plotRight(const SmoothArea& area) {
    return std::max(area.clientWidth, PANEL_WIDTH);
}
double plotBottom(const SmoothArea& area) {
    return std::max(area.clientHeight, STATUS_HEIGHT);
}

CanvasPath pathOn(Canvas& canvas, const SmoothArea& area, double margin) {
    return CanvasPath(canvas, PANEL_WIDTH, STATUS_HEIGHT, plotRight(area), plotBottom(area), margin);
}

// A line of that pen lies on whole device pixels when its middle is at this place: the
// middle of a device pixel for an odd number of them, between two for an even number.
double crisp(double v, double ratio, int penWidth) {
    // A pen of width 1 stays one device pixel at every ratio; only the width beyond the first
    // pixel is scaled, so width 3 at ratio 2 counts as 5.
    const long deviceWidth = std::lround(1 + (std::max(penWidth, 1) - 1) * ratio);
    const double device = v * ratio;
    // At ratio 2, a width 1 line at 10.3 is at device place 20.6, snaps to 20.5 and comes back as
    // 10.25. At ratio 1, a width 2 line at 10.3 snaps to 10.
    const double snapped = deviceWidth % 2 == 1 ? std::floor(device) + 0.5 : std::round(device);
    return snapped / ratio;
}

// From 0 for black to 1 for white, as the weights add up to 1; pure yellow gives 0.886.
double luminance(Rgb c) {
    return (0.299 * c.red + 0.587 * c.green + 0.114 * c.blue) / 255;
}

Rgb between(Rgb a, Rgb b) {
    // The channels are added as int, so 255 + 255 does not wrap before the halving; odd sums round
    // down.
    return {static_cast<std::uint8_t>((a.red + b.red) / 2),
            static_cast<std::uint8_t>((a.green + b.green) / 2),
            static_cast<std::uint8_t>((a.blue + b.blue) / 2)};
}

// The entries point into the function list and own nothing, so a layout must not outlive that list
// or a change to it.
struct LegendLayout {
    Box box;
    double rowHeight = 0;
    std::vector<const FunctionDef*> entries;
};

// Shared by legendCorner and drawLegend, so the box tested against the curves is the box drawn.
// The corner changes only its position, not its size or entries.
LegendLayout legendLayout(const Canvas& canvas, const FunctionList& functions, const SmoothArea& area,
                          int corner) {
    LegendLayout layout;
    layout.entries = legendFunctions(functions);
    // The box stays 0 by 0 here and therefore contains no point.
    if (layout.entries.empty()) return layout;
    layout.rowHeight = canvas.lineHeight() + 2;
    const double roomHeight = plotBottom(area) - STATUS_HEIGHT - 2 * LegendMargin - 2 * LegendPadding;
    // Negative room is raised to 0 before the cast to an unsigned type. With a client height of
    // 200 and rows of 18, the room is 200 - 20 - 16 - 12 = 152, which holds 8 rows.
    const auto rows = static_cast<std::size_t>(std::max(0.0, std::floor(roomHeight / layout.rowHeight)));
    // Functions at the end of the list are dropped first. This comes before the width is measured,
    // so a dropped name cannot widen the box.
    if (layout.entries.size() > rows) layout.entries.resize(rows);
    double widest = 0;
    for (const FunctionDef* f : layout.entries)
        widest = std::max(widest, canvas.textWidth(f->name));
    Box& box = layout.box;
    box.width = 2 * LegendPadding + LegendLine + LegendGap + widest;
    box.height = 2 * LegendPadding + static_cast<double>(layout.entries.size()) * layout.rowHeight;
    const bool right = corner == 0 || corner == 2;
    const bool top = corner == 0 || corner == 1;
    box.left = right ? plotRight(area) - LegendMargin - box.width : PANEL_WIDTH + LegendMargin;
    box.top = top ? STATUS_HEIGHT + LegendMargin : plotBottom(area) - LegendMargin - box.height;
    return layout;
}

} // namespace

CanvasPoint smoothPlace(const PlotView& view, long double x, long double y) {
    // An amplitude is half the visible range: with origin 300, centre 0, 100 pixels and amplitude
    // 4, x = 0.5 lands at 312.5. The y term is negated because pixel rows grow downwards. The
    // arithmetic stays in extended precision until the final narrowing.
    const long double px = view.originX + ((x - view.centreX) * view.pixelsX) / view.amplitudeX;
    const long double py = view.originY + (-(((y - view.centreY) * view.pixelsY) / view.amplitudeY));
    return {static_cast<double>(px), static_cast<double>(py)};
}

LabelMetrics labelMetricsOf(const Canvas& canvas) {
    LabelMetrics metrics;
    // The lambda keeps a reference to the canvas, so the metrics must not outlive it. Widths are
    // rounded up so that the whole pixels reserved are never less than the text needs.
    metrics.width = [&canvas](std::string_view text) {
        return static_cast<int>(std::ceil(canvas.textWidth(text)));
    };
    metrics.height = static_cast<int>(std::ceil(canvas.lineHeight()));
    return metrics;
}

std::vector<ScaleLabel> smoothScaleLabels(const Canvas& canvas, const PlotView& view,
                                          const SmoothArea& area) {
    // onPictureTicks keeps its default of false, so the numbers follow the free 1-2-5 grid and not
    // the back buffer's ticks.
    return scaleLabels(view, area.clientWidth, area.clientHeight, labelMetricsOf(canvas));
}

void drawSmoothBackground(Canvas& canvas, const PlotView& view, const SmoothArea& area) {
    canvas.fillRect(PANEL_WIDTH, STATUS_HEIGHT, plotRight(area) - PANEL_WIDTH,
                    plotBottom(area) - STATUS_HEIGHT, view.backgroundBrush.colour);
}

void drawSmoothAxes(Canvas& canvas, const PlotView& view, const SmoothArea& area) {
    const double ratio = canvas.pixelRatio();
    const int width = view.axesPen.width;
    canvas.setStroke(strokeOf(view.axesPen));
    // The margin includes the ticks' half length because they reach that far to each side of the
    // axis.
    CanvasPath path = pathOn(canvas, area, TickHalfLength + std::max(width, 1));
    // Row and column are snapped once and then used by both the axis lines and the ticks, so the
    // two meet exactly.
    const double row = crisp(smoothPlace(view, view.axesX, view.axesY).y, ratio, width);
    const double column = crisp(smoothPlace(view, view.axesX, view.axesY).x, ratio, width);
    path.moveTo(smoothPlace(view, view.centreX - view.amplitudeX, view.axesY).x, row);
    path.lineTo(smoothPlace(view, view.centreX + view.amplitudeX, view.axesY).x, row);
    path.moveTo(column, smoothPlace(view, view.axesX, view.centreY - view.amplitudeY).y);
    path.lineTo(column, smoothPlace(view, view.axesX, view.centreY + view.amplitudeY).y);
    // The ticks are the numbers' places: one set, whether the numbers are shown or not.
    const bool horizontalTicks =
        view.centreY - view.amplitudeY < view.axesY && view.axesY < view.centreY + view.amplitudeY;
    // scaleLabels still returns numbers at the plot area's edge when an axis is out of view. These
    // two flags leave out the ticks of such an axis, and also of one exactly on the limit of the
    // range.
    const bool verticalTicks =
        view.centreX - view.amplitudeX < view.axesX && view.axesX < view.centreX + view.amplitudeX;
    for (const ScaleLabel& label : smoothScaleLabels(canvas, view, area)) {
        if (label.onXAxis && horizontalTicks) {
            // Computed from the value and not from label.atX, which is a whole client pixel and
            // would lose the fraction before the snapping.
            const double x = crisp(smoothPlace(view, label.value, view.axesY).x, ratio, width);
            path.moveTo(x, row - TickHalfLength);
            path.lineTo(x, row + TickHalfLength);
        } else if (!label.onXAxis && verticalTicks) {
            const double y = crisp(smoothPlace(view, view.axesX, label.value).y, ratio, width);
            path.moveTo(column - TickHalfLength, y);
            path.lineTo(column + TickHalfLength, y);
        }
    }
    path.finish();
}

void drawSmoothCurve(Canvas& canvas, const PlotView& view, const CurveRecord& curve, const Pen& pen,
                     const SmoothArea& area) {
    if (curve.empty()) return;
    canvas.setStroke(strokeOf(pen, curve.dashed));
    CanvasPath path = pathOn(canvas, area, std::clamp(pen.width, 1, 4096) + 2);
    if (area.wholePieces) path.setBatch(0);
    // The transform of smoothPlace with the offset from the centre in extended precision and
    // the rest in double: the places differ from it far below what a device pixel shows. An
    // offset beyond double's range is held at 1E+300, far enough for the clipping; an
    // undefined point gives NaN, which breaks the line.
    const double scaleX = static_cast<double>(view.pixelsX / view.amplitudeX);
    const double scaleY = static_cast<double>(view.pixelsY / view.amplitudeY);
    const double originX = view.originX;
    const double originY = view.originY;
    const long double centreX = view.centreX;
    const long double centreY = view.centreY;
    // NaN fails the range test too, so isfinite then separates undefined or infinite coordinates
    // from finite ones that are merely far away; the latter keep their sign.
    const auto offset = [](long double v, long double centre) {
        const long double d = v - centre;
        if (d >= -1E+300L && d <= 1E+300L) return static_cast<double>(d);
        if (!std::isfinite(v)) return static_cast<double>(NAN);
        return d > 0 ? 1E+300 : -1E+300;
    };
    // Declared outside the runs, so a curve stored in several runs continues as one line across
    // their borders.
    bool first = true;
    curve.forEachRun([&](const unsigned char* bytes, std::size_t points) {
        // A run is packed points, each an x followed by a y that starts RealBytes later.
        for (const unsigned char* at = bytes; at != bytes + points * CurveRecord::PointBytes;
             at += CurveRecord::PointBytes) {
            const long double x = CurveRecord::realAt(at);
            const long double y = CurveRecord::realAt(at + CurveRecord::RealBytes);
            const double px = originX + offset(x, centreX) * scaleX;
            const double py = originY - offset(y, centreY) * scaleY;
            if (first)
                path.moveTo(px, py);
            else
                path.lineTo(px, py);
            first = false;
        }
    });
    path.finish();
}

void drawSmoothCurves(Canvas& canvas, const PlotView& view, const FunctionList& functions,
                      const SmoothArea& area, std::size_t skipped) {
    std::size_t index = 0;
    forEachDrawnCurve(functions, [&](const FunctionDef& function, const CurveRecord& curve) {
        // The index counts curves across all functions and advances for skipped ones too: with
        // skipped at 2, drawing starts at the third curve of the whole list.
        if (index++ >= skipped) drawSmoothCurve(canvas, view, curve, function.pen, area);
    });
}

void drawSmoothLabels(Canvas& canvas, const PlotView& view, const SmoothArea& area) {
    for (const ScaleLabel& label : smoothScaleLabels(canvas, view, area))
        canvas.text(label.textX, label.textY, label.text, view.axesPen.colour);
}

std::vector<const FunctionDef*> legendFunctions(const FunctionList& functions) {
    std::vector<const FunctionDef*> listed;
    // Starts at 1 because entry 0 is the template, which is not drawn either.
    for (int i = 1; i < functions.count(); ++i) {
        const FunctionDef& f = functions[i];
        if (f.visible == 0) continue;
        if (std::any_of(f.curves.begin(), f.curves.end(), [](const auto& c) { return !c->empty(); }))
            listed.push_back(&f);
    }
    return listed;
}

int legendCorner(const Canvas& canvas, const PlotView& view, const FunctionList& functions,
                 const SmoothArea& area) {
    std::array<Box, 4> boxes;
    for (int corner = 0; corner < 4; ++corner)
        boxes[static_cast<std::size_t>(corner)] = legendLayout(canvas, functions, area, corner).box;
    // A first pass only counts the points, since the stride must be known before sampling starts.
    std::size_t total = 0;
    forEachDrawnCurve(functions,
                      [&](const FunctionDef&, const CurveRecord& curve) { total += curve.size(); });
    // A million points give a stride of 5, so every fifth is tested. The lower bound of 1 keeps
    // the modulo below from dividing by zero.
    const std::size_t stride = std::max<std::size_t>(1, total / LegendSamples);
    std::array<std::size_t, 4> under{};
    std::size_t n = 0;
    forEachDrawnCurve(functions, [&](const FunctionDef&, const CurveRecord& curve) {
        curve.forEachRun([&](const unsigned char* bytes, std::size_t points) {
            // n runs on across runs and curves, so the sampling stays even over the whole picture
            // instead of restarting with each piece.
            for (std::size_t i = 0; i < points; ++i, ++n) {
                if (n % stride != 0) continue;
                const unsigned char* at = bytes + i * CurveRecord::PointBytes;
                const CanvasPoint p = smoothPlace(view, CurveRecord::realAt(at),
                                                  CurveRecord::realAt(at + CurveRecord::RealBytes));
                // The boxes can overlap in a small plot area, so one point may count for several
                // corners.
                for (std::size_t corner = 0; corner < 4; ++corner)
                    under[corner] += boxes[corner].contains(p);
            }
        });
    });
    // min_element returns the first of equal counts, so with no points under any box the answer is
    // 0, the top right.
    return static_cast<int>(std::min_element(under.begin(), under.end()) - under.begin());
}

void drawLegend(Canvas& canvas, const PlotView& view, const FunctionList& functions, const SmoothArea& area,
                int corner) {
    const LegendLayout layout = legendLayout(canvas, functions, area, corner);
    if (layout.entries.empty()) return;
    const Box& box = layout.box;
    const Rgb background = view.backgroundBrush.colour;
    const Rgb ink = view.axesPen.colour;
    canvas.fillRect(box.left, box.top, box.width, box.height, background, 0.85);
    canvas.setStroke({between(ink, background), 1, false});
    const double ratio = canvas.pixelRatio();
    const double l = crisp(box.left, ratio, 1);
    const double t = crisp(box.top, ratio, 1);
    const double r = crisp(box.left + box.width, ratio, 1);
    const double b = crisp(box.top + box.height, ratio, 1);
    // The first corner is repeated at the end to close the frame.
    const CanvasPoint frame[] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    canvas.polyline(frame, 5);
    double top = box.top + LegendPadding;
    for (const FunctionDef* f : layout.entries) {
        // The swatch is a bar as thick as the pen (within reason), not a line: the curves
        // stay the only polylines of their pens.
        const double thickness = std::clamp(f->pen.width, 2, 6);
        // Centres the bar in its row and rounds its top to a device pixel: with top 34, row height
        // 18 and thickness 4 it is 41, which at ratio 1.5 becomes 62 / 1.5, about 41.33.
        const double barTop = std::round((top + (layout.rowHeight - thickness) / 2) * ratio) / ratio;
        canvas.fillRect(box.left + LegendPadding, barTop, LegendLine, thickness, f->pen.colour);
        canvas.text(box.left + LegendPadding + LegendLine + LegendGap, top + 1, f->name, ink);
        top += layout.rowHeight;
    }
}

void drawEquilibriumMarks(Canvas& canvas, const PlotView& view, const std::vector<EquilibriumMark>& marks,
                          const SmoothArea& area) {
    for (const EquilibriumMark& mark : marks) {
        if (mark.function == nullptr) continue;
        const CanvasPoint at = smoothPlace(view, mark.x, mark.y);
        // Written as a negated "inside" test so that a NaN place is skipped as well. Only the
        // ring's centre is tested.
        if (!(at.x >= PANEL_WIDTH && at.x < plotRight(area) && at.y >= STATUS_HEIGHT &&
              at.y < plotBottom(area)))
            continue;
        canvas.setStroke({mark.function->pen.colour, 2, false});
        canvas.circle(at, EquilibriumRingRadius, mark.stable);
    }
}

void drawSmoothMarker(Canvas& canvas, const PlotView& view, long double x, long double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const CanvasPoint p = smoothPlace(view, x, y);
    // A finite world point can still map to a huge or infinite place; such a marker is dropped
    // before any snapping or drawing.
    if (!(std::fabs(p.x) < 1e7 && std::fabs(p.y) < 1e7)) return;
    const double ratio = canvas.pixelRatio();
    const double cx = crisp(p.x, ratio, 1);
    const double cy = crisp(p.y, ratio, 1);
    const Rgb ink = view.axesPen.colour;
    const Rgb border = luminance(ink) > 0.5 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    const CanvasPoint across[] = {{cx - 5, cy}, {cx + 5, cy}};
    const CanvasPoint down[] = {{cx, cy - 5}, {cx, cy + 5}};
    // Both wide border arms come before both ink arms. Finishing one arm at a time would let the
    // second arm's border cut through the first arm's ink at the centre.
    canvas.setStroke({border, 3, false});
    canvas.polyline(across, 2);
    canvas.polyline(down, 2);
    canvas.setStroke({ink, 1, false});
    canvas.polyline(across, 2);
    canvas.polyline(down, 2);
}

} // namespace drovan
