// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DrawingSurface.h"
#include "tracers/PointTracing.h"
#include "tracers/TraceContext.h"

namespace drovan {

struct FunctionDef;

/// How a gradient line is followed. A click takes the defaults with `polarCells` chosen by
/// the formula; families and crossings set what they need.
struct GradientLineOptions {
    /// Set cellR and cellA before each evaluation (f uses r or a).
    bool polarCells = false;
    /// Whether the family mode of an overview (checkFamilyCurves) is obeyed. The segment to a
    /// point that ends the line near its own points is drawn in family mode too.
    FamilyMode family = FamilyMode::Ignored;
    /// Trace one branch only, whose first move has a non-negative normalised scalar product
    /// with this direction; (0, 0) traces both branches, up and down the slope.
    long double startDirectionX = 0;
    long double startDirectionY = 0;
};

/// The line of steepest slope of the function through (x0, y0): moves of normalised length
/// `step` along the gradient, extrapolated from the last two (1.5 times the new one minus
/// half the previous, except for a component that jumps), in both directions (or along the
/// start direction), drawn on `surface` as it grows and finally into the back buffer.
/// Appends one curve to the function; it keeps only its start point (with a beep) when a
/// derivative is undefined or the gradient is zero there.
void traceGradientLineWith(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                           long double x0, long double y0, const GradientLineOptions& options);

/// The plain form of a click on a function of x and y: the start direction comes from the
/// tracer state and the family mode is ignored.
void traceGradientLine(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                       long double y0);
/// The form for functions of r or a: the polar cells are set, and the start direction and
/// the family mode come from the tracer state.
void traceGradientLinePolar(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                            long double x0, long double y0);

} // namespace drovan
