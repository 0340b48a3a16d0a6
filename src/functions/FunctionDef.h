// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves/CurveVector.h"
#include "expr/CompiledTree.h"
#include "expr/ExprNode.h"
#include "expr/Reading.h"
#include "expr/VariableCells.h"
#include "functions/CurveOrigin.h"
#include "functions/IntegratorChoice.h"
#include "platform/Colour.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

enum Nature : std::uint8_t {
    Function = 0,
    DiffEqOrder1 = 1,
    LevelCurve = 2,
    LevelGradient = 3,
    DiffEqOrder2 = 4,
};

/// Index of the entry chosen in the "Type" list of a nature, as the function file stores it.
using CurveKind = std::int16_t;

/// The kinds of nature Function, in the order of the "Type" list.
enum class ExplicitKind : CurveKind {
    RectYofX,        // "Rect y(x)"
    RectXofY,        // "Rect x(y)"
    RectParametric,  // "Rect y,x (t)"
    PolarRofA,       // "Pol r(a)"
    PolarAofR,       // "Pol a(r)"
    PolarParametric, // "Pol r,a (t)"
};

/// The kinds of nature DiffEqOrder1, in the order of the "Type" list.
enum class DiffEqKind : CurveKind {
    SlopeY, // "Rect y'(x,y)": y' = f(x, y)
    SlopeX, // "Rect x'(y,x)": x' = f(y, x)
    System, // "Rect x',y' (x,y)": the pair x' = P(x, y), y' = Q(x, y)
};

/// The number of kinds (rows of the "Type" list) of a nature; the other natures have one.
constexpr int kindCount(std::uint8_t nature) {
    switch (nature) {
    case Function:
        return 6;
    case DiffEqOrder1:
        return 3;
    default:
        return 1;
    }
}

/// Everything the user can draw: the formula, its derived trees, how it is traced and drawn,
/// and the curves already drawn for it. Each tree is kept with its compiled evaluator, which
/// the tracers use; assigning a tree compiles it.
struct FunctionDef {
    std::string name;
    CompiledTree expression = makeErrorNode();
    /// By nature: Function, the derivative of the expression with respect to the kind's
    /// variable (a pair of derivatives for a pair); DiffEqOrder1, the partial derivative with
    /// respect to x; LevelCurve, LevelGradient and DiffEqOrder2, the total derivative with
    /// respect to x through r and a.
    CompiledTree derivative1 = makeErrorNode();
    /// By nature: Function, an error node (unused); DiffEqOrder1, the partial derivative with
    /// respect to y; the others, the total derivative with respect to y through r and a.
    CompiledTree derivative2 = makeErrorNode();
    CurveVector curves;
    /// What made the curves, run by run in their order (a point-initiated function's): kept
    /// in step with `curves`, so that a changed parameter makes each run again.
    std::vector<CurveOrigin> origins;
    long double step = 0.01; // the double nearest 0.01, widened
    long double intervalFrom = UndefinedValue;
    long double intervalTo = UndefinedValue;
    Pen pen{{255, 255, 255}, 1};
    bool traced = false;
    bool visible = true;
    Nature nature = Function;
    bool recomputeOnZoom = true;
    bool continueAtSingularities = true;
    bool stopOnRightButton = true;
    bool stopNearStart = true;
    bool stopNearDrawn = false;
    CurveKind kind = 0;
    /// How a first-order differential equation is integrated (nature DiffEqOrder1).
    IntegratorChoice integrator;

    ExplicitKind explicitKind() const { return static_cast<ExplicitKind>(kind); }
    DiffEqKind diffEqKind() const { return static_cast<DiffEqKind>(kind); }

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
/// A formula is read from at most this many characters: what the dialog's formula edit holds
/// beyond them (it takes up to 749) is not read.
inline constexpr std::size_t MaxFormulaLength = 249;

/// A copy that holds the same curve records (and their origins) as `function`, shared and
/// not copied.
FunctionDef sharingCurves(const FunctionDef& function);
/// Whether every field but the curves is the same (the trees compared node by node).
bool sameDefinition(const FunctionDef& a, const FunctionDef& b);

FunctionDef makeTemplate();
FunctionDef makeBlank();
FunctionDef makeFromTemplate(std::string_view name, const FunctionDef& templ);
/// Index of the first function whose name equals the text exactly, or -1.
int findByName(const FunctionList& functions, std::string_view name);
/// The variables a formula of that nature and kind is written in, in the order the parser
/// tries them.
struct FormulaVariables {
    std::array<const Variable*, 4> names{};
    std::size_t count = 0;
    std::span<const Variable* const> list() const { return {names.data(), count}; }
};
FormulaVariables formulaVariables(std::uint8_t nature, CurveKind kind, const VariableCells& cells);
/// Parses the text with the variables of the function's kind and rebuilds the derived trees;
/// true when curves were removed. An explicit function keeps its curves until it is traced
/// again, unless the text does not read: an erroneous function keeps no curves.
bool compileExpression(FunctionDef& function, std::string_view text, const VariableCells& cells,
                       Reading reading = Reading::Classic);
/// The tree compileExpression derives from the formula for derivative1 (field 1) or
/// derivative2 (field 2) of a function of that nature and kind; null for a field it does not
/// derive (derivative2 of an explicit function).
ExprTree deriveField(const ExprNode& expression, std::uint8_t nature, CurveKind kind, int field,
                     const VariableCells& cells);
void renameFunction(FunctionDef& function, std::string_view name);
/// Releases the function at index (never 0) and shifts the later entries down.
bool removeFunction(FunctionList& functions, int index);

/// The variable a formula of nature Function and that kind is written in.
const Variable& explicitVariable(ExplicitKind kind, const VariableCells& cells);

/// The value of an interval end typed in its upper-case field: "SCREEN" stands for
/// UndefinedValue; any other text is a number or a formula without variables
/// (readNumberField); nullopt when it is neither.
std::optional<long double> parseIntervalText(std::string_view text, Reading reading = Reading::Classic);
/// "%Lg", or "SCREEN" for UndefinedValue.
std::string formatIntervalText(long double value);
/// The step a text asks for (a number or a formula without variables), or nullopt when it
/// reads as none or is not above MinimumStep.
std::optional<long double> parseStepText(std::string_view text, Reading reading = Reading::Classic);
std::string formatStepText(long double step);

} // namespace drovan
