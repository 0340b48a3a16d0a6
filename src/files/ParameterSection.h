// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/Parameters.h"
#include "expr/VariableCells.h"
#include "functions/FunctionDef.h"
#include "platform/Translatable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

/// A parameter as a file holds it.
struct StoredParameter {
    std::string name;
    long double value = 0;
    ParameterRange range;
};

/// The formulas of a function that reads parameters, repeated in the parameter section: the
/// records hold them too, but a reader meets the records before it knows the parameters, and
/// reads their names there as errors.
struct StoredFormulas {
    std::uint16_t index = 0;
    std::string expression, derivative1, derivative2;
};

/// What the parameter section of a function file holds. The start point of each stored curve
/// needs no entry: it is the curve's own point with curve parameter 0.
struct ParameterSectionContents {
    std::vector<StoredParameter> parameters;
    std::vector<StoredFormulas> formulas;
};

/// The payload of the parameter section: the u16 number of parameters, then for each, in the
/// order defined, its name (u16 length and bytes), value, from, to and step (10-byte reals);
/// then the u16 number of functions whose trees read a parameter, and for each, in list order,
/// its u16 index and its formula and two derived trees as printed (u32 length and bytes).
/// nullopt when no parameter is defined: a state without parameters writes no section.
std::optional<std::string> parameterSection(const FunctionList& functions, const ParameterTable& parameters);

/// The contents of a payload for a list of that many functions; nullopt for one that
/// parameterSection would not write (a name the table would refuse, a value or range it
/// would refuse, an index out of the list or not above the one before, bytes missing or left
/// over).
std::optional<ParameterSectionContents> readParameterSection(std::string_view payload, int functionCount);

namespace text {
/// Filled with the parameter's name and the reason its table gives.
inline constexpr const char* ParameterOfTheFile = DROVAN_TEXT("The parameter %1 of the file: %2");
} // namespace text

/// Why the parameters of a file cannot join the table (a name that begins like one of its
/// parameters), or an empty text.
std::string parameterConflict(const ParameterSectionContents& contents, const ParameterTable& parameters);

/// Whether a parameter the table has already takes the file's value and range.
enum class ParameterValues { FromFile, KeepCurrent };

/// Defines the file's parameters in the cells' table (and sets those it has, unless told to
/// keep them), then reads the repeated formulas into the functions they belong to, over the
/// cells and those parameters. parameterConflict must have answered an empty text.
void applyParameterSection(const ParameterSectionContents& contents, FunctionList& functions,
                           VariableCells& cells, ParameterValues values);

} // namespace drovan
