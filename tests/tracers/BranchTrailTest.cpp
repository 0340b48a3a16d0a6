// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/BranchTrail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace drovan {
namespace {

constexpr long double Pi = 3.14159265358979323846L;
constexpr long double Step = 0.01L;

// Paths in a view of amplitudes 4 and 2, given in the normalised plane and sampled every
// step of path: what the trail answers at each point, and where it first said Settled or
// Closed (-1 when never).
struct Walk {
    int settledAt = -1;
    TrailReturn answer = TrailReturn::None;
};

Walk walk(const std::function<void(long double, long double&, long double&)>& path, long double length) {
    PlotView view;
    view.amplitudeX = 4;
    view.amplitudeY = 2;
    BranchTrail trail(view, Step);
    Walk result;
    long double u = 0;
    long double v = 0;
    path(0, u, v);
    trail.restart(4 * u, 2 * v);
    const int points = static_cast<int>(length / Step);
    for (int i = 1; i <= points; ++i) {
        path(i * Step, u, v);
        const TrailReturn answer = trail.add(4 * u, 2 * v);
        if (answer != TrailReturn::None && result.settledAt < 0) {
            result.settledAt = i;
            result.answer = answer;
        }
    }
    return result;
}

TEST(BranchTrail, ACircleRetracedIsClosedOnceRound) {
    // Radius 0.25: 157 steps a turn; the second turn is back on the first from its start.
    const long double r = 0.25L;
    const auto circle = [r](long double s, long double& u, long double& v) {
        u = r * std::cos(s / r);
        v = r * std::sin(s / r);
    };
    const Walk w = walk(circle, 3 * 2 * Pi * r);
    const int turn = static_cast<int>(2 * Pi * r / Step);
    EXPECT_EQ(w.answer, TrailReturn::Closed);
    EXPECT_GT(w.settledAt, turn);
    // Every fourth point is looked at, and two of those must be back on the trail.
    EXPECT_LE(w.settledAt, turn + 12);
}

TEST(BranchTrail, ASpiralSettlesWhenItsTurnsComeWithinAFractionOfAStep) {
    // Onto the circle of radius 0.25 from outside, the gap between turns shrinking by a
    // factor 4 a turn: 0.1, 0.025, ... it is under a thirty-second of a step from the fifth
    // turn on, and the spiral settles in its fifth turn, away from its start.
    const long double r = 0.25L;
    const auto spiral = [r](long double s, long double& u, long double& v) {
        const long double theta = s / r;
        const long double radius = r + 0.1L * std::pow(4.0L, -theta / (2 * Pi)) * 4 / 3;
        u = radius * std::cos(theta);
        v = radius * std::sin(theta);
    };
    const Walk w = walk(spiral, 10 * 2 * Pi * r);
    ASSERT_GT(w.settledAt, 0);
    EXPECT_EQ(w.answer, TrailReturn::Settled);
    const long double turns = w.settledAt * Step / (2 * Pi * r);
    const long double gap = 0.1L * std::pow(4.0L, -(turns - 1));
    EXPECT_LT(gap, 1.2L * Step / 32);
    EXPECT_GT(gap, Step / 32 / 4);
}

using Path = std::function<void(long double, long double&, long double&)>;

// The path along straight pieces through the corners, by its length.
Path polyline(std::vector<std::pair<long double, long double>> corners) {
    return [corners](long double s, long double& u, long double& v) {
        for (std::size_t i = 1; i < corners.size(); ++i) {
            const auto [u0, v0] = corners[i - 1];
            const auto [u1, v1] = corners[i];
            const long double length = std::hypot(u1 - u0, v1 - v0);
            if (s <= length || i + 1 == corners.size()) {
                u = u0 + (u1 - u0) * s / length;
                v = v0 + (v1 - v0) * s / length;
                return;
            }
            s -= length;
        }
    };
}

TEST(BranchTrail, CrossingsAndReturnsTheOtherWayAreNotSettling) {
    struct Case {
        const char* name;
        Path path;
        long double length;
    };
    const Case cases[] = {
        // Along v = 0, round, and across that stretch again the same way at 4°: one point of
        // the crossing is near it, not two.
        {"crossing",
         polyline({{0, 0}, {1, 0}, {1, 0.2L}, {0.5L - 0.2L / std::tan(Pi / 45), 0.2L}, {1.5L, -0.07L}}), 8},
        // Out along a line and back along it.
        {"to and fro",
         [](long double s, long double& u, long double& v) {
             const long double phase = std::fmod(s, 2.0L);
             u = phase < 1 ? phase : 2 - phase;
             v = u / 2;
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walk(c.path, c.length).settledAt, -1);
    }
}

TEST(BranchTrail, APointItCannotPlaceEndsTheWatch) {
    // A point far beyond any scan bound part of the way round the circle, then round it
    // twice: nothing.
    PlotView view;
    view.amplitudeX = 4;
    view.amplitudeY = 4;
    BranchTrail trail(view, Step);
    const long double r = 1;
    trail.restart(4 * r, 0);
    bool settled = false;
    for (int i = 1; i < 1200; ++i) {
        if (i == 300) settled = settled || trail.add(1e30L, 0) != TrailReturn::None;
        const long double theta = i * Step / r;
        settled = settled || trail.add(4 * r * std::cos(theta), 4 * r * std::sin(theta)) != TrailReturn::None;
    }
    EXPECT_FALSE(settled);
}

} // namespace
} // namespace drovan
