// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/ExplicitTracers.h"
#include "window/MenuCommands.h"
#include "window/MouseTracking.h"

#include "Approx.h"
#include "window/WindowFixture.h"

#include <cmath>
#include <optional>
#include <random>

namespace drovan {
namespace {

using testing::WindowFixture;

// Drives a plot window of 580 by 440 pixels through selectFunction, toggleTrace, showCoordinates
// and deleteCurveUnderCursor, and reads the outcome from the window's own state: panel texts,
// command states, highlight and pictures. The tests store hand-made curve points directly in the
// functions, so no tracing is needed to get a known picture. In the trace tests the order matters:
// the trace is switched on, a mouse move then sets the highlight, and a deletion, a later move or
// switching off clears it. One randomised test checks findNearestPoint against a plain scan of the
// same points.
constexpr Command FunctionCommandsList[] = {CmdFamily,   CmdSearchLevel,          CmdLimitCurves, CmdOverview,
                                            CmdCrossing, CmdDeleteFunctionCurves, CmdInflection};

using StartUp = WindowFixture;

TEST_F(StartUp, StateOfANewWindow) {
    EXPECT_EQ(window.panel.statusLine, "Go to Function Define, New function to define a function to draw");
    EXPECT_EQ(window.panel.fromX, "mouse");
    EXPECT_EQ(window.panel.fromY, "mouse");
    EXPECT_TRUE(window.comboEntries().empty());
    ASSERT_EQ(window.functions.count(), 1);
    EXPECT_EQ(window.functions[0].name, "Default values");
    // With nothing chosen the current function is the template at index 0, not null, although the
    // combo box lists no entry for it.
    EXPECT_EQ(window.currentFunction(), &window.functions[0]);
    EXPECT_EQ(window.highlight.x, UndefinedValue);
    EXPECT_EQ(window.familySpacing, 0.1); // the double 0.1, widened
    for (Command command : FunctionCommandsList)
        EXPECT_FALSE(window.commandEnabled(command)) << command;
    EXPECT_FALSE(window.commandEnabled(CmdDeleteCurve));
    for (Command command :
         {CmdTrace, CmdZoom, CmdAxes, CmdDefine, CmdRedraw, CmdOpen, CmdSaveAs, CmdMerge, CmdSaveBitmap})
        EXPECT_TRUE(window.commandEnabled(command)) << command;
    EXPECT_FALSE(window.traceChecked());
}

TEST_F(StartUp, ResizeFollowsTheAdjustMode) {
    // The plot area is 400 by 420 pixels, right of a 180 pixel panel and under a 20 pixel status
    // line, so its centre is (180 + 200, 20 + 210) = (380, 230).
    EXPECT_EQ(window.view.originX, 380);
    EXPECT_EQ(window.view.originY, 230);
    // Both directions get the same scale, 210 pixels, which is half the height of the plot area;
    // half its width would be 200.
    EXPECT_EQ(window.view.pixelsX, 210);
    EXPECT_EQ(window.view.pixelsY, 210);
    EXPECT_EQ(window.backBuffer.width(), 580);
    EXPECT_EQ(window.backBuffer.height(), 440);
    // The picture is there: background black, the horizontal axis yellow at the centre row.
    EXPECT_EQ(window.backBuffer.pixel(300, 100), (Rgb{0, 0, 0}));
    EXPECT_EQ(window.backBuffer.pixel(300, 230), (Rgb{255, 255, 0}));
    window.resizeView(0, 300); // minimised: nothing changes
    EXPECT_EQ(window.backBuffer.width(), 580);
}

using Selection = WindowFixture;

TEST_F(Selection, EnablesTheCommandsOfTheNature) {
    addFunction("level", LevelCurve);
    addFunction("slope", DiffEqOrder1);
    addFunction("graph", Function);
    // The selection goes by name, so the three functions need different names for the steps below
    // to reach the right one.
    selectFunction(window, std::string("level"));
    EXPECT_EQ(window.currentFunction()->name, "level");
    for (Command command : FunctionCommandsList)
        EXPECT_TRUE(window.commandEnabled(command)) << command;
    EXPECT_EQ(window.panel.statusLine, "Click on screen to draw a curve of the selected function");

    selectFunction(window, std::string("slope"));
    EXPECT_FALSE(window.commandEnabled(CmdSearchLevel));
    EXPECT_TRUE(window.commandEnabled(CmdFamily));

    selectFunction(window, std::string("graph"));
    for (Command command : FunctionCommandsList)
        EXPECT_FALSE(window.commandEnabled(command)) << command;

    // Leaves the window in another click mode on purpose: the failed selection below must beep
    // once, keep "graph" selected and still fall back to DrawCurve.
    window.clickMode = DrawFamily;
    selectFunction(window, std::string("nothing of that name"));
    EXPECT_EQ(services.beeps(), 1);
    EXPECT_EQ(window.currentFunction()->name, "graph");
    EXPECT_EQ(window.clickMode, DrawCurve);
}

TEST_F(Selection, NotificationWithEmptyListKeepsTheHint) {
    selectFunction(window, std::nullopt);
    EXPECT_EQ(window.panel.statusLine, "Go to Function Define, New function to define a function to draw");
}

using Trace = WindowFixture;

TEST_F(Trace, TogglingLeavesNoCross) {
    FunctionDef& f = addFunction("level", LevelCurve);
    // The point (1, 1) carries the parameter 1.4, a value different from its coordinates, so the
    // panel text below can have come only from the parameter.
    f.curves.append(std::make_unique<CurveRecord>(curveOf({{0, 0, 0}, {1, 1, 1.4L}})));
    window.redraw();
    // The picture without a cross. It is compared again after the trace goes off, which proves
    // that erasing the cross restores every pixel.
    const QImage before = host.window().image();

    toggleTrace(window);
    EXPECT_TRUE(window.traceChecked());
    EXPECT_TRUE(window.commandEnabled(CmdDeleteCurve));
    // The mouse is near a stored point but not on it. (1, 1) is about 0.1 away in each direction
    // and (0, 0) about 1, so the highlight takes the stored x = 1 and not the mouse's 1.1.
    showCoordinates(window, window.view.screenX(1.1L), window.view.screenY(0.9L));
    EXPECT_EQ(window.highlight.x, 1);
    EXPECT_EQ(window.highlight.function, &f);
    EXPECT_EQ(window.highlight.curveIndex, 0);
    EXPECT_TRUE(window.panel.paramShown);
    EXPECT_EQ(window.panel.paramValue, "1.4000000000000E+00");
    EXPECT_NE(host.window().image(), before);

    toggleTrace(window);
    EXPECT_FALSE(window.traceChecked());
    EXPECT_FALSE(window.commandEnabled(CmdDeleteCurve));
    EXPECT_EQ(window.highlight.x, UndefinedValue);
    EXPECT_EQ(window.highlight.function, nullptr);
    EXPECT_EQ(host.window().image(), before);
}

TEST_F(Trace, NearestPointTiesKeepTheFirst) {
    FunctionDef& first = addFunction("one", LevelCurve);
    FunctionDef& second = addFunction("two", LevelCurve);
    second.visible = 0; // invisible curves can be highlighted too
    first.curves.append(std::make_unique<CurveRecord>(curveOf({{1, 0, 5}, {0, 1, 6}})));
    second.curves.append(std::make_unique<CurveRecord>(curveOf({{-1, 0, 7}, {0, -0.5L, 8}})));
    NearestPoint nearest{};
    // From (0, 0) the point (0, -0.5) of the second function is 0.5 away and the other three are 1
    // away, so a later function wins when it is strictly nearer.
    ASSERT_TRUE(findNearestPoint(window, 0, 0, nearest));
    EXPECT_EQ(nearest.function, &second);
    EXPECT_EQ(nearest.param, 8);
    // A query far outside the picture still finds a point: (1, 0) is 99 away, a little less than
    // (0, 1).
    ASSERT_TRUE(findNearestPoint(window, 100, 0, nearest));
    EXPECT_EQ(nearest.function, &first);
    EXPECT_EQ(nearest.param, 5);
    // (0, 1) and (0, -0.5) are both 0.75 away: the first function's point wins.
    ASSERT_TRUE(findNearestPoint(window, 0, 0.25L, nearest));
    EXPECT_EQ(nearest.function, &first);
    EXPECT_EQ(nearest.param, 6);
}

// The search screens points by products with the reciprocals of the amplitudes before it
// takes the exact quotients. With amplitudes whose reciprocals are rounded (3, 0.7), a
// screen without margin could drop the exactly nearest of two points whose distances differ
// in the last bits; the choice must be the one an exact scan makes, ties to the first point.
TEST_F(Trace, NearestPointIsTheOneAnExactScanFinds) {
    // The seed is fixed so that a failure can be repeated. The standard leaves the distribution's
    // algorithm open, so another standard library may draw other pictures.
    std::mt19937 random(20261222);
    // Gives a whole number from 0 to n - 1, so n must be at least 1.
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Coordinates on a grid of tenths, so that ties are common, and clusters of points a few
    // units in the last place apart, where only the exact quotients tell them apart.
    const auto coordinate = [&] { return (below(101) - 50) / 10.0L; };
    // Moves a value by 0 to 3 representable steps towards 100: upwards for values below 100,
    // downwards for the larger ones that the amplitude 7e5 produces.
    const auto nudged = [&](long double v) {
        for (int steps = below(4); steps > 0; --steps)
            v = std::nextafter(v, 100.0L);
        return v;
    };
    // The last pair adds very unequal scales, where a point's raw distance says little about its
    // normalised one.
    const long double amplitudes[][2] = {{3, 0.7L}, {0.7L, 3}, {3, 3}, {0.003L, 7e5L}};
    // Braced initialisers are evaluated from left to right, so this array has the order in which
    // the functions are added. The scan below relies on that order to settle ties the way the
    // search does.
    FunctionDef* functions[] = {&addFunction("one", LevelCurve), &addFunction("two", DiffEqOrder1),
                                &addFunction("three", LevelGradient)};
    // Counts the queries that had a point to find. It also feeds the parameters of the stored
    // points, so they differ from picture to picture.
    int compared = 0;
    for (const auto& amplitude : amplitudes) {
        window.view.amplitudeX = amplitude[0];
        window.view.amplitudeY = amplitude[1];
        for (int picture = 0; picture < 20; ++picture) {
            for (FunctionDef* f : functions) {
                clearCurves(f->curves);
                // Zero to three curves of zero to 39 rounds each, so empty functions, empty curves
                // and now and then a wholly empty picture are covered too.
                for (int c = below(4); c > 0; --c) {
                    auto curve = std::make_unique<CurveRecord>();
                    for (int n = below(40); n > 0; --n) {
                        // The grid value is multiplied by the amplitude because the search divides
                        // by it again: the normalised points lie on the grid of tenths, apart from
                        // rounding, whatever the amplitude.
                        const long double x = coordinate() * amplitude[0], y = coordinate() * amplitude[1];
                        curve->appendPoint(x, y, compared + n);
                        // About one point in three gets a close twin. Its parameter is negative
                        // while the first point's is positive, so the final check can tell which
                        // of the two was chosen even when their coordinates are equal.
                        if (below(3) == 0) curve->appendPoint(nudged(x), nudged(y), -n);
                    }
                    f->curves.append(std::move(curve));
                }
            }
            for (int query = 0; query < 20; ++query) {
                // Only the query's x is nudged, which puts some queries just beside a tie instead
                // of on it.
                const long double x = nudged(coordinate() * amplitude[0]), y = coordinate() * amplitude[1];
                // The exact scan: every point, the exact normalised distance, the first of the nearest.
                // Points are read by value from the packed store: the best one is copied.
                std::optional<CurvePoint> best;
                const FunctionDef* bestFunction = nullptr;
                int bestCurve = -1;
                long double bestDistance = 0;
                for (const FunctionDef* f : functions)
                    for (int c = 0; c < f->curves.count(); ++c)
                        for (const CurvePoint p : f->curves[c]) {
                            // Divides by the amplitudes instead of multiplying by their
                            // reciprocals; a rounded reciprocal could change the order of two
                            // nearly equal distances.
                            const long double ex = (p.x - x) / amplitude[0], ey = (p.y - y) / amplitude[1];
                            const long double distance = ex * ex + ey * ey;
                            // The strict comparison keeps the earlier point on a tie. The first
                            // point is taken whatever its distance, so the starting value 0 of
                            // bestDistance is never compared.
                            if (!best || distance < bestDistance) {
                                best = p;
                                bestFunction = f;
                                bestCurve = c;
                                bestDistance = distance;
                            }
                        }
                NearestPoint nearest{};
                const bool found = findNearestPoint(window, x, y, nearest);
                // A picture without points must make the search answer false, and one with points
                // must make it answer true.
                ASSERT_EQ(found, best.has_value());
                if (!found) continue;
                ++compared;
                EXPECT_EQ(nearest.function, bestFunction);
                EXPECT_EQ(nearest.curveIndex, bestCurve);
                // Coordinates are compared exactly, with no tolerance, since the result must be a
                // stored point. The parameter separates points that coincide.
                EXPECT_TRUE(nearest.x == best->x && nearest.y == best->y && nearest.param == best->param)
                    << "amplitudes " << amplitude[0] << ", " << amplitude[1] << ": query "
                    << testing::showValue(x) << ", " << testing::showValue(y);
            }
        }
    }
    // At most 4 * 20 * 20 = 1600 queries can count. The bound makes the test fail if empty
    // pictures ever leave it with little to compare.
    EXPECT_GT(compared, 1000);
}

TEST_F(Trace, NoStoredPointRemovesTheMarker) {
    addFunction("level", LevelCurve);
    toggleTrace(window);
    // Sets a highlight by hand although the function has no curve, as if its curves had gone since
    // the last mouse move.
    window.highlight.x = 1;
    window.highlight.y = 1;
    showCoordinates(window, 400, 200);
    EXPECT_EQ(window.highlight.x, UndefinedValue);
    EXPECT_EQ(window.highlight.curveIndex, -1);
    EXPECT_FALSE(window.panel.paramShown);
}

TEST_F(Trace, DeleteCurveUnderCursor) {
    FunctionDef& f = addFunction("level", LevelCurve);
    // Marks the function as traced so that the deletion below can be seen to reset it, even though
    // one curve remains.
    f.traced = 1;
    f.curves.append(std::make_unique<CurveRecord>(curveOf({{0, 0, 0}, {1, 1, 1}})));
    f.curves.append(std::make_unique<CurveRecord>(curveOf({{2, 2, 0}, {3, 3, 1}})));
    deleteCurveUnderCursor(window); // nothing under the cursor
    EXPECT_EQ(f.curves.count(), 2);
    toggleTrace(window);
    // The mouse is on the last point of the second curve, so the curve to delete has index 1 and
    // not the default-looking 0.
    showCoordinates(window, window.view.screenX(3), window.view.screenY(3));
    ASSERT_EQ(window.highlight.curveIndex, 1);
    deleteCurveUnderCursor(window);
    EXPECT_EQ(f.curves.count(), 1);
    EXPECT_EQ(f.traced, 0);
    EXPECT_EQ(window.highlight.x, UndefinedValue);
    EXPECT_EQ(window.highlight.curveIndex, -1);
}

TEST_F(Trace, EveryResetForgetsTheWholeHighlight) {
    FunctionDef& f = addFunction("level", LevelCurve);
    // Rebuilds the same single curve and highlights its end, so each reset below starts from the
    // same state. The trace is toggled only when off, because a second toggle would switch it off.
    const auto highlightCurve = [&] {
        clearCurves(f.curves);
        f.curves.append(std::make_unique<CurveRecord>(curveOf({{0, 0, 0}, {1, 1, 1}})));
        if (!window.traceChecked()) toggleTrace(window);
        showCoordinates(window, window.view.screenX(1), window.view.screenY(1));
        // A failed ASSERT inside a lambda leaves the lambda only; the test itself goes on.
        ASSERT_EQ(window.highlight.function, &f);
    };
    // Checks the position, the function and the curve index together: a reset that cleared only x
    // would hide the cross but keep a stale pointer and index.
    const auto forgotten = [&](const char* after) {
        EXPECT_FALSE(window.highlight.shown()) << after;
        EXPECT_EQ(window.highlight.y, UndefinedValue) << after;
        EXPECT_EQ(window.highlight.function, nullptr) << after;
        EXPECT_EQ(window.highlight.curveIndex, -1) << after;
    };
    highlightCurve();
    deleteCurveUnderCursor(window);
    forgotten("Delete curve under cursor");
    highlightCurve();
    showCoordinates(window, 400, 400);        // a move far from every stored point
    EXPECT_EQ(window.highlight.function, &f); // still the nearest point
    // The highlight still names curve 0 here, which no longer exists, so the next move has to
    // clear it.
    clearCurves(f.curves);
    showCoordinates(window, 400, 400);
    forgotten("a move with no stored point");
    highlightCurve();
    toggleTrace(window);
    forgotten("Trace off");
}

using Coordinates = WindowFixture;

TEST_F(Coordinates, TextsAndValue) {
    FunctionDef& f = addFunction("level", LevelCurve);
    const VariableCells& c = window.cells;
    // 1/x has no value at x = 0 and an exact one at x = 2, which gives both forms of the value
    // text.
    compileExpression(f, "1/x", c);
    window.select(&f);
    showCoordinates(window, 380, 230); // the world origin
    EXPECT_EQ(window.panel.coordLines[0], "x = 0.000E+00");
    EXPECT_EQ(window.panel.coordLines[3], "a not defined");
    EXPECT_EQ(window.panel.valueText, "not defined");
    // 210 pixels stand for 4 units, so 105 pixels right of the origin is x = 2 and 1/x is 0.5.
    showCoordinates(window, 380 + 105, 230);
    EXPECT_EQ(window.panel.coordLines[0], "x = 2.000E+00");
    EXPECT_EQ(window.panel.valueText, "5.0000000000000E-01");
    // Over the panel or the status line the texts keep their last values.
    showCoordinates(window, 100, 100);
    EXPECT_EQ(window.panel.coordLines[0], "x = 2.000E+00");
}

} // namespace
} // namespace drovan
