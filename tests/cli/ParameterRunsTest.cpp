// SPDX-License-Identifier: GPL-3.0-or-later
// The results of the search commands follow a parameter: each run of curves is made again
// by its command from its own click, so that the picture is the one the same commands give
// with the new value.
#include "CliSession.h"
#include "window/ParameterCommands.h"

#include <cmath>
#include <string>
#include <vector>

namespace drovan::cli {
namespace {

using testing::CliSession;

// Whether two functions hold the same curves, point for point and bit for bit.
::testing::AssertionResult sameCurves(const FunctionDef& a, const FunctionDef& b) {
    if (a.curves.count() != b.curves.count())
        return ::testing::AssertionFailure() << a.curves.count() << " curves against " << b.curves.count();
    for (int c = 0; c < a.curves.count(); ++c) {
        const CurveRecord& p = a.curves[c];
        const CurveRecord& q = b.curves[c];
        if (p.size() != q.size())
            return ::testing::AssertionFailure()
                   << "curve " << c << ": " << p.size() << " points against " << q.size();
        for (std::size_t i = 0; i < p.size(); ++i)
            if (p[i].x != q[i].x || p[i].y != q[i].y || p[i].param != q[i].param)
                return ::testing::AssertionFailure() << "curve " << c << " differs at point " << i;
    }
    return ::testing::AssertionSuccess();
}

std::string setting(const char* name, long double value) {
    return std::string("param ") + name + " " + std::to_string(static_cast<double>(value)) + "\n";
}

// A function of k and the commands that draw its curves, each through a search or a
// family, with k = 1 before them.
struct RunCase {
    const char* name;
    const char* definition;
    const char* commands;
};

const RunCase runCases[] = {
    {"crossing", "define s diffeq1 2 \"y, k*x\"", "crossing\nclick 0.3 0.2\n"},
    {"inflection", "define s diffeq1 0 \"sin(x) + k*y\"", "inflection\nclick 0.5 -1\n"},
    {"family", "define s diffeq1 0 \"k*y\"", "family 0.25\nclick 0.5 1\n"},
    {"level search", "define s level 0 \"x^2 + k*y^2\"", "level 2\nclick 0.3 0.2\n"},
    {"limit curves", "define s diffeq1 0 \"k*y\"", "limits\n"},
    {"overview", "define s diffeq1 0 \"k*y - x\"", "overview 0.3\n"},
    {"nullclines", "define s diffeq1 2 \"y - k*x^2, k*x - y\"", "nullclines\n"},
    {"click and crossing", "define s level 0 \"x^2 - k*y^2 + 0.1*x\"",
     "click 1 1\ncrossing\nclick -0.1 0.1\nclick -1 2\n"},
};

std::string prelude(const RunCase& c, long double k) {
    return "zoom 0 0 3 3\n" + setting("k", k) + c.definition + "\nselect s\n";
}

// Made again with the value it was made with, every run gives the same curves, bit for bit:
// the same point, setting and random numbers, in the same order.
TEST(ParameterRuns, EachRunMadeAgainWithTheSameValueGivesTheSameCurves) {
    for (const RunCase& c : runCases) {
        SCOPED_TRACE(c.name);
        CliSession cli;
        ASSERT_EQ(cli.run(prelude(c, 1) + c.commands).status, 0);
        const FunctionDef made = cli.window().functions[1];
        ASSERT_GT(made.curves.count(), 0);
        ASSERT_FALSE(made.origins.empty());
        const std::size_t marks = cli.window().equilibriumMarks.size();

        retraceParameterUsers(cli.window(), cli.window().cells.parameters.find("k")->variable);
        EXPECT_TRUE(sameCurves(cli.window().functions[1], made));
        EXPECT_EQ(cli.window().functions[1].origins, made.origins);
        EXPECT_EQ(cli.window().equilibriumMarks.size(), marks);

        // Away and back: the value it was made with gives the same curves again.
        ASSERT_EQ(cli.run(setting("k", 2) + setting("k", 1)).status, 0);
        EXPECT_TRUE(sameCurves(cli.window().functions[1], made));
    }
}

// After a change the curves are those the same commands give when the value was set first.
TEST(ParameterRuns, EachRunFollowsTheParameterAsTheSameCommandsMadeAfresh) {
    for (const RunCase& c : runCases) {
        SCOPED_TRACE(c.name);
        CliSession followed;
        ASSERT_EQ(followed.run(prelude(c, 1) + c.commands).status, 0);
        const FunctionDef made = followed.window().functions[1];
        ASSERT_EQ(followed.run(setting("k", 2.5L)).status, 0);
        CliSession fresh;
        ASSERT_EQ(fresh.run(prelude(c, 2.5L) + c.commands).status, 0);
        ASSERT_GT(fresh.window().functions[1].curves.count(), 0);
        EXPECT_TRUE(sameCurves(followed.window().functions[1], fresh.window().functions[1]));
        EXPECT_FALSE(sameCurves(followed.window().functions[1], made));
        EXPECT_EQ(followed.window().equilibriumMarks.size(), fresh.window().equilibriumMarks.size());
    }
}

// A curve the user deleted from a run stays deleted when the run is made again.
TEST(ParameterRuns, ACurveDeletedFromARunStaysDeleted) {
    CliSession cli;
    ASSERT_EQ(cli.run(prelude(runCases[0], 1) + runCases[0].commands + "trace\nmove 1 1\n").status, 0);
    const int member = cli.window().highlight.curveIndex;
    ASSERT_GE(member, 0);
    ASSERT_EQ(cli.run("delete-curve\n" + setting("k", 2.5L)).status, 0);
    const FunctionDef& followed = cli.window().functions[1];
    ASSERT_EQ(followed.curves.count(), 3);

    CliSession fresh;
    ASSERT_EQ(fresh.run(prelude(runCases[0], 2.5L) + runCases[0].commands).status, 0);
    FunctionDef expected = fresh.window().functions[1];
    expected.curves.removeAt(member);
    EXPECT_TRUE(sameCurves(followed, expected));
    // Once its last curve goes, the run goes too: nothing comes back.
    ASSERT_EQ(cli.run("move 1 1\ndelete-curve\nmove 1 1\ndelete-curve\nmove 1 1\ndelete-curve\n").status, 0);
    ASSERT_EQ(followed.curves.count(), 0);
    EXPECT_TRUE(followed.origins.empty());
    ASSERT_EQ(cli.run(setting("k", 1)).status, 0);
    EXPECT_EQ(followed.curves.count(), 0);
}

// Curves stored without their origin (a file of an earlier version) are traced again from
// their start points, which gives what the clicks there give.
TEST(ParameterRuns, CurvesWithoutOriginsAreTracedFromTheirStartPoints) {
    const std::string clicks = "define g diffeq1 0 \"k*y\"\nselect g\nclick 0 1\nclick 0.5 -0.5\n";
    CliSession recorded, unrecorded;
    ASSERT_EQ(recorded.run(setting("k", 0.5L) + clicks).status, 0);
    ASSERT_EQ(unrecorded.run(setting("k", 0.5L) + clicks).status, 0);
    unrecorded.window().functions[1].origins.clear();
    ASSERT_EQ(recorded.run(setting("k", -1)).status, 0);
    ASSERT_EQ(unrecorded.run(setting("k", -1)).status, 0);
    EXPECT_TRUE(sameCurves(unrecorded.window().functions[1], recorded.window().functions[1]));
    ASSERT_EQ(unrecorded.window().functions[1].origins.size(), 2u);
    EXPECT_EQ(unrecorded.window().functions[1].origins[1].command, CurveCommand::Click);
}

// Saved and opened again, the runs follow the parameter as those of the window that saved
// them; a file whose origins are damaged is refused and the window keeps what it had.
TEST(ParameterRuns, RunsFollowTheParameterAfterASaveAndAnOpen) {
    testing::TempDir dir;
    const std::string file = dir.file("runs.fct");
    const RunCase& c = runCases[7];
    CliSession saved;
    ASSERT_EQ(
        saved.run(prelude(c, 1) + c.commands + "family 0.5\nclick 1.5 -1\nsave \"" + file + "\"\n").status,
        0);
    CliSession opened;
    ASSERT_EQ(opened.run("zoom 0 0 3 3\nopen \"" + file + "\"\n").status, 0);
    EXPECT_EQ(opened.window().functions[1].origins, saved.window().functions[1].origins);
    ASSERT_EQ(saved.run(setting("k", 0.5L)).status, 0);
    ASSERT_EQ(opened.run(setting("k", 0.5L)).status, 0);
    EXPECT_TRUE(sameCurves(opened.window().functions[1], saved.window().functions[1]));

    // The origins are the file's last bytes: a file cut inside them is no function file.
    const std::string bytes = testing::readBytes(file);
    testing::writeBytes(file, bytes.substr(0, bytes.size() - 5));
    const FunctionDef kept = opened.window().functions[1];
    EXPECT_EQ(opened.run("open \"" + file + "\"").out, "message: Open: Invalid file.\n");
    EXPECT_TRUE(sameCurves(opened.window().functions[1], kept));
    EXPECT_EQ(opened.window().functions[1].origins, kept.origins);
    EXPECT_EQ(opened.window().cells.parameters.find("k")->value, 0.5L);
}

// The largest distance of the curve's points from y = f(x), in amplitudes of the view.
template <typename Locus> long double worstDeviation(const CurveRecord& curve, Locus locus) {
    long double worst = 0;
    for (const CurvePoint p : curve)
        worst = std::max(worst, std::fabs(p.y - locus(p.x)) / 3);
    return worst;
}

// x' = y, y' = k x has a saddle at the origin whose four branches run along y = ±√k x.
TEST(ParameterRuns, CrossingBranchesFollowTheSaddlesEigenvectors) {
    CliSession cli;
    ASSERT_EQ(cli.run(prelude(runCases[0], 1) + runCases[0].commands).status, 0);
    const FunctionDef& saddle = cli.window().functions[1];
    for (const long double k : {1.0L, 4.0L, 0.25L}) {
        SCOPED_TRACE(std::to_string(static_cast<double>(k)));
        ASSERT_EQ(cli.run(setting("k", k)).status, 0);
        ASSERT_EQ(saddle.curves.count(), 4);
        for (int c = 0; c < 4; ++c) {
            const CurveRecord& branch = saddle.curves[c];
            ASSERT_GT(branch.size(), 20u);
            // Each branch leaves the crossing along one of the two lines and stays on it.
            const CurvePoint far =
                std::fabs(branch.head().x) > std::fabs(branch.last().x) ? branch.head() : branch.last();
            const long double slope = far.y * far.x > 0 ? std::sqrt(k) : -std::sqrt(k);
            EXPECT_LT(worstDeviation(branch, [&](long double x) { return slope * x; }), 0.005L) << c;
        }
        ASSERT_EQ(cli.window().equilibriumMarks.size(), 1u);
        EXPECT_LT(std::fabs(cli.window().equilibriumMarks[0].x), 1E-6L);
        EXPECT_LT(std::fabs(cli.window().equilibriumMarks[0].y), 1E-6L);
    }
}

// y' = sin x + k y has its inflections where cos x + k (sin x + k y) = 0.
TEST(ParameterRuns, TheInflectionLocusFollowsItsClosedForm) {
    CliSession cli;
    ASSERT_EQ(cli.run(prelude(runCases[1], 1) + runCases[1].commands).status, 0);
    const FunctionDef& slopes = cli.window().functions[1];
    for (const long double k : {1.0L, 2.0L, 1.5L}) {
        SCOPED_TRACE(std::to_string(static_cast<double>(k)));
        ASSERT_EQ(cli.run(setting("k", k)).status, 0);
        ASSERT_EQ(slopes.curves.count(), 1);
        ASSERT_GT(slopes.curves[0].size(), 50u);
        EXPECT_LT(worstDeviation(slopes.curves[0],
                                 [&](long double x) { return -(std::cos(x) + k * std::sin(x)) / (k * k); }),
                  0.005L);
    }
}

} // namespace
} // namespace drovan::cli
