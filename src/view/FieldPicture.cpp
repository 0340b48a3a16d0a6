// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/FieldPicture.h"

#include "expr/Evaluator.h"
#include "expr/PolarCells.h"
#include "functions/DirectionField.h"
#include "functions/FunctionDef.h"

#include <cmath>

namespace drovan {
namespace {

// The head's strokes leave the tip at 30° on each side of the way back along the segment.
constexpr long double HeadCos = 0.86602540378443864676L;
constexpr long double HeadSin = 0.5L;

// Room kept between a grid pixel and the edge of the area, so that no segment is cut.
constexpr int Margin = FieldHalfSegment + 1;

int roundToPixel(long double v) {
    return static_cast<int>(std::lround(v));
}

// The first grid pixel above `low` of the grid through `origin`.
int firstGridPixel(int origin, int low) {
    const int offset = low - origin;
    const int steps =
        offset >= 0 ? (offset + FieldGridSpacing - 1) / FieldGridSpacing : -(-offset / FieldGridSpacing);
    return origin + steps * FieldGridSpacing;
}

} // namespace

Rgb dimColour(Rgb pen, Rgb background) {
    const auto half = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a + b) / 2); };
    return {half(pen.red, background.red), half(pen.green, background.green),
            half(pen.blue, background.blue)};
}

int drawDirectionField(DrawingSurface& surface, const PlotView& view, const FunctionDef& function,
                       VariableCells& cells, const PixelArea& area, Rgb colour) {
    const FieldKind kind = functionClassCode(function);
    if (kind == NoField) return 0;
    const DirectionField field = buildDirectionField(function, kind);
    if (!field) return 0;
    // Compiled once a picture: the same values as the trees, bit for bit, at less cost.
    const CompiledExpression p(*field.p());
    const CompiledExpression q(*field.q());
    const bool withHead = kind == SystemField;
    // World components to pixels; y grows downwards on the screen.
    const long double toPixelsX = view.pixelsX / view.amplitudeX;
    const long double toPixelsY = -(view.pixelsY / view.amplitudeY);

    // A redraw changes nothing that the panel or a later command reads in the cells.
    const SavedCells saved(cells);
    surface.setPen(Pen{colour, 1});
    int drawn = 0;
    const int firstColumn = firstGridPixel(view.originX, area.left + Margin + 1);
    const int firstRow = firstGridPixel(view.originY, area.top + Margin + 1);
    for (int gy = firstRow; gy < area.bottom - Margin; gy += FieldGridSpacing) {
        cells.cellY = view.worldY(gy);
        for (int gx = firstColumn; gx < area.right - Margin; gx += FieldGridSpacing) {
            cells.cellX = view.worldX(gx);
            setPolarCells(cells, true);
            const long double pv = evaluate(p);
            const long double qv = evaluate(q);
            if (!std::isfinite(pv) || !std::isfinite(qv) || (pv == 0 && qv == 0)) continue;
            // Scaled down first, so that a huge component cannot overflow on the way to pixels.
            const long double m = std::fmax(std::fabs(pv), std::fabs(qv));
            const long double sx = pv / m * toPixelsX;
            const long double sy = qv / m * toPixelsY;
            const long double length = std::hypot(sx, sy);
            if (!std::isfinite(length) || !(length > 0)) continue;
            const long double ux = sx / length;
            const long double uy = sy / length;
            const int dx = roundToPixel(ux * FieldHalfSegment);
            const int dy = roundToPixel(uy * FieldHalfSegment);
            const int tipX = gx + dx;
            const int tipY = gy + dy;
            surface.moveTo(gx - dx, gy - dy);
            surface.lineTo(tipX, tipY);
            if (withHead) {
                for (const long double side : {1.0L, -1.0L}) {
                    const long double hx = -ux * HeadCos - side * -uy * HeadSin;
                    const long double hy = side * -ux * HeadSin + -uy * HeadCos;
                    surface.moveTo(tipX, tipY);
                    surface.lineTo(tipX + roundToPixel(hx * FieldHeadLength),
                                   tipY + roundToPixel(hy * FieldHeadLength));
                }
            }
            ++drawn;
        }
    }
    return drawn;
}

} // namespace drovan
