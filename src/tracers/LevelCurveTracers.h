// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DrawingSurface.h"
#include "tracers/PointTracing.h"
#include "tracers/TraceContext.h"

namespace drovan {

struct FunctionDef;

/// The level curve through (x0, y0): a tangent move of normalised length `step` plus one
/// Newton correction towards the level at every step, traced in both directions (or along
/// the start direction), drawn on `surface` as it grows and finally into the back buffer.
/// Appends one curve to the function, left empty when the level or the gradient at the start
/// point is undefined, or when the gradient there is zero. In family mode the segment to a
/// point that ends the curve near its own points is not drawn either.
void traceLevelCurve(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                     long double y0, const PointTraceOptions& options = {});

} // namespace drovan
