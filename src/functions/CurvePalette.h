// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "functions/FunctionDef.h"
#include "platform/Colour.h"

#include <array>

namespace drovan {

/// The colours new functions take in turn.
inline constexpr std::size_t PaletteSize = 8;
using Palette = std::array<Rgb, PaletteSize>;

/// The contrast ratio of two colours by their relative luminance, from 1 (the same) to 21
/// (black on white).
double contrastRatio(Rgb a, Rgb b);

/// Eight colours that tell curves apart on that background, also for colour-blind readers:
/// the colour-blind-safe set of Okabe and Ito with white and black, then darker shades of it,
/// the first eight (in that order) that stand out from the background by a contrast ratio of
/// at least 3; where fewer do, the others by their contrast.
Palette paletteFor(Rgb background);

/// The pen of a new function: the template's pen when the user has changed it, otherwise
/// the template's pen in the first colour of the background's palette that no function uses
/// yet and that is not close to the colour of the axes (in turn by the number of functions
/// when all are used).
Pen newFunctionPen(const FunctionList& functions, Rgb background, Rgb axes);

} // namespace drovan
