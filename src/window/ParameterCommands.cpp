// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ParameterCommands.h"

#include "platform/ForwardingServices.h"
#include "tracers/ExplicitTracers.h"
#include "window/CurveRuns.h"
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

// A run made again says nothing of what it does not find this time: a slider's drag would
// stop at a message box for each value. The message that memory ran out still shows.
class QuietRuns final : public ForwardingServices {
  public:
    using ForwardingServices::ForwardingServices;
    MessageAnswer messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                             MessageButtons buttons) override {
        if (caption == PointBudgetCaption)
            return ForwardingServices::messageBox(caption, text, icon, buttons);
        return MessageAnswer::Ok;
    }
};

// Every run of the function's curves made again in their order, from no curves at all; the
// curves stored without their origin are traced again from their start points, each then
// the run of a click there. The deleted members of a run are left out again.
void rerunCurves(PlotWindow& window, TraceContext& context, FunctionDef& function) {
    const int covered = coveredCurves(function);
    std::vector<CurveOrigin> origins = std::move(function.origins);
    function.origins.clear();
    if (covered < function.curves.count())
        origins.push_back({.command = CurveCommand::Unrecorded,
                           .made = static_cast<std::uint32_t>(function.curves.count() - covered)});
    const CurveVector old = std::move(function.curves);
    clearCurves(function.curves);
    std::erase_if(window.equilibriumMarks,
                  [&](const EquilibriumMark& mark) { return mark.function == &function; });
    int at = 0;
    for (CurveOrigin& origin : origins) {
        const int held = heldCurves(origin);
        if (origin.command == CurveCommand::Unrecorded) {
            for (int i = at; i < at + held; ++i) {
                const std::optional<StartPoint> start = curveStart(old[i]);
                if (!start) continue;
                const CurveOrigin click{.command = CurveCommand::Click, .x = start->x, .y = start->y};
                const int before = function.curves.count();
                RandomSequence unused;
                makeRun(window, context, function, click, unused);
                recordRun(function, click, before);
            }
        } else {
            const int before = function.curves.count();
            RandomSequence random(origin.random);
            makeRun(window, context, function, origin, random);
            origin.made = static_cast<std::uint32_t>(function.curves.count() - before);
            for (auto member = origin.deleted.rbegin(); member != origin.deleted.rend(); ++member)
                if (*member < origin.made) function.curves.removeAt(before + static_cast<int>(*member));
            function.origins.push_back(std::move(origin));
        }
        at += held;
    }
}

} // namespace

std::optional<StartPoint> curveStart(const CurveRecord& curve) {
    if (curve.empty()) return std::nullopt;
    // A tracing stores its start point with curve parameter 0; the branch before it is
    // prepended, so it may stand anywhere in the record.
    for (const CurvePoint point : curve)
        if (point.param == 0) return StartPoint{point.x, point.y};
    return StartPoint{curve.head().x, curve.head().y};
}

std::vector<StartPoint> curveStartPoints(const FunctionDef& function) {
    std::vector<StartPoint> starts;
    for (const auto& curve : function.curves)
        if (const std::optional<StartPoint> start = curveStart(*curve)) starts.push_back(*start);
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
        QuietRuns quiet(work);
        const TraceContext shared = window.traceContext();
        TraceContext context{shared.view,       shared.cells,  shared.state,      quiet,
                             shared.backBuffer, shared.window, shared.showWindow, shared.picture};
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
                rerunCurves(window, context, function);
        }
    }
    window.redraw();
}

} // namespace drovan
