// SPDX-License-Identifier: GPL-3.0-or-later
#include "functions/DirectionField.h"

#include "Approx.h"
#include "expr/Evaluator.h"
#include "functions/FunctionDef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace drovan {
namespace {

// Checks how a function's nature and kind select a direction field, and how that field and its
// derivatives come out as trees. The helper sets nature and kind before it compiles the formula,
// because the trees built depend on both. The tests then build the field, evaluate its trees at
// one point through shared variable cells, and compare pointers to see which trees belong to the
// function.
FunctionDef compiled(Nature nature, CurveKind kind, std::string_view text, const VariableCells& cells) {
    FunctionDef function = makeFromTemplate("f", makeTemplate());
    function.nature = nature;
    function.kind = kind;
    compileExpression(function, text, cells);
    return function;
}

TEST(FunctionClassCode, NumbersThePointInitiatedFunctions) {
    struct Case {
        Nature nature;
        CurveKind kind;
        std::uint8_t code;
    };
    // Kind matters only together with the nature: kind 2 gives SystemField under DiffEqOrder1 but
    // NoField under Function.
    const Case cases[] = {
        {DiffEqOrder1, 0, SlopeYField}, {DiffEqOrder1, 1, SlopeXField},
        {LevelCurve, 0, LevelField},    {LevelGradient, 0, GradientField},
        {DiffEqOrder1, 2, SystemField}, {Function, 0, NoField},
        {Function, 2, NoField},         {DiffEqOrder2, 0, NoField},
    };
    for (const Case& c : cases) {
        FunctionDef function;
        function.nature = c.nature;
        function.kind = c.kind;
        EXPECT_EQ(functionClassCode(function), c.code) << int(c.nature) << " " << c.kind;
    }
}

TEST(DirectionField, EachKindGivesItsFieldAndItsJacobian) {
    VariableCells cells;
    struct Case {
        Nature nature;
        CurveKind kind;
        const char* text;
        // P, Q and the Jacobian at (x, y) = (0.5, 2), from the closed forms.
        long double p, q, px, py, qx, qy;
    };
    // f = x·x·y: ∂f/∂x = 2xy = 2, ∂f/∂y = x² = 0.25.
    const Case cases[] = {
        {DiffEqOrder1, 0, "x*y", 1, 1, 0, 0, 2, 0.5L},
        {DiffEqOrder1, 1, "x*y", 1, 1, 2, 0.5L, 0, 0},
        {LevelCurve, 0, "x*x*y", -0.25L, 2, -1, 0, 4, 1},
        {LevelGradient, 0, "x*x*y", 2, 0.25L, 4, 1, 1, 0},
        {DiffEqOrder1, 2, "x+y, x*y", 2.5L, 1, 1, 1, 2, 0.5L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FunctionDef function = compiled(c.nature, c.kind, c.text, cells);
        const FieldKind kind = functionClassCode(function);
        const DirectionField field = buildDirectionField(function, kind);
        ASSERT_TRUE(field);
        // Derived before the cells are filled: the trees read x and y when they are evaluated.
        const FieldJacobian d = deriveField(field, cells);
        cells.cellX = 0.5L;
        cells.cellY = 2;
        cells.cellR = std::hypot(cells.cellX, cells.cellY);
        cells.cellA = std::atan2(cells.cellY, cells.cellX);
        // The level curve of x*x*y gives (-∂f/∂y, ∂f/∂x) = (-0.25, 2), along the curve; the
        // gradient gives (2, 0.25), across it.
        EXPECT_CLOSE(evaluate(*field.p()), c.p);
        EXPECT_CLOSE(evaluate(*field.q()), c.q);
        EXPECT_CLOSE(evaluate(*d.px), c.px);
        EXPECT_CLOSE(evaluate(*d.py), c.py);
        EXPECT_CLOSE(evaluate(*d.qx), c.qx);
        EXPECT_CLOSE(evaluate(*d.qy), c.qy);
    }
}

// A borrowed tree means that the function must outlive the field built from it.
TEST(DirectionField, BorrowsTheFunctionsTreesAndOwnsWhatItBuilds) {
    VariableCells cells;
    const FunctionDef gradient = compiled(LevelGradient, 0, "x*y", cells);
    const DirectionField borrowed = buildDirectionField(gradient, GradientField);
    EXPECT_EQ(borrowed.p(), gradient.derivative1.get());
    EXPECT_EQ(borrowed.q(), gradient.derivative2.get());

    const FunctionDef level = compiled(LevelCurve, 0, "x*y", cells);
    const DirectionField built = buildDirectionField(level, LevelField);
    // P is -∂f/∂y and needs a new tree, while Q is the function's own ∂f/∂x.
    EXPECT_NE(built.p(), level.derivative2.get());
    EXPECT_EQ(built.q(), level.derivative1.get());

    EXPECT_FALSE(buildDirectionField(level, NoField));
}

} // namespace
} // namespace drovan
