// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ScriptedHost.h"

#include "window/PlotWindow.h"

namespace drovan {

// Counts every request, even while no window is attached and nothing is painted.
void ScriptedHost::repaint() {
    ++repaints;
    if (m_window) m_window->paint(m_image);
}

} // namespace drovan
