// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"
#include "platform/DrawingSurface.h"
#include "tracers/PointTracing.h"
#include "tracers/TraceContext.h"

#include <cmath>

namespace drovan {

struct FunctionDef;

/// A gradient component whose change between two points, times the amplitude of its axis,
/// exceeds this (a crease of f) is taken as it is instead of being extrapolated.
inline constexpr long double GradientJumpLimit = 4;

/// One component of the gradient a gradient walk moves along: the new value g extrapolated
/// from the previous one gp by the two-step rule, g + (g − gp) / 2. After an undefined point
/// (gp is UndefinedValue) or across a jump beyond GradientJumpLimit, gp becomes g and g is
/// taken as it is; the caller sees gp changed. The gradient tracer, the transversal of the
/// level-curve families and the level search all step so.
inline long double extrapolatedGradient(long double g, long double& gp, long double amplitude) {
    if (gp == UndefinedValue || std::fabs(g - gp) * amplitude > GradientJumpLimit) gp = g;
    return g + (g - gp) / 2;
}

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
