// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/PhaseCommands.h"

#include "window/PlotWindow.h"

namespace drovan {

void toggleDirectionField(PlotWindow& window) {
    window.directionFieldShown = !window.directionFieldShown;
    window.redraw();
    window.host().panelChanged();
}

void fieldFollowsSelection(PlotWindow& window) {
    if (window.directionFieldShown) window.redraw();
}

void drawNullclinesOfCurrent(PlotWindow&) {}

} // namespace drovan
