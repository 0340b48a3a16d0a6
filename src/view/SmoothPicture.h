// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves/CurveRecord.h"
#include "expr/VariableCells.h"
#include "platform/Canvas.h"
#include "view/PlotView.h"
#include "view/ScaleLabels.h"

#include <cstddef>
#include <string>
#include <vector>

namespace drovan {

struct FunctionDef;

/// The plot area of a client area and how the smooth picture is drawn on it: every place in
/// client pixels, the curves at the places of their points to a fraction of a pixel, lines
/// cut at the plot area's edges.
struct SmoothArea {
    int clientWidth = 0;
    int clientHeight = 0;
    /// One polyline per curve piece however long (an SVG); otherwise long pieces are handed
    /// to the canvas in parts.
    bool wholePieces = false;
};

/// An equilibrium that "Search for a crossing" found, marked by a ring in its function's
/// colour, filled for a stable one.
struct EquilibriumMark {
    long double x = 0;
    long double y = 0;
    bool stable = false;
    const FunctionDef* function = nullptr;
};

/// Radius in client pixels of an equilibrium's ring.
inline constexpr double EquilibriumRingRadius = 5;

/// The place of a world point in client pixels with its fraction: the pixel screenX and
/// screenY give is this truncated. Far points give far (or infinite) places.
CanvasPoint smoothPlace(const PlotView& view, long double x, long double y);

/// The metrics of the canvas's text, for placing the scale labels.
LabelMetrics labelMetricsOf(const Canvas& canvas);

/// The ticks and their numbers as the smooth view shows them: the places of scaleLabels with
/// the canvas's text, one set.
std::vector<ScaleLabel> smoothScaleLabels(const Canvas& canvas, const PlotView& view, const SmoothArea& area);

/// The background of the plot area.
void drawSmoothBackground(Canvas& canvas, const PlotView& view, const SmoothArea& area);
/// The axes in the axes pen, with a tick at each number of smoothScaleLabels (drawn or not).
void drawSmoothAxes(Canvas& canvas, const PlotView& view, const SmoothArea& area);
/// One stored curve in the pen (dashed when the record is), undefined points breaking it.
void drawSmoothCurve(Canvas& canvas, const PlotView& view, const CurveRecord& curve, const Pen& pen,
                     const SmoothArea& area);
/// The curves the back buffer draws, in its order, after the first `skipped` of them.
void drawSmoothCurves(Canvas& canvas, const PlotView& view, const FunctionList& functions,
                      const SmoothArea& area, std::size_t skipped = 0);
/// The numbers of smoothScaleLabels in the axes pen's colour.
void drawSmoothLabels(Canvas& canvas, const PlotView& view, const SmoothArea& area);

/// The functions a legend lists: the visible ones with a stored curve, in list order.
std::vector<const FunctionDef*> legendFunctions(const FunctionList& functions);
/// Which corner of the plot area the legend takes (0 top right, 1 top left, 2 bottom right,
/// 3 bottom left): the first of the corners where the fewest stored points would lie under it.
int legendCorner(const Canvas& canvas, const PlotView& view, const FunctionList& functions,
                 const SmoothArea& area);
/// A box in that corner listing each legend function's line and name, over a veil of the
/// background.
void drawLegend(Canvas& canvas, const PlotView& view, const FunctionList& functions, const SmoothArea& area,
                int corner);

/// The rings of the equilibria in view.
void drawEquilibriumMarks(Canvas& canvas, const PlotView& view, const std::vector<EquilibriumMark>& marks,
                          const SmoothArea& area);
/// The marker cross of trace mode, 10 pixels, in the axes colour over a border that stands
/// out from the background, so that it shows on any picture.
void drawSmoothMarker(Canvas& canvas, const PlotView& view, long double x, long double y);

} // namespace drovan
