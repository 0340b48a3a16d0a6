// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace drovan {

class PlotWindow;
struct FunctionDef;

/// The stored point nearest to a world position in the view's normalised metric.
struct NearestPoint {
    long double x, y, param;
    FunctionDef* function;
    int curveIndex;
};

/// Examines every point of every curve of every user function, visible or not; the first
/// of equally near points wins. found is false when nothing is stored.
bool findNearestPoint(PlotWindow& window, long double x, long double y, NearestPoint& nearest);

/// A mouse move to client point (px, py): the coordinates display, the value of the current
/// function there and, in trace mode, the marker on the nearest stored point.
void showCoordinates(PlotWindow& window, std::int32_t px, std::int32_t py);

} // namespace drovan
