// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/Reading.h"
#include "expr/VariableCells.h"
#include "functions/FunctionDef.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace drovan {

namespace text {
inline constexpr std::string_view ReadsAs = "Reads as: ";
/// Followed by the readable beginning of the text in quotes.
inline constexpr std::string_view CannotBeReadAfter = "Cannot be read after ";
inline constexpr std::string_view CannotBeReadAtStart = "Cannot be read from its start";
} // namespace text

/// What the Functions dialog shows under its formula while the user types: the formula as a
/// function of that nature and kind reads it, printed back ("Reads as: (sin x)/x"), or where
/// reading fails ("Cannot be read after \"sin(\""). Where the other reading gives another
/// tree, the line says which reading it used and what the other one gives. Empty for an
/// empty text. The text is cut to the formula's limit first, as Confirm cuts it.
std::string readsAsLine(std::string_view formula, std::uint8_t nature, CurveKind kind,
                        const VariableCells& cells, Reading reading);

} // namespace drovan
