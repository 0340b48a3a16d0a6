// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "functions/DirectionField.h"
#include "platform/DrawingSurface.h"
#include "searches/LevelSearch.h"
#include "tracers/TraceContext.h"

#include <cstdint>
#include <optional>

namespace drovan {

struct FunctionDef;

/// Where a crossing search found the field to vanish, and the field's Jacobian there.
struct CrossingPoint {
    long double x = 0;
    long double y = 0;
    long double px = 0;
    long double py = 0;
    long double qx = 0;
    long double qy = 0;
};

/// The direction field of a function (of its field kind, the function class code) and its
/// Jacobian, built once for a crossing search and the report of what it found.
struct CrossingField {
    FieldKind kind = NoField;
    DirectionField field;
    FieldJacobian jacobian;

    explicit operator bool() const { return static_cast<bool>(field); }
};
CrossingField buildCrossingField(const FunctionDef& function, FieldKind kind, const VariableCells& cells);

/// What a crossing search gave: whether the branches were drawn, and the crossing found,
/// refined by `refineCrossing`, with the Jacobian there (also when no branch is drawn).
struct CrossingSearchEnd {
    bool drawn = false;
    std::optional<CrossingPoint> point;
};

/// The curves of the function through the nearest crossing point of its direction field:
/// finds the nearest zero of F = P²/Ax² + Q²/Ay² from (x0, y0) with the find-only level
/// search, and when two real directions leave it (a saddle or a node), traces the four
/// curves that start from it along the eigenvectors of the field's Jacobian, appended to the
/// function's curves. The point found is a crossing only where the field vanishes: Newton's
/// method on (P, Q) settles from it, and the field there is at most half its size one step
/// away along the axes (the second smallest of the four; not so next to a pole). When
/// nothing is found, shows "No crossing found around this point"; at a crossing that no two
/// real directions leave (a focus, a centre, a star node), shows its report
/// (`equilibriumReport`) with the clause that no curve leaves it along a fixed direction.
/// Either way nothing is drawn. The field must be the function's.
CrossingSearchEnd searchCrossing(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                                 long double x0, long double y0, const CrossingField& field,
                                 RandomSequence& random);
/// The search of a field kind, building its field: true when the branches were drawn.
bool searchCrossing(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                    long double y0, FieldKind kind, RandomSequence& random);

/// One curve leaving the crossing point (xc, yc) at the angle θ of the plane scaled by the
/// view: the function's tracer for that field kind, started one step away along θ with that
/// start direction, its curve then joined to the crossing point.
void drawCrossingBranch(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double xc,
                        long double yc, long double theta, FieldKind kind);

/// The two angles, in the plane scaled by the view (one unit of x is Ax, one of y is Ay), of
/// the eigenvectors of the Jacobian ((px, py), (qx, qy)) with real distinct eigenvalues;
/// false for a focus, a centre, a double eigenvalue or a Jacobian without a direction.
bool eigenAngles(long double px, long double py, long double qx, long double qy, long double ax,
                 long double ay, long double& theta1, long double& theta2);

} // namespace drovan
