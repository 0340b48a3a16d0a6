// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"
#include "platform/DrawingSurface.h"
#include "tracers/PointTracing.h"
#include "tracers/TraceContext.h"

namespace drovan {

struct FunctionDef;

/// How a level curve is followed. A click takes the defaults with `polarCells` chosen by
/// the formula; families, searches and crossings set what they need.
struct LevelCurveOptions {
    /// The level followed; UndefinedValue takes the value of f at the start point. A given
    /// level needs a start point close to its curve (a Newton correction shorter than half a
    /// step), or each branch ends at its first step.
    long double level = UndefinedValue;
    /// Set cellR and cellA before each evaluation (f uses r or a).
    bool polarCells = false;
    /// Whether the family mode of an overview (checkFamilyCurves) is obeyed. In family mode
    /// the segment to a point that ends the curve near its own points is not drawn either.
    FamilyMode family = FamilyMode::Ignored;
    /// Trace one branch only, whose first move has a non-negative normalised scalar product
    /// with this direction; (0, 0) traces both branches.
    long double startDirectionX = 0;
    long double startDirectionY = 0;
};

/// The level curve through (x0, y0): a tangent move of normalised length `step` plus one
/// Newton correction towards the level at every step, traced in both directions (or along
/// the start direction), drawn on `surface` as it grows and finally into the back buffer.
/// Appends one curve to the function, left empty when the level or the gradient at the start
/// point is undefined, or when the gradient there is zero.
void traceLevelCurveWith(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                         long double x0, long double y0, const LevelCurveOptions& options);

/// The plain form of a click on a function of x and y: the start direction comes from the
/// tracer state and the family mode is ignored.
void traceLevelCurve(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                     long double y0, long double level);
/// The form for functions of r or a: the polar cells are set, and the start direction and
/// the family mode come from the tracer state.
void traceLevelCurvePolar(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                          long double x0, long double y0, long double level);

} // namespace drovan
