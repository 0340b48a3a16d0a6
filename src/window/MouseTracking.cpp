// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MouseTracking.h"

#include "expr/Evaluator.h"
#include "window/PlotWindow.h"

#include <cstdio>

namespace drovan {

namespace {

std::string formatE13(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.13LE", value);
    return buffer;
}

} // namespace

bool findNearestPoint(PlotWindow& window, long double x, long double y, NearestPoint& nearest) {
    const long double ax = window.view.amplitudeX;
    const long double ay = window.view.amplitudeY;
    // A cheap product by the reciprocals screens out the far points; only points that may
    // beat the best so far get the exact quotient, so the choice is the exact one.
    const long double inverseX = 1 / ax;
    const long double inverseY = 1 / ay;
    constexpr long double Margin = 1 - 1e-12L;
    const long double start = 1E+2000L;
    long double best = start * start;
    bool found = false;
    // The distance of the box edge nearest to (x, y), in the same operations as a point's:
    // each of them is monotonic, so no point of the box comes out nearer, and a block whose
    // bound is not below the best cannot replace it.
    const auto mayBeNearer = [&](const PointBox& box) {
        const long double dx = x < box.minX ? box.minX - x : x > box.maxX ? box.maxX - x : 0;
        const long double dy = y < box.minY ? box.minY - y : y > box.maxY ? box.maxY - y : 0;
        const long double ex = dx / ax;
        const long double ey = dy / ay;
        return ex * ex + ey * ey < best;
    };
    for (int f = 1; f < window.functions.count(); ++f) {
        FunctionDef& function = window.functions[f];
        for (int c = 0; c < function.curves.count(); ++c) {
            function.curves[c].scanBlocks(mayBeNearer, [&](const CurvePoint& point) {
                const long double dx = point.x - x;
                const long double dy = point.y - y;
                const long double qx = dx * inverseX;
                const long double qy = dy * inverseY;
                if ((qx * qx + qy * qy) * Margin >= best) return;
                const long double ex = dx / ax;
                const long double ey = dy / ay;
                const long double distance = ex * ex + ey * ey;
                if (distance < best) {
                    best = distance;
                    nearest = {point.x, point.y, point.param, &function, c};
                    found = true;
                }
            });
        }
    }
    return found;
}

void showCoordinates(PlotWindow& window, std::int32_t px, std::int32_t py) {
    PlotView& view = window.view;
    const long double worldX = view.worldX(px);
    const long double worldY = view.worldY(py);
    UserServices& services = window.services();
    services.setCursor(CursorShape::Arrow);
    if (px < PANEL_WIDTH || py < STATUS_HEIGHT) return;

    DrawingSurface& surface = window.host().windowSurface();
    surface.setPen(view.axesPen);
    const bool tracing = window.traceMode && window.functions.count() > 1;
    // The marker is drawn with XOR: drawing it once more erases it.
    if (tracing && window.highlight.x != UndefinedValue)
        view.drawMarker(surface, window.highlight.x, window.highlight.y);

    long double shownX = worldX;
    long double shownY = worldY;
    bool hasParam = false;
    long double param = 0;
    if (tracing) {
        NearestPoint nearest{};
        if (findNearestPoint(window, worldX, worldY, nearest)) {
            window.highlight = {nearest.x, nearest.y, nearest.function, nearest.curveIndex};
            view.drawMarker(surface, nearest.x, nearest.y);
            shownX = nearest.x;
            shownY = nearest.y;
            param = nearest.param;
            hasParam = true;
        } else {
            window.highlight.forget();
        }
    }

    const CoordinateTexts texts = formatCoordinates(view, shownX, shownY, window.cells);
    PanelState& panel = window.panel;
    panel.coordLines = {texts.x, texts.y, texts.r, texts.a};
    if (!window.isTemplate(window.currentFunction())) {
        window.cells.cellX = shownX;
        window.cells.cellY = shownY;
        const long double value = evaluate(window.currentFunction()->expression.evaluator());
        panel.valueText = value == UndefinedValue ? std::string("not defined") : formatE13(value);
    }
    panel.paramShown = hasParam;
    if (hasParam) panel.paramValue = formatE13(param);
    window.host().flushWindow();
    window.host().panelChanged();
}

} // namespace drovan
