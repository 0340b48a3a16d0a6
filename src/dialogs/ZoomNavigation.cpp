// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ZoomNavigation.h"

#include "dialogs/ZoomDialog.h"
#include "window/CommandDispatcher.h"
#include "window/PlotWindow.h"
#include "window/UnsavedChanges.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace drovan {
namespace {

// 21 significant digits bring every extended real back unchanged through the dialog's decimal
// conversion, and the longest such text fits the 30 characters of its edits.
std::string exactText(long double value) {
    // The longest text has a sign, 21 digits, a point and an exponent such as e-4951: 29
    // characters, 30 with the terminator.
    char text[40];
    std::snprintf(text, sizeof text, "%.21Lg", value);
    return text;
}

// The values arrive by copy, already computed from the old view, so changing window.view in here
// cannot disturb them.
bool applyView(PlotWindow& window, long double centreX, long double centreY, long double amplitudeX,
               long double amplitudeY) {
    // Built before the dialog code touches the window, and in scope until after afterZoom or a
    // refusal.
    const UndoStep step(window);
    // Supplies the adjustMode to go with the four texts, which are all replaced below.
    ZoomDialogFields fields = setupZoomDialog(window);
    fields.centreX = exactText(centreX);
    fields.centreY = exactText(centreY);
    fields.amplitudeX = exactText(amplitudeX);
    fields.amplitudeY = exactText(amplitudeY);
    if (!acceptZoomDialog(window, fields)) return false;
    afterZoom(window);
    return true;
}

// Positive notches give a factor below 1: 2 notches give 1.25^-2 = 0.64, and -1 gives 1.25.
long double zoomFactor(int notches) {
    return std::pow(ZoomStepFactor, static_cast<long double>(-notches));
}

} // namespace

bool zoomAboutPixel(PlotWindow& window, std::int32_t px, std::int32_t py, int notches) {
    // Returns before applyView, so no UndoStep is built for a gesture that moves nothing.
    if (notches == 0) return false;
    const PlotView& view = window.view;
    const long double factor = zoomFactor(notches);
    const long double x = view.worldX(px);
    const long double y = view.worldY(py);
    // The distance from centre to cursor scales like the amplitude, which keeps the cursor's point
    // in place: with centre 0, x = 10 and factor 0.8 the new centre is 2, and the distance 8.
    return applyView(window, x - (x - view.centreX) * factor, y - (y - view.centreY) * factor,
                     view.amplitudeX * factor, view.amplitudeY * factor);
}

bool zoomAboutCentre(PlotWindow& window, int notches) {
    if (notches == 0) return false;
    const PlotView& view = window.view;
    const long double factor = zoomFactor(notches);
    return applyView(window, view.centreX, view.centreY, view.amplitudeX * factor, view.amplitudeY * factor);
}

bool panByPixels(PlotWindow& window, std::int32_t dx, std::int32_t dy) {
    if (dx == 0 && dy == 0) return false;
    const PlotView& view = window.view;
    // The world point under the press, at the pixel the drag ends on.
    const std::int32_t px = view.originX;
    const std::int32_t py = view.originY;
    // The centre moves against the drag: if worldX rises from 0 to 2 over dx, centreX drops by 2.
    return applyView(window, view.centreX + (view.worldX(px) - view.worldX(px + dx)),
                     view.centreY + (view.worldY(py) - view.worldY(py + dy)), view.amplitudeX,
                     view.amplitudeY);
}

bool panBySteps(PlotWindow& window, int stepsX, int stepsY) {
    if (stepsX == 0 && stepsY == 0) return false;
    const PlotView& view = window.view;
    // With amplitude 8, two steps move the centre by 2 * 0.25 * 8 = 4.
    return applyView(window, view.centreX + stepsX * PanStepShare * view.amplitudeX,
                     view.centreY + stepsY * PanStepShare * view.amplitudeY, view.amplitudeX,
                     view.amplitudeY);
}

bool zoomHome(PlotWindow& window) {
    // A default-constructed view holds the starting values; only its centre and amplitudes are
    // used.
    const PlotView start;
    return applyView(window, start.centreX, start.centreY, start.amplitudeX, start.amplitudeY);
}

} // namespace drovan
