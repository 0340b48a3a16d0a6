// SPDX-License-Identifier: GPL-3.0-or-later
#include "functions/FormulaReading.h"

#include "expr/Parser.h"
#include "expr/Printer.h"

namespace drovan {
namespace {

// Builds the line that tells how a formula is understood, by parsing it under both readings and
// comparing the trees. The chosen reading decides the first part of the line; the other one is
// mentioned only when its tree differs. Fixed wording goes through the caller's translation, while
// formulas and quoted input are added as they are.
std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

} // namespace

std::string readsAsLine(std::string_view formula, std::uint8_t nature, CurveKind kind,
                        const VariableCells& cells, Reading reading, const ShownPiece& shown) {
    const auto piece = [&](const char* text) { return shown ? shown(text) : std::string(text); };
    // Cut before anything else, so that both parses and the readable prefix refer to the same
    // text.
    formula = formula.substr(0, std::min(formula.size(), MaxFormulaLength));
    if (formula.find_first_not_of(' ') == std::string_view::npos) return {};
    const FormulaVariables variables = formulaVariables(nature, kind, cells);
    const Reading other = reading == Reading::Standard ? Reading::Classic : Reading::Standard;
    const auto parameters = cells.parameters.variables();
    // Both parses get the same variables and parameters, so a difference between the trees comes
    // from the reading alone.
    const ExprTree tree =
        parseExpression(formula, variables.list(), {.reading = reading, .parameters = parameters});
    const ExprTree otherTree =
        parseExpression(formula, variables.list(), {.reading = other, .parameters = parameters});

    std::string line;
    if (!hasError(*tree)) {
        line = piece(text::ReadsAs) + printExpression(*tree);
    } else {
        // A length of 0 leaves nothing to quote, so that case has its own wording.
        const std::size_t readable = readableLength(formula, variables.list(), reading, parameters);
        line = readable == 0 ? piece(text::CannotBeReadAtStart)
                             : piece(text::CannotBeReadAfter) + quoted(formula.substr(0, readable));
    }
    if (treesEqual(*tree, *otherTree)) return line;
    const bool standard = reading == Reading::Standard;
    line += piece(standard ? text::InStandardSyntax : text::InClassicSyntax);
    if (hasError(*otherTree))
        return line + piece(standard ? text::ClassicSyntaxCannot : text::StandardSyntaxCannot);
    // The "reads" pieces leave their parenthesis open for the formula, hence the closing one here;
    // the "cannot" pieces above already contain theirs.
    return line + piece(standard ? text::ClassicSyntaxReads : text::StandardSyntaxReads) +
           printExpression(*otherTree) + ")";
}

} // namespace drovan
