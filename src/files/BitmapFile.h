// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Colour.h"
#include "platform/DrawingSurface.h"

#include <array>
#include <functional>
#include <string>

namespace drovan {

using Palette = std::array<Rgb, 256>;

/// The colour table of a picture: every colour of the area exactly when it has at most 256,
/// completed by a fixed spread; otherwise the fixed spread alone.
Palette buildPalette(const DrawingSurface& surface, int left, int top, int width, int height);
/// Index of the entry nearest the colour (smallest sum of squared differences; first on ties).
int nearestEntry(const Palette& palette, Rgb colour);

/// The 8-bit bitmap file of the plot area (client x from PANEL_WIDTH on) of a client area of
/// that size, read from the back buffer. rowDone(y) is called after each row, bottom row first.
/// Empty only when the picture is beyond the format's 32-bit sizes.
std::string encodeBitmap(const DrawingSurface& backBuffer, int clientWidth, int clientHeight,
                         const std::function<void(int y)>& rowDone = {});

} // namespace drovan
