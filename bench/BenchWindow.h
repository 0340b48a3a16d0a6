// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "functions/DirectionField.h"
#include "functions/FunctionDef.h"
#include "platform/ScriptedServices.h"
#include "tracers/FieldCurves.h"
#include "window/PlotWindow.h"
#include "window/ScriptedHost.h"

#include <memory>
#include <string>
#include <string_view>

namespace drovan {

/// A main window of the benchmarks: on scripted services and host, of the client size given,
/// its picture painted once; functions defined from their formulas and traced from a point
/// as a click would.
struct BenchWindow {
    ScriptedServices services;
    ScriptedHost host;
    PlotWindow window{services, host};

    BenchWindow(int width, int height) {
        host.attach(&window);
        window.resizeView(width, height);
        host.repaint();
    }
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    /// A function of that nature, kind and formula appended to the list.
    FunctionDef& define(Nature nature, CurveKind kind, std::string_view text, const std::string& name = "f") {
        auto function = std::make_unique<FunctionDef>(makeFromTemplate(name, window.functions[0]));
        function->nature = nature;
        function->kind = kind;
        compileExpression(*function, text, window.cells);
        FunctionDef& added = *function;
        window.functions.append(std::move(function));
        return added;
    }

    /// The curve of the function from (x0, y0), drawn on the window's surface.
    void trace(FunctionDef& function, long double x0, long double y0) {
        TraceContext context = window.traceContext();
        traceFieldCurve(context, function, host.window(), functionClassCode(function), x0, y0);
    }
};

} // namespace drovan
