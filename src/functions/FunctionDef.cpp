// SPDX-License-Identifier: GPL-3.0-or-later
#include "functions/FunctionDef.h"

#include "expr/Derivative.h"
#include "expr/Parser.h"
#include "expr/TotalDerivative.h"
#include "functions/DecimalText.h"
#include "functions/NumberText.h"

namespace drovan {

// Copies and compares function definitions, makes new ones, compiles their formulas and converts
// their interval and step fields to and from text. In compileExpression, formulaVariables picks
// the names the parser may use, and deriveField builds the derived trees from the parsed one. Both
// go by nature and kind, which must therefore be set before a formula is compiled. Copies share
// one field list without the curves, so a full copy and sharingCurves differ only in how they take
// the curve records.
FunctionDef::FunctionDef(const FunctionDef& other) {
    *this = other;
}

namespace {
// Every field but the curves.
void copyDefinition(FunctionDef& to, const FunctionDef& from) {
    // A field added to FunctionDef must be added here and in sameDefinition: copying is written by
    // hand, and a field left out would keep the target's old value.
    to.name = from.name;
    to.expression = from.expression;
    to.derivative1 = from.derivative1;
    to.derivative2 = from.derivative2;
    to.step = from.step;
    to.intervalFrom = from.intervalFrom;
    to.intervalTo = from.intervalTo;
    to.pen = from.pen;
    to.traced = from.traced;
    to.visible = from.visible;
    to.nature = from.nature;
    to.recomputeOnZoom = from.recomputeOnZoom;
    to.continueAtSingularities = from.continueAtSingularities;
    to.stopOnRightButton = from.stopOnRightButton;
    to.stopNearStart = from.stopNearStart;
    to.stopNearDrawn = from.stopNearDrawn;
    to.kind = from.kind;
    to.integrator = from.integrator;
}

bool sameTree(const CompiledTree& a, const CompiledTree& b) {
    // Either tree may be null, and treesEqual needs two nodes: two nulls count as equal, one null
    // beside a tree as different.
    if (!a || !b) return !a && !b;
    return treesEqual(*a, *b);
}
} // namespace

FunctionDef& FunctionDef::operator=(const FunctionDef& other) {
    if (this == &other) return *this;
    copyDefinition(*this, other);
    curves = other.curves;
    origins = other.origins;
    return *this;
}

FunctionDef sharingCurves(const FunctionDef& function) {
    FunctionDef copy;
    copyDefinition(copy, function);
    copy.curves = CurveVector::sharing(function.curves);
    copy.origins = function.origins;
    return copy;
}

bool sameDefinition(const FunctionDef& a, const FunctionDef& b) {
    // The trees come last, so they are walked only when all the plain fields agree.
    return a.name == b.name && a.step == b.step && a.intervalFrom == b.intervalFrom &&
           a.intervalTo == b.intervalTo && a.pen == b.pen && a.traced == b.traced && a.visible == b.visible &&
           a.nature == b.nature && a.recomputeOnZoom == b.recomputeOnZoom &&
           a.continueAtSingularities == b.continueAtSingularities &&
           a.stopOnRightButton == b.stopOnRightButton && a.stopNearStart == b.stopNearStart &&
           a.stopNearDrawn == b.stopNearDrawn && a.kind == b.kind && a.integrator == b.integrator &&
           sameTree(a.expression, b.expression) && sameTree(a.derivative1, b.derivative1) &&
           sameTree(a.derivative2, b.derivative2);
}

FunctionDef makeTemplate() {
    FunctionDef function;
    function.name = TemplateName;
    return function;
}

FunctionDef makeBlank() {
    return FunctionDef{};
}

FunctionDef makeFromTemplate(std::string_view name, const FunctionDef& templ) {
    // The formula and its derivatives are not taken over: they stay error nodes until
    // compileExpression is called. Nature and kind are, and that call reads them to choose the
    // variables.
    FunctionDef function;
    function.name = name;
    function.step = templ.step;
    function.intervalFrom = templ.intervalFrom;
    function.intervalTo = templ.intervalTo;
    function.pen = templ.pen;
    function.nature = templ.nature;
    function.kind = templ.kind;
    function.recomputeOnZoom = templ.recomputeOnZoom;
    // The options are not inherited: every new function starts with these.
    function.continueAtSingularities = true;
    function.stopOnRightButton = true;
    function.stopNearStart = true;
    function.stopNearDrawn = false;
    function.visible = true;
    function.traced = false;
    return function;
}

int findByName(const FunctionList& functions, std::string_view name) {
    // The comparison is exact, case and blanks included. The lowest index wins when two functions
    // share a name, which renameFunction does not prevent.
    for (int i = 0; i < functions.count(); ++i)
        if (functions[i].name == name) return i;
    return -1;
}

const Variable& explicitVariable(ExplicitKind kind, const VariableCells& cells) {
    switch (kind) {
    case ExplicitKind::RectXofY:
        return cells.variableY;
    case ExplicitKind::PolarRofA:
        return cells.variableA;
    case ExplicitKind::PolarAofR:
        return cells.variableR;
    case ExplicitKind::RectParametric:
    case ExplicitKind::PolarParametric:
        return cells.variableT;
    case ExplicitKind::RectYofX:
        break;
    }
    // RectYofX shares this return with kind numbers outside the enum: a kind of 9, for one, is
    // read as a formula in x.
    return cells.variableX;
}

ExprTree deriveField(const ExprNode& expression, std::uint8_t nature, CurveKind kind, int field,
                     const VariableCells& cells) {
    if (nature == Function)
        return field == 1 ? derivative(expression, explicitVariable(static_cast<ExplicitKind>(kind), cells))
                          : nullptr;
    // The kind plays no part here: for x*y, field 1 is the derivative y and field 2 the derivative
    // x, for SlopeX too.
    if (nature == DiffEqOrder1) return derivative(expression, field == 1 ? cells.variableX : cells.variableY);
    return field == 1 ? deriveTotalX(expression, cells.plane()) : deriveTotalY(expression, cells.plane());
}

FormulaVariables formulaVariables(std::uint8_t nature, CurveKind kind, const VariableCells& cells) {
    // The pointers refer into cells, which must outlive the result. Unused slots stay null, and
    // count keeps them out of list().
    if (nature == Function) return {{&explicitVariable(static_cast<ExplicitKind>(kind), cells)}, 1};
    if (nature == DiffEqOrder1) return {{&cells.variableX, &cells.variableY}, 2};
    return {{&cells.variableX, &cells.variableY, &cells.variableR, &cells.variableA}, 4};
}

bool compileExpression(FunctionDef& function, std::string_view text, const VariableCells& cells,
                       Reading reading) {
    const ParseOptions options{.reading = reading, .parameters = cells.parameters.variables()};
    // A text of 300 characters loses its last 51 before the parser sees it, so the cut can fall
    // inside a name or a bracket and change how the formula reads.
    if (text.size() > MaxFormulaLength) text = text.substr(0, MaxFormulaLength);
    const FormulaVariables variables = formulaVariables(function.nature, function.kind, cells);
    bool curvesRemoved = false;
    function.expression.reset();
    // The curves of the old formula go (an explicit function's when it is traced again), and
    // nothing makes them again.
    function.origins.clear();
    if (function.nature == Function) {
        function.expression = parseExpression(text, variables.list(), options);
        function.derivative1 = deriveField(*function.expression, Function, function.kind, 1, cells);
        function.traced = false;
        // A formula that is traced again replaces its curves then; one that no longer reads
        // is not traced, and nothing may stay drawn for it.
        if (hasError(*function.expression) && !function.curves.empty()) {
            clearCurves(function.curves);
            return true;
        }
        // False means that no curves were removed, not that the formula reads: an erroneous one
        // that had no curves also ends here.
        return false;
    }
    // The other natures count as traced at once and lose their curves whatever the new text is, so
    // the result tells only whether there were any.
    function.traced = true;
    if (!function.curves.empty()) {
        clearCurves(function.curves);
        curvesRemoved = true;
    }
    function.expression = parseExpression(text, variables.list(), options);
    function.derivative1 = deriveField(*function.expression, function.nature, function.kind, 1, cells);
    function.derivative2 = deriveField(*function.expression, function.nature, function.kind, 2, cells);
    return curvesRemoved;
}

void renameFunction(FunctionDef& function, std::string_view name) {
    function.name = name;
}

bool removeFunction(FunctionList& functions, int index) {
    if (index == 0) return false;
    return functions.removeAt(index);
}

std::optional<long double> parseIntervalText(std::string_view text, Reading reading) {
    // The match is exact: "screen", or a blank before the word, goes on to be read as a number or
    // formula. There 2*PI becomes 2*pi before parsing.
    if (text == "SCREEN") return UndefinedValue;
    return readNumberField(text, LetterCase::Upper, reading);
}

std::string formatIntervalText(long double value) {
    return value == UndefinedValue ? std::string("SCREEN") : formatLg(value);
}

std::optional<long double> parseStepText(std::string_view text, Reading reading) {
    const std::optional<long double> step = readNumberField(text, LetterCase::AsTyped, reading);
    // The negated comparison refuses a NaN along with zero, negative steps and MinimumStep itself:
    // 2E-8 passes, 0 does not.
    if (!step || !(*step > MinimumStep)) return std::nullopt;
    return step;
}

std::string formatStepText(long double step) {
    return formatLg(step);
}

} // namespace drovan
