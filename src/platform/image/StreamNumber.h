// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace drovan {

/// Appends the text a QTextStream writes for `value` with its default settings, which is how
/// QSvgGenerator writes every number of its documents: six significant digits rounded half
/// away from zero (12345.25 is "12345.3"), no trailing zeros, the exponent form below 1e-4
/// and from 1e6 on ("1e+06"), -0 as "0". The numbers an SVG is made of, places within a few
/// thousand pixels, take a fast exact path with no allocation; the others are written by a
/// text stream.
void appendStreamNumber(std::string& out, double value);

/// The longest text of a number: "-1.79769e+308".
inline constexpr std::size_t MaxStreamNumberLength = 16;
/// The same text written at `out`, which has room for MaxStreamNumberLength characters;
/// returns where it ends.
char* writeStreamNumber(char* out, double value);

} // namespace drovan
