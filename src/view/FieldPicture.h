// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/VariableCells.h"
#include "platform/Colour.h"
#include "platform/DrawingSurface.h"
#include "view/PlotView.h"

namespace drovan {

struct FunctionDef;

/// Client pixels between two neighbouring segments of a direction field, across and down.
inline constexpr int FieldGridSpacing = 24;
/// Half the length of a segment in pixels: every segment is as long, whatever the magnitude.
inline constexpr int FieldHalfSegment = 8;
/// Length in pixels of each of the two strokes of the head of a system's segment.
inline constexpr int FieldHeadLength = 5;

/// A rectangle of client pixels, [left, right) × [top, bottom).
struct PixelArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// The colour of a field drawn for a pen of that colour on that background: half way
/// between them, so that the field stays behind the curves.
Rgb dimColour(Rgb pen, Rgb background);

/// The direction field (P, Q) of a point-initiated function (its function class code),
/// drawn on `surface` as one segment per grid pixel of `area`: the grid runs through the
/// view's origin pixel every FieldGridSpacing pixels and keeps a whole segment inside the
/// area. Each segment is centred on its grid pixel, 2 · FieldHalfSegment pixels long along
/// (P, Q) as the screen shows it, in a width-1 pen of `colour`; a system's segments point
/// along the sense of travel and carry a head. A point where P or Q is undefined, or both
/// are zero, gets none. The variable cells are as they were afterwards. Returns the number of
/// segments drawn; nothing is drawn for a function without a field.
int drawDirectionField(DrawingSurface& surface, const PlotView& view, const FunctionDef& function,
                       VariableCells& cells, const PixelArea& area, Rgb colour);

} // namespace drovan
