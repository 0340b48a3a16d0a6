// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DrawingSurface.h"
#include "tracers/PointTracing.h"
#include "tracers/TraceContext.h"

namespace drovan {

struct FunctionDef;

/// The line of steepest slope of the function through (x0, y0): moves of normalised length
/// `step` along the gradient, extrapolated from the last two (1.5 times the new one minus
/// half the previous, except for a component that jumps), in both directions (or along the
/// start direction), drawn on `surface` as it grows and finally into the back buffer.
/// Appends one curve to the function; it keeps only its start point (with a beep) when a
/// derivative is undefined or the gradient is zero there. The segment to a point that ends
/// the line near its own points is drawn in family mode too.
void traceGradientLine(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                       long double y0, const PointTraceOptions& options = {});

} // namespace drovan
