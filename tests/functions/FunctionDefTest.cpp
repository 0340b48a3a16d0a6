// SPDX-License-Identifier: GPL-3.0-or-later
#include "functions/FunctionDef.h"

#include "Approx.h"
#include "expr/Evaluator.h"
#include "expr/Printer.h"

#include <cmath>
#include <cstring>

namespace drovan {
namespace {

TEST(FunctionDef, TemplateAndBlank) {
    const FunctionDef t = makeTemplate();
    EXPECT_EQ(t.name, "Default values");
    EXPECT_EQ(t.expression->type, NodeError);
    EXPECT_EQ(t.derivative1->type, NodeError);
    EXPECT_EQ(t.derivative2->type, NodeError);
    // The step is the double nearest 0.01, widened: mantissa A3D70A3D70A3D800, exponent 3FF8.
    const unsigned char stepBytes[10] = {0x00, 0xD8, 0xA3, 0x70, 0x3D, 0x0A, 0xD7, 0xA3, 0xF8, 0x3F};
    EXPECT_EQ(std::memcmp(&t.step, stepBytes, 10), 0);
    EXPECT_EQ(t.intervalFrom, UndefinedValue);
    EXPECT_EQ(t.pen, (Pen{{255, 255, 255}, 1}));
    const std::uint8_t flags[] = {t.traced, t.visible, t.nature, t.recomputeOnZoom, t.continueAtSingularities,
                                  t.stopOnRightButton, t.stopNearStart, t.stopNearDrawn};
    const std::uint8_t expected[] = {0, 1, 0, 1, 1, 1, 1, 0};
    EXPECT_TRUE(std::equal(std::begin(flags), std::end(flags), std::begin(expected)));
    EXPECT_EQ(makeBlank().name, "");
}

TEST(FunctionDef, NewFunctionTakesTheTemplateButNotItsOptions) {
    FunctionDef t = makeTemplate();
    t.step = 0.5;
    t.intervalFrom = -2;
    t.pen = Pen{{1, 2, 3}, 4};
    t.nature = LevelCurve;
    t.kind = 0;
    t.recomputeOnZoom = 0;
    t.continueAtSingularities = 0;
    t.stopOnRightButton = 0;
    t.stopNearStart = 0;
    t.stopNearDrawn = 1;
    t.visible = 0;
    const FunctionDef f = makeFromTemplate("f", t);
    EXPECT_EQ(f.name, "f");
    EXPECT_EQ(f.step, 0.5L);
    EXPECT_EQ(f.intervalFrom, -2);
    EXPECT_EQ(f.pen, t.pen);
    EXPECT_EQ(f.nature, LevelCurve);
    EXPECT_EQ(f.recomputeOnZoom, 0);
    EXPECT_EQ(f.continueAtSingularities, 1);
    EXPECT_EQ(f.stopOnRightButton, 1);
    EXPECT_EQ(f.stopNearStart, 1);
    EXPECT_EQ(f.stopNearDrawn, 0);
    EXPECT_EQ(f.visible, 1);
    EXPECT_EQ(f.traced, 0);
}

TEST(FunctionDef, NamesAreExact) {
    FunctionList list;
    list.append(std::make_unique<FunctionDef>(makeTemplate()));
    list.append(std::make_unique<FunctionDef>(makeFromTemplate("Circle", list[0])));
    EXPECT_EQ(findByName(list, "Circle"), 1);
    EXPECT_EQ(findByName(list, "circle"), -1);
    EXPECT_EQ(findByName(list, "Default values"), 0);
    EXPECT_FALSE(removeFunction(list, 0));
    EXPECT_TRUE(removeFunction(list, 1));
    EXPECT_EQ(list.count(), 1);
}

TEST(FunctionDef, CopyIsDeep) {
    VariableCells cells;
    FunctionDef f = makeFromTemplate("f", makeTemplate());
    compileExpression(f, "x^2", cells);
    f.curves.append(std::make_unique<CurveRecord>());
    FunctionDef copy = f;
    EXPECT_NE(copy.expression.get(), f.expression.get());
    EXPECT_TRUE(treesEqual(*copy.expression, *f.expression));
    EXPECT_EQ(copy.curves.count(), 1);
}

struct CompileCase {
    std::uint8_t nature;
    CurveKind kind;
    const char* text;
    const char* expression;
    const char* derivative1;
    const char* derivative2;
};

TEST(CompileExpression, DerivedTreesByNature) {
    const CompileCase cases[] = {
        {Function, 0, "x^2", "x^2", "2*x", "Error"},
        {Function, 1, "sin y", "sin y", "cos y", "Error"},
        {Function, 2, "cos(t) , sin(t)", "cos t , sin t", "-sin t , cos t", "Error"},
        {Function, 3, "2a", "2*a", "2", "Error"},
        {Function, 4, "r*r", "r*r", "r+r", "Error"},
        {Function, 0, "t", "Error", "0", "Error"}, // y(x) knows only x
        {DiffEqOrder1, 0, "x*y", "x*y", "y", "x"},
        {DiffEqOrder1, 1, "r", "Error", "0", "0"},
    };
    VariableCells cells;
    for (const CompileCase& c : cases) {
        FunctionDef f = makeFromTemplate("f", makeTemplate());
        f.nature = c.nature;
        f.kind = c.kind;
        compileExpression(f, c.text, cells);
        EXPECT_EQ(printExpression(*f.expression), c.expression) << c.text;
        EXPECT_EQ(printExpression(*f.derivative1), c.derivative1) << c.text;
        EXPECT_EQ(printExpression(*f.derivative2), c.derivative2) << c.text;
    }
}

TEST(CompileExpression, TracedFlagAndCurves) {
    VariableCells cells;
    FunctionDef f = makeFromTemplate("f", makeTemplate());
    f.traced = 1;
    f.curves.append(std::make_unique<CurveRecord>());
    EXPECT_FALSE(compileExpression(f, "x", cells)); // an explicit function keeps its curves until retraced
    EXPECT_EQ(f.traced, 0);
    EXPECT_EQ(f.curves.count(), 1);

    f.nature = DiffEqOrder1;
    EXPECT_TRUE(compileExpression(f, "x", cells));
    EXPECT_EQ(f.traced, 1);
    EXPECT_TRUE(f.curves.empty());
    EXPECT_FALSE(compileExpression(f, "x", cells));

    // An explicit formula that no longer reads is drawn by nothing: its curves go at once.
    f.nature = Function;
    f.curves.append(std::make_unique<CurveRecord>());
    EXPECT_TRUE(compileExpression(f, "sin(", cells));
    EXPECT_TRUE(f.curves.empty());
    EXPECT_EQ(f.traced, 0);
    EXPECT_FALSE(compileExpression(f, "sin(", cells));
}

TEST(CompileExpression, LevelCurveOfTheRadius) {
    VariableCells cells;
    FunctionDef f = makeFromTemplate("f", makeTemplate());
    f.nature = LevelCurve;
    compileExpression(f, "r", cells);
    cells.cellX = 3;
    cells.cellY = 4;
    cells.cellR = 5;
    EXPECT_CLOSE(evaluate(*f.derivative1), 0.6L);
    EXPECT_CLOSE(evaluate(*f.derivative2), 0.8L);
    cells.cellX = cells.cellY = cells.cellR = 0;
    EXPECT_EQ(evaluate(*f.derivative1), UndefinedValue);
    EXPECT_EQ(evaluate(*f.derivative2), UndefinedValue);
}

TEST(CompileExpression, TextIsCutAt249Characters) {
    VariableCells cells;
    FunctionDef f = makeFromTemplate("f", makeTemplate());
    std::string text(247, '1');
    text += "+2x"; // the x is the 250th character
    compileExpression(f, text, cells);
    EXPECT_FALSE(hasError(*f.expression));
    EXPECT_FALSE(containsVariable(*f.expression, cells.variableX));
}

TEST(IntervalAndStepTexts, ConvertAndShowBack) {
    EXPECT_EQ(parseIntervalText("SCREEN"), UndefinedValue);
    EXPECT_EQ(parseIntervalText("screen"), 0);
    EXPECT_EQ(parseIntervalText("-2.5abc"), -2.5L);
    EXPECT_EQ(formatIntervalText(UndefinedValue), "SCREEN");
    EXPECT_EQ(formatIntervalText(-2.5L), "-2.5");
    EXPECT_FALSE(parseStepText("1E-8"));
    EXPECT_FALSE(parseStepText("0"));
    EXPECT_FALSE(parseStepText("-1"));
    EXPECT_FALSE(parseStepText("abc"));
    ASSERT_TRUE(parseStepText("1.0000001E-8"));
    EXPECT_EQ(*parseStepText("0.05"), 0.05L);
    EXPECT_EQ(formatStepText(0.01), "0.01");
}

} // namespace
} // namespace drovan
