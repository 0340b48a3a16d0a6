// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace drovan {

class PlotWindow;

/// "Direction field": shows or hides the field of the selected function in the picture.
void toggleDirectionField(PlotWindow& window);
/// "Draw nullclines": every curve P = 0 and Q = 0 of the selected function's field in the
/// view, appended to its curves.
void drawNullclinesOfCurrent(PlotWindow& window);

} // namespace drovan
