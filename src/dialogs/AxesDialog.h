// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/PenColourDialog.h"
#include "dialogs/Verdict.h"
#include "platform/Colour.h"

#include <string>

namespace drovan {

class PlotWindow;

/// The Axes parameters dialog ("Axes parameters") without its widgets.
struct AxesDialogFields {
    static constexpr int TextLimit = 30;
    static constexpr int WidthLimit = 20;
    std::string axesX;    // 102
    std::string axesY;    // 103
    std::string scaleX;   // 105
    std::string scaleY;   // 106
    Rgb axesColour;       // 108, 109, 110
    std::string penWidth; // 111
    Rgb background;       // 113, 114, 115

    Pen previewPen() const { return Pen{axesColour, readPenWidth(penWidth.substr(0, WidthLimit))}; }
    Brush previewBrush() const { return Brush{background}; }
};

AxesDialogFields setupAxesDialog(const PlotWindow& window);
/// OK: stores the colours, the pen and the axes centre, then the scales. A field that holds
/// neither a number nor a formula without variables is refused before anything changes. A
/// non-positive scale is refused with the old scales put back (the dialog stays open; what was
/// stored before stays). A refusal beeps and says why.
Verdict acceptAxesDialog(PlotWindow& window, const AxesDialogFields& fields);

} // namespace drovan
