// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/TimePlot.h"

#include "window/PlotWindow.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace drovan {
namespace {

// The half-width that shows [low, high] with a twentieth to spare on each side, and a tick
// step of a power of ten that gives a few ticks across it.
void fitAxis(long double low, long double high, long double& centre, long double& amplitude,
             long double& scale) {
    centre = (low + high) / 2;
    amplitude = (high - low) / 2 * 1.1L;
    if (!(amplitude > 0) || !std::isfinite(amplitude)) amplitude = std::max(std::fabs(centre), 1.0L);
    scale = std::pow(10.0L, std::floor(std::log10(amplitude)));
}

} // namespace

const CurveRecord* timePlotCurve(const PlotWindow& window, const FunctionDef** owner) {
    const TraceHighlight& highlight = window.highlight;
    const FunctionDef* function = highlight.hasCurve() ? highlight.function : window.currentFunction();
    if (!function || function->nature != DiffEqOrder1 || function->curves.empty()) return nullptr;
    const int index = highlight.hasCurve() ? highlight.curveIndex : function->curves.count() - 1;
    if (index < 0 || index >= function->curves.count() || function->curves[index].empty()) return nullptr;
    *owner = function;
    return &function->curves[index];
}

FunctionFileContents timePlotOf(const FunctionDef& function, const CurveRecord& curve) {
    FunctionFileContents contents;
    contents.functions.append(std::make_unique<FunctionDef>(makeTemplate()));
    const bool time = function.diffEqKind() == DiffEqKind::System;
    const struct {
        const char* name;
        Rgb colour;
        bool x;
    } series[] = {{time ? "x(t)" : "x(s)", {255, 96, 96}, true},
                  {time ? "y(t)" : "y(s)", {96, 160, 255}, false}};
    long double low = curve.head().x;
    long double high = low;
    for (const auto& s : series) {
        auto plotted = std::make_unique<FunctionDef>(makeFromTemplate(s.name, contents.functions[0]));
        plotted->pen = Pen{s.colour, 1};
        plotted->traced = true;
        // Nothing to trace again: the curve is all there is.
        plotted->recomputeOnZoom = false;
        auto record = std::make_unique<CurveRecord>();
        for (const CurvePoint& p : curve) {
            const long double value = s.x ? p.x : p.y;
            record->appendPoint(p.param, value, p.param);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        plotted->curves.append(std::move(record));
        contents.functions.append(std::move(plotted));
    }
    fitAxis(curve.head().param, curve.last().param, contents.centreX, contents.amplitudeX, contents.scaleX);
    fitAxis(low, high, contents.centreY, contents.amplitudeY, contents.scaleY);
    contents.axesX = 0;
    contents.axesY = 0;
    return contents;
}

void showTimePlot(PlotWindow& window) {
    const FunctionDef* function = nullptr;
    const CurveRecord* curve = timePlotCurve(window, &function);
    if (!curve) {
        window.services().refuse("No curve of a differential equation to plot against time");
        return;
    }
    window.host().openTimePlot(timePlotOf(*function, *curve));
}

} // namespace drovan
