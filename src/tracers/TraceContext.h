// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/VariableCells.h"
#include "functions/FunctionDef.h"
#include "platform/DrawingSurface.h"
#include "platform/UserServices.h"
#include "tracers/PointBudget.h"
#include "tracers/TracerState.h"
#include "view/PlotView.h"

#include <cstddef>
#include <functional>

namespace drovan {

/// What a tracer reaches of its main window: the view, the variable cells, the scan bounds
/// and family curves, the user services (right-button poll, cursor, beep), the back buffer
/// that keeps finished curves, the window's own picture on which point tracers draw as they
/// go, and the functions, whose stored points count against the point budget.
struct TraceContext {
    const PlotView& view;
    VariableCells& cells;
    TracerState& state;
    UserServices& services;
    DrawingSurface& backBuffer;
    DrawingSurface& window;
    /// Shows what was drawn on `window` (the host throttles it; cheap to call per point).
    std::function<void()> showWindow;
    /// Every function of the window; null when the traced function is all there is.
    const FunctionList* picture = nullptr;
};

/// The points a tracing of `function` may still store before the picture holds
/// `pointBudget` points (the function's own curves count unless cleared first).
inline std::size_t pointsLeft(const TraceContext& context, const FunctionDef& function) {
    std::size_t stored = 0;
    if (context.picture) {
        stored = storedPoints(*context.picture);
    } else {
        for (const auto& curve : function.curves)
            stored += curve->size();
    }
    return stored >= context.state.pointBudget ? 0 : context.state.pointBudget - stored;
}

} // namespace drovan
