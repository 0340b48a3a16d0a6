// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/TimePlot.h"

#include "window/PlotWindow.h"

#include "expr/Evaluator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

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

// The time of each point of a system's curve that stores its arc length (the curves "As
// drawn"): dt = ds / |(P, Q)|, by the trapezoidal rule from the start point (param 0) both ways.
// Where the field is undefined or zero the speed of the point before stands for it.
std::vector<long double> timesAlong(const FunctionDef& function, const CurveRecord& curve,
                                    VariableCells& cells) {
    const CompiledExpression& p = function.expression.item(1);
    const CompiledExpression& q = function.expression.item(2);
    std::vector<long double> speed(curve.size());
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const CurvePoint point = curve[i];
        cells.cellX = point.x;
        cells.cellY = point.y;
        const long double vp = evaluate(p);
        const long double vq = evaluate(q);
        const long double v = std::hypot(vp, vq);
        speed[i] = vp == UndefinedValue || vq == UndefinedValue || !(v > 0) || !std::isfinite(v)
                       ? (i > 0 ? speed[i - 1] : 1)
                       : v;
    }
    std::size_t start = 0;
    while (start + 1 < curve.size() && curve[start].param < 0)
        ++start;
    std::vector<long double> times(curve.size(), 0);
    const auto stepTime = [&](std::size_t a, std::size_t b) {
        const CurvePoint pa = curve[a];
        const CurvePoint pb = curve[b];
        return std::hypot(pb.x - pa.x, pb.y - pa.y) * (1 / speed[a] + 1 / speed[b]) / 2;
    };
    for (std::size_t i = start + 1; i < curve.size(); ++i)
        times[i] = times[i - 1] + stepTime(i - 1, i);
    for (std::size_t i = start; i-- > 0;)
        times[i] = times[i + 1] - stepTime(i, i + 1);
    return times;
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

FunctionFileContents timePlotOf(const FunctionDef& function, const CurveRecord& curve, VariableCells& cells) {
    FunctionFileContents contents;
    contents.functions.append(std::make_unique<FunctionDef>(makeTemplate()));
    const bool time = function.diffEqKind() == DiffEqKind::System;
    const struct {
        const char* name;
        Rgb colour;
        bool x;
    } series[] = {{time ? "x(t)" : "x(s)", {255, 96, 96}, true},
                  {time ? "y(t)" : "y(s)", {96, 160, 255}, false}};
    // The integrators store a system's time; the program's own tracer its arc length.
    std::vector<long double> times;
    if (time && function.integrator.method == IntegratorMethod::AsDrawn)
        times = timesAlong(function, curve, cells);
    const auto timeOf = [&](std::size_t i) { return times.empty() ? curve[i].param : times[i]; };
    long double low = curve.head().x;
    long double high = low;
    for (const auto& s : series) {
        auto plotted = std::make_unique<FunctionDef>(makeFromTemplate(s.name, contents.functions[0]));
        plotted->pen = Pen{s.colour, 1};
        plotted->traced = true;
        // Nothing to trace again: the curve is all there is.
        plotted->recomputeOnZoom = false;
        auto record = std::make_unique<CurveRecord>();
        for (std::size_t i = 0; i < curve.size(); ++i) {
            const CurvePoint p = curve[i];
            const long double value = s.x ? p.x : p.y;
            record->appendPoint(timeOf(i), value, timeOf(i));
            low = std::min(low, value);
            high = std::max(high, value);
        }
        plotted->curves.append(std::move(record));
        contents.functions.append(std::move(plotted));
    }
    fitAxis(timeOf(0), timeOf(curve.size() - 1), contents.centreX, contents.amplitudeX, contents.scaleX);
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
    window.host().openTimePlot(timePlotOf(*function, *curve, window.cells));
}

} // namespace drovan
