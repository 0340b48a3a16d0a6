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
#include <new>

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
    /// Points held outside `picture` that count against the point budget too: the pieces
    /// that a tracing on a temporary record gave to a function when there is no picture.
    std::size_t heldPoints = 0;
    /// A tracing of this command found no room for a point and said so: the message is shown
    /// once per command, and operations of many tracings start no further one.
    bool outOfRoom = false;
};

/// Ends a tracing that found no room for its next point: the message that says why, unless
/// a tracing of the same command has shown it already.
inline void reportNoRoom(TraceContext& context, NoRoom why) {
    if (context.outOfRoom) return;
    context.outOfRoom = true;
    try {
        context.services.messageBox(PointBudgetCaption, noRoomText(why, context.state.pointBudget),
                                    MessageIcon::Warning, MessageButtons::Ok);
    } catch (const std::bad_alloc&) {
    }
}

/// The points a tracing of `function` may still store before the picture holds
/// `pointBudget` points (the function's own curves count unless cleared first).
inline std::size_t pointsLeft(const TraceContext& context, const FunctionDef& function) {
    const std::size_t stored =
        context.heldPoints + (context.picture ? storedPoints(*context.picture) : storedPoints(function));
    return stored >= context.state.pointBudget ? 0 : context.state.pointBudget - stored;
}

} // namespace drovan
