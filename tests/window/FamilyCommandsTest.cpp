// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ClickDispatcher.h"
#include "window/CommandDispatcher.h"
#include "window/MenuCommands.h"

#include "window/WindowFixture.h"

#include <string>

namespace drovan {
namespace {

// Runs the commands that draw several curves at once and checks which selections enable them,
// which answers they refuse and what state they leave behind. An answer is queued before its
// command runs, because the command asks for it while running. Family drawing takes two steps: the
// command stores the spacing and changes the click mode, and the next click draws. Limit curves
// and the overview draw within the command itself.
class FamilyCommands : public testing::CommandFixture {
  protected:
    void run(Command command, const std::string& answer) {
        services.queueInput(answer);
        runCommand(window, dialogs, command);
    }
    // Puts typed start values in the panel in place of the "mouse" entries of a new window. The
    // click itself lands at a fixed place inside the plot area.
    void clickFrom(const std::string& x, const std::string& y) {
        window.panel.fromX = x;
        window.panel.fromY = y;
        onClick(window, 400, 250);
    }
};

TEST_F(FamilyCommands, TheCommandsFollowTheClassOfTheSelection) {
    const Command commands[] = {CmdFamily, CmdLimitCurves, CmdOverview, CmdDeleteFunctionCurves};
    for (const Command command : commands)
        EXPECT_FALSE(window.commandEnabled(command)) << command;
    struct Case {
        Nature nature;
        CurveKind kind;
        bool enabled;
    };
    // Kind 2 is given two expressions, "y, x", where the other cases have one. The commands must
    // be enabled for it as well.
    const Case cases[] = {{DiffEqOrder1, 0, true}, {DiffEqOrder1, 1, true},  {DiffEqOrder1, 2, true},
                          {LevelCurve, 0, true},   {LevelGradient, 0, true}, {DiffEqOrder2, 0, false},
                          {Function, 0, false}};
    // Gives each function its own name. It is already raised when the message below prints it, so
    // the first case shows as 1.
    int n = 0;
    for (const Case& c : cases) {
        use("f" + std::to_string(n++), c.nature, c.kind, c.kind == 2 ? "y, x" : "x");
        for (const Command command : commands)
            EXPECT_EQ(window.commandEnabled(command), c.enabled) << n << ' ' << command;
    }
    window.select(nullptr);
    for (const Command command : commands)
        EXPECT_FALSE(window.commandEnabled(command)) << command;
}

TEST_F(FamilyCommands, AFamilyIsDrawnFromTheNextClickOnly) {
    FunctionDef& f = use("parabola", DiffEqOrder1, 0, "x");
    // A spacing that is not positive beeps, says why and leaves the mode; it is kept.
    for (const std::string answer : {"-1", "0"}) {
        // The beeps add up over the loop, so each round compares with the count just before its
        // command.
        const int beeps = services.beeps();
        run(CmdFamily, answer);
        EXPECT_EQ(services.beeps(), beeps + 1) << answer;
        EXPECT_EQ(services.reasons().back(), "Spacing must be positive");
        EXPECT_EQ(window.clickMode, DrawCurve);
    }
    // The last refused number has replaced the starting spacing of 0.1.
    EXPECT_EQ(window.familySpacing, 0);
    // A text that is no number is refused as such and not kept.
    run(CmdFamily, "abc");
    EXPECT_EQ(services.reasons().back(), "Draw a family: \"abc\" is not a number");
    EXPECT_EQ(window.familySpacing, 0);
    EXPECT_EQ(window.clickMode, DrawCurve);
    // Cancel changes nothing.
    services.queueInput(std::nullopt);
    runCommand(window, dialogs, CmdFamily);
    EXPECT_EQ(window.clickMode, DrawCurve);

    run(CmdFamily, "0.2");
    // The text is read in long double precision: a double 0.2 widened afterwards would not equal
    // 0.2L where long double is the wider type.
    EXPECT_EQ(window.familySpacing, 0.2L);
    EXPECT_EQ(window.clickMode, DrawFamily);
    EXPECT_EQ(window.panel.statusLine, "Click on screen to draw a family of curves from a point");
    clickFrom("1", "0");
    EXPECT_GT(f.curves.count(), 10);
    EXPECT_EQ(window.clickMode, DrawCurve);
    EXPECT_EQ(window.panel.statusLine, text::ClickHint);
    const int members = f.curves.count();
    // The same click again adds exactly one curve, since the first click put the mode back to
    // DrawCurve.
    clickFrom("1", "0");
    EXPECT_EQ(f.curves.count(), members + 1);
    EXPECT_EQ(services.prompts().back(), "Spacing (1=screen width) :");
}

TEST_F(FamilyCommands, LimitCurvesAndOverview) {
    FunctionDef& f = use("growth", DiffEqOrder1, 0, "y");
    // Kept to check that the overview leaves the function's own step as it found it.
    const long double step = f.step;
    runCommand(window, dialogs, CmdLimitCurves);
    // The slope y has the constant solution y = 0, and one curve is stored.
    EXPECT_EQ(f.curves.count(), 1);
    EXPECT_EQ(window.panel.statusLine, text::ClickHint);

    // A spacing that is not positive beeps and draws nothing.
    run(CmdOverview, "0");
    EXPECT_EQ(services.reasons().back(), "Spacing must be positive");
    EXPECT_EQ(f.curves.count(), 1);
    run(CmdOverview, "0.2");
    EXPECT_EQ(window.familySpacing, 0.2L);
    EXPECT_GT(f.curves.count(), 10);
    EXPECT_EQ(window.panel.statusLine, text::ClickHint);
    EXPECT_EQ(f.step, step);
    // The tracer's working list of curves and its check flag must be cleared after an overview, or
    // they would still be there for the next curve drawn.
    EXPECT_TRUE(window.tracer.familyCurves.empty());
    EXPECT_EQ(window.tracer.checkFamilyCurves, 0);

    // Level curves of x² + y²: no limit curve, nothing drawn.
    FunctionDef& circles = use("circles", LevelCurve, 0, "x*x+y*y");
    runCommand(window, dialogs, CmdLimitCurves);
    run(CmdOverview, "0.1");
    EXPECT_EQ(circles.curves.count(), 0);
}

} // namespace
} // namespace drovan
