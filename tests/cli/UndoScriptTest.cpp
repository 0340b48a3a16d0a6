// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RunCommand.h"
#include "window/FileCommands.h"

#include "CliSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drovan::cli {
namespace {

using testing::CliSession;
using testing::readBytes;
using testing::TempDir;

// Replaces each "{dir}" of the script by the folder.
std::string inFolder(std::string script, const std::string& dir) {
    for (std::size_t at = script.find("{dir}"); at != std::string::npos; at = script.find("{dir}", at))
        script.replace(at, 5, dir);
    return script;
}

struct UndoCase {
    const char* what;
    const char* setup;
    const char* change;
};

// A slope field and an explicit function to change, a curve of each.
constexpr const char* Start = "define s diffeq1 0 \"x - y\"\n"
                              "define f function 0 \"sin(x)\" step=0.05\n"
                              "select s\n"
                              "click 1 1\n";

const UndoCase UndoCases[] = {
    {"a traced curve", "", "click -1 2"},
    {"a family", "", "family 0.5\nclick 0.5 -1"},
    {"a search for a level curve", "define g level 0 \"x*x + y*y\"\nselect g\n", "level 2\nclick 1 1"},
    {"Delete curve", "trace\nmove 1 1\n", "delete-curve"},
    {"Delete curves of the function", "", "clear"},
    {"a new function confirmed", "", "define h function 0 \"x^2\""},
    {"a formula confirmed again", "", "define f function 0 \"cos(x)\""},
    {"a function renamed", "", "rename f g"},
    {"a function deleted", "", "delete f"},
    {"the selected function deleted", "", "delete s"},
    {"a pen", "", "pen f 255 0 0 3"},
    {"the options", "", "options s singular=stop right=0 neardrawn=1"},
    {"a zoom that re-traces", "", "zoom 1 0.5 2 3"},
    {"the axes and their colours", "", "axes 1 1 0.5 2 255 0 0 2 0 0 64"},
    {"Open", "define k diffeq1 1 \"y\"\nsave {dir}/other.fct\ndelete k\n", "open {dir}/other.fct"},
    {"Open and merge", "define k diffeq1 1 \"y\"\nselect k\nclick 0 1\nsave {dir}/other.fct\ndelete k\n",
     "merge {dir}/other.fct"},
};

TEST(UndoScript, EachChangeUndoneAndRedoneSavesTheFilesOfBeforeAndAfter) {
    for (const UndoCase& c : UndoCases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        CliSession cli;
        const auto run = [&](const std::string& script) {
            ASSERT_EQ(cli.run(inFolder(script, dir.file(""))).status, 0) << script;
        };
        run(std::string(Start) + c.setup + "save {dir}/before.fct\n");
        run(std::string(c.change) + "\nsave {dir}/after.fct\nundo\nsave {dir}/undone.fct\n"
                                    "redo\nsave {dir}/redone.fct\n");
        const std::string before = readBytes(dir.file("before.fct"));
        const std::string after = readBytes(dir.file("after.fct"));
        ASSERT_FALSE(before.empty());
        EXPECT_NE(before, after) << "the change changes the file";
        EXPECT_EQ(readBytes(dir.file("undone.fct")), before);
        EXPECT_EQ(readBytes(dir.file("redone.fct")), after);
    }
}

TEST(UndoScript, StepsGoBackInOrderAndANewChangeForgetsWhatCouldBeRedone) {
    TempDir dir;
    CliSession cli;
    const auto save = [&](const std::string& name) {
        EXPECT_EQ(cli.run("save " + dir.file(name)).status, 0);
        return readBytes(dir.file(name));
    };
    const std::string empty = save("0.fct");
    // Nothing to undo or redo yet: both do nothing.
    EXPECT_EQ(cli.run("undo\nredo\n").status, 0);
    EXPECT_EQ(save("0b.fct"), empty);

    ASSERT_EQ(cli.run(Start).status, 0);
    const std::string one = save("1.fct");
    ASSERT_EQ(cli.run("click -1 -1\n").status, 0);
    const std::string two = save("2.fct");
    ASSERT_EQ(cli.run("undo\n").status, 0);
    EXPECT_EQ(save("3.fct"), one);
    // Commands that change nothing make no step: the undo goes past them.
    ASSERT_EQ(cli.run("redraw\ntrace\ntrace\nsave " + dir.file("x.fct") + "\nredo\n").status, 0);
    EXPECT_EQ(save("4.fct"), two);
    ASSERT_EQ(cli.run("undo\nzoom 0 0 8 8\n").status, 0);
    const std::string zoomed = save("5.fct");
    EXPECT_FALSE(cli.window().undoHistory().canRedo());
    ASSERT_EQ(cli.run("redo\n").status, 0);
    EXPECT_EQ(save("6.fct"), zoomed);
    // Back to the start, one step per command of the script (define, select, click).
    while (cli.window().undoHistory().canUndo())
        ASSERT_EQ(cli.run("undo\n").status, 0);
    EXPECT_EQ(save("7.fct"), empty);
}

TEST(UndoScript, AnOpenFromTheRecentFilesIsUndoneAsTheCommandIs) {
    TempDir dir;
    CliSession cli;
    ASSERT_EQ(cli.run("define k diffeq1 1 \"y\"\nsave " + dir.file("other.fct") + "\ndelete k\n" + Start +
                      "save " + dir.file("before.fct") + "\n")
                  .status,
              0);
    ASSERT_TRUE(openNamedFile(cli.window(), dir.file("other.fct")));
    ASSERT_EQ(
        cli.run("save " + dir.file("after.fct") + "\nundo\nsave " + dir.file("undone.fct") + "\n").status, 0);
    EXPECT_EQ(readBytes(dir.file("after.fct")), readBytes(dir.file("other.fct")));
    EXPECT_EQ(readBytes(dir.file("undone.fct")), readBytes(dir.file("before.fct")));
}

std::size_t pointsOf(const FunctionDef& function) {
    std::size_t points = 0;
    for (const auto& curve : function.curves)
        points += curve->size();
    return points;
}

TEST(UndoScript, AnUndoneZoomOfAMillionPointsSharesTheCurvesAndStaysWithinTheBound) {
    CliSession cli;
    PlotWindow& window = cli.window();
    window.tracer.pointBudget = 8'000'000;
    // y = 0 across the view: two amplitudes of curve at a step of 2E-6.
    ASSERT_EQ(cli.run("define f function 0 \"0\" step=0.000002\n").status, 0);
    const FunctionDef* f = &window.functions[1];
    ASSERT_GE(pointsOf(*f), 1'000'000u);
    const CurveRecord* traced = &f->curves[0];

    ASSERT_EQ(cli.run("zoom 0 0 4 2\n").status, 0);
    f = &window.functions[1];
    ASSERT_NE(&f->curves[0], traced);
    const CurveRecord* zoomed = &f->curves[0];
    // The history holds the curve from before the zoom, the window the new one.
    EXPECT_EQ(window.undoHistory().heldPoints(window), traced->size());

    ASSERT_EQ(cli.run("undo\n").status, 0);
    f = &window.functions[1];
    // The very record of before the zoom is back, not a copy; the history keeps the zoomed one.
    EXPECT_EQ(&f->curves[0], traced);
    EXPECT_EQ(window.undoHistory().heldPoints(window), zoomed->size());
    EXPECT_LE(window.undoHistory().heldPoints(window), UndoHistory::pointBound(window));
    ASSERT_EQ(cli.run("redo\n").status, 0);
    EXPECT_EQ(&window.functions[1].curves[0], zoomed);
}

TEST(UndoScript, OlderStepsGoPastTheMemoryBoundAndPastAHundredSteps) {
    CliSession cli;
    PlotWindow& window = cli.window();
    // A quarter of the budget is less than one re-traced curve of y = 0.
    window.tracer.pointBudget = 40'000;
    ASSERT_EQ(cli.run("define f function 0 \"0\" step=0.0002\n").status, 0);
    ASSERT_GT(pointsOf(window.functions[1]), UndoHistory::pointBound(window));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(cli.run("zoom 0 0 " + std::to_string(4 + i) + " 4\n").status, 0);
        // Only the newest step stays: it could not be kept within the bound with another one.
        EXPECT_EQ(window.undoHistory().undoSteps(), 1u) << i;
    }

    CliSession axes;
    for (int i = 0; i < 105; ++i)
        ASSERT_EQ(axes.run("axes 0 0 " + std::to_string(1 + i) + " 1\n").status, 0);
    EXPECT_EQ(axes.window().undoHistory().undoSteps(), UndoHistory::MaxSteps);
}

} // namespace
} // namespace drovan::cli
