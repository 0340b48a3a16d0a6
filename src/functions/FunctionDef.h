// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"
#include "expr/VariableCells.h"
#include "platform/Colour.h"
#include "curves/CurveVector.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drovan {

enum Nature : std::uint8_t {
    Function = 0,
    DiffEqOrder1 = 1,
    LevelCurve = 2,
    LevelGradient = 3,
    DiffEqOrder2 = 4,
};

/// Index of the entry chosen in the "Type" list of a nature (see kindText).
using CurveKind = std::int16_t;

/// Everything the user can draw: the formula, its derived trees, how it is traced and drawn,
/// and the curves already drawn for it.
struct FunctionDef {
    std::string name;
    ExprTree expression = makeErrorNode();
    ExprTree derivative1 = makeErrorNode();
    ExprTree derivative2 = makeErrorNode();
    CurveVector curves;
    long double step = 0.01; // the double nearest 0.01, widened
    long double intervalFrom = UndefinedValue;
    long double intervalTo = UndefinedValue;
    Pen pen{{255, 255, 255}, 1};
    std::uint8_t traced = 0;
    std::uint8_t visible = 1;
    std::uint8_t nature = Function;
    std::uint8_t recomputeOnZoom = 1;
    std::uint8_t continueAtSingularities = 1;
    std::uint8_t stopOnRightButton = 1;
    std::uint8_t stopNearStart = 1;
    std::uint8_t stopNearDrawn = 0;
    CurveKind kind = 0;

    FunctionDef() = default;
    FunctionDef(const FunctionDef& other);
    FunctionDef& operator=(const FunctionDef& other);
    FunctionDef(FunctionDef&&) noexcept = default;
    FunctionDef& operator=(FunctionDef&&) noexcept = default;
};

using FunctionList = PointerVector<FunctionDef>;

inline constexpr std::string_view TemplateName = "Default values";
/// Steps must be above the extended value nearest 1E-8.
inline constexpr long double MinimumStep = 1E-8L;
/// The formula edit field holds at most this many characters.
inline constexpr std::size_t MaxFormulaLength = 249;

FunctionDef makeTemplate();
FunctionDef makeBlank();
FunctionDef makeFromTemplate(std::string_view name, const FunctionDef& templ);
/// Index of the first function whose name equals the text exactly, or -1.
int findByName(const FunctionList& functions, std::string_view name);
/// Parses the text with the variables of the function's kind and rebuilds the derived trees;
/// true when curves were removed. An explicit function keeps its curves until it is traced
/// again, unless the text does not read: an erroneous function keeps no curves.
bool compileExpression(FunctionDef& function, std::string_view text, const VariableCells& cells);
void renameFunction(FunctionDef& function, std::string_view name);
/// Releases the function at index (never 0) and shifts the later entries down.
bool removeFunction(FunctionList& functions, int index);

/// The variable a formula of nature Function and that kind is written in.
const Variable& explicitVariable(CurveKind kind, const VariableCells& cells);

/// "SCREEN" stands for UndefinedValue; other texts convert by their longest numeric prefix, or 0.
long double parseIntervalText(std::string_view text);
/// "%Lg", or "SCREEN" for UndefinedValue.
std::string formatIntervalText(long double value);
/// The step a text asks for, or nullopt when it is not above MinimumStep.
std::optional<long double> parseStepText(std::string_view text);
std::string formatStepText(long double step);

} // namespace drovan
