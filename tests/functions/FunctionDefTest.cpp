// SPDX-License-Identifier: GPL-3.0-or-later
#include "functions/FunctionDef.h"

#include "Approx.h"
#include "expr/Evaluator.h"
#include "expr/Printer.h"

#include <cmath>
#include <cstring>

namespace drovan {
namespace {

// Checks the function record from its creation to its copies, the compilation of formulas into it,
// and the texts of the interval and step fields. Records start from the template;
// compileExpression then fills an expression tree and two derivative trees, whose content depends
// on the nature and kind set beforehand. Evaluating a tree reads the variable cells as they stand
// at that moment. The copy tests fill one record with unusual values and compare its copies with
// it member by member.
TEST(FunctionDef, TemplateAndBlank) {
    const FunctionDef t = makeTemplate();
    EXPECT_EQ(t.name, "Default values");
    EXPECT_EQ(t.expression->type, NodeError);
    EXPECT_EQ(t.derivative1->type, NodeError);
    EXPECT_EQ(t.derivative2->type, NodeError);
    // The step is the double nearest 0.01, widened: mantissa A3D70A3D70A3D800, exponent 3FF8.
    const unsigned char stepBytes[10] = {0x00, 0xD8, 0xA3, 0x70, 0x3D, 0x0A, 0xD7, 0xA3, 0xF8, 0x3F};
    // Ten bytes are the whole of an x87 extended value; a long double is stored with padding after
    // them, which must not be compared. The table starts with the lowest byte.
    EXPECT_EQ(std::memcmp(&t.step, stepBytes, 10), 0);
    EXPECT_EQ(t.intervalFrom, UndefinedValue);
    EXPECT_EQ(t.pen, (Pen{{255, 255, 255}, 1}));
    const std::uint8_t flags[] = {t.traced,
                                  t.visible,
                                  t.nature,
                                  t.recomputeOnZoom,
                                  t.continueAtSingularities,
                                  t.stopOnRightButton,
                                  t.stopNearStart,
                                  t.stopNearDrawn};
    // In the order above, traced, nature and stopNearDrawn are 0 and the other five are 1.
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
    // The flags are set opposite to the template's defaults, so that a flag taken over can be told
    // from one that is reset.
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
    // recomputeOnZoom came over from the template, but from here on the flags are back at their
    // defaults whatever the template holds.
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
    // The search respects upper and lower case and gives -1 when no name matches.
    EXPECT_EQ(findByName(list, "circle"), -1);
    EXPECT_EQ(findByName(list, "Default values"), 0);
    // Index 0 holds the template, which cannot be removed, so the list still counts one record at
    // the end.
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
    // Different addresses with equal content show that the tree was cloned and not shared.
    EXPECT_NE(copy.expression.get(), f.expression.get());
    EXPECT_TRUE(treesEqual(*copy.expression, *f.expression));
    EXPECT_EQ(copy.curves.count(), 1);
}

// Every field away from its default, so that a field the copy forgets shows.
FunctionDef everyFieldSet(const VariableCells& cells) {
    FunctionDef f;
    f.name = "every field";
    // Nature and kind come before compiling, since they decide which variables the formula may use
    // and which derivative trees are built.
    f.nature = DiffEqOrder1;
    f.kind = 2;
    compileExpression(f, "y , -x*t", cells);
    // Curves are added after compiling, because compileExpression can release those a record
    // already holds.
    auto curve = std::make_unique<CurveRecord>();
    curve->appendPoint(1, 2, 3);
    curve->appendPoint(-4, UndefinedValue, 0.5L);
    f.curves.append(std::move(curve));
    f.curves.append(std::make_unique<CurveRecord>());
    f.step = 0.25L;
    f.intervalFrom = -1.5L;
    f.intervalTo = 7;
    f.pen = Pen{{10, 20, 30}, 3};
    // Set after compiling, which writes this flag itself.
    f.traced = 1;
    f.visible = 0;
    f.recomputeOnZoom = 0;
    f.continueAtSingularities = 0;
    f.stopOnRightButton = 0;
    f.stopNearStart = 0;
    f.stopNearDrawn = 1;
    return f;
}

// Compares two records member by member. Trees and curves must have equal content at different
// addresses. A failed ASSERT leaves this helper only, so the calling test goes on.
void expectSameFields(const FunctionDef& copy, const FunctionDef& f) {
    EXPECT_EQ(copy.name, f.name);
    for (auto tree : {&FunctionDef::expression, &FunctionDef::derivative1, &FunctionDef::derivative2}) {
        ASSERT_TRUE(copy.*tree);
        EXPECT_NE((copy.*tree).get(), (f.*tree).get()); // a tree of its own
        EXPECT_TRUE(treesEqual(*(copy.*tree), *(f.*tree))) << printExpression(*(copy.*tree));
    }
    ASSERT_EQ(copy.curves.count(), f.curves.count());
    for (int i = 0; i < f.curves.count(); ++i) {
        EXPECT_NE(&copy.curves[i], &f.curves[i]);
        // Equal sizes are required first, because the loop below advances the copy's iterator
        // without looking for its end.
        ASSERT_EQ(copy.curves[i].size(), f.curves[i].size());
        auto point = copy.curves[i].begin();
        for (const CurvePoint& p : f.curves[i]) {
            // Plain == also works for a coordinate that is UndefinedValue: the marker equals
            // itself, which a NaN would not.
            EXPECT_TRUE(point->x == p.x && point->y == p.y && point->param == p.param);
            ++point;
        }
    }
    EXPECT_EQ(copy.step, f.step);
    EXPECT_EQ(copy.intervalFrom, f.intervalFrom);
    EXPECT_EQ(copy.intervalTo, f.intervalTo);
    EXPECT_EQ(copy.pen, f.pen);
    EXPECT_EQ(copy.traced, f.traced);
    EXPECT_EQ(copy.visible, f.visible);
    EXPECT_EQ(copy.nature, f.nature);
    EXPECT_EQ(copy.recomputeOnZoom, f.recomputeOnZoom);
    EXPECT_EQ(copy.continueAtSingularities, f.continueAtSingularities);
    EXPECT_EQ(copy.stopOnRightButton, f.stopOnRightButton);
    EXPECT_EQ(copy.stopNearStart, f.stopNearStart);
    EXPECT_EQ(copy.stopNearDrawn, f.stopNearDrawn);
    EXPECT_EQ(copy.kind, f.kind);
}

TEST(FunctionDef, CopiesKeepEveryField) {
    VariableCells cells;
    const FunctionDef f = everyFieldSet(cells);
    // The fixture must differ from a fresh record in every field it sets.
    const FunctionDef fresh;
    // A default-built record already holds its three trees, which is why they can be dereferenced
    // here.
    ASSERT_FALSE(treesEqual(*f.expression, *fresh.expression));
    ASSERT_FALSE(treesEqual(*f.derivative1, *fresh.derivative1));
    ASSERT_FALSE(treesEqual(*f.derivative2, *fresh.derivative2));
    ASSERT_TRUE(f.step != fresh.step && f.intervalFrom != fresh.intervalFrom &&
                f.intervalTo != fresh.intervalTo);
    ASSERT_TRUE(f.traced != fresh.traced && f.visible != fresh.visible && f.nature != fresh.nature &&
                f.recomputeOnZoom != fresh.recomputeOnZoom &&
                f.continueAtSingularities != fresh.continueAtSingularities &&
                f.stopOnRightButton != fresh.stopOnRightButton && f.stopNearStart != fresh.stopNearStart &&
                f.stopNearDrawn != fresh.stopNearDrawn && f.kind != fresh.kind && !(f.pen == fresh.pen));

    const FunctionDef constructed(f);
    expectSameFields(constructed, f);

    // The target has trees and a curve of its own, so the assignment must replace content and not
    // just fill an empty record.
    FunctionDef assigned = makeTemplate();
    assigned.curves.append(std::make_unique<CurveRecord>());
    assigned = f;
    expectSameFields(assigned, f);

    // Assigning a record to itself must keep its content; an assignment that released its own
    // trees first would have nothing left to copy.
    FunctionDef& self = assigned;
    assigned = self;
    expectSameFields(assigned, f);

    // The copy owns what it holds: changing the original leaves it as it was.
    FunctionDef original = everyFieldSet(cells);
    const FunctionDef copy = original;
    original.curves[0].appendPoint(9, 9, 9);
    original.curves.append(std::make_unique<CurveRecord>());
    original.pen.colour.red = 99;
    expectSameFields(copy, f);
    compileExpression(original, "x", cells); // a new formula, and its curves released
    expectSameFields(copy, f);
}

// One formula with the printed form of the three trees expected from it.
struct CompileCase {
    Nature nature;
    CurveKind kind;
    const char* text;
    const char* expression;
    const char* derivative1;
    const char* derivative2;
};

TEST(CompileExpression, DerivedTreesByNature) {
    // A formula that cannot be read gives an Error expression whose derivative is 0. The Function
    // nature leaves the second derivative as Error, while DiffEqOrder1 fills both, by x and by y:
    // x*y gives y and x. A pair is derived part by part.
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

// In each call here the result is true exactly when the record held curves and the compilation
// released them.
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
    // For the equation traced becomes 1, whereas the explicit function above went to 0.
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
    // With r = 5 the derivatives are x/r = 3/5 = 0.6 and y/r = 4/5 = 0.8. The radius is set by
    // hand to match x and y.
    cells.cellX = 3;
    cells.cellY = 4;
    cells.cellR = 5;
    EXPECT_CLOSE(evaluate(*f.derivative1), 0.6L);
    EXPECT_CLOSE(evaluate(*f.derivative2), 0.8L);
    // At the origin x/r would be 0/0; evaluation reports that as UndefinedValue.
    cells.cellX = cells.cellY = cells.cellR = 0;
    EXPECT_EQ(evaluate(*f.derivative1), UndefinedValue);
    EXPECT_EQ(evaluate(*f.derivative2), UndefinedValue);
}

TEST(CompileExpression, TextIsCutAt249Characters) {
    VariableCells cells;
    FunctionDef f = makeFromTemplate("f", makeTemplate());
    // 247 digits and "+2" make the 249 characters that are kept. What remains is still a readable
    // sum, but without the variable.
    std::string text(247, '1');
    text += "+2x"; // the x is the 250th character
    compileExpression(f, text, cells);
    EXPECT_FALSE(hasError(*f.expression));
    EXPECT_FALSE(containsVariable(*f.expression, cells.variableX));
}

TEST(IntervalAndStepTexts, ConvertAndShowBack) {
    EXPECT_EQ(parseIntervalText("SCREEN"), UndefinedValue);
    // The field turns letters to upper case: "screen" arrives as the word; typed otherwise it
    // is no number, nor is a text with a number in front.
    EXPECT_EQ(parseIntervalText("screen"), std::nullopt);
    EXPECT_EQ(parseIntervalText("-2.5abc"), std::nullopt);
    EXPECT_EQ(parseIntervalText("-2.5"), -2.5L);
    EXPECT_EQ(formatIntervalText(UndefinedValue), "SCREEN");
    EXPECT_EQ(formatIntervalText(-2.5L), "-2.5");
    // The limit itself is refused: a step must be greater than 1E-8, as 1.0000001E-8 below is.
    EXPECT_FALSE(parseStepText("1E-8"));
    EXPECT_FALSE(parseStepText("0"));
    EXPECT_FALSE(parseStepText("-1"));
    EXPECT_FALSE(parseStepText("abc"));
    ASSERT_TRUE(parseStepText("1.0000001E-8"));
    EXPECT_EQ(*parseStepText("0.05"), 0.05L);
    // The argument is the double 0.01 widened, yet the text shows the short form and not the
    // digits of the binary value.
    EXPECT_EQ(formatStepText(0.01), "0.01");
}

} // namespace
} // namespace drovan
