// SPDX-License-Identifier: GPL-3.0-or-later
#include "functions/FormulaReading.h"

#include "expr/Evaluator.h"
#include "expr/Printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace drovan {
namespace {

// Checks the line of text that tells how a formula is read, and that compiling the formula follows
// the same reading. A table of formulas goes through readsAsLine with a nature and a reading; a
// second test compiles one formula both ways and evaluates it. The readings differ in how far a
// function name reaches: for sin(x)/x the standard one divides the sine by x, the classic one
// takes the sine of x/x.
TEST(FormulaReading, TheLineUnderTheFormula) {
    struct Case {
        std::string_view formula;
        std::uint8_t nature;
        Reading reading;
        std::string_view line;
    };
    // The other reading is named where the two differ, so x^2+1 gets one reading and sin(x)/x gets
    // both. A blank formula gives an empty line.
    const Case cases[] = {
        {"", Function, Reading::Standard, ""},
        {"   ", Function, Reading::Standard, ""},
        {"x^2+1", Function, Reading::Standard, "Reads as: x^2+1"},
        {"sin x*2", Function, Reading::Standard, "Reads as: sin(x*2)"},
        {"sin(x)/x", Function, Reading::Standard,
         "Reads as: (sin x)/x in standard syntax (classic syntax reads sin(x/x))"},
        {"sin(x)/x", Function, Reading::Classic,
         "Reads as: sin(x/x) in classic syntax (standard syntax reads (sin x)/x)"},
        {"sin(", Function, Reading::Standard, "Cannot be read after \"sin(\""},
        {"x^2+q", Function, Reading::Standard, "Cannot be read after \"x^2+\""},
        {"+x", Function, Reading::Standard, "Cannot be read from its start"},
        {"e^x", Function, Reading::Classic,
         "Cannot be read from its start in classic syntax (standard syntax reads 2.71828182845904524^x)"},
        // Unreadable both ways, to the same tree.
        {"1e3", Function, Reading::Standard, "Cannot be read after \"1e\""},
        {"e", Function, Reading::Classic,
         "Cannot be read from its start in classic syntax (standard syntax reads 2.71828182845904524)"},
        // The variables are those of the nature: y is no variable of an explicit function.
        {"x*y", Function, Reading::Standard, "Cannot be read after \"x*\""},
        {"x*y , x-y", DiffEqOrder1, Reading::Standard, "Reads as: x*y , x-y"},
        {"r*sin(a)^2", LevelCurve, Reading::Standard,
         "Reads as: r*(sin a)^2 in standard syntax (classic syntax reads r*(sin(a^2)))"},
    };
    VariableCells cells;
    for (const Case& c : cases)
        EXPECT_EQ(readsAsLine(c.formula, c.nature, 0, cells, c.reading), c.line) << c.formula;
}

TEST(FormulaReading, ConfirmReadsAsTheLineSays) {
    VariableCells cells;
    FunctionDef function = makeFromTemplate("sinc", makeTemplate());
    compileExpression(function, "sin(x)/x", cells, Reading::Standard);
    // At 2 the readings give different values: sin(2)/2 in standard, sin(2/2) = sin(1) in classic.
    cells.cellX = 2;
    EXPECT_EQ(evaluate(*function.expression), std::sin(2.0L) / 2);
    EXPECT_EQ(printExpression(*function.derivative1), "(x*(cos x)-(sin x))/x^2");
    // Without a reading argument the formula is compiled in the classic one.
    compileExpression(function, "sin(x)/x", cells);
    EXPECT_EQ(evaluate(*function.expression), std::sin(1.0L));
}

} // namespace
} // namespace drovan
