// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ZoomDialog.h"

#include "functions/DecimalText.h"
#include "window/PlotWindow.h"

#include <array>
#include <cmath>

namespace drovan {

ZoomDialogFields setupZoomDialog(const PlotWindow& window) {
    const PlotView& view = window.view;
    ZoomDialogFields fields;
    fields.centreX = formatLg(view.centreX);
    fields.amplitudeX = formatLg(view.amplitudeX);
    fields.centreY = formatLg(view.centreY);
    fields.amplitudeY = formatLg(view.amplitudeY);
    fields.adjustMode = view.adjustMode == MinimalAmplitude || view.adjustMode == MaximalAmplitude
                            ? view.adjustMode
                            : NonUniform;
    return fields;
}

Verdict acceptZoomDialog(PlotWindow& window, const ZoomDialogFields& fields) {
    PlotView& view = window.view;
    UserServices& services = window.services();
    // Every field is read before anything changes.
    std::array<long double, 4> values{};
    if (Verdict read = readNumberFields(services,
                                        {{fields.centreX, "Centre abscissa"},
                                         {fields.centreY, "Centre ordinate"},
                                         {fields.amplitudeX, "Horizontal amplitude"},
                                         {fields.amplitudeY, "Vertical amplitude"}},
                                        ZoomDialogFields::TextLimit, values);
        !read)
        return read;
    const auto [centreX, centreY, newX, newY] = values;
    // A centre too large for extended reals would make every transform undefined.
    if (!std::isfinite(centreX) || !std::isfinite(centreY)) return refused(services, text::CentreRefused);
    view.centreX = centreX;
    view.centreY = centreY;
    const long double oldX = view.amplitudeX;
    const long double oldY = view.amplitudeY;
    // An infinite amplitude would make every transform undefined: it is refused like zero.
    if (!(newX > 0) || !(newY > 0) || std::isinf(newX) || std::isinf(newY))
        return refused(services, text::AmplitudeRefused);
    view.amplitudeX = newX;
    view.amplitudeY = newY;
    // The ticks keep their spacing on the screen.
    view.scaleX = (newX / oldX) * view.scaleX;
    view.scaleY = (newY / oldY) * view.scaleY;
    view.adjustMode = fields.adjustMode == MinimalAmplitude || fields.adjustMode == MaximalAmplitude
                          ? fields.adjustMode
                          : NonUniform;
    // An amplitude may not shrink below 1E-10 of the centre's magnitude, so that the scan
    // steps of the tracers still change the coordinates at extended precision. The floor is
    // the extended value nearest 1E-10, so that a centre of 1E+12 gives exactly 100.
    constexpr long double AmplitudeFloor = 1E-10L;
    if (view.amplitudeX < std::fabs(view.centreX) * AmplitudeFloor)
        view.amplitudeX = std::fabs(view.centreX) * AmplitudeFloor;
    if (view.amplitudeY < std::fabs(view.centreY) * AmplitudeFloor)
        view.amplitudeY = std::fabs(view.centreY) * AmplitudeFloor;
    window.resizeView(window.clientWidth, window.clientHeight);
    return Verdict::accepted();
}

} // namespace drovan
