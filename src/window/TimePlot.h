// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FunctionFile.h"

namespace drovan {

class PlotWindow;

/// The curve "Time plot" shows: the curve trace mode highlights, or else the last curve of the
/// selected function, when its function is a first-order differential equation; null
/// otherwise.
const CurveRecord* timePlotCurve(const PlotWindow& window, const FunctionDef** owner);

/// The state of a time plot window for a curve of that function: x and y against the time of
/// a system (the stored parameter of its integrators; for a curve "As drawn", which stores
/// its arc length, the time found along it from the field, through these cells) or against
/// the arc length of y' = f or x' = f, as two functions
/// "x(t)" and "y(t)" ("x(s)", "y(s)") each with one stored curve whose points are
/// (param, value, param), after the template; the view holds both curves with a margin.
FunctionFileContents timePlotOf(const FunctionDef& function, const CurveRecord& curve, VariableCells& cells);

/// "Time plot" (Graphic menu): the host opens a second plot window on timePlotOf of
/// timePlotCurve; a beep and the reason when there is no such curve.
void showTimePlot(PlotWindow& window);

} // namespace drovan
