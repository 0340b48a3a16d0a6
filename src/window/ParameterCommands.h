// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/Parameters.h"

#include <optional>
#include <string_view>
#include <vector>

namespace drovan {

class PlotWindow;
struct FunctionDef;

/// Defines the parameter or sets its value (and its range, when one is given), then traces
/// again every function whose formula reads it. A refused name, value or range beeps and says
/// why, and changes nothing. Returns whether it was taken.
bool setParameter(PlotWindow& window, std::string_view name, long double value,
                  std::optional<ParameterRange> range = {});

/// Traces again every function that reads the parameter's cell: an explicit or parametric
/// function over its interval, and each stored curve of a point-initiated function from its
/// own start point (the point stored with curve parameter 0), in the order they were stored;
/// then redraws. A request to stop ends it after the function being traced.
void retraceParameterUsers(PlotWindow& window, const Variable& parameter);

/// The start points of the function's stored curves, one for each curve in its order.
struct StartPoint {
    long double x, y;
};
std::vector<StartPoint> curveStartPoints(const FunctionDef& function);

} // namespace drovan
