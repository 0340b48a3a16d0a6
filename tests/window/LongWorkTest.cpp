// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/LongWork.h"
#include "window/ClickDispatcher.h"
#include "window/CommandDispatcher.h"
#include "window/MenuCommands.h"

#include "window/WindowFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace drovan {
namespace {

/// A clock that moves on by `tick` milliseconds each time it is read, so that the time an
/// operation takes is the number of its reads.
class StepClock final : public Clock {
  public:
    // A tick of 0 gives a clock that stands still; a tick of LongWork::ShowInterval puts each read
    // a whole interval after the one before.
    explicit StepClock(std::int64_t tick) : m_tick(tick) {}
    // The step is added before the value is returned: with a tick of 1 the first read gives 1, the
    // second 2.
    std::int64_t milliseconds() override { return m_now += m_tick; }
    // Gives the time without moving it on, so that a measurement adds nothing to what it measures.
    std::int64_t now() const { return m_now; }

  private:
    std::int64_t m_tick;
    std::int64_t m_now = 0;
};

// Compares exactly, without a tolerance, since a tracing done twice must give identical numbers.
// The size test comes first and keeps b[i] in range. A NaN coordinate makes two records differ,
// even a record and its copy.
bool samePoints(const CurveRecord& a, const CurveRecord& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const CurvePoint p = a[i];
        const CurvePoint q = b[i];
        if (p.x != q.x || p.y != q.y || p.param != q.param) return false;
    }
    return true;
}

std::size_t pointsOf(const FunctionDef& function) {
    std::size_t points = 0;
    for (const auto& curve : function.curves)
        points += curve->size();
    return points;
}

class LongWorkTest : public testing::CommandFixture {
  protected:
    StepClock clock{1};
    // The status lines in the order they appeared; a line repeated directly after itself is kept
    // once.
    std::vector<std::string> statuses;

    LongWorkTest() {
        window.setClock(clock);
        host.onPanelChanged = [this] {
            // The test for empty must come first, as back() on an empty vector is undefined.
            if (statuses.empty() || statuses.back() != window.panel.statusLine)
                statuses.push_back(window.panel.statusLine);
        };
    }

    FunctionDef& explicitFunction(const std::string& name, std::string_view formula, long double step) {
        FunctionDef& function = addFunction(name, Function);
        compileExpression(function, formula, window.cells);
        function.step = step;
        return function;
    }

    // A saddle, whose family from (1, 1) has some thirty members.
    FunctionDef& saddle() {
        FunctionDef& f = use("saddle", DiffEqOrder1, 2, "x, -y");
        f.step = 0.02L;
        return f;
    }
    // Draws a family as the user would: the mode is set before the click, since the mode decides
    // what the click does, and the point (1, 1) is turned into screen coordinates. Calls add to
    // the curves already stored, so tests that count members clear them in between.
    void family(long double spacing) {
        window.familySpacing = spacing;
        setClickMode(window, DrawFamily);
        onClick(window, window.view.screenX(1), window.view.screenY(1));
    }

    std::vector<std::string> progressLines(std::string_view prefix) const {
        std::vector<std::string> lines;
        for (const std::string& line : statuses)
            if (line.starts_with(prefix)) lines.push_back(line);
        return lines;
    }
};

// The percentage a progress line ends its counts with, or -1.
double percentOf(const std::string& line) {
    // Finds the " %" and searches backwards from it for the nearest ", "; the number lies between
    // them. In "f: 1200 points, 45 %" the comma is at 14 and the " %" at 18, so the two characters
    // from 16 on, "45", are read.
    const std::size_t at = line.find(" %");
    if (at == std::string::npos) return -1;
    const std::size_t from = line.rfind(", ", at);
    return std::stod(line.substr(from + 2, at - from - 2));
}

TEST_F(LongWorkTest, ALongTracingShowsItselfTwentyTimesASecondWithItsProgress) {
    // The fine step makes the tracing read the clock more than 10,000 times, which the bounds
    // below rely on.
    FunctionDef& f = explicitFunction("f", "sin(x)", 2E-5L);
    const std::int64_t start = clock.now();
    const int flushesBefore = host.flushes;
    afterZoom(window);
    const std::int64_t elapsed = clock.now() - start;
    ASSERT_GT(elapsed, 10'000) << "a tracing of some seconds on the clock";

    // Shown at least ten times a second, about every ShowInterval.
    const int shows = host.flushes - flushesBefore;
    // The clock gains 1 ms a read, so over 10,000 ms elapsed asks for at least 100 shows here.
    EXPECT_GE(shows, elapsed / 100);
    // The division rounds down; the extra 1 leaves room for a show outside the full intervals.
    EXPECT_LE(shows, elapsed / LongWork::ShowInterval + 1);
    EXPECT_EQ(host.worksShown, 1);
    EXPECT_FALSE(host.workShown);

    // The status line said what ran, the points so far and how far the scan was.
    const std::vector<std::string> lines = progressLines("Re-tracing f: ");
    ASSERT_GE(lines.size(), static_cast<std::size_t>(elapsed / 100));
    double percent = 0;
    std::size_t points = 0;
    for (const std::string& line : lines) {
        EXPECT_NE(line.find(" points, "), std::string::npos) << line;
        EXPECT_NE(line.find("Esc or Stop ends it"), std::string::npos) << line;
        // stoul reads the digits right behind the prefix and stops at the space after them.
        const std::size_t shown = std::stoul(line.substr(std::string("Re-tracing f: ").size()));
        EXPECT_GE(shown, points) << line;
        // Equal values may follow each other, falling ones may not. As percent starts at 0, a line
        // without a percentage, read as -1, fails here too.
        EXPECT_GE(percentOf(line), percent) << line;
        points = shown;
        percent = percentOf(line);
    }
    EXPECT_GT(percent, 90);
    // The tracing may go on after its last show, so the last count can be below the stored total
    // but not above it.
    EXPECT_LE(points, pointsOf(f));
    // The status line has its text back.
    EXPECT_EQ(window.panel.statusLine, text::StartHint);
}

TEST_F(LongWorkTest, ShowingTheWorkChangesNoStoredPointAndNoPixelOfThePicture) {
    // The same tracings in a window whose clock never moves, so that it shows nothing.
    ScriptedServices quietServices;
    ScriptedHost quietHost;
    PlotWindow quiet(quietServices, quietHost);
    quietHost.attach(&quiet);
    StepClock frozen(0);
    quiet.setClock(frozen);
    // The two images are compared whole at the end, which needs windows of equal size.
    quiet.resizeView(580, 440);
    // Every poll shows the work here.
    StepClock fast(LongWork::ShowInterval);
    window.setClock(fast);
    window.redraw();

    for (PlotWindow* w : {&window, &quiet}) {
        auto f = std::make_unique<FunctionDef>(makeFromTemplate("f", w->functions[0]));
        // Each window compiles the formula against its own cells, so the two tracings share no
        // state.
        compileExpression(*f, "tan(x)", w->cells);
        f->step = 1E-3L;
        w->functions.append(std::move(f));
        afterZoom(*w);
    }
    // While it ran, the window showed the picture with the pieces traced so far.
    const int flushes = host.flushes;
    // Without this and the next check the comparison could pass with both windows showing work, or
    // neither.
    EXPECT_GT(flushes, 100);
    EXPECT_EQ(quietHost.flushes, 0);

    const FunctionDef& shown = window.functions[window.functions.count() - 1];
    const FunctionDef& plain = quiet.functions[1];
    // A fatal check, because the loop below uses one index for both lists.
    ASSERT_EQ(shown.curves.count(), plain.curves.count());
    ASSERT_GT(shown.curves.count(), 1) << "tan breaks at its poles";
    for (int i = 0; i < shown.curves.count(); ++i)
        EXPECT_TRUE(samePoints(shown.curves[i], plain.curves[i])) << i;
    EXPECT_EQ(window.backBuffer.image(), quiet.backBuffer.image());
}

TEST_F(LongWorkTest, WhatTheWindowShowsDuringATracingIsThePictureOfThePointsSoFar) {
    StepClock fast(LongWork::ShowInterval);
    window.setClock(fast);
    FunctionDef& f = explicitFunction("f", "x^3 - x", 1E-2L);
    f.pen = Pen{{255, 0, 0}, 1};
    window.redraw();
    int compared = 0;
    // Takes the place of the fixture's hook, so statuses gathers nothing from here on.
    host.onPanelChanged = [&] {
        if (!window.panel.statusLine.starts_with("Re-tracing")) return;
        // A fresh picture drawn from the points stored at this moment, to set against what the
        // host's window holds.
        ImageSurface picture(window.clientWidth, window.clientHeight);
        window.drawPictureOn(picture);
        EXPECT_EQ(host.window().image(), picture.image()) << compared;
        ++compared;
    };
    afterZoom(window);
    // Guards against an empty pass: had the hook met no progress line, nothing would have been
    // compared.
    EXPECT_GT(compared, 20);
}

TEST_F(LongWorkTest, EscEndsAFamilyAfterTheCurrentStepKeepingTheFinishedMembers) {
    FunctionDef& f = saddle();
    // Esc must end the whole family whichever way the right button option is set.
    for (const bool rightButtonOption : {true, false}) {
        SCOPED_TRACE(rightButtonOption);
        f.stopOnRightButton = rightButtonOption;
        // The counter runs on through both rounds, so the polls of one family are a difference.
        const int pollsBefore = services.stopPolls();
        family(0.1L);
        const int polls = services.stopPolls() - pollsBefore;
        const int members = f.curves.count();
        ASSERT_GT(members, 10);
        // Copies, since the curves themselves are cleared before the interrupted run.
        std::vector<CurveRecord> whole;
        for (const auto& curve : f.curves)
            whole.push_back(*curve);

        clearCurves(f.curves);
        // Half the polls of the full run puts the request in the middle, with some members
        // finished and others not begun.
        services.queueStop(polls / 2);
        family(0.1L);
        const int kept = f.curves.count();
        EXPECT_GT(kept, 1);
        EXPECT_LT(kept, members);
        // The members finished before the request are those of the whole family; the one
        // being traced ends with its step.
        for (int i = 0; i + 1 < kept; ++i)
            EXPECT_TRUE(samePoints(f.curves[i], whole[static_cast<std::size_t>(i)])) << i;
        // The last member may be cut short, so only its length is compared.
        EXPECT_LE(f.curves[kept - 1].size(), whole[static_cast<std::size_t>(kept - 1)].size());
        EXPECT_EQ(window.panel.statusLine, text::ClickHint);

        // The request ended that family only.
        clearCurves(f.curves);
        family(0.1L);
        // No new stop was queued, so a full count shows that the earlier request was used up.
        EXPECT_EQ(f.curves.count(), members);
        clearCurves(f.curves);
    }
}

TEST_F(LongWorkTest, TheRightButtonStillEndsOnlyTheCurrentMemberWhenTheOptionSaysSo) {
    FunctionDef& f = saddle();
    family(0.1L);
    std::vector<CurveRecord> whole;
    for (const auto& curve : f.curves)
        whole.push_back(*curve);
    const int members = f.curves.count();
    ASSERT_GT(members, 10);

    for (const bool rightButtonOption : {true, false}) {
        SCOPED_TRACE(rightButtonOption);
        clearCurves(f.curves);
        f.stopOnRightButton = rightButtonOption;
        services.queueRightButton(1);
        family(0.1L);
        // Every member is traced; with the option the first one polled ends early.
        ASSERT_EQ(f.curves.count(), members);
        int shorter = 0;
        for (int i = 0; i < members; ++i)
            if (!samePoints(f.curves[i], whole[static_cast<std::size_t>(i)])) ++shorter;
        EXPECT_EQ(shorter, rightButtonOption ? 1 : 0);
        // With the option off nothing takes the press, and it is still waiting after the family.
        EXPECT_EQ(services.pendingRightButtons(), rightButtonOption ? 0 : 1);
        services.dropRightButtons();
    }
}

TEST_F(LongWorkTest, ASearchEndedByEscDoesNotSayThatNothingWasFound) {
    struct Case {
        const char* what;
        Nature nature;
        CurveKind kind;
        const char* formula;
        ClickMode mode;
    };
    // Searches that find nothing: a level below the function's least value, a field without
    // a crossing, a curvature that never vanishes.
    const Case cases[] = {
        {"level", LevelCurve, 0, "x*x + y*y", SearchLevel},
        {"crossing", DiffEqOrder1, 2, "1, 1", SearchCrossing},
        {"inflection", LevelCurve, 0, "exp(x) + y", SearchInflection},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use("f" + std::to_string(n++), c.nature, c.kind, c.formula);
        // x*x + y*y is at least 0, so the level -1 has no points.
        window.searchLevel = -1;
        for (const bool stopped : {false, true}) {
            const std::size_t said = services.log.size();
            // A count of 0 has the stop waiting from the first poll.
            if (stopped) services.queueStop(0);
            setClickMode(window, c.mode);
            onClick(window, window.view.screenX(1), window.view.screenY(1));
            // An unstopped search adds one message to the log, a stopped one none.
            EXPECT_EQ(services.log.size(), said + (stopped ? 0 : 1)) << stopped;
        }
    }
}

TEST_F(LongWorkTest, EscEndsTheRetracingOfEveryFunctionAfterAZoom) {
    FunctionDef& first = explicitFunction("first", "sin(x)", 1E-3L);
    FunctionDef& second = explicitFunction("second", "cos(x)", 1E-3L);
    afterZoom(window);
    const std::size_t full = pointsOf(first);
    // The address is kept, not the points: tracing again would give equal points, which could not
    // show whether the curve was replaced.
    const CurveRecord* secondBefore = &second.curves[0];

    // Half as many polls as the first function has points ends the work inside that function,
    // before the second has its turn.
    services.queueStop(full / 2);
    afterZoom(window);
    EXPECT_GT(pointsOf(first), 0u);
    EXPECT_LT(pointsOf(first), full);
    // The second function was not traced again: it keeps its curve.
    ASSERT_EQ(second.curves.count(), 1);
    EXPECT_EQ(&second.curves[0], secondBefore);
}

} // namespace
} // namespace drovan
