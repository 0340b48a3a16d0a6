// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ClickDispatcher.h"
#include "window/CommandDispatcher.h"
#include "window/MenuCommands.h"

#include "Approx.h"
#include "window/WindowFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace drovan {
namespace {

// The window of drovan-cli (Ax = Ay = 4 around the origin); a click starts from the point
// typed in the panel's "Draw from" fields.
class SearchCommands : public testing::CommandFixture {
  protected:
    // The start point travels as text through the panel's fields, so the click's own pixel stays
    // the same for each call. std::to_string writes six decimals: 0.3 becomes "0.300000", and a
    // finer coordinate would be rounded before the search sees it.
    void clickFrom(long double x, long double y) {
        window.panel.fromX = std::to_string(static_cast<double>(x));
        window.panel.fromY = std::to_string(static_cast<double>(y));
        onClick(window, 400, 250);
    }
    // The answer must be queued before the command runs, because the prompt opens and takes it
    // inside runCommand.
    void askLevel(const std::string& answer) {
        services.queueInput(answer);
        runCommand(window, dialogs, CmdSearchLevel);
    }
};

// A level search needs a level curve, while crossings and inflections are also offered for
// gradients and first-order equations of both kinds listed. Second-order equations and plain
// functions get none of the three.
TEST_F(SearchCommands, TheSearchCommandsFollowTheNatureOfTheSelection) {
    struct Case {
        Nature nature;
        CurveKind kind;
        bool level, others;
    };
    const Case cases[] = {
        {LevelCurve, 0, true, true},    {LevelGradient, 0, false, true}, {DiffEqOrder1, 0, false, true},
        {DiffEqOrder1, 2, false, true}, {DiffEqOrder2, 0, false, false}, {Function, 0, false, false},
    };
    // Before the first use() no function is selected, so all three commands must be disabled.
    EXPECT_FALSE(window.commandEnabled(CmdSearchLevel));
    EXPECT_FALSE(window.commandEnabled(CmdCrossing));
    EXPECT_FALSE(window.commandEnabled(CmdInflection));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // The trace above reads n before this increment, so a failure reported under 3 belongs to
        // the function "f3".
        use("f" + std::to_string(n++), c.nature, c.kind, "x");
        EXPECT_EQ(window.commandEnabled(CmdSearchLevel), c.level);
        EXPECT_EQ(window.commandEnabled(CmdCrossing), c.others);
        EXPECT_EQ(window.commandEnabled(CmdInflection), c.others);
    }
}

TEST_F(SearchCommands, AskLevelTakesAnyValueAndSetsTheMode) {
    use("f", LevelCurve, 0, "x*x+y*y");
    askLevel("-5*5"); // a formula without variables reads as its value
    EXPECT_EQ(window.searchLevel, -25);
    EXPECT_EQ(window.clickMode, SearchLevel);
    EXPECT_EQ(window.panel.statusLine, text::SearchLevelHint);
    EXPECT_EQ(services.prompts(), std::vector<std::string>{"Value to search :"});

    // The mode is put back by hand first; left at SearchLevel, it could not show whether the
    // cancelled prompt below had changed it. An empty optional stands for that cancel, which must
    // keep the level at -25 too.
    window.clickMode = DrawCurve;
    services.queueInput(std::nullopt);
    runCommand(window, dialogs, CmdSearchLevel);
    EXPECT_EQ(window.searchLevel, -25);
    EXPECT_EQ(window.clickMode, DrawCurve);

    runCommand(window, dialogs, CmdCrossing);
    EXPECT_EQ(window.clickMode, SearchCrossing);
    EXPECT_EQ(window.panel.statusLine, text::SearchCrossingHint);
    runCommand(window, dialogs, CmdInflection);
    EXPECT_EQ(window.clickMode, SearchInflection);
    EXPECT_EQ(window.panel.statusLine, text::SearchInflectionHint);
}

// Level 2 of x*x+y*y is the circle of radius sqrt(2), about 1.414. The start (0.5, 0) has the
// value 0.25, so the search has to move away from it to find the level.
TEST_F(SearchCommands, TheLevelAskedForIsDrawnThroughTheClick) {
    FunctionDef& f = use("f", LevelCurve, 0, "x*x+y*y");
    askLevel("2");
    clickFrom(0.5L, 0);
    EXPECT_EQ(window.clickMode, DrawCurve);
    EXPECT_EQ(window.panel.statusLine, text::ClickHint);
    ASSERT_EQ(f.curves.count(), 1);
    // Enough points are demanded first, since the loop below would pass on an empty curve.
    ASSERT_GT(f.curves[0].size(), 200u);
    for (const CurvePoint& p : f.curves[0])
        EXPECT_NEAR(static_cast<double>(std::hypot(p.x, p.y)), std::sqrt(2.0), 1e-3);
    // The curve is in the picture that repaints show, at (1, 1) away from the axes.
    const PlotView& view = window.view;
    // The point (1, 1) lies on the circle because 1 + 1 = 2. Its neighbours in a 3 by 3 block
    // count as well, which allows for rounding by one pixel.
    bool drawn = false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            drawn =
                drawn || window.backBuffer.pixel(view.screenX(1) + dx, view.screenY(1) + dy) == f.pen.colour;
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(services.log.empty());
}

// The pendulum has saddles at (pi, 0) and (-pi, 0), and the click starts about 0.14 from the
// first. Two of its four separatrices run left to the other saddle and two leave to the right.
// Counting them keeps the test independent of the order in which they are stored.
TEST_F(SearchCommands, ThePendulumsSaddleIsFoundAndItsSeparatricesDrawn) {
    FunctionDef& f = use("pendulum", DiffEqOrder1, 2, "y, -sin(x)");
    runCommand(window, dialogs, CmdCrossing);
    clickFrom(3, 0);
    ASSERT_EQ(f.curves.count(), 4);
    int reachingTheOtherSaddle = 0;
    for (int i = 0; i < 4; ++i) {
        // This starts right of the view's edge at 4, so the first point inside the view replaces
        // it.
        long double leftmost = 10;
        for (const CurvePoint& p : f.curves[i])
            leftmost = std::min(leftmost, p.x);
        // The limit of -3 stops just short of -pi, about -3.14, as a branch nears the saddle
        // without having to hit it.
        if (leftmost < -3) ++reachingTheOtherSaddle;
    }
    EXPECT_EQ(reachingTheOtherSaddle, 2);
    EXPECT_TRUE(services.log.empty());
}

// Whatever a search finds, and however it ends, the window is as before but for the new
// curves: the mode is DrawCurve again, the temporary record is nowhere.
TEST_F(SearchCommands, EverySearchLeavesTheWindowAsItWas) {
    // The last three fields are the right-button presses queued for the search, the curves it must
    // add, and the one log line expected, null for an empty log.
    struct Case {
        const char* name;
        Nature nature;
        CurveKind kind;
        const char* text;
        Command command;
        long double x, y;
        int rightPresses;
        int curves;
        const char* message;
    };
    const char* noCrossing = "message: Crossing: No crossing found around this point";
    const char* noInflection =
        "message: Points of inflection: No point of inflection found around this point";
    const char* noValue = "message: Search for a level curve: Value not found.";
    // The outcomes follow from the formulas. With slope x*x the second derivative 2x vanishes at x
    // = 0, giving an inflection; with slope x it is 1 everywhere, giving none. The case "never"
    // asks for x*x-y*y = 101, which needs |x| above 10, far outside the view. "interrupted"
    // repeats "saddle" with two right presses and must end without curves.
    const Case cases[] = {
        {"saddle", LevelCurve, 0, "x*y", CmdCrossing, 0.3L, 0.2L, 0, 4, nullptr},
        {"slope", DiffEqOrder1, 0, "x*y", CmdCrossing, 0.3L, 0.2L, 0, 0, noCrossing},
        {"interrupted", LevelCurve, 0, "x*y", CmdCrossing, 0.3L, 0.2L, 2, 0, noCrossing},
        {"cubic", DiffEqOrder1, 0, "x*x", CmdInflection, 0.5L, 0.5L, 0, 1, nullptr},
        {"parabola", DiffEqOrder1, 0, "x", CmdInflection, 0.5L, 0.5L, 0, 0, noInflection},
        {"broken", DiffEqOrder1, 0, "x*x", CmdInflection, 0.5L, 0.5L, 2, 0, noInflection},
        {"circle", LevelCurve, 0, "x*x+y*y", CmdSearchLevel, 0.5L, 0, 0, 1, nullptr},
        {"never", LevelCurve, 0, "x*x-y*y-100", CmdSearchLevel, 0.5L, 0, 0, 0, noValue},
    };
    // No case asks for 7, so a crossing or inflection search that left another level behind would
    // fail the comparison after the click.
    window.searchLevel = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FunctionDef& f = use(c.name, c.nature, c.kind, c.text);
        // The counts and the view are taken after use() has added the function, so that any later
        // difference comes from the search.
        const int functions = window.functions.count();
        const std::vector<std::string> combo = window.comboEntries();
        const PlotView before = window.view;
        services.log.clear();
        if (c.command == CmdSearchLevel) {
            askLevel("1");
            window.searchLevel = 1;
        } else {
            runCommand(window, dialogs, c.command);
        }
        const long double level = window.searchLevel;
        // The presses have to be waiting before the click, because the search runs and reads them
        // inside it.
        services.queueRightButton(c.rightPresses);
        clickFrom(c.x, c.y);

        EXPECT_EQ(window.clickMode, DrawCurve);
        // A crossing found is reported in place of the hint.
        EXPECT_EQ(window.panel.statusLine, std::string_view(c.name) == "saddle"
                                               ? std::string("Saddle at (0, 0): eigenvalues 1, -1")
                                               : std::string(text::ClickHint));
        EXPECT_EQ(window.currentFunction(), &f);
        EXPECT_EQ(window.searchLevel, level);
        EXPECT_EQ(window.view.centreX, before.centreX);
        EXPECT_EQ(window.view.amplitudeX, before.amplitudeX);
        EXPECT_EQ(window.view.amplitudeY, before.amplitudeY);
        EXPECT_EQ(window.functions.count(), functions);
        EXPECT_EQ(window.comboEntries(), combo);
        // An unnamed record left in the list is caught here even if the count happens to match.
        for (int i = 1; i < window.functions.count(); ++i)
            EXPECT_FALSE(window.functions[i].name.empty());
        EXPECT_EQ(f.curves.count(), c.curves);
        // The search must have consumed the queued presses, or they would interrupt the next
        // click.
        EXPECT_EQ(services.pendingRightButtons(), 0);
        EXPECT_EQ(services.cursor(), CursorShape::Arrow);
        if (c.message)
            EXPECT_EQ(services.log, std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(services.log.empty());
        // The next click draws a curve of the same function again.
        clickFrom(1.5L, 1.25L);
        // Exactly one more curve shows that the click really draws again and that f is still the
        // function it draws for.
        EXPECT_EQ(f.curves.count(), c.curves + 1);
    }
}

} // namespace
} // namespace drovan
