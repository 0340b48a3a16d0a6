// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/Reading.h"
#include "expr/VariableCells.h"
#include "functions/FunctionDef.h"
#include "platform/Translatable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace drovan {

namespace text {
/// The pieces of the line, each completed by the formula printed back or the part of it
/// that reads, in quotes.
inline constexpr const char* ReadsAs = DROVAN_TEXT("Reads as: ");
inline constexpr const char* CannotBeReadAfter = DROVAN_TEXT("Cannot be read after ");
inline constexpr const char* CannotBeReadAtStart = DROVAN_TEXT("Cannot be read from its start");
inline constexpr const char* InStandardSyntax = DROVAN_TEXT(" in standard syntax");
inline constexpr const char* InClassicSyntax = DROVAN_TEXT(" in classic syntax");
inline constexpr const char* StandardSyntaxReads = DROVAN_TEXT(" (standard syntax reads ");
inline constexpr const char* ClassicSyntaxReads = DROVAN_TEXT(" (classic syntax reads ");
inline constexpr const char* StandardSyntaxCannot = DROVAN_TEXT(" (standard syntax cannot read it)");
inline constexpr const char* ClassicSyntaxCannot = DROVAN_TEXT(" (classic syntax cannot read it)");
} // namespace text

/// The text a marked piece of text shows: itself here and in drovan-cli, its translation in
/// the desktop program.
using ShownPiece = std::function<std::string(const char*)>;

/// What the Functions dialog shows under its formula while the user types: the formula as a
/// function of that nature and kind reads it, printed back ("Reads as: (sin x)/x"), or where
/// reading fails ("Cannot be read after \"sin(\""). Where the other reading gives another
/// tree, the line says which reading it used and what the other one gives. Empty for an
/// empty text. The text is cut to the formula's limit first, as Confirm cuts it.
std::string readsAsLine(std::string_view formula, std::uint8_t nature, CurveKind kind,
                        const VariableCells& cells, Reading reading, const ShownPiece& shown = {});

} // namespace drovan
