// SPDX-License-Identifier: GPL-3.0-or-later
// The origins of a function's curves stay in step with them as runs are added and curves
// deleted.
#include "functions/CurveOrigin.h"
#include "functions/FunctionDef.h"

#include <gtest/gtest.h>

#include <memory>

namespace drovan {
namespace {

void addCurves(FunctionDef& function, int count) {
    for (int i = 0; i < count; ++i) {
        auto curve = std::make_unique<CurveRecord>();
        curve->appendPoint(i, 0, 0);
        function.curves.append(std::move(curve));
    }
}

TEST(CurveOrigins, RunsCoverTheCurvesAndCurvesWithoutOneBecomeAnUnrecordedRun) {
    FunctionDef function;
    addCurves(function, 2); // read without origins
    addCurves(function, 3);
    recordRun(function, {.command = CurveCommand::Crossing, .x = 1, .y = 2}, 2);
    ASSERT_EQ(function.origins.size(), 2u);
    EXPECT_EQ(function.origins[0].command, CurveCommand::Unrecorded);
    EXPECT_EQ(function.origins[0].made, 2u);
    EXPECT_EQ(function.origins[1].made, 3u);
    EXPECT_EQ(coveredCurves(function), 5);
    // A run that stored nothing is kept, holding no curve.
    recordRun(function, {.command = CurveCommand::LevelSearch}, 5);
    EXPECT_EQ(function.origins.size(), 3u);
    EXPECT_EQ(heldCurves(function.origins[2]), 0);
}

TEST(CurveOrigins, ADeletedCurveIsNotedByItsNumberInItsRun) {
    FunctionDef function;
    addCurves(function, 4);
    recordRun(function, {.command = CurveCommand::Crossing}, 0);
    addCurves(function, 1);
    recordRun(function, {.command = CurveCommand::Click}, 4);
    // Curve 1 three times: members 1, 2 and 3 of the first run.
    for (const int index : {1, 1, 1}) {
        forgetCurve(function, index);
        function.curves.removeAt(index);
    }
    ASSERT_EQ(function.origins.size(), 2u);
    EXPECT_EQ(function.origins[0].deleted, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(heldCurves(function.origins[0]), 1);
    EXPECT_EQ(coveredCurves(function), 2);
    // The last curve of a run takes the run with it.
    forgetCurve(function, 1);
    function.curves.removeAt(1);
    ASSERT_EQ(function.origins.size(), 1u);
    EXPECT_EQ(function.origins[0].command, CurveCommand::Crossing);
    // A run made again with fewer curves keeps the numbers beyond them for later.
    function.origins[0].made = 2;
    EXPECT_EQ(heldCurves(function.origins[0]), 1);
}

TEST(CurveOrigins, ANewFormulaForgetsThemAndCopiesKeepThem) {
    VariableCells cells;
    FunctionDef function;
    function.nature = DiffEqOrder1;
    addCurves(function, 1);
    recordRun(function, {.command = CurveCommand::Family, .setting = 0.5L}, 0);
    EXPECT_EQ(sharingCurves(function).origins, function.origins);
    const FunctionDef copy = function;
    EXPECT_EQ(copy.origins, function.origins);
    compileExpression(function, "x", cells);
    EXPECT_TRUE(function.origins.empty());
}

} // namespace
} // namespace drovan
