// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "functions/DirectionField.h"
#include "platform/DrawingSurface.h"
#include "tracers/TraceContext.h"

#include <cstdint>

namespace drovan {

struct FunctionDef;

/// A family of curves of the function from (x0, y0): the curve through the point, then
/// curves through points `spacing` apart (in the normalised metric) along a transversal that
/// leaves the point in both directions across them, until it leaves the view enlarged by
/// 20 %, closes on itself, comes near a curve of the running overview (`familyCurves`) or is
/// stopped by the right button. The transversal is not drawn; it is kept in `familyCurves`
/// while `checkFamilyCurves` is 1, else released. Each member is an ordinary curve of the
/// function, traced in both directions.
///
/// "Rect y'(x,y)": the transversal is the orthogonal trajectory of the slope field.
void familyDiffEqY(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                   long double y0, long double spacing);
/// "Rect x'(y,x)": the same with x and y exchanged.
void familyDiffEqX(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                   long double y0, long double spacing);
/// "Rect x',y' (x,y)": the transversal is an integral curve of the field perpendicular to
/// (P, Q) in the normalised plane.
void familyDiffEqSystem(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                        long double y0, long double spacing);
/// Level curves: the transversal is the line of steepest slope of f in the normalised plane;
/// it ends at a summit or a pit.
void familyLevelCurves(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                       long double y0, long double spacing);
/// Gradient lines: the transversal is the level curve of f through (x0, y0).
void familyGradientLines(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                         long double x0, long double y0, long double spacing);

/// The family operation of a field kind (the function class code); nothing for NoField.
void drawFamily(TraceContext& context, FunctionDef& function, DrawingSurface& surface, FieldKind fieldKind,
                long double x0, long double y0, long double spacing);

} // namespace drovan
