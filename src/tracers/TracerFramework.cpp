// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/TracerFramework.h"

#include <algorithm>
#include <cmath>

namespace drovan {

// Measures nearness in units of the view's amplitudes and sets the scan rectangle whose edges end
// a branch. Both searches look at stored points, not the segments between them, and compare
// squares to avoid a root per point. A tracing counts the family distance down by its step and
// searches again once it is used up.
bool nearOwnCurve(const PlotView& view, const CurveRecord& curve, long double x, long double y,
                  long double limit) {
    const long double limitSquare = limit * limit;
    for (const CurvePoint& point : curve)
        if (limitSquare >= normalisedSquare(view, x - point.x, y - point.y)) return true;
    return false;
}

long double distanceToFamilyCurves(const PlotView& view, const CurveVector& familyCurves, long double x,
                                   long double y, long double limit) {
    const long double limitSquare = limit * limit;
    const long double none = 1E+2000L;
    long double smallest = none * none;
    for (const auto& curve : familyCurves) {
        for (const CurvePoint& point : *curve) {
            const long double g = normalisedSquare(view, x - point.x, y - point.y);
            // Zero is reserved for a hit, on which checkStep ends the branch; a miss gives a
            // positive distance.
            if (g <= limitSquare) return 0;
            smallest = std::min(smallest, g);
        }
    }
    return std::sqrt(smallest);
}

void setPointScanBounds(const PlotView& view, TracerState& state, IntervalAxis axis, long double intervalFrom,
                        long double intervalTo, const std::optional<ScanBounds>& preset) {
    const bool keep = preset.has_value();
    if (keep) {
        state.scanMinX = preset->minX;
        state.scanMaxX = preset->maxX;
        state.scanMinY = preset->minY;
        state.scanMaxY = preset->maxY;
    }
    const long double viewMinX = view.centreX - view.amplitudeX;
    const long double viewMaxX = view.centreX + view.amplitudeX;
    const long double viewMinY = view.centreY - view.amplitudeY;
    const long double viewMaxY = view.centreY + view.amplitudeY;
    // A defined interval end replaces a preset one instead of narrowing it, and is clipped only to
    // the view. With a view from -10 to 10, a preset of 3 to 5 and an interval starting at 2 with
    // no upper end, the bounds become 2 to 5.
    const auto bound = [&](long double& low, long double& high, long double viewLow, long double viewHigh,
                           bool onInterval) {
        if (onInterval && intervalFrom != UndefinedValue)
            low = std::max(intervalFrom, viewLow);
        else if (!keep)
            low = viewLow;
        if (onInterval && intervalTo != UndefinedValue)
            high = std::min(intervalTo, viewHigh);
        else if (!keep)
            high = viewHigh;
    };
    bound(state.scanMinX, state.scanMaxX, viewMinX, viewMaxX, axis == IntervalAxis::X);
    bound(state.scanMinY, state.scanMaxY, viewMinY, viewMaxY, axis == IntervalAxis::Y);
}

} // namespace drovan
