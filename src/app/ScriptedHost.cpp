// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ScriptedHost.h"

#include "app/PlotWindow.h"

namespace drovan {

// Counts each repaint request; the painting itself needs an attached window.
void ScriptedHost::repaint() {
    ++repaints;
    if (m_window) m_window->paint(m_image);
}

} // namespace drovan
