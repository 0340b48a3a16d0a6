// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/BranchTrail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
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

// The trail's rule with every earlier point looked at, instead of those of the cells around
// a point: what the trail must answer at each point.
class TrailByScan {
  public:
    TrailByScan(const PlotView& view, long double step)
        : m_inverseAx(1 / view.amplitudeX), m_inverseAy(1 / view.amplitudeY),
          m_step(static_cast<double>(step)) {}

    void restart(long double x, long double y) {
        m_x0 = x;
        m_y0 = y;
        m_path = 0;
        m_points.assign(1, {0, 0, 0});
        m_watching = true;
        m_previousBack = m_backAtStart = false;
    }

    TrailReturn add(long double x, long double y) {
        if (!m_watching) return TrailReturn::None;
        const double u = static_cast<double>((x - m_x0) * m_inverseAx);
        const double v = static_cast<double>((y - m_y0) * m_inverseAy);
        const double farthest = 1e15 / (1 / (4 * m_step));
        if (!(std::fabs(u) < farthest) || !(std::fabs(v) < farthest)) {
            m_watching = false;
            return TrailReturn::None;
        }
        const double du = u - m_points.back().u;
        const double dv = v - m_points.back().v;
        const double path = m_path + std::sqrt(du * du + dv * dv);
        bool settled = false;
        if (m_points.size() % 4 == 0 && path >= 4 * m_step) {
            const double behind = path - 4 * m_step;
            bool back = false;
            const std::size_t last = m_points.size() - 1;
            for (std::size_t k = 0; k <= last && !back; ++k) {
                const Point& p = m_points[k];
                if (p.path > behind || (p.u - u) * (p.u - u) + (p.v - v) * (p.v - v) > m_step * m_step)
                    continue;
                back = (k < last && m_points[k + 1].path <= behind && nearSegment(k, u, v, du, dv)) ||
                       (k > 0 && nearSegment(k - 1, u, v, du, dv));
            }
            if (back && !m_previousBack) {
                m_backAtStart = false;
                for (std::size_t a = 0; a + 1 < m_points.size() && !m_backAtStart; ++a) {
                    if (m_points[a].path > 6 * m_step || m_points[a + 1].path > behind) break;
                    m_backAtStart = nearSegment(a, u, v, du, dv);
                }
            }
            settled = back && m_previousBack;
            m_previousBack = back;
        }
        m_path = path;
        m_points.push_back({u, v, static_cast<float>(path)});
        if (!settled) return TrailReturn::None;
        return m_backAtStart ? TrailReturn::Closed : TrailReturn::Settled;
    }

  private:
    struct Point {
        double u, v;
        float path;
    };
    bool nearSegment(std::size_t a, double u, double v, double du, double dv) const {
        const Point& p = m_points[a];
        const Point& q = m_points[a + 1];
        const double sx = q.u - p.u;
        const double sy = q.v - p.v;
        if (sx * du + sy * dv <= 0) return false;
        const double t = std::clamp(((u - p.u) * sx + (v - p.v) * sy) / (sx * sx + sy * sy), 0.0, 1.0);
        const double ex = u - p.u - t * sx;
        const double ey = v - p.v - t * sy;
        return ex * ex + ey * ey <= (m_step / 32) * (m_step / 32);
    }

    const long double m_inverseAx, m_inverseAy;
    const double m_step;
    long double m_x0 = 0, m_y0 = 0;
    double m_path = 0;
    std::vector<Point> m_points;
    bool m_watching = false;
    bool m_previousBack = false;
    bool m_backAtStart = false;
};

// Random curves that come back onto themselves in every way (spirals onto circles and into
// foci, retraced circles, figure eights, loops the other way round, jittered paths, jumps
// out of reach), several branches on one trail: every answer is the scan's.
TEST(BranchTrail, AnswersAsTheScanOfEveryPoint) {
    std::mt19937_64 random(2027);
    const auto uniform = [&](double low, double high) {
        return static_cast<long double>(std::uniform_real_distribution<double>(low, high)(random));
    };
    int settled = 0;
    int closed = 0;
    for (int trial = 0; trial < 120; ++trial) {
        PlotView view;
        view.amplitudeX = uniform(0.5, 8);
        view.amplitudeY = trial % 3 == 0 ? view.amplitudeX : uniform(0.001, 50);
        const long double step = trial % 4 == 0 ? 0.003L : Step;
        BranchTrail trail(view, step);
        TrailByScan scan(view, step);
        for (int branch = 0; branch < 2; ++branch) {
            const long double cx = uniform(-1, 1), cy = uniform(-1, 1);
            const long double radius = uniform(0.02, 0.6);
            const long double shrink = uniform(-0.3, 0.3);
            const long double speed = step * uniform(0.3, 1.9);
            const long double jitter = trial % 5 == 0 ? step * uniform(0, 0.05) : 0;
            const int shape = static_cast<int>(random() % 4);
            const auto at = [&](int i, long double& u, long double& v) {
                const long double s = i * speed;
                const long double theta = s / radius;
                const long double r = radius * (1 + shrink * std::exp(-theta / 6));
                u = cx + r * std::cos(theta);
                v = cy + r * (shape == 1 ? std::sin(2 * theta) / 2 : std::sin(theta));
                if (shape == 2 && std::fmod(theta, 4 * Pi) > 2 * Pi) v = cy - r * std::sin(theta);
                u += jitter * uniform(-1, 1);
                v += jitter * uniform(-1, 1);
            };
            long double u = 0, v = 0;
            at(0, u, v);
            trail.restart(view.amplitudeX * u, view.amplitudeY * v);
            scan.restart(view.amplitudeX * u, view.amplitudeY * v);
            const int points = static_cast<int>(random() % 4000) + 100;
            for (int i = 1; i <= points; ++i) {
                at(i, u, v);
                long double x = view.amplitudeX * u;
                long double y = view.amplitudeY * v;
                if (shape == 3 && i == points / 2) x = 1e30L;
                const TrailReturn expected = scan.add(x, y);
                ASSERT_EQ(trail.add(x, y), expected)
                    << "trial " << trial << ", branch " << branch << ", point " << i;
                settled += expected == TrailReturn::Settled;
                closed += expected == TrailReturn::Closed;
            }
        }
    }
    // The table reaches every answer.
    EXPECT_GT(settled, 20);
    EXPECT_GT(closed, 20);
}

} // namespace
} // namespace drovan
