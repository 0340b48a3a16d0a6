// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "functions/DirectionField.h"
#include "platform/DrawingSurface.h"
#include "tracers/TraceContext.h"

#include <cstdint>

namespace drovan {

struct FunctionDef;

/// Pixels between two nodes of the grid on which the nullclines are looked for.
inline constexpr int NullclineGridPixels = 4;
/// The most nodes of that grid along one side, whatever the pixel extents of the view.
inline constexpr int MaxNullclineGridNodes = 4096;

/// How a drawing of nullclines ended.
struct NullclineResult {
    /// Curves appended to the function.
    int pieces = 0;
    /// A right-button press ended it: the pieces traced until then are kept.
    bool interrupted = false;
    /// The picture came to hold its point budget, which the message said: the pieces traced
    /// until then are kept.
    bool noRoom = false;
};

/// Every piece of the curves P = 0 and Q = 0 of the function's field of kind `kind` (its
/// function class code) in the view's rectangle (centre ± amplitude). For each component
/// that is not a constant, a grid of nodes NullclineGridPixels apart is scanned for edges
/// whose ends lie on both sides of zero (one above zero, the other at or below it, both
/// defined); each such edge is bisected down to the zero, and unless a piece traced already
/// passes within one step of it, the level curve 0 of the component is traced from there by
/// the level-curve tracer of a temporary record (the component, its total derivatives, the
/// step and pen of the function). A zero that a bisection runs into where the component
/// grows instead (a pole) starts nothing. A zero that the component only touches, keeping
/// its sign (a square), is looked for too, before the edges of each row: along each run of
/// three nodes in a row or a column whose middle one holds the smallest |value| of the same
/// sign, the floor between them is bisected on the derivative along that axis; when the
/// component there is within the scan's resolution of 0 (at most half its value a thousandth
/// of a step to either side), the level curve of its value at the lower of those sides is
/// traced, which runs within that thousandth of a step of the zero. The pieces are drawn as they are traced
/// and appended to the function's curves; the temporary record is released on every way out. A right-button
/// press ends the branch being traced, as in every tracing, and no further piece is started; the scan polls
/// for one once per row of its grid too.
NullclineResult drawNullclines(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                               FieldKind kind);

} // namespace drovan
