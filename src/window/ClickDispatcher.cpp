// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ClickDispatcher.h"

#include "window/PlotWindow.h"
#include "functions/DecimalText.h"
#include "plot/DiffEqTracers.h"

#include <cstddef>
#include <string_view>

namespace drovan {
namespace {

// The "Draw from" edit fields hold at most this many characters.
constexpr std::size_t FromFieldLength = 30;

// A number typed in a "Draw from" field replaces the mouse coordinate when it is visible;
// "mouse", and any number outside the view, keep the mouse coordinate.
long double startCoordinate(std::string_view field, long double mouse, long double centre, long double amplitude) {
    const std::string_view text = field.substr(0, FromFieldLength);
    if (text == "mouse") return mouse;
    const long double v = readDecimal(text);
    return centre - amplitude < v && v < centre + amplitude ? v : mouse;
}

void drawCurveFrom(PlotWindow& window, FunctionDef& function, DrawingSurface& surface, long double x,
                   long double y) {
    TraceContext context = window.traceContext();
    switch (function.nature) {
    case DiffEqOrder1:
        switch (function.diffEqKind()) {
        case DiffEqKind::SlopeY: traceDiffEqY(context, function, surface, x, y); break;
        case DiffEqKind::SlopeX: traceDiffEqX(context, function, surface, x, y); break;
        case DiffEqKind::System: traceDiffEqSystem(context, function, surface, x, y); break;
        }
        break;
    case LevelCurve:
    case LevelGradient:
    default:
        break;
    }
}

} // namespace

void onClick(PlotWindow& window, std::int32_t px, std::int32_t py) {
    FunctionDef* function = window.currentFunction;
    if (function == nullptr || window.isTemplate(function) || px < PANEL_WIDTH || py < STATUS_HEIGHT) return;
    {
        DrawingSurface& surface = window.host().windowSurface();
        const WaitCursor hourglass(window.services());
        window.setStatus(text::StopHint);

        const PlotView& view = window.view;
        long double x = view.worldX(px);
        long double y = view.worldY(py);
        // In trace mode a click starts from the highlighted stored point.
        if (window.traceMode == 1 && window.highlight.shown()) {
            x = window.highlight.x;
            y = window.highlight.y;
        }
        x = startCoordinate(window.panel.fromX, x, view.centreX, view.amplitudeX);
        y = startCoordinate(window.panel.fromY, y, view.centreY, view.amplitudeY);

        switch (window.clickMode) {
        case DrawCurve: drawCurveFrom(window, *function, surface, x, y); break;
        case DrawFamily:
        case SearchLevel:
        case SearchCrossing:
        case SearchInflection:
        default: break;
        }
        window.clickMode = DrawCurve;
    }
    window.setStatus(text::ClickHint);
}

} // namespace drovan
