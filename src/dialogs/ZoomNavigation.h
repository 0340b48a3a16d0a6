// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace drovan {

class PlotWindow;

/// One wheel notch, or one press of + or -, divides (zooms in) or multiplies (zooms out)
/// both amplitudes by this factor.
inline constexpr long double ZoomStepFactor = 1.25L;
/// An arrow key moves the centre by this share of the amplitude on its axis.
inline constexpr long double PanStepShare = 0.25L;

// Each gesture is applied exactly as an OK of the Zoom parameters dialog with the new centre
// and amplitudes typed in: the same refusals (a beep), the same re-tracing of the functions
// marked "Recompute this function in case of zoom", the same redraw. Each returns whether the
// view changed.

/// `notches` wheel notches at client pixel (px, py), positive to zoom in: the world point
/// under the cursor stays where it is.
bool zoomAboutPixel(PlotWindow& window, std::int32_t px, std::int32_t py, int notches);
/// + and - : the same about the centre of the view.
bool zoomAboutCentre(PlotWindow& window, int notches);
/// A drag of the picture by (dx, dy) pixels: the world point under the press follows the
/// cursor.
bool panByPixels(PlotWindow& window, std::int32_t dx, std::int32_t dy);
/// The arrow keys: `stepsX` to the right and `stepsY` up, each a PanStepShare of the amplitude.
bool panBySteps(PlotWindow& window, int stepsX, int stepsY);
/// Home: the centre and amplitudes the program starts with.
bool zoomHome(PlotWindow& window);

} // namespace drovan
