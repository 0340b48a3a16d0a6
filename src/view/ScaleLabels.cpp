// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ScaleLabels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace drovan {
namespace {

constexpr int TickLength = 3;
constexpr int Gap = 3;
// The picture's own ticks reach 5 pixels to each side of an axis: texts over the horizontal
// axis end above them.
constexpr int AboveTicks = 7;
// Free pixels between two texts on the horizontal axis; labels on the vertical axis are at
// least this many rows apart.
constexpr int SpaceX = 16;
constexpr int SpaceY = 28;
constexpr int MaxDigits = 36;
// More labels than this on one axis would only happen for a degenerate view.
constexpr int MaxLabels = 200;

// The smallest 1, 2 or 5 times a power of ten that is at least `minimum` (positive, finite).
long double niceStep(long double minimum) {
    const long double power = std::pow(10.0L, std::floor(std::log10(minimum)));
    for (const long double m : {1.0L, 2.0L, 5.0L, 10.0L})
        if (m * power >= minimum) return m * power;
    return 10 * power;
}

// Where the labels of one axis may stand: base + k·step for whole k.
struct Grid {
    long double base = 0;
    /// The step is this times 1, 2 or 5 times a power of ten, of any power when `whole` is
    /// false, of a whole power when it is true (every label on a multiple of the unit).
    long double unit = 1;
    bool whole = false;
};

long double gridStep(long double minimum, const Grid& grid) {
    if (!grid.whole) return niceStep(minimum);
    const long double multiple = minimum / grid.unit;
    return multiple <= 1 ? grid.unit : grid.unit * niceStep(multiple);
}

// Digits after the ones the step's exponent asks for, so that a base or a step such as 0.37
// or 0.75 reads as it is (at most six more).
int extraDigits(const Grid& grid, long double step) {
    const int stepExponent = exponent10(step);
    for (int extra = 0; extra < 6; ++extra) {
        const long double scale = std::pow(10.0L, -stepExponent + extra);
        const auto exact = [&](long double v) {
            const long double scaled = std::fabs(v) * scale;
            return std::fabs(scaled - std::round(scaled)) <= 1E-4L * step * scale;
        };
        if (exact(grid.base) && exact(step)) return extra;
    }
    return 6;
}

std::string labelText(long double value, long double step, long double largest, int extra = 0) {
    char text[64];
    const int stepExponent = exponent10(step);
    // Small enough values read best in plain notation, with the digits the step needs.
    if (largest < 1E6L && stepExponent >= -6) {
        std::snprintf(text, sizeof text, "%.*Lf", std::max(0, -stepExponent) + extra, value);
    } else {
        const int digits =
            value == 0 ? 0 : std::clamp(exponent10(value) - stepExponent + extra, 0, MaxDigits);
        std::snprintf(text, sizeof text, "%.*LE", digits, value);
    }
    std::string result(text);
    if (result.find_first_not_of("-0.E+") == std::string::npos) return "0"; // -0.0 and the like
    return result;
}

// The values base + k·step inside [low, high].
std::vector<long double> valuesBetween(long double low, long double high, long double base,
                                       long double step) {
    std::vector<long double> values;
    const long double first = std::ceil((low - base) / step);
    for (int i = 0; i < MaxLabels; ++i) {
        const long double value = base + (first + i) * step;
        if (value > high) break;
        values.push_back(value);
    }
    return values;
}

} // namespace

std::vector<ScaleLabel> scaleLabels(const PlotView& view, int clientWidth, int clientHeight,
                                    const LabelMetrics& metrics, bool onPictureTicks) {
    std::vector<ScaleLabel> labels;
    if (clientWidth <= PANEL_WIDTH || clientHeight <= STATUS_HEIGHT) return labels;
    if (onPictureTicks && !(view.scaleX > 0 && view.scaleY > 0)) return labels;
    const Grid gridX = onPictureTicks ? Grid{view.centreX, view.scaleX, true} : Grid{};
    const Grid gridY = onPictureTicks ? Grid{view.centreY, view.scaleY, true} : Grid{};
    const long double perUnitX = view.pixelsX / view.amplitudeX;
    const long double perUnitY = view.pixelsY / view.amplitudeY;
    if (!(perUnitX > 0) || !(perUnitY > 0) || !std::isfinite(perUnitX) || !std::isfinite(perUnitY))
        return labels;
    const auto widthOf = [&](const std::string& text) { return metrics.width(text); };
    const int textHeight = metrics.height;
    const long double left = view.worldX(PANEL_WIDTH);
    const long double right = view.worldX(clientWidth - 1);
    const long double top = view.worldY(STATUS_HEIGHT);
    const long double bottom = view.worldY(clientHeight - 1);
    const long double largestX = std::max(std::fabs(left), std::fabs(right));
    const long double largestY = std::max(std::fabs(top), std::fabs(bottom));

    // The horizontal axis row, or the bottom of the plot area when it is out of view; the
    // vertical axis column, or the left edge.
    const int axisRow =
        std::clamp(view.screenY(view.axesY), STATUS_HEIGHT + textHeight + AboveTicks, clientHeight - 1);
    const int axisColumn = std::clamp(view.screenX(view.axesX), PANEL_WIDTH, clientWidth - 1);

    // Horizontal axis: widen the step until the longest text fits between two labels.
    long double stepX = gridStep(SpaceX / perUnitX, gridX);
    std::vector<long double> valuesX;
    int extraX = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        valuesX = valuesBetween(left, right, gridX.base, stepX);
        extraX = extraDigits(gridX, stepX);
        int widest = 0;
        for (const long double v : valuesX)
            widest = std::max(widest, widthOf(labelText(v, stepX, largestX, extraX)));
        if (stepX * perUnitX >= widest + SpaceX) break;
        stepX = gridStep((widest + SpaceX) / perUnitX, gridX);
    }
    for (const long double v : valuesX) {
        // At the ends of the range of extended reals a value's place can lie off every screen
        // (the transform saturates): such a label is not on the plot area.
        const int atX = view.screenX(v);
        if (!std::isfinite(v) || atX < PANEL_WIDTH || atX >= clientWidth) continue;
        ScaleLabel label;
        label.value = v;
        label.text = labelText(v, stepX, largestX, extraX);
        const int width = widthOf(label.text);
        label.atX = atX;
        label.atY = axisRow;
        label.textX = label.atX - width / 2;
        // The number of the crossing would be cut by the vertical axis: it goes left of it.
        if (std::abs(label.atX - axisColumn) <= width / 2 + Gap) {
            label.textX = axisColumn - Gap - width;
            if (label.textX < PANEL_WIDTH) label.textX = axisColumn + Gap;
        }
        label.textY = axisRow - AboveTicks - textHeight;
        label.onXAxis = true;
        // A text that would reach over the panel is left out.
        if (label.textX >= PANEL_WIDTH && label.textX + width < clientWidth) labels.push_back(label);
    }

    const long double stepY = gridStep(std::max<long double>(SpaceY, 2 * textHeight) / perUnitY, gridY);
    const int extraY = extraDigits(gridY, stepY);
    for (const long double v : valuesBetween(bottom, top, gridY.base, stepY)) {
        const int atY = view.screenY(v);
        if (!std::isfinite(v) || atY < STATUS_HEIGHT || atY >= clientHeight) continue;
        ScaleLabel label;
        label.value = v;
        label.text = labelText(v, stepY, largestY, extraY);
        const int width = widthOf(label.text);
        label.atX = axisColumn;
        label.atY = atY;
        // Left of the axis, or right of it where the left would reach over the panel.
        label.textX = axisColumn - Gap - TickLength - width;
        if (label.textX < PANEL_WIDTH) label.textX = axisColumn + Gap + TickLength;
        label.textY = label.atY - textHeight / 2;
        label.onXAxis = false;
        // The value of the crossing is written once, on the horizontal axis.
        if (std::abs(label.atY - axisRow) < textHeight + Gap) continue;
        if (label.textY >= STATUS_HEIGHT && label.textY + textHeight < clientHeight) labels.push_back(label);
    }
    return labels;
}

void drawScaleLabels(DrawingSurface& surface, const PlotView& view, int clientWidth, int clientHeight) {
    // Over the back buffer the numbers stand at its own ticks.
    const std::vector<ScaleLabel> labels = scaleLabels(view, clientWidth, clientHeight, {}, true);
    if (labels.empty()) return;
    const Pen previous = surface.pen();
    const RasterOp previousOp = surface.rasterOp();
    surface.setPen({view.axesPen.colour, 1});
    surface.setRasterOp(RasterOp::Copy);
    for (const ScaleLabel& label : labels) {
        if (label.onXAxis) {
            surface.moveTo(label.atX, label.atY);
            surface.lineTo(label.atX, label.atY - TickLength);
        } else {
            surface.moveTo(label.atX, label.atY);
            surface.lineTo(label.atX - TickLength, label.atY);
        }
        surface.drawText(label.textX, label.textY, label.text);
    }
    surface.setPen(previous);
    surface.setRasterOp(previousOp);
}

} // namespace drovan
