// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ParameterCommands.h"

#include "functions/DirectionField.h"
#include "tracers/ExplicitTracers.h"
#include "tracers/FieldCurves.h"
#include "window/ClickDispatcher.h"
#include "window/LongWork.h"
#include "window/PlotWindow.h"
#include "window/Texts.h"
#include "window/UndoHistory.h"

#include <string>
#include <vector>

namespace drovan {
namespace {

bool readsParameter(const FunctionDef& function, const Variable& parameter) {
    return function.expression && containsVariable(*function.expression, parameter);
}

void retraceCurves(PlotWindow& window, TraceContext& context, FunctionDef& function) {
    const std::vector<StartPoint> starts = curveStartPoints(function);
    clearCurves(function.curves);
    const FieldKind kind = functionClassCode(function);
    PointTraceOptions options;
    options.polarCells = usesPolarVariables(window, function);
    DrawingSurface& surface = window.host().windowSurface();
    for (const StartPoint& start : starts)
        traceFieldCurve(context, function, surface, kind, start.x, start.y, options);
}

} // namespace

std::vector<StartPoint> curveStartPoints(const FunctionDef& function) {
    std::vector<StartPoint> starts;
    for (int i = 0; i < function.curves.count(); ++i) {
        const CurveRecord& curve = function.curves[i];
        if (curve.empty()) continue;
        // A tracing stores its start point with curve parameter 0; the branch before it is
        // prepended, so it may stand anywhere in the record.
        CurvePoint start = curve.head();
        for (std::size_t k = 0; k < curve.size(); ++k) {
            const CurvePoint point = curve[k];
            if (point.param == 0) {
                start = point;
                break;
            }
        }
        starts.push_back({start.x, start.y});
    }
    return starts;
}

bool setParameter(PlotWindow& window, std::string_view name, long double value,
                  std::optional<ParameterRange> range) {
    // A setting the parameter has already traces nothing again.
    if (const Parameter* known = window.cells.parameters.find(name);
        known && known->value == value && (!range || known->range == *range))
        return true;
    // The new value and the curves traced again are one step of the history.
    const UndoStep step(window);
    const std::string problem = window.cells.parameters.assign(name, value, range);
    if (!problem.empty()) {
        window.services().refuse(problem);
        return false;
    }
    retraceParameterUsers(window, window.cells.parameters.find(name)->variable);
    return true;
}

void retraceParameterUsers(PlotWindow& window, const Variable& parameter) {
    {
        LongWork work(window, text::RetracingWork, nullptr);
        TraceContext context = window.traceContext();
        int count = 0;
        for (int i = 1; i < window.functions.count(); ++i)
            if (readsParameter(window.functions[i], parameter)) ++count;
        int index = 0;
        for (int i = 1; i < window.functions.count() && !work.stopped(); ++i) {
            FunctionDef& function = window.functions[i];
            if (!readsParameter(function, parameter)) continue;
            window.highlight.forgetIfOn(function);
            work.follow(function, index++, count);
            if (function.nature == Function)
                traceExplicit(context, function);
            else
                retraceCurves(window, context, function);
        }
    }
    window.redraw();
}

} // namespace drovan
