// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/VariableCells.h"
#include "platform/DrawingSurface.h"
#include "platform/UserServices.h"
#include "plot/PlotView.h"
#include "plot/TracerState.h"

#include <functional>

namespace drovan {

/// What a tracer reaches of its main window: the view, the variable cells, the scan bounds
/// and family curves, the user services (right-button poll, cursor, beep), the back buffer
/// that keeps finished curves, and the window's own picture on which point tracers draw as
/// they go.
struct TraceContext {
    const PlotView& view;
    VariableCells& cells;
    TracerState& state;
    UserServices& services;
    DrawingSurface& backBuffer;
    DrawingSurface& window;
    /// Shows what was drawn on `window` (the host throttles it; cheap to call per point).
    std::function<void()> showWindow;
};

} // namespace drovan
