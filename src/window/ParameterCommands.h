// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves/CurveRecord.h"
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
/// function over its interval; of a point-initiated function, every run of its stored curves
/// made again in their order by the command that made it, from the same point, with the same
/// setting and the same random numbers (a click, a family, a search, limit curves, an
/// overview, nullclines: what the same commands give with the new value), leaving out the
/// curves the user deleted from a run, and each curve stored without its origin traced from
/// its own start point (the point stored with curve parameter 0). What a search made again
/// does not find is not shown in a message box. Then redraws. A request to stop ends it after
/// the function being traced.
void retraceParameterUsers(PlotWindow& window, const Variable& parameter);

/// The start point of a stored curve: its point with curve parameter 0, or its first point;
/// none for an empty curve.
struct StartPoint {
    long double x, y;
};
std::optional<StartPoint> curveStart(const CurveRecord& curve);
/// The start points of the function's stored curves that have points, in their order.
std::vector<StartPoint> curveStartPoints(const FunctionDef& function);

} // namespace drovan
