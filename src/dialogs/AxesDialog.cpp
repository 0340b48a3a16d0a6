// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/AxesDialog.h"

#include "functions/DecimalText.h"
#include "window/PlotWindow.h"

#include <cmath>

namespace drovan {

// Moves the axes settings between a window's view and the text fields of the dialog. Setup copies
// the view into the fields, so editing them leaves the plot alone until acceptAxesDialog parses
// them back. Accepting can succeed in part: the colours, the pen and each finite centre coordinate
// stay stored even when false is returned.
AxesDialogFields setupAxesDialog(const PlotWindow& window) {
    const PlotView& view = window.view;
    AxesDialogFields fields;
    fields.axesX = formatLg(view.axesX);
    fields.axesY = formatLg(view.axesY);
    fields.scaleX = formatLg(view.scaleX);
    fields.scaleY = formatLg(view.scaleY);
    fields.axesColour = view.axesPen.colour;
    fields.penWidth = std::to_string(view.axesPen.width);
    fields.background = view.backgroundBrush.colour;
    return fields;
}

bool acceptAxesDialog(PlotWindow& window, const AxesDialogFields& fields) {
    PlotView& view = window.view;
    view.backgroundBrush = fields.previewBrush();
    view.axesPen = fields.previewPen();
    const long double oldX = view.scaleX;
    const long double oldY = view.scaleY;
    const long double axesX = readDecimal(fields.axesX, AxesDialogFields::TextLimit);
    const long double axesY = readDecimal(fields.axesY, AxesDialogFields::TextLimit);
    // An axes centre too large for extended reals cannot be drawn; it is refused like a bad scale.
    if (std::isfinite(axesX)) view.axesX = axesX;
    if (std::isfinite(axesY)) view.axesY = axesY;
    view.scaleX = readDecimal(fields.scaleX, AxesDialogFields::TextLimit);
    view.scaleY = readDecimal(fields.scaleY, AxesDialogFields::TextLimit);
    // The negated comparison also catches NaN, which scaleX <= 0 would let through.
    if (!(view.scaleX > 0) || !(view.scaleY > 0) || !std::isfinite(view.scaleX) ||
        !std::isfinite(view.scaleY) || !std::isfinite(axesX) || !std::isfinite(axesY)) {
        // Both scales go back together, even when only one was refused.
        view.scaleX = oldX;
        view.scaleY = oldY;
        // A bad centre decides the message even when a scale is bad too.
        window.services().refuse(std::isfinite(axesX) && std::isfinite(axesY) ? text::ScaleRefused
                                                                              : text::AxesCentreRefused);
        return false;
    }
    return true;
}

} // namespace drovan
