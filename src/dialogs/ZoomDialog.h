// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/Verdict.h"
#include "view/PlotView.h"

#include <cstdint>
#include <string>

namespace drovan {

class PlotWindow;

/// The Zoom parameters dialog ("Zoom parameters") without its widgets: the texts of its
/// edits and the checked radio button.
struct ZoomDialogFields {
    static constexpr int TextLimit = 30;
    std::string centreX;    // 101
    std::string amplitudeX; // 102
    std::string centreY;    // 103
    std::string amplitudeY; // 104
    AdjustMode adjustMode = MinimalAmplitude;
};

ZoomDialogFields setupZoomDialog(const PlotWindow& window);
/// OK: applies the fields and is accepted when the dialog closes. Each field holds a number
/// or a formula without variables; one that holds neither is refused before anything changes.
/// A non-positive amplitude is refused with the old amplitudes put back (the dialog stays
/// open; the new centre stays applied). A refusal beeps and says why.
Verdict acceptZoomDialog(PlotWindow& window, const ZoomDialogFields& fields);

} // namespace drovan
