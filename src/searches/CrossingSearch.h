// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DrawingSurface.h"
#include "searches/LevelSearch.h"
#include "tracers/TraceContext.h"

#include <cstdint>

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

/// The curves of the function through the nearest crossing point of its direction field
/// (field kind `kind`, its function class code): finds the nearest zero of
/// F = P²/Ax² + Q²/Ay² from (x0, y0) with the find-only level search, and when two real
/// directions leave it (a saddle or a node), traces the four curves that start from it along
/// the eigenvectors of the field's Jacobian, appended to the function's curves. Otherwise
/// shows "No crossing found around this point" and draws nothing. True when the branches
/// were drawn. `found`, when given, receives the point and the Jacobian as soon as they are
/// evaluated and defined (also when no branch is drawn then); it is left alone otherwise.
bool searchCrossing(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                    long double y0, std::uint8_t kind, RandomSequence& random,
                    CrossingPoint* found = nullptr);

/// One curve leaving the crossing point (xc, yc) at the angle θ of the plane scaled by the
/// view: the function's tracer for that field kind, started one step away along θ with that
/// start direction, its curve then joined to the crossing point.
void drawCrossingBranch(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double xc,
                        long double yc, long double theta, std::uint8_t kind);

/// The two angles, in the plane scaled by the view (one unit of x is Ax, one of y is Ay), of
/// the eigenvectors of the Jacobian ((px, py), (qx, qy)) with real distinct eigenvalues;
/// false for a focus, a centre, a double eigenvalue or a Jacobian without a direction.
bool eigenAngles(long double px, long double py, long double qx, long double qy, long double ax,
                 long double ay, long double& theta1, long double& theta2);

} // namespace drovan
