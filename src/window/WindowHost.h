// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FunctionFile.h"
#include "platform/DrawingSurface.h"

#include <string>

namespace drovan {

/// What the toolkit window does for the window core: show the picture, draw on the screen
/// directly while a tracing runs, and reflect the panel and menu state.
class WindowHost {
  public:
    virtual ~WindowHost() = default;

    /// Repaint the whole window from the back buffer (and the marker) soon.
    virtual void repaint() = 0;
    /// The window's own picture, for drawing that is not kept in the back buffer (the
    /// segments of a growing curve, the marker, the grey rows of the bitmap export).
    virtual DrawingSurface& windowSurface() = 0;
    /// Show at once what was drawn on windowSurface, without handling other input.
    virtual void flushWindow() = 0;
    /// The panel texts, the function list or the menu state changed.
    virtual void panelChanged() = 0;
    /// Close the Functions dialog if it is open.
    virtual void closeFunctionsDialog() = 0;
    /// A function file was opened, saved or merged under that name (for the recent files).
    virtual void fileUsed(const std::string& path) = 0;
    /// A long operation has shown itself (true) or ended (false): the desktop shows its Stop
    /// button meanwhile.
    virtual void workRunning(bool running) { (void)running; }
    /// "Time plot": a second plot window on that state, with the navigation, labels and
    /// exports of the main one.
    virtual void openTimePlot(FunctionFileContents contents) { (void)contents; }
};

} // namespace drovan
