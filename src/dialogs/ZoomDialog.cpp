// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ZoomDialog.h"

#include "functions/DecimalText.h"
#include "window/PlotWindow.h"

#include <array>
#include <cmath>
#include <optional>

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

namespace {

// The tick spacing that keeps the ticks where they are on the screen: scale · new / old, in
// that order of operations where it stays in range, as it does at every ordinary amplitude.
// Where that product leaves the extended range only on its way (a quotient of amplitudes
// beyond it), another order gives the spacing; where the spacing itself is out of range,
// none: such a zoom is refused, since a spacing of 0 or infinity could not be saved.
std::optional<long double> rescaledSpacing(long double scale, long double oldAmplitude,
                                           long double newAmplitude) {
    const long double orders[] = {(newAmplitude / oldAmplitude) * scale,
                                  newAmplitude * (scale / oldAmplitude),
                                  (newAmplitude * scale) / oldAmplitude};
    for (const long double spacing : orders)
        if (spacing > 0 && std::isfinite(spacing)) return spacing;
    return std::nullopt;
}

} // namespace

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
                                        ZoomDialogFields::TextLimit, values, window.formulaReading);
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
    // The ticks keep their spacing on the screen.
    const std::optional<long double> scaleX = rescaledSpacing(view.scaleX, oldX, newX);
    const std::optional<long double> scaleY = rescaledSpacing(view.scaleY, oldY, newY);
    if (!scaleX || !scaleY) return refused(services, text::AmplitudeBeyondScale);
    view.amplitudeX = newX;
    view.amplitudeY = newY;
    view.scaleX = *scaleX;
    view.scaleY = *scaleY;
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
