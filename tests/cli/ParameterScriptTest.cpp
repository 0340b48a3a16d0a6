// SPDX-License-Identifier: GPL-3.0-or-later
// Parameters through drovan-cli run: each setting traces again, from the same start points,
// every curve of the functions that read the parameter.
#include "CliSession.h"
#include "expr/Printer.h"
#include "window/ParameterCommands.h"

#include <cmath>
#include <string>

namespace drovan::cli {
namespace {

using testing::CliSession;

// The largest distance of a curve's points from the closed form, in amplitudes of the view.
template <typename ClosedForm>
long double worstDeviation(const CurveRecord& curve, const PlotWindow& window, ClosedForm expected) {
    long double worst = 0;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const CurvePoint p = curve[i];
        worst = std::max(worst, std::fabs(p.y - expected(p.x)) / window.view.amplitudeY);
    }
    return worst;
}

TEST(ParameterScript, GrowthCurvesFollowEachSettingFromTheirStartPoints) {
    CliSession cli;
    ASSERT_EQ(cli.run("param k 0.5\n"
                      "define growth diffeq1 0 \"k*y\"\n"
                      "select growth\n"
                      "click 0 1\n"
                      "click 0.5 -0.5\n")
                  .status,
              0);
    const FunctionDef& growth = cli.window().functions[1];
    ASSERT_EQ(growth.curves.count(), 2);
    const std::vector<StartPoint> starts = curveStartPoints(growth);
    for (const long double k : {1.0L, -0.7L, 0.3L}) {
        SCOPED_TRACE(std::to_string(static_cast<double>(k)));
        ASSERT_EQ(cli.run("param k " + std::to_string(static_cast<double>(k))).status, 0);
        ASSERT_EQ(growth.curves.count(), 2);
        const std::vector<StartPoint> now = curveStartPoints(growth);
        for (int c = 0; c < 2; ++c) {
            // The same start points as the clicks, in the same order.
            EXPECT_EQ(now[c].x, starts[c].x);
            EXPECT_EQ(now[c].y, starts[c].y);
            const CurveRecord& curve = growth.curves[c];
            EXPECT_GT(curve.size(), 50u);
            const long double x0 = now[c].x, y0 = now[c].y;
            EXPECT_LT(worstDeviation(curve, cli.window(),
                                     [&](long double x) { return y0 * std::exp(k * (x - x0)); }),
                      0.005L);
        }
    }
    // The values set and the range the first definition gave.
    EXPECT_EQ(cli.run("show").out.substr(cli.run("show").out.find("parameter:")),
              "parameter: k = 0.3 from -10 to 10 step 0.2\n");
}

// x' = b x - x y, y' = x y - y keeps V = x - ln x + y - b ln y, whose closed curves around
// (1, b) move up with b.
TEST(ParameterScript, LotkaVolterraOrbitsKeepTheirInvariantAsTheParameterMoves) {
    CliSession cli;
    ASSERT_EQ(cli.run("zoom 2 2 3 3\n"
                      "param b 1 0.5 3 0.1\n"
                      "define lv diffeq1 2 \"b*x - x*y, x*y - y\"\n"
                      "select lv\n"
                      "click 1.5 1.2\n")
                  .status,
              0);
    const FunctionDef& lv = cli.window().functions[1];
    long double previousTop = 0;
    for (const long double b : {1.0L, 1.5L, 2.0L}) {
        SCOPED_TRACE(std::to_string(static_cast<double>(b)));
        ASSERT_EQ(cli.run("param b " + std::to_string(static_cast<double>(b))).status, 0);
        ASSERT_EQ(lv.curves.count(), 1);
        const CurveRecord& orbit = lv.curves[0];
        ASSERT_GT(orbit.size(), 50u);
        const auto invariant = [&](const CurvePoint& p) {
            return p.x - std::log(p.x) + p.y - b * std::log(p.y);
        };
        const long double v0 = invariant(orbit[0]);
        long double worst = 0, top = 0;
        for (std::size_t i = 0; i < orbit.size(); ++i) {
            worst = std::max(worst, std::fabs(invariant(orbit[i]) - v0));
            top = std::max(top, orbit[i].y);
        }
        EXPECT_LT(worst / v0, 1e-3L);
        // The orbit goes round the equilibrium (1, b): above it and back.
        EXPECT_GT(top, b);
        EXPECT_GT(top, previousTop);
        previousTop = top;
    }
}

TEST(ParameterScript, ASavedWindowOpensWithItsParameters) {
    testing::TempDir dir;
    const std::string file = dir.file("growth.fct");
    CliSession saved;
    ASSERT_EQ(saved
                  .run("param k 0.5 0 2 0.5\n"
                       "define growth diffeq1 0 \"k*y\"\n"
                       "select growth\n"
                       "click 0 1\n"
                       "save \"" +
                       file + "\"\n")
                  .status,
              0);
    CliSession opened;
    ASSERT_EQ(opened.run("open \"" + file + "\"").status, 0);
    EXPECT_EQ(opened.run("show").out.substr(opened.run("show").out.find("parameter:")),
              "parameter: k = 0.5 from 0 to 2 step 0.5\n");
    const FunctionDef& growth = opened.window().functions[1];
    EXPECT_EQ(printExpression(*growth.expression), "k*y");
    ASSERT_EQ(growth.curves.count(), 1);
    // The opened curve follows the parameter from the start point it was stored with.
    ASSERT_EQ(opened.run("param k 1").status, 0);
    ASSERT_EQ(growth.curves.count(), 1);
    const StartPoint start = curveStartPoints(growth)[0];
    EXPECT_EQ(start.x, curveStartPoints(saved.window().functions[1])[0].x);
    EXPECT_LT(worstDeviation(growth.curves[0], opened.window(),
                             [&](long double x) { return start.y * std::exp(x - start.x); }),
              0.005L);

    // A window whose parameter the file's would stop reading refuses the file and keeps its state.
    CliSession clash;
    ASSERT_EQ(clash.run("param kk 1\ndefine line function 0 \"kk*x\"").status, 0);
    EXPECT_EQ(clash.run("open \"" + file + "\"").out, "message: Open: Invalid file.\n");
    EXPECT_EQ(clash.window().functions.count(), 2);
    EXPECT_EQ(clash.window().cells.parameters.size(), 1u);
}

// A setting and the tracing it caused are one step: undo gives back the value and the curves.
TEST(ParameterScript, ASettingIsOneStepOfTheHistory) {
    CliSession cli;
    ASSERT_EQ(cli.run("param k 0.5\ndefine growth diffeq1 0 \"k*y\"\nselect growth\nclick 0 1").status, 0);
    const FunctionDef& growth = cli.window().functions[1];
    const CurveRecord* before = &growth.curves[0];
    const std::size_t pointsBefore = before->size();
    ASSERT_EQ(cli.run("param k 2 0 4").status, 0);
    EXPECT_NE(&growth.curves[0], before);
    ASSERT_EQ(cli.run("undo").status, 0);
    EXPECT_EQ(cli.window().cells.parameters.find("k")->value, 0.5L);
    EXPECT_EQ(cli.window().cells.parameters.find("k")->range, ParameterRange{});
    ASSERT_EQ(cli.window().functions[1].curves.count(), 1);
    EXPECT_EQ(&cli.window().functions[1].curves[0], before);
    EXPECT_EQ(cli.window().functions[1].curves[0].size(), pointsBefore);
    ASSERT_EQ(cli.run("redo").status, 0);
    EXPECT_EQ(cli.window().cells.parameters.find("k")->value, 2);
    EXPECT_EQ(cli.window().cells.parameters.find("k")->range, (ParameterRange{0, 4, 0.04L}));
    // Setting the value it has changes nothing and makes no step.
    const std::size_t steps = cli.window().undoHistory().undoSteps();
    ASSERT_EQ(cli.run("param k 2").status, 0);
    EXPECT_EQ(cli.window().undoHistory().undoSteps(), steps);
}

TEST(ParameterScript, RefusalsAndWhatTheyLeave) {
    CliSession cli;
    struct Case {
        std::string line;
        std::string error;
    };
    const Case cases[] = {
        {"param x 1", "s:1: error: wrong arguments to param: 'x': x is a variable.\n"},
        {"param cosh 1",
         "s:1: error: wrong arguments to param: 'cosh': The name begins with the function name cos, "
         "which is read first.\n"},
        {"param k 1 2", "s:1: error: wrong arguments to param: a range needs FROM and TO\n"},
        {"param k 1 2 2",
         "s:1: error: wrong arguments to param: 'k': A parameter's range runs from a number to a "
         "larger one.\n"},
        {"param k one", "s:1: error: wrong arguments to param: 'one' is not a number\n"},
    };
    for (const Case& c : cases) {
        const testing::ScriptResult result = cli.run(c.line);
        EXPECT_EQ(result.status, 2) << c.line;
        EXPECT_EQ(result.err, c.error);
        EXPECT_EQ(cli.window().cells.parameters.size(), 0u);
    }
    // A formula that uses a name before it is a parameter does not read.
    ASSERT_EQ(cli.run("define line function 0 \"k*x\"").status, 0);
    EXPECT_TRUE(hasError(*cli.window().functions[1].expression));
    // Without parameters, show prints what it always did.
    EXPECT_EQ(cli.run("show").out.find("parameter:"), std::string::npos);
}

} // namespace
} // namespace drovan::cli
