// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RunCommand.h"

#include "CliSession.h"
#include "cli/FctCommand.h"
#include "expr/Printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace drovan::cli {
namespace {

using testing::CliSession;
using testing::readBytes;
using testing::ScriptResult;
using testing::TempDir;

// Runs scripts of the run command against a plot window without a screen and checks what they
// print and what they leave behind. A CliSession takes script text and returns output, errors and
// status, while its window, view and functions stay open to inspection. State lasts from one run
// call to the next on the same session, so the order of the calls matters within a test. Beeps,
// messages and status lines of the window go to the output and leave the status at 0; a script
// line that cannot be run goes to the errors and ends the run.
constexpr const char* ClickHint = "Click on screen to draw a curve of the selected function";

// The script is followed by its expected output, errors and status, in the order in which the
// tables list them.
struct ScriptCase {
    std::string script;
    std::string out;
    std::string err;
    int status;
};

// Makes a new session for the case, so selections, queued answers or zooms of an earlier script
// cannot influence it. The trace shows the script, as a failed comparison alone would not name it.
void expectRuns(const ScriptCase& c) {
    SCOPED_TRACE(c.script);
    CliSession cli;
    const ScriptResult result = cli.run(c.script);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
}

TEST(RunCommand, LinesThatCannotBeRunEndTheRunWithTheirLineNumber) {
    const ScriptCase cases[] = {
        {"", "", "", 0},
        {"# nothing but a comment\n\n   \n", "", "", 0},
        {"foo", "", "s:1: error: unknown command 'foo'\n", 2},
        {"# one\n\n  # three\nZoom 0 0 4 4\n", "", "s:4: error: unknown command 'Zoom'\n", 2},
        // The commands before keep their effect, those after never run.
        {"select nobody\nnope\nselect nobody\n", "beep\n", "s:2: error: unknown command 'nope'\n", 2},
        {"answer \"open\n", "", "s:1: error: unclosed quote\n", 2},
        {"zoom 1 2 3", "",
         "s:1: error: wrong arguments to zoom: expected zoom CX CY AX AY [min|max|nonuniform]\n", 2},
        {"zoom 1 2 3 4 5 6", "",
         "s:1: error: wrong arguments to zoom: expected zoom CX CY AX AY [min|max|nonuniform]\n", 2},
        {"zoom 0 zero 4 4", "", "s:1: error: wrong arguments to zoom: 'zero' is not a number\n", 2},
        {"zoom 0 0 4 4 wide", "",
         "s:1: error: wrong arguments to zoom: the mode is min, max or nonuniform, got 'wide'\n", 2},
        {"axes 0 0 1 1 255 0", "",
         "s:1: error: wrong arguments to axes: expected 4, 8 or 11 words after axes, got 6\n", 2},
        {"axes 0 0 1 1 256 0 0 1", "",
         "s:1: error: wrong arguments to axes: '256' is not a whole number from 0 to 255\n", 2},
        {"axes 0 0 1 1 0 0 0 w", "", "s:1: error: wrong arguments to axes: 'w' is not a number\n", 2},
        {"window 300", "", "s:1: error: wrong arguments to window: expected window W H\n", 2},
        {"window -1 200", "",
         "s:1: error: wrong arguments to window: '-1' is not a whole number from 0 to 8192\n", 2},
        {"window 300.5 200", "",
         "s:1: error: wrong arguments to window: '300.5' is not a whole number from 0 to 8192\n", 2},
        {"movepx 1.5 30", "",
         "s:1: error: wrong arguments to movepx: '1.5' is not a whole number from -2147483648 to "
         "2147483647\n",
         2},
        {"move x 1", "", "s:1: error: wrong arguments to move: 'x' is not a number\n", 2},
        {"rbutton -1", "",
         "s:1: error: wrong arguments to rbutton: '-1' is not a whole number from 0 to 2147483647\n", 2},
        {"rbutton 1 2", "", "s:1: error: wrong arguments to rbutton: expected rbutton [N]\n", 2},
        {"from abc mouse", "", "s:1: error: wrong arguments to from: 'abc' is neither a number nor mouse\n",
         2},
        {"options nothere", "", "s:1: error: options: unknown function 'nothere'\n", 2},
        {"options \"Default values\" speed=1", "",
         "s:1: error: wrong arguments to options: unknown option 'speed'\n", 2},
        {"options \"Default values\" right=yes", "",
         "s:1: error: wrong arguments to options: right must be 0 or 1, got 'yes'\n", 2},
        {"options \"Default values\" right", "",
         "s:1: error: wrong arguments to options: expected KEY=VALUE, got 'right'\n", 2},
        {"pen nobody 1 2 3 4", "", "s:1: error: pen: unknown function 'nobody'\n", 2},
        {"define f curve 0 x", "",
         "s:1: error: wrong arguments to define: NATURE is function, diffeq1, level, gradient or diffeq2, "
         "got 'curve'\n",
         2},
        {"define f level 1 x", "",
         "s:1: error: wrong arguments to define: '1' is not a whole number from 0 to 0\n", 2},
        {"define f function 6 x", "",
         "s:1: error: wrong arguments to define: '6' is not a whole number from 0 to 5\n", 2},
        {"define f function 0 x from=left", "",
         "s:1: error: wrong arguments to define: 'from=left': an interval end is a number or SCREEN\n", 2},
        {"define f function 0 x step=fine", "",
         "s:1: error: wrong arguments to define: 'fine' is not a number\n", 2},
        {"define f function 0 x colour=1", "",
         "s:1: error: wrong arguments to define: unknown field 'colour'\n", 2},
        {"define f function 0", "",
         "s:1: error: wrong arguments to define: expected define NAME NATURE KIND FORMULA [step=S] [from=F] "
         "[to=T] "
         "[visible=0|1] [zoom=0|1]\n",
         2},
        {"rename nobody x", "", "s:1: error: rename: unknown function 'nobody'\n", 2},
        {"delete nobody", "", "s:1: error: delete: unknown function 'nobody'\n", 2},
        {"pen \"Default values\" 1 2 3", "",
         "s:1: error: wrong arguments to pen: expected pen NAME R G B WIDTH\n", 2},
        {"answer", "", "s:1: error: wrong arguments to answer: expected answer TEXT|cancel\n", 2},
        {"trace now", "", "s:1: error: wrong arguments to trace: expected trace\n", 2},
        {"syntax modern", "",
         "s:1: error: wrong arguments to syntax: expected standard or classic, got 'modern'\n", 2},
        {"syntax", "", "s:1: error: wrong arguments to syntax: expected syntax standard|classic\n", 2},
        {"show\nshow 1", "\n\n\n\nvalue: \nparam: \ncombo: \ncurrent: Default values\n",
         "s:2: error: wrong arguments to show: expected show\n", 2},
    };
    for (const ScriptCase& c : cases)
        expectRuns(c);
}

TEST(RunCommand, WhatTheWindowSaysIsPrintedAsItHappens) {
    const ScriptCase cases[] = {
        // Numbers are read by their longest prefix, as strtold reads them.
        {"rbutton 2.0\nwindow 6e2 4.4e2", "", "", 0},
        // Texts typed into a dialog's fields are read as the dialog reads them.
        {"zoom 1e0x 2 4 4abc", "beep\n", "", 0},
        {"select nobody", "beep\n", "", 0},
        {"open /nonexistent/x.fct", "message: Open: Invalid file.\n", "", 0},
        {"merge /nonexistent/x.fct", "message: Open and merge: Invalid file.\n", "", 0},
        {"save /nonexistent/dir/x.fct", "message: Save: Invalid file.\n", "", 0},
        {"bitmap /nonexistent/dir/x.bmp", "message: Save as bitmap: Invalid file.\n", "", 0},
        {"zoom 0 0 0 4\nzoom 0 0 4 -1", "beep\nbeep\n", "", 0},
        {"axes 0 0 1 0", "beep\n", "", 0},
        // Grey commands send nothing; with the template current a click does nothing.
        {"delete-curve\nclear\nclick 0 0\nclickpx 300 200", "", "", 0},
        {"trace\ntrace\nredraw", "", "", 0},
        // A mouse move over the panel leaves the panel as it was.
        {"movepx 10 300\nshow", "\n\n\n\nvalue: \nparam: \ncombo: \ncurrent: Default values\n", "", 0},
    };
    for (const ScriptCase& c : cases)
        expectRuns(c);
}

// The other tests rely on this starting point: a window of 580 by 440, start fields that follow
// the mouse, and no curve that could be deleted.
TEST(RunCommand, StartsAsTheDesktopProgram) {
    CliSession cli;
    PlotWindow& window = cli.window();
    EXPECT_EQ(window.clientWidth, 580);
    EXPECT_EQ(window.clientHeight, 440);
    EXPECT_EQ(window.backBuffer.width(), 580);
    EXPECT_EQ(window.panel.statusLine, text::StartHint);
    EXPECT_EQ(window.panel.fromX, "mouse");
    EXPECT_FALSE(window.commandEnabled(CmdDeleteCurve));
    // One repaint has been counted before any command runs, so the tests below compare with a
    // count they take themselves instead of with zero.
    EXPECT_EQ(cli.session.host().repaints, 1);
}

// A zoom passes through a dialog that stores the centre before it checks the amplitudes. A refusal
// therefore leaves a mixture: new centre, old amplitudes.
TEST(RunCommand, ZoomRefusedWithABeepIsThenCancelled) {
    CliSession cli;
    // The reference stays good over the runs below, which change the view of the same window in
    // place.
    PlotView& view = cli.window().view;
    // The new centre stays applied, the old amplitudes stay in force, nothing is redrawn.
    const int repaints = cli.session.host().repaints;
    EXPECT_EQ(cli.run("zoom 1 2 0 4").out, "beep\n");
    EXPECT_EQ(view.centreX, 1);
    EXPECT_EQ(view.centreY, 2);
    EXPECT_EQ(view.amplitudeX, 4);
    EXPECT_EQ(view.amplitudeY, 4);
    EXPECT_EQ(cli.session.host().repaints, repaints);

    // Amplitudes 8 after 4 double the tick spacings, so the ticks keep their place on screen.
    EXPECT_EQ(cli.run("zoom 0 0 8 8").out, "");
    EXPECT_EQ(view.amplitudeX, 8);
    EXPECT_EQ(view.scaleX, 2);
    EXPECT_EQ(view.scaleY, 2);
    EXPECT_GT(cli.session.host().repaints, repaints);

    struct ModeCase {
        std::string script;
        std::uint8_t mode;
    };
    // A script that names a mode is followed by one without, which must keep the mode before it.
    // Naming nonuniform, max and min in turn makes sure that the kept value is not just a default.
    const ModeCase modes[] = {
        {"zoom 0 0 8 8 nonuniform", NonUniform}, {"zoom 0 0 8 8", NonUniform},
        {"zoom 0 0 8 8 max", MaximalAmplitude},  {"zoom 0 0 8 8", MaximalAmplitude},
        {"zoom 0 0 8 8 min", MinimalAmplitude},
    };
    for (const ModeCase& m : modes) {
        SCOPED_TRACE(m.script);
        EXPECT_EQ(cli.run(m.script).status, 0);
        EXPECT_EQ(view.adjustMode, m.mode);
    }
    // The texts are the dialog's: read by its own conversion, an amplitude near a large
    // centre is raised to 1E-10 of it.
    EXPECT_EQ(cli.run("zoom 1E+12 0 1 1").out, "");
    // 1E+12 times 1E-10 is 100, which replaces the amplitude of 1 that the script asked for.
    EXPECT_EQ(view.amplitudeX, 100);
}

TEST(RunCommand, AxesRefusedKeepWhatOkStoredBeforeTheBeep) {
    CliSession cli;
    PlotView& view = cli.window().view;
    // The words are the axes' position 1 2, the spacings 0 1, the pen 0 255 0 of width 3, and the
    // background 10 20 30. The spacing of 0 causes the beep, but pen, background and position are
    // stored by then; the spacing stays at 1.
    EXPECT_EQ(cli.run("axes 1 2 0 1 0 255 0 3 10 20 30").out, "beep\n");
    EXPECT_EQ(view.axesPen, (Pen{{0, 255, 0}, 3}));
    EXPECT_EQ(view.backgroundBrush, (Brush{{10, 20, 30}}));
    EXPECT_EQ(view.axesX, 1);
    EXPECT_EQ(view.axesY, 2);
    EXPECT_EQ(view.scaleX, 1);

    // Without the colour words the dialog keeps the colours it showed.
    const int repaints = cli.session.host().repaints;
    EXPECT_EQ(cli.run("axes 0 0 2 0.5").out, "");
    EXPECT_EQ(view.scaleX, 2);
    EXPECT_EQ(view.scaleY, 0.5L);
    EXPECT_EQ(view.axesPen, (Pen{{0, 255, 0}, 3}));
    EXPECT_GT(cli.session.host().repaints, repaints);
    // A pixel five columns inside the plot area has the background colour from the refused
    // command: that command stored it, and the accepted one redrew the picture with it.
    EXPECT_EQ(cli.window().backBuffer.pixel(PANEL_WIDTH + 5, 300), (Rgb{10, 20, 30}));
}

TEST(RunCommand, StatusLinesArePrintedOncePerChange) {
    CliSession cli;
    cli.addFunction("lev", LevelCurve, "x^2+y^2");
    cli.addFunction("graph", Function, "x");
    // The second select asks for the status text already shown, so it prints nothing. The unknown
    // name beeps and leaves lev selected.
    const ScriptResult result = cli.run("select lev\nselect lev\nselect nobody\nshow");
    // The four empty lines after the beep are the x, y, r and a fields of the panel, blank as long
    // as the mouse has not been over the plot.
    EXPECT_EQ(result.out, std::string("status: ") + ClickHint +
                              "\nbeep\n\n\n\n\nvalue: \nparam: \ncombo: lev\ncurrent: lev\n");
    EXPECT_TRUE(cli.window().commandEnabled(CmdSearchLevel));
    // A name the list does not hold goes to the selection as typed.
    EXPECT_EQ(cli.run("select graph\nshow").out.substr(4), "value: \nparam: \ncombo: lev\ncurrent: graph\n");
    EXPECT_FALSE(cli.window().commandEnabled(CmdFamily));
}

TEST(RunCommand, ThePanelListFollowsTheFunctionList) {
    CliSession cli;
    // What show prints from the panel's list on.
    const auto listShown = [&cli](const std::string& script) {
        const ScriptResult result = cli.run(script + "\nshow");
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out.substr(result.out.find("combo: "));
    };
    // f becomes drawable from a point after g: the list still has it first, as the
    // function list has.
    EXPECT_EQ(listShown("define f function 0 \"x\"\ndefine g level 0 \"x*y\"\ndefine f level 0 \"x*x+y*y\""),
              "combo: f, g\ncurrent: f\n");
    // Back to a function of x, it leaves the list and the selection; again a level curve, it
    // comes back in its place.
    EXPECT_EQ(listShown("define f function 0 \"x\""), "combo: g\ncurrent: Default values\n");
    EXPECT_EQ(listShown("define f level 0 \"x-y\""), "combo: f, g\ncurrent: f\n");
    EXPECT_TRUE(cli.window().commandEnabled(CmdSearchLevel));
}

// Moves the mouse to the same place once by world coordinates and once by pixel, and expects the
// same panel from both.
TEST(RunCommand, MovesShowTheCoordinatesOfTheirPixel) {
    CliSession cli;
    FunctionDef& lev = cli.addFunction("lev", LevelCurve, "x^2+y^2");
    cli.addFunction("other", DiffEqOrder1, "x");
    ASSERT_EQ(cli.run("select lev").status, 0);
    const PlotView& view = cli.window().view;
    const std::string byWorld = cli.run("move 1.25 -0.5\nshow").out;
    // The pixel comes from the session's own view, so the test holds whatever the size and the
    // zoom of the window are.
    const std::string byPixel = cli.run("movepx " + std::to_string(view.screenX(1.25L)) + " " +
                                        std::to_string(view.screenY(-0.5L)) + "\nshow")
                                    .out;
    EXPECT_EQ(byWorld, byPixel);
    std::istringstream lines(byWorld);
    std::vector<std::string> shown;
    // getline takes the line breaks away and yields no extra entry after the last one, so the
    // eight lines of show give eight strings.
    for (std::string line; std::getline(lines, line);)
        shown.push_back(line);
    ASSERT_EQ(shown.size(), 8u);
    const char* prefixes[] = {"x = ", "y = ", "r = ", "a = ", "value: ", "param: ", "combo: ", "current: "};
    // Searching backwards from position 0 can match at the start alone, which makes this a test
    // for the prefix.
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].rfind(prefixes[i], 0), 0u) << shown[i];
    EXPECT_EQ(shown[5], "param: ");
    EXPECT_EQ(shown[6], "combo: lev, other");
    // The value of the current function at the point shown.
    const long double x = view.worldX(view.screenX(1.25L));
    const long double y = view.worldY(view.screenY(-0.5L));
    char expected[64];
    // The panel prints 13 decimals and an upper-case exponent. The L is required because the value
    // is a long double.
    std::snprintf(expected, sizeof expected, "value: %.13LE", x * x + y * y);
    EXPECT_EQ(shown[4], expected);
    // Moving over the plot shows values but must not store a curve.
    EXPECT_EQ(lev.curves.count(), 0);
}

TEST(RunCommand, TraceHighlightsAndDeletesTheCurveUnderTheCursor) {
    CliSession cli;
    FunctionDef& lev = cli.addFunction("lev", LevelCurve, "x^2+y^2");
    // The third number is the parameter that the panel shows for a highlighted point. The 1.5
    // belongs to (0, 1) alone, so it identifies the point that was found.
    CliSession::addCurve(lev, {{1, 0, 0}, {0, 1, 1.5L}});
    CliSession::addCurve(lev, {{-3, -3, 0}});
    // Deleting a curve has to reset this flag, so it starts at 1 to make the change visible.
    lev.traced = 1;
    // The cursor at (0.1, 1.2) is about 0.22 away from (0, 1) and 1.5 away from (1, 0), so the
    // first curve is highlighted at its second point.
    const ScriptResult traced = cli.run("trace\nmove 0.1 1.2\nshow");
    EXPECT_NE(traced.out.find("param: 1.5000000000000E+00\n"), std::string::npos) << traced.out;
    EXPECT_EQ(cli.window().highlight.x, 0);
    EXPECT_EQ(cli.window().highlight.y, 1);
    EXPECT_EQ(cli.run("delete-curve").out, "");
    ASSERT_EQ(lev.curves.count(), 1);
    // The curve that remains is the one at (-3, -3), so the highlighted curve was removed and not
    // simply the last one.
    EXPECT_EQ(lev.curves[0].head().x, -3);
    EXPECT_EQ(lev.traced, 0);
    // Trace off greys the command again.
    EXPECT_EQ(cli.run("trace\nmove -3 -3\ndelete-curve").out, "");
    EXPECT_EQ(lev.curves.count(), 1);
    // clear works on the current function, so lev is selected first.
    EXPECT_EQ(cli.run("select lev\nclear").status, 0);
    EXPECT_EQ(lev.curves.count(), 0);
}

TEST(RunCommand, OptionsChooseTheIntegratorOfADifferentialEquation) {
    CliSession cli;
    FunctionDef& orbit = cli.addFunction("orbit", DiffEqOrder1, "y");
    ASSERT_EQ(cli.run("options orbit method=adaptive tolerance=1E-12").status, 0);
    EXPECT_EQ(orbit.integrator, (IntegratorChoice{IntegratorMethod::Adaptive, 1E-12L}));
    ASSERT_EQ(cli.run("options orbit method=rk4 nearstart=0").status, 0);
    EXPECT_EQ(orbit.integrator, (IntegratorChoice{IntegratorMethod::RungeKutta4, 1E-12L}));
    EXPECT_EQ(orbit.stopNearStart, 0);
    for (const char* wrong :
         {"options orbit method=euler", "options orbit tolerance=1", "options orbit tolerance=x"}) {
        EXPECT_EQ(cli.run(wrong).status, 2) << wrong;
        EXPECT_EQ(orbit.integrator, (IntegratorChoice{IntegratorMethod::RungeKutta4, 1E-12L})) << wrong;
    }
    ASSERT_EQ(cli.run("options orbit method=drawn tolerance=1E-10").status, 0);
    EXPECT_TRUE(orbit.integrator.isDefault());
}

TEST(RunCommand, OptionsAndPenDialogsOfAFunction) {
    CliSession cli;
    FunctionDef& lev = cli.addFunction("lev", LevelCurve, "x^2+y^2");
    ASSERT_EQ(cli.run("options lev singular=stop right=0 nearstart=0 neardrawn=1").out, "");
    EXPECT_EQ(lev.continueAtSingularities, 0);
    EXPECT_EQ(lev.stopOnRightButton, 0);
    EXPECT_EQ(lev.stopNearStart, 0);
    EXPECT_EQ(lev.stopNearDrawn, 1);
    // Options left out of the command keep their values: stopping at singularities and near drawn
    // curves is still set as before.
    ASSERT_EQ(cli.run("options lev right=1").status, 0);
    EXPECT_EQ(lev.continueAtSingularities, 0);
    EXPECT_EQ(lev.stopOnRightButton, 1);
    EXPECT_EQ(lev.stopNearDrawn, 1);

    // The pen takes the bars and the width text; a function with curves is redrawn.
    const int repaints = cli.session.host().repaints;
    // The width is read by its numeric prefix, so 4x gives 4. lev has no curves yet, and changing
    // its pen leaves the repaint count alone.
    ASSERT_EQ(cli.run("pen lev 1 2 3 4x").status, 0);
    EXPECT_EQ(lev.pen, (Pen{{1, 2, 3}, 4}));
    EXPECT_EQ(cli.session.host().repaints, repaints);
    // With a curve in the list the same command has something to redraw, and the count must rise.
    CliSession::addCurve(lev, {{0, 0, 0}, {1, 1, 1}});
    ASSERT_EQ(cli.run("pen lev 0 255 0 -7").status, 0);
    EXPECT_EQ(lev.pen, (Pen{{0, 255, 0}, -7})); // kept as typed; drawn one pixel wide
    EXPECT_GT(cli.session.host().repaints, repaints);
}

TEST(RunCommand, DefineRenameAndDeleteThroughTheFunctionsDialog) {
    CliSession cli;
    PlotWindow& window = cli.window();
    // A graph is traced at once over its interval; it is not listed in the panel.
    EXPECT_EQ(cli.run("define graph function 0 \"x^2\" from=-1 to=screen zoom=0").out, "");
    FunctionDef* graph = window.functions.at(findByName(window.functions, "graph"));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->nature, Function);
    EXPECT_EQ(graph->intervalFrom, -1);
    EXPECT_EQ(graph->intervalTo, UndefinedValue);
    EXPECT_EQ(graph->recomputeOnZoom, 0);
    EXPECT_EQ(graph->traced, 1);
    EXPECT_GT(graph->curves.count(), 0);

    // A point-initiated function becomes current and is listed.
    EXPECT_EQ(cli.run("define lev level 0 \"x^2+y^2\" step=0.5\nshow").out,
              std::string("status: ") + ClickHint + "\n\n\n\n\nvalue: \nparam: \ncombo: lev\ncurrent: lev\n");
    FunctionDef& lev = window.functions[findByName(window.functions, "lev")];
    EXPECT_EQ(lev.step, 0.5L);
    EXPECT_TRUE(window.commandEnabled(CmdSearchLevel));
    // An existing name is loaded and changed, not made again; a bad formula beeps, a step
    // that is not positive is refused with its message.
    EXPECT_EQ(cli.run("define lev diffeq1 2 \"x+\" step=0").out,
              "message: Confirm change: The drawing step must be positive.\nbeep\n");
    EXPECT_EQ(window.functions.count(), 3);
    EXPECT_EQ(lev.nature, DiffEqOrder1);
    EXPECT_EQ(lev.kind, 2);
    EXPECT_EQ(lev.step, 0.5L);
    EXPECT_TRUE(hasError(*lev.expression));
    // Choosing the gradient sets its singularity option to Stop at once.
    ASSERT_EQ(cli.run("define grad gradient 0 \"x*y\"").status, 0);
    EXPECT_EQ(window.functions[findByName(window.functions, "grad")].continueAtSingularities, 0);

    // The Options dialog is there only for the natures drawn from a point.
    ASSERT_EQ(cli.run("options graph singular=stop\noptions \"Default values\" singular=stop").status, 0);
    EXPECT_EQ(graph->continueAtSingularities, 1);
    EXPECT_EQ(window.functions[0].continueAtSingularities, 1);

    EXPECT_EQ(cli.run("rename lev grad").out, "message: Rename a function: This name is already used.\n");
    // A renamed function keeps its place in the panel's list, which follows the function list.
    EXPECT_EQ(cli.run("rename lev circle\nshow").out.substr(4),
              "value: \nparam: \ncombo: circle, grad\ncurrent: grad\n");
    // The template cannot be renamed: no prompt comes, and the answer given for it is not
    // left for the next dialog.
    ASSERT_EQ(cli.run("rename \"Default values\" other").status, 0);
    EXPECT_EQ(cli.session.answers().pending(), 0u);
    EXPECT_EQ(cli.run("delete grad\nshow").out.substr(0, 31), "message: Delete: Delete grad ?\n");
    EXPECT_EQ(findByName(window.functions, "grad"), -1);
    EXPECT_EQ(window.currentFunction(), &window.functions[0]);
    EXPECT_FALSE(window.commandEnabled(CmdFamily));

    // A name longer than the name buffer is cut, so the second definition finds the cut name
    // used and changes nothing.
    const std::string longName(60, 'n');
    EXPECT_EQ(cli.run("define " + longName + " level 0 x").out, "");
    EXPECT_EQ(cli.run("define " + longName + " function 0 y").out,
              "message: New function: This name is already used.\n");
    EXPECT_EQ(window.functions[findByName(window.functions, longName.substr(0, 49))].nature, LevelCurve);
    EXPECT_EQ(window.functions[0].nature, Function);
}

// The points of every curve of every function, in order.
std::vector<long double> storedPoints(const PlotWindow& window) {
    std::vector<long double> values;
    for (const auto& function : window.functions)
        for (const auto& curve : function->curves)
            for (const CurvePoint& p : *curve)
                values.insert(values.end(), {p.x, p.y, p.param});
    return values;
}

TEST(RunCommand, ClicksGoToThePixelOfTheirWorldPoint) {
    const std::string define = "define de diffeq1 0 x\n";
    CliSession byWorld;
    // The queued presses end the tracing. The second click, at column 100, falls on the panel,
    // which is 180 pixels wide, and adds neither output nor points.
    const ScriptResult clicked = byWorld.run(define + "rbutton 40\nclick 0.7 -1.3\nclickpx 100 100");
    // The status line while the tracing runs and after it; a click over the panel is ignored.
    EXPECT_EQ(clicked.out,
              std::string("status: ") + ClickHint +
                  "\nstatus: Click several times on the right mouse button to stop drawing\nstatus: " +
                  ClickHint + "\n");
    const PlotView& view = byWorld.window().view;
    CliSession byPixel;
    // The pixel is computed from the first session's view. Both sessions have the same size and
    // zoom, so it is the pixel that the world click went to.
    ASSERT_EQ(byPixel
                  .run(define + "rbutton 40\nclickpx " + std::to_string(view.screenX(0.7L)) + " " +
                       std::to_string(view.screenY(-1.3L)))
                  .status,
              0);
    // Two empty lists would also be equal, so this makes sure that something was traced.
    EXPECT_FALSE(storedPoints(byWorld.window()).empty());
    EXPECT_EQ(storedPoints(byWorld.window()), storedPoints(byPixel.window()));
}

TEST(RunCommand, ClicksOnLevelAndGradientFunctionsTraceFromTheClickedPoint) {
    CliSession cli;
    const std::string stopHint = "status: Click several times on the right mouse button to stop drawing\n";
    // With numbers in the start fields the curve begins at (1, 0). The click at (2, 2) sets off
    // the tracing but does not choose its start.
    ASSERT_EQ(cli.run("define circle level 0 \"x*x+y*y\"\nfrom 1 0").status, 0);
    const ScriptResult circle = cli.run("click 2 2");
    EXPECT_EQ(circle.out, stopHint + "status: " + ClickHint + "\n");
    const FunctionDef& level = cli.window().functions[1];
    ASSERT_EQ(level.curves.count(), 1);
    // Once round the unit circle in moves of 0.04, back to near the start.
    const CurveRecord& ring = level.curves[0];
    // The circumference of 2 pi divided by 0.04 is about 157.1 moves; the range leaves room for
    // the start point and for the closing step.
    EXPECT_GE(ring.size(), 157u);
    EXPECT_LE(ring.size(), 159u);
    // New points go in at the head, so the start of the tracing is the last point of the record
    // and its end is the head.
    EXPECT_EQ(ring.last().x, 1);
    EXPECT_EQ(ring.last().y, 0);
    EXPECT_LT(std::hypot(ring.head().x - 1, ring.head().y), 0.02);

    // A gradient function gets "Stop" from the dialog: down into the pit and no further.
    ASSERT_EQ(cli.run("define slope gradient 0 \"x*x+y*y\"\nfrom 1 1\nclick 2 2").status, 0);
    const FunctionDef& gradient = cli.window().functions[2];
    ASSERT_EQ(gradient.curves.count(), 1);
    EXPECT_EQ(gradient.continueAtSingularities, 0);
    const CurveRecord& ray = gradient.curves[0];
    // The head is the end that ran down towards the minimum at the origin, where Stop ended it.
    EXPECT_LT(std::hypot(ray.head().x, ray.head().y), 0.06);
    // The other end climbed away from the pit. The start amplitude is 4, so it went on at least
    // that far from the centre.
    EXPECT_GE(ray.last().x, 4);

    // No level at the start point: a beep and an empty curve.
    const ScriptResult undefined = cli.run("define root level 0 sqrt(x)\nfrom -1 0\nclick 2 2");
    EXPECT_EQ(undefined.status, 0);
    EXPECT_NE(undefined.out.find(stopHint + "beep\n"), std::string::npos) << undefined.out;
    // The curve is added to the list before tracing yields a point, so the count is 1 and the
    // record is empty.
    ASSERT_EQ(cli.window().functions[3].curves.count(), 1);
    EXPECT_TRUE(cli.window().functions[3].curves[0].empty());
}

TEST(RunCommand, SearchesForALevelACrossingAndPointsOfInflection) {
    CliSession cli;
    const std::string stopHint = "status: Click several times on the right mouse button to stop drawing\n";
    const std::string clickHint = std::string("status: ") + ClickHint + "\n";
    // On the way outwards from (0.5, 0) the function reaches the value 1 at (1, 0), which is where
    // the curve found below must have its head.
    ASSERT_EQ(cli.run("define circle level 0 \"x*x+y*y\"\nselect circle\nfrom 0.5 0").status, 0);
    EXPECT_EQ(cli.run("level 1\nclick 2 2").out,
              "status: Click on screen to draw the nearest level curve of desired level\n" + stopHint +
                  clickHint);
    EXPECT_EQ(cli.window().searchLevel, 1);
    const FunctionDef& circle = cli.window().functions[1];
    ASSERT_EQ(circle.curves.count(), 1);
    EXPECT_NEAR(static_cast<double>(circle.curves[0].head().x), 1.0, 1e-3);
    // x*x+y*y is never negative, so the level -1 does not exist. The search reports this and adds
    // no curve to the one from before.
    EXPECT_EQ(cli.run("level -1\nclick 2 2").out,
              "status: Click on screen to draw the nearest level curve of desired level\n" + stopHint +
                  "message: Search for a level curve: Value not found.\n" + clickHint);
    EXPECT_EQ(circle.curves.count(), 1);

    // The system is x' = y, y' = -sin(x). At (pi, 0) its matrix has the rows 0 1 and 1 0 with
    // eigenvalues 1 and -1, hence a saddle, and the start at (3, 0) is close to it.
    ASSERT_EQ(cli.run("define pendulum diffeq1 2 \"y, -sin(x)\"\nselect pendulum\nfrom 3 0").status, 0);
    EXPECT_EQ(cli.run("crossing\nclick 2 2").out, "status: Click on screen to draw the nearest crossing\n" +
                                                      stopHint +
                                                      "status: Saddle at (3.14159, 0): eigenvalues 1, -1\n");
    // One curve for each of the four branches that meet at the saddle.
    EXPECT_EQ(cli.window().functions[2].curves.count(), 4);

    // For y' = x the second derivative is 1 everywhere, so no solution has a point of inflection.
    ASSERT_EQ(cli.run("define slope diffeq1 0 x\nselect slope").status, 0);
    EXPECT_EQ(cli.run("inflection\nclick 2 2").out,
              "status: Click on screen to draw the nearest points of inflection\n" + stopHint +
                  "message: Points of inflection: No point of inflection found around this point\n" +
                  clickHint);
    // The level search is grey for a differential equation: its answer is withdrawn.
    EXPECT_EQ(cli.run("level 5\nanswer cancel").out, "");
    // This is still the level of the earlier search, so the grey command did not store its 5.
    EXPECT_EQ(cli.window().searchLevel, -1);
    EXPECT_EQ(cli.window().clickMode, DrawCurve);
    EXPECT_EQ(cli.session.answers().pending(), 1u);
    EXPECT_EQ(cli.run("crossing extra").status, 2);
}

TEST(RunCommand, FamiliesLimitCurvesAndOverview) {
    CliSession cli;
    const std::string stopHint = "status: Click several times on the right mouse button to stop drawing\n";
    const std::string clickHint = std::string("status: ") + ClickHint + "\n";
    // y' = 0 gives horizontal solutions, so the curve across them would have to run vertically,
    // and its slope is not finite.
    ASSERT_EQ(cli.run("define flat diffeq1 0 0\nselect flat\nfrom 0.5 1").status, 0);
    // The clicked line, then one beep: the transversal cannot start.
    EXPECT_EQ(cli.run("family 0.1\nclick 2 2").out,
              "status: Click on screen to draw a family of curves from a point\n" + stopHint + "beep\n" +
                  clickHint);
    EXPECT_EQ(cli.window().functions[1].curves.count(), 1);
    // A spacing of 0 beeps and leaves the click mode.
    EXPECT_EQ(cli.run("family 0").out, "beep\n");
    EXPECT_EQ(cli.window().clickMode, DrawCurve);

    ASSERT_EQ(cli.run("define growth diffeq1 0 y\nselect growth").status, 0);
    EXPECT_EQ(cli.run("limits").out, "status: \n" + clickHint);
    EXPECT_EQ(cli.window().functions[2].curves.count(), 1);
    EXPECT_EQ(cli.run("overview 0").out, "beep\n");
    EXPECT_EQ(cli.run("overview 0.25").out, stopHint + clickHint);
    // The count includes the curve that limits left in the list; the overview adds its own to it.
    EXPECT_GT(cli.window().functions[2].curves.count(), 5);
    // The spacing is a required argument, so without it the line is an error and nothing is drawn.
    EXPECT_EQ(cli.run("overview").status, 2);
}

TEST(RunCommand, AScriptThatCannotBeReadWholeFails) {
    // The commands before the line keep their effect; the rest is not run, and the run
    // does not count as a success.
    const std::string endless(ScriptReader::MaxLineLength + 1, 'a');
    CliSession cli;
    // There is one beep in the output: the first select ran, the one after the long line did not.
    const ScriptResult tooLong = cli.run("select nobody\n" + endless + "\nselect nobody\n");
    EXPECT_EQ(tooLong.status, ExitUsage);
    EXPECT_EQ(tooLong.out, "beep\n");
    EXPECT_EQ(tooLong.err, "s:2: error: line longer than 1048576 bytes\n");

    // A line that is read whole is echoed by a short prefix only.
    const ScriptResult unknown = cli.run(std::string(100000, 'b') + " 1");
    EXPECT_EQ(unknown.status, ExitUsage);
    EXPECT_EQ(unknown.err, "s:1: error: unknown command '" + std::string(QuotedLength, 'b') + "...'\n");
    // A cut never splits a character of several bytes.
    EXPECT_EQ(inQuotes(std::string(QuotedLength - 1, 'c') + "\xC3\xA9z"),
              "'" + std::string(QuotedLength - 1, 'c') + "...'");
    // A text of exactly the permitted length is not cut and gets no dots.
    EXPECT_EQ(inQuotes(std::string(QuotedLength, 'c')), "'" + std::string(QuotedLength, 'c') + "'");
}

TEST(RunCommand, RightButtonPressesEndWithTheTracingTheyWereQueuedFor) {
    // Points of the last curve of the function on each side of its start.
    const auto branches = [](CliSession& cli, const std::string& name) {
        const FunctionDef& f = cli.window().functions[findByName(cli.window().functions, name)];
        const CurveRecord& curve = f.curves[f.curves.count() - 1];
        const auto backward =
            std::count_if(curve.begin(), curve.end(), [](const CurvePoint& p) { return p.param < 0; });
        const auto forward =
            std::count_if(curve.begin(), curve.end(), [](const CurvePoint& p) { return p.param > 0; });
        return std::pair{backward, forward};
    };
    // The two functions have the same equation and differ in the right option, so a shorter branch
    // can only come from the button presses.
    const std::string functions = "define deaf diffeq1 0 x\noptions deaf right=0\ndefine de diffeq1 0 x\n";
    // A tracing that does not listen to the right button takes no press, and the one queued
    // for it does not cut the next tracing.
    {
        CliSession cli;
        ASSERT_EQ(cli.run(functions + "select deaf\nrbutton\nclick 0.5 0.5").status, 0);
        // The press was dropped when the deaf tracing ended, although that tracing never took it.
        EXPECT_EQ(cli.session.scripted().pendingRightButtons(), 0);
        EXPECT_GT(branches(cli, "deaf").first, 100);
        ASSERT_EQ(cli.run("select de\nclick 0.5 0.5").status, 0);
        const auto [backward, forward] = branches(cli, "de");
        // More than 100 points on both sides show that no leftover press cut this tracing.
        EXPECT_GT(backward, 100);
        EXPECT_GT(forward, 100);
    }
    // A tracing that takes one of two presses forgets the other.
    {
        CliSession cli;
        // Defining a graph traces it at once. That tracing takes one press and the other is
        // discarded with it.
        ASSERT_EQ(cli.run(functions + "rbutton 2\ndefine line function 0 x").status, 0);
        EXPECT_EQ(cli.session.scripted().pendingRightButtons(), 0);
        ASSERT_EQ(cli.run("select de\nclick 0.5 0.5").status, 0);
        EXPECT_GT(branches(cli, "de").first, 100);
    }
    // Commands that trace nothing leave the presses to the next tracing.
    {
        CliSession cli;
        // Redrawing, resizing and the click on the panel come between the press and the tracing.
        // None of them traces, so the press must still be there for the click at the end.
        ASSERT_EQ(cli.run(functions + "rbutton\nredraw\nwindow 600 400\nclickpx 10 10\nselect de\n"
                                      "click 0.5 0.5")
                      .status,
                  0);
        EXPECT_EQ(branches(cli, "de").first, 1); // cut after the one point stored before the poll
        // The press ended the backward side alone; the forward side was traced in full afterwards.
        EXPECT_GT(branches(cli, "de").second, 100);
    }
}

TEST(RunCommand, DirectionFieldNullclinesAndTheEquilibriumReport) {
    CliSession cli;
    const std::string stopHint = "status: Click several times on the right mouse button to stop drawing\n";
    ASSERT_EQ(cli.run("define pendulum diffeq1 2 \"y, -sin(x)\"\nselect pendulum").status, 0);
    EXPECT_EQ(cli.run("field").out, "");
    EXPECT_TRUE(cli.window().directionFieldShown);
    EXPECT_EQ(cli.run("nullclines").out, stopHint + "status: " + ClickHint + "\n");
    EXPECT_EQ(cli.window().functions[1].curves.count(), 4);
    EXPECT_EQ(cli.run("from 0.2 0.1\ncrossing\nclick 2 2").out,
              "status: Click on screen to draw the nearest crossing\n" + stopHint +
                  "message: Crossing: Centre at (0, 0): eigenvalues 0 \u00b1 1i; no curve leaves it along a "
                  "fixed direction\n"
                  "status: Centre at (0, 0): eigenvalues 0 \u00b1 1i\n");
    ASSERT_EQ(cli.run("field").status, 0);
    EXPECT_FALSE(cli.window().directionFieldShown);
    EXPECT_EQ(cli.run("field extra").status, 2);
    EXPECT_EQ(cli.run("nullclines extra").status, 2);
}

TEST(RunCommand, PanelFieldsAndQueues) {
    CliSession cli;
    ASSERT_EQ(cli.run("from 1.5 MOUSE").status, 0);
    EXPECT_EQ(cli.window().panel.fromX, "1.5");
    EXPECT_EQ(cli.window().panel.fromY, "mouse");
    ASSERT_EQ(cli.run("from -2E1 \"3 and then far more than the thirty characters\"").status, 0);
    // The fields hold lower-case text, so the exponent in -2E1 changes too.
    EXPECT_EQ(cli.window().panel.fromX, "-2e1");
    // The word is accepted because it begins with the number 3, and its first 30 characters are
    // kept.
    EXPECT_EQ(cli.window().panel.fromY, "3 and then far more than the t");

    // Presses add up over the commands: one by default, then three, then none.
    ASSERT_EQ(cli.run("rbutton\nrbutton 3\nrbutton 0").status, 0);
    EXPECT_EQ(cli.session.scripted().pendingRightButtons(), 4);

    ASSERT_EQ(cli.run("window 300 200").status, 0);
    EXPECT_EQ(cli.window().backBuffer.width(), 300);
    EXPECT_EQ(cli.window().backBuffer.height(), 200);
    // A zero size is a minimised window: the picture stays.
    ASSERT_EQ(cli.run("window 0 0").status, 0);
    EXPECT_EQ(cli.window().clientWidth, 300);
}

TEST(RunCommand, AnswersGoToTheNextInputDialogOrQuestionInOrder) {
    ScriptedServices scripted;
    ScriptAnswers answers(scripted);
    // Nothing queued: an input dialog is cancelled, a question is answered Yes.
    EXPECT_EQ(answers.inputText("c", "p", "initial", 49), std::nullopt);
    EXPECT_EQ(answers.messageBox("c", "t", MessageIcon::Question, MessageButtons::YesNo), MessageAnswer::Yes);

    // Each expected result below uses up the next entry, so the order here and the order of the
    // calls must match.
    answers.queue("yes");
    answers.queue("no");
    answers.queue(std::nullopt);
    answers.queue("cancel");
    answers.queue(std::string(60, 'n'));
    answers.queue("anything");
    // A box with OK alone takes no answer.
    EXPECT_EQ(answers.messageBox("c", "t", MessageIcon::Information, MessageButtons::Ok), MessageAnswer::Ok);
    EXPECT_EQ(answers.messageBox("c", "t", MessageIcon::Question, MessageButtons::YesNo), MessageAnswer::Yes);
    EXPECT_EQ(answers.messageBox("c", "t", MessageIcon::Question, MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(answers.inputText("c", "p", "initial", 49), std::nullopt);
    EXPECT_EQ(answers.messageBox("c", "t", MessageIcon::Question, MessageButtons::OkCancel),
              MessageAnswer::Cancel);
    EXPECT_EQ(answers.inputText("c", "p", "initial", 49), std::string(49, 'n'));
    // A text other than yes is not taken as agreement: anything answers No.
    EXPECT_EQ(answers.messageBox("c", "t", MessageIcon::Question, MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(answers.pending(), 0u);
    // The six entries are the six message boxes, the one with OK alone included; the three input
    // dialogs are not logged.
    EXPECT_EQ(scripted.log.size(), 6u);
}

TEST(RunCommand, FilesRoundTripThroughSaveOpenAndDump) {
    TempDir dir;
    CliSession first;
    FunctionDef& lev = first.addFunction("lev", LevelCurve, "x^2+y^2");
    CliSession::addCurve(lev, {{1, 0, 0}, {0, 1, 1.5L}, {-1, 0, 3}});
    // An empty curve has to survive the file as well: the dump below lists it with 0 points.
    CliSession::addCurve(lev, {});
    FunctionDef& graph = first.addFunction("graph", Function, "sin x");
    graph.intervalFrom = -1;
    ASSERT_EQ(first
                  .run("zoom 0.5 0 2 3 nonuniform\naxes 0 0 0.5 0.5 0 0 255 2 255 255 255\nsave " +
                       dir.file("a.fct"))
                  .out,
              "");

    // The saved file opens to the same state: saving it again gives the same bytes.
    CliSession second;
    const ScriptResult reopened =
        second.run("open " + dir.file("a.fct") + "\nsave " + dir.file("b.fct") + "\nshow");
    EXPECT_EQ(reopened.status, 0);
    // The combo box is filled from the file, but the selection starts at the template again.
    EXPECT_EQ(reopened.out, "\n\n\n\nvalue: \nparam: \ncombo: lev\ncurrent: Default values\n");
    EXPECT_EQ(readBytes(dir.file("a.fct")), readBytes(dir.file("b.fct")));
    EXPECT_EQ(second.window().view.amplitudeY, 3);
    EXPECT_EQ(second.window().view.backgroundBrush, (Brush{{255, 255, 255}}));

    // The arguments are views, so the path needs a name of its own; a temporary string would be
    // gone before the command runs.
    const std::string path = dir.file("a.fct");
    const std::vector<std::string_view> args = {"dump", path};
    std::ostringstream out, err;
    ASSERT_EQ(runFctCommand(args, out, err), 0);
    EXPECT_EQ(err.str(), "");
    const std::string dump = out.str();
    const std::string head = "amplitudeX: 2\namplitudeY: 3\ncentreX: 0.5\ncentreY: 0\naxesX: 0\naxesY: 0\n"
                             "scaleX: 0.5\nscaleY: 0.5\nbackground: 255 255 255\naxesPen: 0 0 255 width 2\n"
                             "functions: 3\nfunction: Default values\n";
    EXPECT_EQ(dump.substr(0, head.size()), head);
    const std::string levRecord = "function: lev\n  expression: x^2+y^2\n";
    EXPECT_NE(dump.find(levRecord), std::string::npos) << dump;
    EXPECT_NE(dump.find("  nature: LevelCurve\n"), std::string::npos);
    // The curves come in the order in which they were added, and the next function follows
    // directly after the empty one.
    EXPECT_NE(dump.find("  curves: 2\n  curve: 3\n  curve: 0\nfunction: graph\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  intervalFrom: -1\n  intervalTo: undefined\n"), std::string::npos) << dump;
}

// A script reads classic until it says otherwise.
TEST(RunCommand, SyntaxChoosesHowLaterFormulasRead) {
    TempDir dir;
    CliSession cli;
    const auto printed = [&](const char* name) {
        return printExpression(*cli.window().functions[findByName(cli.window().functions, name)].expression);
    };
    ASSERT_EQ(cli.run("define c1 level 0 \"sin(x)/x+e\"\n"
                      "syntax standard\ndefine s level 0 \"sin(x)/x+e\"\n"
                      "syntax classic\ndefine c2 level 0 \"sin(x)/x\"\nsave " +
                      dir.file("a.fct"))
                  .status,
              0);
    EXPECT_EQ(printed("c1"), "(sin(x/x))+Error");
    EXPECT_EQ(printed("s"), "(sin x)/x+2.71828182845904524");
    EXPECT_EQ(printed("c2"), "sin(x/x)");
    // Number fields read their formulas the same way.
    ASSERT_EQ(cli.run("zoom 0 0 sqrt(16)/2 4").status, 0);
    EXPECT_EQ(cli.window().view.amplitudeX, std::sqrt(8.0L));
    ASSERT_EQ(cli.run("syntax standard\nzoom 0 0 sqrt(16)/2 4\nsyntax classic").status, 0);
    EXPECT_EQ(cli.window().view.amplitudeX, 2);
    // The file holds the printed text, which reads back classic to the same formula.
    CliSession reopened;
    ASSERT_EQ(reopened.run("open " + dir.file("a.fct")).status, 0);
    const FunctionList& functions = reopened.window().functions;
    EXPECT_EQ(printExpression(*functions[findByName(functions, "s")].expression), printed("s"));
}

TEST(RunCommand, MergeRenamesFromTheAnswersAndNeverLoops) {
    TempDir dir;
    CliSession source;
    source.addFunction("f", LevelCurve, "x*y");
    source.addFunction("g", DiffEqOrder1, "x");
    ASSERT_EQ(source.run("save " + dir.file("m.fct")).status, 0);

    CliSession cli;
    const std::string merge = "merge " + dir.file("m.fct") + "\n";
    ASSERT_EQ(cli.run(merge).out, "");
    // Both names are used now: with nothing queued each prompt is cancelled.
    ASSERT_EQ(cli.run(merge).out, "");
    // The template, f and g: a cancelled prompt leaves its function out of the merge.
    EXPECT_EQ(cli.window().functions.count(), 3);
    // A new name that is still used is asked for again.
    ASSERT_EQ(cli.run("answer g\nanswer h\nanswer cancel\n" + merge + "show").out,
              "\n\n\n\nvalue: \nparam: \ncombo: f, g, h\ncurrent: Default values\n");
    EXPECT_EQ(cli.session.answers().pending(), 0u);
    // The quotes make the difference: "cancel" is a text and names the new function, while the
    // bare word cancels the second prompt.
    ASSERT_EQ(cli.run("answer \"cancel\"\nanswer cancel\n" + merge).status, 0);
    EXPECT_EQ(cli.window().functions[4].name, "cancel");
    EXPECT_EQ(cli.window().functions.count(), 5);
    // A different zoom is warned about, and the merge goes on.
    EXPECT_EQ(
        cli.run("zoom 0 0 1 1\nanswer cancel\nanswer cancel\n" + merge).out,
        "message: Open and merge: The file to merge has not the same zoom parameters as the current window. "
        "This may lead to an unexpected display.\n");
}

TEST(RunCommand, PicturesAreSavedAsTheMenuAndThePlotAreaSaveThem) {
    TempDir dir;
    CliSession cli;
    ASSERT_EQ(cli.run("window 481 300\nbitmap " + dir.file("p.bmp") + "\npng " + dir.file("p.png")).out, "");
    const std::string bmp = readBytes(dir.file("p.bmp"));
    // A plot area 301 wide has rows of 304 bytes.
    EXPECT_EQ(bmp.size(), 1078u + 304u * 300u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    const std::string png = readBytes(dir.file("p.png"));
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The smooth view of the plot area below the status line, 301 x 280, at twice its size.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x5a\0\0\x02\x30", 8));

    // A size chosen; with "Exact pixels" the back buffer itself, below the status line.
    ASSERT_EQ(cli.run("png " + dir.file("s.png") + " 640x480\nexact\npng " + dir.file("e.png")).out, "");
    EXPECT_EQ(readBytes(dir.file("s.png")).substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xe0", 8));
    EXPECT_EQ(readBytes(dir.file("e.png")).substr(16, 8), std::string("\0\0\x01\x2d\0\0\x01\x18", 8));
    const ScriptResult badSize = cli.run("png " + dir.file("x.png") + " 0x480");
    EXPECT_EQ(badSize.status, 2);
    EXPECT_EQ(badSize.err, "s:1: error: png: SIZE must be WxH with sides 1 to 16384, got '0x480'\n");

    const ScriptResult failed = cli.run("png " + dir.file("no/such/dir.png") + "\nshow");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, "s:1: error: png: cannot write '" + dir.file("no/such/dir.png") + "'\n");
}

TEST(RunCommand, AnAdaptiveOrbitIsExportedAsRowsOfTimeAndPlace) {
    TempDir dir;
    CliSession cli;
    const std::string file = dir.file("orbit.csv");
    ASSERT_EQ(
        cli.run("define orbit diffeq1 2 \"-y,x\"\noptions orbit method=adaptive\nselect orbit\nfrom 2 0\n"
                "click 0 0\ncsv " +
                file)
            .status,
        0);
    const FunctionDef& orbit = cli.window().functions[1];
    ASSERT_EQ(orbit.curves.count(), 1);
    std::istringstream rows(readBytes(file));
    std::string row;
    ASSERT_TRUE(std::getline(rows, row));
    EXPECT_EQ(row, "curve,x,y,param");
    std::size_t count = 0;
    while (std::getline(rows, row)) {
        long double x = 0, y = 0, t = 0;
        ASSERT_EQ(std::sscanf(row.c_str(), "1,%Lg,%Lg,%Lg", &x, &y, &t), 3) << row;
        // x = 2 cos t, y = 2 sin t: the parameter is the time.
        EXPECT_LT(std::hypot(x - 2 * std::cos(t), y - 2 * std::sin(t)), 1E-9L) << row;
        ++count;
    }
    EXPECT_EQ(count, orbit.curves[0].size());
    EXPECT_GT(count, 300u);
    // The time plot, saved by timeplot, reads back with x(t) and y(t).
    ASSERT_EQ(cli.run("timeplot " + dir.file("plot.fct")).status, 0);
    const VariableCells cells;
    const auto plot = readFunctionFile(readBytes(dir.file("plot.fct")), cells);
    ASSERT_TRUE(plot);
    ASSERT_EQ(plot->functions.count(), 3);
    EXPECT_EQ(plot->functions[1].name, "x(t)");
    EXPECT_EQ(plot->functions[2].name, "y(t)");
    ASSERT_EQ(plot->functions[1].curves.count(), 1);
    EXPECT_EQ(plot->functions[1].curves[0].size(), count);
    // A function without curves has nothing to export or plot: a beep each, and no file.
    const ScriptResult none =
        cli.run("clear\ncsv " + dir.file("none.csv") + "\ntimeplot " + dir.file("none.fct"));
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "beep\nbeep\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.csv")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.fct")));
}

TEST(RunCommand, ScriptFilesAndUsage) {
    TempDir dir;
    // The carriage return before the line break is not part of the name, and both kinds of line
    // ending can occur in one file.
    testing::writeBytes(dir.file("ok.script"), "select nobody\r\nbad\n");
    struct Case {
        std::vector<std::string> args;
        std::string out;
        std::string err;
        int status;
    };
    // A script that cannot be opened gives status 1, wrong words give 2. Errors inside a script
    // file begin with its path, in the place where the session's scripts have s.
    const Case cases[] = {
        {{dir.file("ok.script")}, "beep\n", dir.file("ok.script") + ":2: error: unknown command 'bad'\n", 2},
        {{dir.file("missing.script")},
         "",
         "drovan-cli: cannot open script '" + dir.file("missing.script") + "'\n",
         1},
        {{dir.file("")}, "", "drovan-cli: cannot open script '" + dir.file("") + "'\n", 1},
        {{}, "", "drovan-cli: run: missing SCRIPT (a file, or - for standard input)\n", 2},
        {{"a", "b"}, "", "drovan-cli: run: more than one SCRIPT ('b')\n", 2},
        {{"--fast", "a"}, "", "drovan-cli: run: unknown option '--fast'\n", 2},
    };
    for (const Case& c : cases) {
        const std::vector<std::string_view> args(c.args.begin(), c.args.end());
        std::ostringstream out, err;
        // Calls the command itself instead of a session, since opening the file and checking the
        // words happen there.
        EXPECT_EQ(runRunCommand(args, out, err), c.status);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
}

TEST(RunCommand, NumberFieldsTakeFormulasWithoutVariables) {
    constexpr long double Pi = 3.14159265358979323851L;
    CliSession cli;
    const ScriptResult result = cli.run("zoom 1/2 0 2*pi pi\naxes 0 -1/4 pi/2 1\n"
                                        "define L function 2 \"t/2 , 0\" from=0 to=2*pi step=1/64\n"
                                        "from pi/4 mouse");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const PlotWindow& window = cli.window();
    EXPECT_EQ(window.view.centreX, 0.5L);
    EXPECT_EQ(window.view.amplitudeX, 2 * Pi);
    EXPECT_EQ(window.view.axesY, -0.25L);
    EXPECT_EQ(window.view.scaleX, Pi / 2);
    const FunctionDef& f = window.functions[findByName(window.functions, "L")];
    EXPECT_EQ(f.intervalTo, 2 * Pi);
    EXPECT_EQ(f.step, 1.0L / 64);
    EXPECT_EQ(window.panel.fromX, "pi/4");
    // A word that is neither is still a wrong argument.
    expectRuns({"zoom 0 0 x 4", "", "s:1: error: wrong arguments to zoom: 'x' is not a number\n", 2});
    // One with a number in front goes to the field, which refuses it.
    expectRuns({"zoom 0 0 2*x 4", "beep\n", "", 0});
}

TEST(RunCommand, UnsavedChangesAreNeverAskedAbout) {
    // The desktop program asks "Save changes?" before Open; a script opens at once.
    TempDir dir;
    CliSession first;
    ASSERT_EQ(first.run("zoom 1 0 4 4\nsave " + dir.file("a.fct")).status, 0);
    CliSession cli;
    const ScriptResult result = cli.run("define f level 0 \"x*y\"\nopen " + dir.file("a.fct") + "\nshow");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.find("Save changes?"), std::string::npos) << result.out;
    EXPECT_EQ(cli.window().view.centreX, 1);
    EXPECT_EQ(cli.window().functions.count(), 1);
    EXPECT_FALSE(cli.window().changes().any());
}

} // namespace
} // namespace drovan::cli
