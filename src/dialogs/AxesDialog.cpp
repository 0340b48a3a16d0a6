// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/AxesDialog.h"

#include "functions/DecimalText.h"
#include "window/PlotWindow.h"

#include <array>
#include <cmath>

namespace drovan {

// Carries the axes settings of a plot window to the dialog's text fields and back. Setup formats
// the stored numbers as text; acceptance reads the four number fields together, returns at once
// when one does not read, and then stores the brush and pen, the centre and finally the scales.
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

Verdict acceptAxesDialog(PlotWindow& window, const AxesDialogFields& fields) {
    PlotView& view = window.view;
    UserServices& services = window.services();
    std::array<long double, 4> values{};
    if (Verdict read = readNumberFields(services,
                                        {{fields.axesX, "Axes abscissa"},
                                         {fields.axesY, "Axes ordinate"},
                                         {fields.scaleX, "Horizontal scale"},
                                         {fields.scaleY, "Vertical scale"}},
                                        AxesDialogFields::TextLimit, values, window.formulaReading);
        !read)
        return read;
    const auto [axesX, axesY, scaleX, scaleY] = values;
    view.backgroundBrush = fields.previewBrush();
    view.axesPen = fields.previewPen();
    // An axes centre too large for extended reals cannot be drawn; it is refused like a bad scale.
    if (std::isfinite(axesX)) view.axesX = axesX;
    // Each coordinate is judged alone, so a finite ordinate is stored even when the abscissa is
    // refused on the next line.
    if (std::isfinite(axesY)) view.axesY = axesY;
    if (!std::isfinite(axesX) || !std::isfinite(axesY)) return refused(services, text::AxesCentreRefused);
    // Written as !(scale > 0) so that a NaN is refused too. Both scales are tested before either
    // is stored: 2 and 0 leave both old scales in force.
    if (!(scaleX > 0) || !(scaleY > 0) || !std::isfinite(scaleX) || !std::isfinite(scaleY))
        return refused(services, text::ScaleRefused);
    view.scaleX = scaleX;
    view.scaleY = scaleY;
    return Verdict::accepted();
}

} // namespace drovan
