// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ClickDispatcher.h"

#include "Approx.h"
#include "tracers/PointBudget.h"
#include "tracers/TracerFramework.h"
#include "window/WindowFixture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drovan {
namespace {

using testing::showValue;

// The window of drovan-cli: plot area right of x = 180 and below y = 20, origin at pixel
// (380, 230), 210 pixels to an amplitude of 4.
class ClickTest : public testing::WindowFixture {
  protected:
    // One status text together with the cursor that was showing when the text appeared.
    struct Shown {
        std::string status;
        CursorShape cursor;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    std::vector<Shown> shown;

    // The hook records a status only when it differs from the last one recorded, so repeated
    // notifications count once. A change of the cursor alone is not recorded, which means that the
    // cursor in an entry is the one set before the panel was notified.
    ClickTest() {
        host.onPanelChanged = [this] {
            if (shown.empty() || shown.back().status != window.panel.statusLine)
                shown.push_back({window.panel.statusLine, services.cursor()});
        };
    }

    // Adds a new function, compiles its text into the window's cells and selects it, so that the
    // next click works on it. Functions from earlier rounds of a loop stay in the window, but the
    // new one starts without curves, so tests can count its curves from zero.
    FunctionDef& current(CurveKind kind, std::string_view text, Nature nature = DiffEqOrder1) {
        FunctionDef& function = addFunction("f" + std::to_string(window.functions.count()), nature, kind);
        compileExpression(function, text, window.cells);
        window.select(&function);
        // Only what the clicks show is watched.
        shown.clear();
        return function;
    }

    // The start point has parameter 0. Points of the backward branch have negative parameters and
    // lie before it, those of the forward branch positive ones after it. The curve must hold such
    // a point, because the result of the search is dereferenced directly; curves that may be empty
    // are checked by size instead.
    static CurvePoint startOf(const CurveRecord& curve) {
        return *std::find_if(curve.begin(), curve.end(), [](const CurvePoint& p) { return p.param == 0; });
    }
};

TEST_F(ClickTest, IgnoredWithTheTemplateOrOverThePanelAndTheStatusStrip) {
    // No function has been added or selected yet, so even a click well inside the plot area has to
    // be ignored.
    onClick(window, 300, 200);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(window.panel.statusLine, text::StartHint);

    FunctionDef& f = current(0, "0");
    window.clickMode = SearchCrossing;
    // The first two points miss the plot area by a single pixel: column 179 belongs to the panel
    // and row 19 to the status strip.
    for (const auto& [px, py] : {std::pair{179, 200}, {300, 19}, {0, 0}, {-5, 300}}) {
        SCOPED_TRACE(std::to_string(px) + "," + std::to_string(py));
        onClick(window, px, py);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(f.curves.count(), 0);
        // An accepted click sets the mode back to DrawCurve. An ignored one must leave it, or the
        // user would lose the chosen search by clicking beside the plot.
        EXPECT_EQ(window.clickMode, SearchCrossing);
    }
    // The first pixel of the plot area counts.
    window.clickMode = DrawCurve;
    onClick(window, 180, 20);
    ASSERT_EQ(f.curves.count(), 1);
    EXPECT_EQ(startOf(f.curves[0]).x, window.view.worldX(180));
    EXPECT_EQ(startOf(f.curves[0]).y, window.view.worldY(20));
}

TEST_F(ClickTest, HourglassAndProgressTextWhileTheClickRuns) {
    // Comparing the whole list fixes the order too: the hourglass is set before the stop text is
    // shown, and the arrow is back before the click text is.
    const Shown expected[] = {{text::StopHint, CursorShape::Hourglass},
                              {text::ClickHint, CursorShape::Arrow}};
    // A differential equation draws a curve; a function of nature Function draws nothing
    // but shows the same texts.
    for (const Nature nature : {DiffEqOrder1, Function}) {
        SCOPED_TRACE(int(nature));
        shown.clear();
        FunctionDef& f = current(0, "x", nature);
        onClick(window, 400, 250);
        EXPECT_EQ(shown, (std::vector<Shown>(std::begin(expected), std::end(expected))));
        EXPECT_EQ(f.curves.count(), nature == DiffEqOrder1 ? 1 : 0);
        EXPECT_EQ(services.cursor(), CursorShape::Arrow);
    }
}

TEST_F(ClickTest, EveryModeReturnsToDrawCurveButOnlyDrawCurveTraces) {
    // y' = x has neither a crossing nor a point of inflection, and no level to search.
    FunctionDef& f = current(0, "x");
    for (const ClickMode mode : {DrawFamily, SearchLevel, SearchCrossing, SearchInflection, DrawCurve}) {
        SCOPED_TRACE(int(mode));
        shown.clear();
        window.clickMode = mode;
        // All modes work on the same function and its curves pile up, so each round counts only
        // what its own click added.
        const int before = f.curves.count();
        onClick(window, 400, 250);
        EXPECT_EQ(window.clickMode, DrawCurve);
        EXPECT_EQ(window.panel.statusLine, text::ClickHint);
        // The entry for the stop text is indexed next, so the list must have its two entries for
        // the test to go on.
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].status, text::StopHint);
        // Only the click in DrawCurve mode traced one curve, and in DrawFamily a family.
        const int added = f.curves.count() - before;
        const int expected = mode == DrawCurve ? 1 : 0;
        if (mode == DrawFamily) {
            // The size of a family is not fixed here. More than one curve is enough to tell it
            // from a single trace.
            EXPECT_GT(added, 1);
        } else {
            EXPECT_EQ(added, expected);
        }
    }
}

TEST_F(ClickTest, ACurveStopsAtThePointBudgetOfTheWholePicture) {
    // Every function's stored points count: a graph holds 40 of a budget of 100.
    FunctionDef& graph = addFunction("g", Function);
    // These 40 points belong to another function than the one clicked. A budget counted per
    // function would miss them and let the new curve grow to 100.
    auto line = std::make_unique<CurveRecord>();
    for (int i = 0; i < 40; ++i)
        line->appendPoint(i / 100.0L, 1, i);
    graph.curves.append(std::move(line));
    window.tracer.pointBudget = 100;
    // With slope 0 the curve runs straight across the view, which takes more than 100 points when
    // nothing stops it, so the budget is what ends it.
    FunctionDef& f = current(0, "0");
    onClick(window, 400, 250);
    ASSERT_EQ(f.curves.count(), 1);
    // 100 allowed less 40 stored leaves 60, and the start point is one of them.
    EXPECT_EQ(f.curves[0].size(), 60u);
    // The whole log is compared, so the message has to appear exactly once and with nothing else
    // beside it.
    EXPECT_EQ(services.log, std::vector<std::string>{std::string("message: ") + PointBudgetCaption + ": " +
                                                     PointBudgetText});
    EXPECT_EQ(window.clickMode, DrawCurve);
    EXPECT_EQ(services.cursor(), CursorShape::Arrow);
}

TEST_F(ClickTest, DispatchesOnTheKindOfTheEquation) {
    struct Case {
        CurveKind kind;
        const char* text;
        int curves;
        bool horizontal; // else vertical
    };
    // Zero slopes make the kind visible. Kind 0 gives dy/dx, so 0 is a horizontal line; kind 1
    // gives dx/dy, so the same text is vertical. Kind 2 takes a pair of x and y speeds, where 1,0
    // runs sideways and 0,1 upwards. Kind 3 draws nothing on such a click.
    const Case cases[] = {
        {0, "0", 1, true}, {1, "0", 1, false}, {2, "1,0", 1, true}, {2, "0,1", 1, false}, {3, "0", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " kind " + std::to_string(c.kind));
        FunctionDef& f = current(c.kind, c.text);
        // This pixel is 21 right of and 21 below the origin, about 0.4 and -0.4 in world units.
        // Being off both axes, a line drawn through the origin or with x and y exchanged is
        // noticed.
        onClick(window, 401, 251);
        ASSERT_EQ(f.curves.count(), c.curves);
        if (c.curves == 0) continue;
        const CurveRecord& curve = f.curves[0];
        ASSERT_GT(curve.size(), 100u);
        const long double x = window.view.worldX(401);
        const long double y = window.view.worldY(251);
        for (const CurvePoint& p : curve)
            EXPECT_EQ(c.horizontal ? p.y : p.x, c.horizontal ? y : x);
        // Both branches, to both edges of the view.
        EXPECT_LE(c.horizontal ? curve.head().x : curve.head().y, -4);
        EXPECT_GE(c.horizontal ? curve.last().x : curve.last().y, 4);
    }
}

TEST_F(ClickTest, DrawFromFieldsReplaceTheMouseWhenTheyHoldAVisibleNumber) {
    // Both mouse positions are taken while the view is still centred on 0, which is why the case
    // with centre 10 adds 10 to its expected x.
    const long double mouseX = window.view.worldX(300);
    const long double mouseY = window.view.worldY(100);
    struct Case {
        const char* fromX;
        const char* fromY;
        long double x, y;
        long double centreX = 0;
    };
    // With 29 blanks in front, the 1 is character 30 and the 2 is character 31, so a field of 30
    // characters reads the number 1.
    const std::string longText = std::string(29, ' ') + "12"; // only the "1" is within the field
    // Each field decides for its own coordinate, so one can be typed while the other comes from
    // the mouse. The pair 9 and -4 shows that a number on the very edge of the range counts as
    // outside, like one far beyond it.
    const Case cases[] = {
        {"1.5", "mouse", 1.5, mouseY},
        {"mouse", "-2.25", mouseX, -2.25},
        {"9", "-4", mouseX, mouseY}, // outside the visible range
        {"3.999", "  -3.5e0 ", 3.999L, -3.5},
        {"mouse", longText.c_str(), mouseX, 1},
        {"0", "mouse", mouseX + 10, mouseY, 10}, // 0 is not visible around x = 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.fromX + "' '" + c.fromY + "' centre " + showValue(c.centreX));
        window.view.centreX = c.centreX;
        window.panel.fromX = c.fromX;
        window.panel.fromY = c.fromY;
        FunctionDef& f = current(0, "0");
        onClick(window, 300, 100);
        ASSERT_EQ(f.curves.count(), 1);
        const CurvePoint& start = startOf(f.curves[0]);
        // The comparison in x is approximate because mouseX + 10 need not round like the same
        // pixel converted in the shifted view.
        EXPECT_TRUE(::drovan::testing::closeTo(start.x, c.x)) << showValue(start.x);
        EXPECT_EQ(start.y, c.y);
    }
}

TEST_F(ClickTest, TraceModeStartsAtTheHighlightedPoint) {
    struct Case {
        // Anything but 0 in this column switches trace mode on for the click.
        std::uint8_t traceMode;
        long double markerX, markerY;
        const char* fromX;
        long double x, y;
    };
    const long double mouseX = window.view.worldX(500);
    const long double mouseY = window.view.worldY(300);
    // The order of precedence is a typed number, then the highlighted point in trace mode, then
    // the mouse. An undefined x makes the whole marker unusable, so y comes from the mouse as
    // well. In the last case the typed 1.5 replaces only x, and y stays at the marker.
    const Case cases[] = {
        {1, 0.7L, -1.3L, "mouse", 0.7L, -1.3L},
        {0, 0.7L, -1.3L, "mouse", mouseX, mouseY},
        {1, UndefinedValue, -1.3L, "mouse", mouseX, mouseY},
        {1, 0.7L, -1.3L, "1.5", 1.5, -1.3L}, // a typed number still wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.traceMode) + " " + showValue(c.markerX) + " " + c.fromX);
        window.traceMode = c.traceMode;
        window.highlight.x = c.markerX;
        window.highlight.y = c.markerY;
        window.panel.fromX = c.fromX;
        FunctionDef& f = current(0, "0");
        onClick(window, 500, 300);
        ASSERT_EQ(f.curves.count(), 1);
        EXPECT_EQ(startOf(f.curves[0]).x, c.x);
        EXPECT_EQ(startOf(f.curves[0]).y, c.y);
    }
}

TEST_F(ClickTest, QueuedRightButtonPressEndsTheFirstBranch) {
    FunctionDef& f = current(0, "x");
    // A single press is queued and the first branch takes it, leaving none for the second. The
    // backward branch is traced first, so that is the one cut short.
    services.queueRightButton();
    onClick(window, 380, 230);
    EXPECT_EQ(services.pendingRightButtons(), 0);
    ASSERT_EQ(f.curves.count(), 1);
    const CurveRecord& curve = f.curves[0];
    const auto backward =
        std::count_if(curve.begin(), curve.end(), [](const CurvePoint& p) { return p.param < 0; });
    const auto forward =
        std::count_if(curve.begin(), curve.end(), [](const CurvePoint& p) { return p.param > 0; });
    // The press is noticed after one step, so the branch still keeps one point.
    EXPECT_EQ(backward, 1);
    // The forward branch has to run on at full length, which shows that the press ended a branch
    // and not the click.
    EXPECT_GT(forward, 100);
    EXPECT_EQ(window.panel.statusLine, text::ClickHint);
}

TEST_F(ClickTest, CurveIsOnTheWindowAndInTheBackBuffer) {
    host.repaint(); // the window shows the picture before the user clicks
    FunctionDef& f = current(0, "x");
    f.pen = Pen{{20, 220, 90}, 1};
    // The click is on the origin, so with y' = x the curve is the parabola y = x²/2.
    onClick(window, 380, 230);
    ASSERT_EQ(f.curves.count(), 1);
    const CurveRecord& curve = f.curves[0];
    // A quarter of the way along, the point is clear of the ends, which may lie outside the
    // picture.
    const CurvePoint& p = curve[curve.size() / 4];
    const int px = window.view.screenX(p.x);
    const int py = window.view.screenY(p.y);
    EXPECT_EQ(window.backBuffer.pixel(px, py), f.pen.colour);
    EXPECT_EQ(host.window().pixel(px, py), f.pen.colour);
}

TEST_F(ClickTest, LevelFunctionsFollowTheLevelOfTheClickedPointInTheFormTheirFormulaNeeds) {
    // x²/4 + y² uses the plain form, r − x and r the polar one; the closed form of each holds along
    // the curve only when the right cells were set.
    struct Case {
        const char* text;
        // The same formula written in C++, so that the check along the curve does not lean on the
        // compiled expression it is testing.
        long double (*value)(long double x, long double y);
        long double x0, y0;
        bool closed;
    };
    // The start points give the levels 0.5, 1 and about 1.118. The first curve is an ellipse and
    // the last a circle, both closed; r − x = 1 is the parabola y² = 1 + 2x, which is open.
    const Case cases[] = {
        {"x*x/4+y*y", [](long double x, long double y) { return x * x / 4 + y * y; }, 1, 0.5L, true},
        {"r-x", [](long double x, long double y) { return std::hypot(x, y) - x; }, 0, 1, false},
        {"r", [](long double x, long double y) { return std::hypot(x, y); }, 0.5L, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A leftover value in the cell for r. If the click failed to work r out from x and y, the
        // formula would see 7 and the level would drift from the one expected.
        window.cells.cellR = 7;
        // The start point is typed into the fields, so the pixel given to the click below does not
        // matter. It also avoids the rounding of a pixel, and the start can be compared exactly.
        window.panel.fromX = showValue(c.x0);
        window.panel.fromY = showValue(c.y0);
        FunctionDef& f = current(0, c.text, LevelCurve);
        onClick(window, 300, 100);
        ASSERT_EQ(f.curves.count(), 1);
        const CurveRecord& curve = f.curves[0];
        ASSERT_GT(curve.size(), 100u);
        EXPECT_EQ(startOf(curve).x, c.x0);
        EXPECT_EQ(startOf(curve).y, c.y0);
        const long double level = c.value(c.x0, c.y0);
        for (const CurvePoint& p : curve)
            EXPECT_LT(std::fabs(c.value(p.x, p.y) - level), 0.005L) << showValue(p.param);
        if (c.closed) {
            // Once round by the backward branch, ended near the start.
            EXPECT_EQ(curve.last().param, 0);
            EXPECT_LT(std::hypot(curve.head().x - c.x0, curve.head().y - c.y0), 0.02L);
        } else {
            // An open level curve leaves the picture at both ends, so both branches must have run
            // until they were out of bounds.
            EXPECT_TRUE(outsideScanBounds(window.tracer, curve.head().x, curve.head().y));
            EXPECT_TRUE(outsideScanBounds(window.tracer, curve.last().x, curve.last().y));
        }
        EXPECT_EQ(services.beeps(), 0);
    }
}

TEST_F(ClickTest, GradientFunctionsRunUpAndDownTheSlopeInTheFormTheirFormulaNeeds) {
    // x²/4 + y² (plain form): from the edge into the pit at the origin, where the line
    // ends under "Stop". r − x (polar form): the lines are the parabolas r + x = k, from the
    // edge down to their vertex on the positive x axis, where r − x has its minimum 0.
    struct Case {
        const char* text;
        long double x0, y0;
    };
    for (const Case& c : {Case{"x*x/4+y*y", 2, 0.5L}, Case{"r-x", 1, 1}}) {
        SCOPED_TRACE(c.text);
        // As with the level curves, a wrong r is left in the cell so that a polar formula works
        // only if the click sets it.
        window.cells.cellR = 7;
        window.panel.fromX = showValue(c.x0);
        window.panel.fromY = showValue(c.y0);
        FunctionDef& f = current(0, c.text, LevelGradient);
        // With this off the line has to end where the gradient vanishes, and its head can then be
        // compared with the minimum.
        f.continueAtSingularities = 0;
        onClick(window, 300, 100);
        ASSERT_EQ(f.curves.count(), 1);
        const CurveRecord& curve = f.curves[0];
        ASSERT_GT(curve.size(), 50u);
        EXPECT_EQ(startOf(curve).x, c.x0);
        EXPECT_EQ(startOf(curve).y, c.y0);
        // The forward branch climbs the slope, so the last point is the one that leaves the
        // picture and the head is the one that ends at the bottom.
        EXPECT_TRUE(outsideScanBounds(window.tracer, curve.last().x, curve.last().y));
        if (std::string_view(c.text) == "r-x") {
            // For the start 1,1 this is 1.414 + 1 = 2.414. Where y is 0 and x positive, r + x is
            // 2x, so the vertex lies at k / 2, about 1.207.
            const long double k = std::hypot(c.x0, c.y0) + c.x0;
            for (const CurvePoint& p : curve)
                EXPECT_LT(std::fabs(std::hypot(p.x, p.y) + p.x - k), 0.01L) << showValue(p.param);
            EXPECT_LT(std::hypot(curve.head().x - k / 2, curve.head().y), 0.05L);
        } else {
            // Near the pit the gradient shrinks towards zero and the line stops short of the exact
            // minimum, hence the wide tolerance.
            EXPECT_LT(std::hypot(curve.head().x, curve.head().y), 0.2L);
        }
    }
}

TEST_F(ClickTest, BadStartPointsOfLevelAndGradientFunctions) {
    // An undefined level beeps and leaves an empty curve; a zero gradient leaves one without
    // a beep; a gradient line from an undefined derivative beeps and keeps its start point.
    struct Case {
        Nature nature;
        const char* text;
        const char* fromX;
        int beeps;
        std::size_t points;
    };
    // The formulas are tried at x = -1, where sqrt(x) is undefined, and at the origin, where x*y
    // and x*x+y*y have no slope. The missing slope is silent for a level curve but beeps for a
    // gradient line, which needs it as its direction.
    const Case cases[] = {{LevelCurve, "sqrt(x)", "-1", 1, 0},
                          {LevelCurve, "x*y", "0", 0, 0},
                          {LevelGradient, "sqrt(x)", "-1", 1, 1},
                          {LevelGradient, "x*x+y*y", "0", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " nature " + std::to_string(c.nature));
        window.panel.fromX = c.fromX;
        window.panel.fromY = "0";
        FunctionDef& f = current(0, c.text, c.nature);
        // The count of beeps runs on through all cases, so each one is measured from its own
        // start.
        const int beeps = services.beeps();
        onClick(window, 300, 100);
        EXPECT_EQ(services.beeps(), beeps + c.beeps);
        // A curve is stored even when the start point was bad. Only its number of points tells how
        // far the click got.
        ASSERT_EQ(f.curves.count(), 1);
        EXPECT_EQ(f.curves[0].size(), c.points);
        EXPECT_EQ(window.panel.statusLine, text::ClickHint);
    }
}

TEST_F(ClickTest, DrawFromFieldsReadFormulasAndRefuseWhatIsNeither) {
    struct Case {
        const char* fromX;
        const char* fromY;
        long double x;      // when accepted
        const char* reason; // null: accepted
    };
    // Only the exact word counts as the mouse: with a blank after it the text is read as a formula
    // and refused, and so is an empty field. In the last case x is a good number, yet the bad y
    // refuses the whole click.
    const Case cases[] = {
        {"pi/2", "0", 1.5707963267948966192L, nullptr},
        {"-sqrt(2)", "1e-1*pi", -1.4142135623730950488L, nullptr},
        {"abc", "mouse", 0, "Draw from x: \"abc\" is not a number"},
        {"mouse ", "mouse", 0, "Draw from x: \"mouse \" is not a number"},
        {"mouse", "", 0, "Draw from y: \"\" is not a number"},
        {"1", "1.5abc", 0, "Draw from y: \"1.5abc\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.fromX + "' '" + c.fromY + "'");
        window.panel.fromX = c.fromX;
        window.panel.fromY = c.fromY;
        FunctionDef& f = current(0, "0");
        // Beeps and changes are noted just before the click, after the new function has been
        // added, so that only the click's own effect is measured.
        const int beeps = services.beeps();
        const std::uint64_t changes = window.changes().count();
        onClick(window, 300, 100);
        if (c.reason) {
            // Refused before anything is drawn or shown.
            EXPECT_EQ(f.curves.count(), 0);
            EXPECT_EQ(services.beeps(), beeps + 1);
            EXPECT_EQ(services.reasons().back(), c.reason);
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(window.changes().count(), changes);
        } else {
            ASSERT_EQ(f.curves.count(), 1);
            // The typed formula is evaluated at run time and may differ from the literal in its
            // last digits, so the values only have to be close.
            EXPECT_TRUE(::drovan::testing::closeTo(startOf(f.curves[0]).x, c.x))
                << showValue(startOf(f.curves[0]).x);
            EXPECT_EQ(services.beeps(), beeps);
            // What the click stored is a change of the state.
            EXPECT_EQ(window.changes().count(), changes + 1);
        }
    }
}

} // namespace
} // namespace drovan
