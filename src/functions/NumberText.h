// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/Reading.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drovan {

/// What an edit field does to the letters typed into it.
enum class LetterCase : std::uint8_t { AsTyped, Upper, Lower };

/// True when the text, blanks around it aside, is one decimal number as readDecimal reads it
/// ("2", "-1.5", ".5", "1E-3", "1e-3"), and nothing else.
bool isPlainNumber(std::string_view text);

/// The value a number field holds. A plain number reads as readDecimal reads it; any other
/// text is read as a formula without variables ("pi", "2*pi", "1/3") and evaluated. A field
/// that forces its letters to one case is read back into the formula's own case first
/// ("2*PI" is 2*pi, "1E3" stays an exponent), in the reading given (the window's, as its
/// formulas are read: "sqrt(2)/2" is 0.707... in the standard reading, 1 in the classic one).
/// nullopt when the text is neither a number nor a formula with a value.
std::optional<long double> readNumberField(std::string_view text, LetterCase letters = LetterCase::AsTyped,
                                           Reading reading = Reading::Classic);

/// Why a field's text was refused: `Horizontal amplitude: "abc" is not a number`.
std::string notANumber(std::string_view field, std::string_view text);

} // namespace drovan
