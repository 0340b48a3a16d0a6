// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/CommandNumbers.h"
#include "window/FileCommands.h"

namespace drovan {

class PlotWindow;

/// How the toolkit answers the dialogs that menu commands open: the desktop program shows
/// them, a script fills their fields and presses OK.
class CommandDialogs {
  public:
    virtual ~CommandDialogs() = default;
    /// "&Zoom parameters...": true when the dialog ended with OK.
    virtual bool zoomDialog(PlotWindow& window) = 0;
    /// "&Axes parameters...": true when the dialog ended with OK.
    virtual bool axesDialog(PlotWindow& window) = 0;
    /// "&Define...": the Functions dialog (modeless in the desktop program).
    virtual void functionsDialog(PlotWindow& window) = 0;
    /// "Save as &PNG...", after the file name: the size of the image, from `proposed` (twice
    /// the plot area); false when cancelled. Scripts take the size proposed.
    virtual bool pngSize(PlotWindow& window, ImageSize& size) {
        (void)window;
        (void)size;
        return true;
    }
};

/// Runs the menu command with that number (a Command); a grey command does nothing, as a
/// grey menu entry sends nothing. The one place where command numbers become actions.
void runCommand(PlotWindow& window, CommandDialogs& dialogs, Command command);

/// What the window does after the Zoom dialog ended with OK: the explicit functions marked
/// "Recompute this function in case of zoom" are traced again, then the picture is redrawn.
void afterZoom(PlotWindow& window);

} // namespace drovan
