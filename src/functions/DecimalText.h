// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace drovan {

/// The longest prefix of the text that forms a decimal number (leading blanks, sign, digits,
/// point, exponent), in extended precision; 0 when there is none. "inf", "nan" and
/// hexadecimal forms are not numbers here.
long double readDecimal(std::string_view text);
/// The same for the first `limit` characters only, as an edit field of that length holds.
long double readDecimal(std::string_view text, std::size_t limit);
/// Leading blanks, an optional sign, then digits; 0 when there are none. Saturates at the
/// limits of int instead of overflowing.
int readDecimalInteger(std::string_view text);
/// "%Lg".
std::string formatLg(long double value);

} // namespace drovan
