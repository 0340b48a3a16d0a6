// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace drovan {

/// The room writeStreamNumber needs: the longest text, "-1.79769e+308", and the stores of
/// eight bytes its fast path writes with.
inline constexpr std::size_t MaxStreamNumberLength = 16;

/// Writes at `out` the text a QTextStream writes for `value` with its default settings, which
/// is how QSvgGenerator writes every number of its documents: six significant digits rounded
/// half away from zero (12345.25 is "12345.3"), no trailing zeros, the exponent form below
/// 1e-4 and from 1e6 on ("1e+06"), -0 as "0"; returns where the text ends. `out` has room for
/// MaxStreamNumberLength characters. The numbers an SVG is made of, places within a few
/// thousand pixels, take a fast exact path without allocation; the others are written by a
/// text stream.
char* writeStreamNumber(char* out, double value);

} // namespace drovan
