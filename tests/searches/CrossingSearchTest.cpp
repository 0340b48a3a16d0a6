// SPDX-License-Identifier: GPL-3.0-or-later
#include "searches/CrossingSearch.h"

#include "Approx.h"
#include "functions/DirectionField.h"
#include "tracers/TracerFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {
namespace {

using testing::showValue;

constexpr long double Pi = 3.14159265358979323846L;
constexpr const char* NoCrossing = "message: Crossing: No crossing found around this point";

// The world direction of a scaled angle.
struct Direction {
    long double x, y;
};
Direction worldDirection(long double theta, long double ax, long double ay) {
    const long double x = std::cos(theta) * ax;
    const long double y = std::sin(theta) * ay;
    const long double n = std::hypot(x, y);
    return {x / n, y / n};
}

TEST(EigenAngles, TheWorldDirectionsAreEigenvectorsWhateverTheAmplitudes) {
    struct Case {
        const char* name;
        long double px, py, qx, qy;
    };
    const Case cases[] = {
        {"node x, 2y", 1, 0, 0, 2},      {"x, x + 2y", 1, 0, 1, 2},        {"saddle of x·y", -1, 0, 0, 1},
        {"pendulum saddle", 0, 1, 1, 0}, {"general", 0.3L, 2, 0.7L, 1.5L}, {"shear with Py", 2, 3, 0, -1},
    };
    const long double amplitudes[][2] = {{4, 4}, {4, 1}, {0.001L, 250}};
    for (const Case& c : cases) {
        for (const auto& [ax, ay] : amplitudes) {
            SCOPED_TRACE(std::string(c.name) + " Ax " + showValue(ax) + " Ay " + showValue(ay));
            long double theta1 = 0, theta2 = 0;
            ASSERT_TRUE(eigenAngles(c.px, c.py, c.qx, c.qy, ax, ay, theta1, theta2));
            const Direction w1 = worldDirection(theta1, ax, ay);
            const Direction w2 = worldDirection(theta2, ax, ay);
            for (const Direction& w : {w1, w2}) {
                // J·w is parallel to w.
                const long double jx = c.px * w.x + c.py * w.y;
                const long double jy = c.qx * w.x + c.qy * w.y;
                EXPECT_NEAR(static_cast<double>(jx * w.y - jy * w.x), 0.0, 1e-12);
            }
            // Two different directions.
            EXPECT_GT(std::fabs(w1.x * w2.y - w1.y * w2.x), 1e-3L);
        }
    }
}

TEST(EigenAngles, EqualAmplitudesGiveTheAnglesOfTheEigenvectors) {
    long double theta1 = 0, theta2 = 0;
    ASSERT_TRUE(eigenAngles(1, 0, 0, 2, 4, 4, theta1, theta2));
    EXPECT_EQ(theta1, 0);
    EXPECT_EQ(theta2, Pi / 2);
    // x' = x, y' = x + 2y: λ = 2 along (0, 1), λ = 1 along (−1, 1).
    ASSERT_TRUE(eigenAngles(1, 0, 1, 2, 4, 4, theta1, theta2));
    EXPECT_CLOSE(theta1, Pi / 2);
    EXPECT_CLOSE(theta2, 3 * Pi / 4);
}

TEST(EigenAngles, NoRealPairOfDirectionsIsRefused) {
    struct Case {
        const char* name;
        long double px, py, qx, qy;
    };
    const Case cases[] = {
        {"centre", 0, -1, 1, 0},
        {"focus", 1, -2, 2, 1},
        {"double eigenvalue", 1, 0, 0, 1},
        {"zero", 0, 0, 0, 0},
        {"x, 0", 1, 0, 0, 0},
        {"undefined", UndefinedValue, 0, 0, 1},
        {"not a number", std::nanl(""), 0, 0, 1},
    };
    for (const Case& c : cases) {
        long double theta1 = 7, theta2 = 7;
        EXPECT_FALSE(eigenAngles(c.px, c.py, c.qx, c.qy, 4, 4, theta1, theta2)) << c.name;
    }
}

// The default view (Ax = Ay = 4), the default step 0.01.
class CrossingSearchTest : public testing::TracerFixture {
  protected:
    RandomSequence random;

    bool search(FunctionDef& function, long double x0, long double y0) {
        return searchCrossing(context, function, windowSurface, x0, y0, functionClassCode(function), random);
    }
    const std::vector<std::string>& log() { return services.scripted.log; }

    // A search from a fresh log, with the point it hands on.
    CrossingSearchEnd searchFrom(FunctionDef& function, long double x0, long double y0) {
        services.scripted.log.clear();
        return searchCrossing(context, function, windowSurface, x0, y0,
                              buildCrossingField(function, functionClassCode(function), cells), random);
    }

    // The crossing point is the one end that all four curves share.
    static CurvePoint crossingOf(const FunctionDef& function) {
        const CurveRecord& first = function.curves[0];
        const CurvePoint& a = first.head();
        for (int i = 1; i < function.curves.count(); ++i) {
            const CurveRecord& c = function.curves[i];
            if ((c.head().x != a.x || c.head().y != a.y) && (c.last().x != a.x || c.last().y != a.y))
                return first.last();
        }
        return a;
    }
    // The point of the curve next to its end at the crossing: where the branch started.
    static Direction leaving(const CurveRecord& curve, const CurvePoint& crossing) {
        const bool atHead = curve.head().x == crossing.x && curve.head().y == crossing.y;
        const CurvePoint& next = atHead ? curve[1] : curve[curve.size() - 2];
        const long double dx = next.x - crossing.x;
        const long double dy = next.y - crossing.y;
        const long double n = std::hypot(dx, dy);
        return {dx / n, dy / n};
    }
    static bool endsAt(const CurveRecord& curve, const CurvePoint& p) {
        return (curve.head().x == p.x && curve.head().y == p.y) ||
               (curve.last().x == p.x && curve.last().y == p.y);
    }
};

TEST_F(CrossingSearchTest, TheSaddleOfTheLevelCurvesOfXYHasItsFourBranchesOnTheAxes) {
    FunctionDef& f = define(LevelCurve, 0, "x*y");
    ASSERT_TRUE(search(f, 0.3L, 0.2L));
    ASSERT_EQ(f.curves.count(), 4);
    EXPECT_TRUE(log().empty());
    const CurvePoint crossing = crossingOf(f);
    // The find-only search reaches the zero of F = (x² + y²)/16 to within step² in the
    // normalised plane.
    EXPECT_LT(std::hypot(crossing.x, crossing.y), 2e-3L);
    // In the order θ1 = 0, θ1 + π, θ2 = π/2, θ2 + π: right, left, up, down, each to the edge of
    // the view along its axis.
    const Direction expected[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CurveRecord& curve = f.curves[i];
        ASSERT_GE(curve.size(), 3u);
        EXPECT_TRUE(endsAt(curve, crossing));
        const Direction d = leaving(curve, crossing);
        EXPECT_NEAR(static_cast<double>(d.x), static_cast<double>(expected[i].x), 1e-9);
        EXPECT_NEAR(static_cast<double>(d.y), static_cast<double>(expected[i].y), 1e-9);
        long double reach = 0;
        for (const CurvePoint& p : curve) {
            reach = std::max(reach, p.x * expected[i].x + p.y * expected[i].y);
            // Along the axis: the level of the start point, one step from the crossing, is tiny.
            EXPECT_LT(std::fabs(p.x * expected[i].y) + std::fabs(p.y * expected[i].x), 2e-3L);
        }
        EXPECT_GT(reach, 3.95L);
    }
}

TEST_F(CrossingSearchTest, TheBranchesOfASystemLeaveAlongItsEigenvectorsWhateverTheAmplitudes) {
    // x' = x, y' = x + 2y: λ = 2 along (0, 1), λ = 1 along (−1, 1).
    const long double s = 1 / std::sqrt(2.0L);
    const Direction expected[] = {{0, 1}, {0, -1}, {-s, s}, {s, -s}};
    // With Ay = 1 the zero of F lies at the bottom of a valley narrower in the normalised
    // plane; the click is nearer to it.
    for (const long double ay : {4.0L, 1.0L}) {
        SCOPED_TRACE(showValue(ay));
        view.amplitudeY = ay;
        FunctionDef& f = define(DiffEqOrder1, 2, "x, x+2*y");
        ASSERT_TRUE(search(f, ay == 4 ? 0.3L : 0.05L, ay == 4 ? 0.2L : -0.02L));
        ASSERT_EQ(f.curves.count(), 4);
        const CurvePoint crossing = crossingOf(f);
        EXPECT_LT(std::hypot(crossing.x, crossing.y), 2e-3L);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const Direction d = leaving(f.curves[i], crossing);
            EXPECT_NEAR(static_cast<double>(d.x), static_cast<double>(expected[i].x), 1e-9);
            EXPECT_NEAR(static_cast<double>(d.y), static_cast<double>(expected[i].y), 1e-9);
        }
    }
}

TEST_F(CrossingSearchTest, ThePendulumsSaddleAndItsSeparatrices) {
    // x' = y, y' = −sin x: the saddle (π, 0), whose separatrices keep the energy
    // y²/2 + 1 − cos x = 2 of the saddle and join it to the saddle (−π, 0).
    FunctionDef& f = define(DiffEqOrder1, 2, "y, -sin(x)");
    ASSERT_TRUE(search(f, 3, 0));
    ASSERT_EQ(f.curves.count(), 4);
    const CurvePoint crossing = crossingOf(f);
    EXPECT_NEAR(static_cast<double>(crossing.x), static_cast<double>(Pi), 2e-3);
    EXPECT_NEAR(static_cast<double>(crossing.y), 0.0, 2e-3);
    int towardsTheOtherSaddle = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        long double leftmost = 10;
        for (const CurvePoint& p : f.curves[i]) {
            EXPECT_NEAR(static_cast<double>(p.y * p.y / 2 + 1 - std::cos(p.x)), 2.0, 1e-2);
            leftmost = std::min(leftmost, p.x);
        }
        if (leftmost < -3) ++towardsTheOtherSaddle;
    }
    EXPECT_EQ(towardsTheOtherSaddle, 2);
}

TEST_F(CrossingSearchTest, NoCrossingIsAnsweredWithTheMessageAndDrawsNothing) {
    struct Case {
        Nature nature;
        CurveKind kind;
        const char* text;
    };
    const Case cases[] = {
        // One component of the field is the constant 1: F never vanishes.
        {DiffEqOrder1, 0, "x*y"},
        {DiffEqOrder1, 1, "x*y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FunctionDef& f = define(c.nature, c.kind, c.text);
        for (const auto& [x, y] : {std::pair{0.3L, 0.2L}, {-2.0L, 1.5L}}) {
            services.scripted.log.clear();
            EXPECT_FALSE(search(f, x, y));
            EXPECT_EQ(log(), std::vector<std::string>{NoCrossing});
            EXPECT_EQ(f.curves.count(), 0);
        }
    }
}

TEST_F(CrossingSearchTest, ACrossingThatNoTwoDirectionsLeaveIsReportedInTheBox) {
    // The zero of the field is found, but no two real directions leave it: the box says
    // what it is (the eigenvalues of each Jacobian in closed form), not that nothing was
    // found, and the point is handed on for the status line. Nothing is drawn.
    struct Case {
        Nature nature;
        CurveKind kind;
        const char* text;
        long double x, y;
        const char* report;
    };
    const Case cases[] = {
        // The level curves of a minimum: the field (−2y, 2x), eigenvalues ±2i.
        {LevelCurve, 0, "x*x+y*y", 0, 0, "Centre at (0, 0): eigenvalues 0 \u00b1 2i"},
        {DiffEqOrder1, 2, "-y, x", 0, 0, "Centre at (0, 0): eigenvalues 0 \u00b1 1i"},
        // λ² + λ/4 + 1 = 0: λ = −1/8 ± i·√(63/64).
        {DiffEqOrder1, 2, "y , -sin(x)-0.25*y", 0, 0,
         "Stable focus at (0, 0): eigenvalues -0.125 \u00b1 0.992157i"},
        {DiffEqOrder1, 2, "-x , -y", 0, 0, "Stable degenerate node at (0, 0): eigenvalues -1, -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FunctionDef& f = define(c.nature, c.kind, c.text);
        const CrossingSearchEnd outcome = searchFrom(f, 0.3L, 0.2L);
        EXPECT_FALSE(outcome.drawn);
        EXPECT_EQ(log(), std::vector<std::string>{std::string("message: Crossing: ") + c.report +
                                                  "; no curve leaves it along a fixed direction"});
        EXPECT_EQ(f.curves.count(), 0);
        ASSERT_TRUE(outcome.point);
        EXPECT_NEAR(static_cast<double>(outcome.point->x), static_cast<double>(c.x), 1e-12);
        EXPECT_NEAR(static_cast<double>(outcome.point->y), static_cast<double>(c.y), 1e-12);
    }
    // Every point is a zero of the field 0, 0: the search stops within a random jump of
    // its start, and that point is reported.
    FunctionDef& zero = define(DiffEqOrder1, 2, "0 , 0");
    const CrossingSearchEnd outcome = searchFrom(zero, 0.25L, 0.5L);
    EXPECT_FALSE(outcome.drawn);
    ASSERT_TRUE(outcome.point);
    EXPECT_LT(normalisedDistance(0.25L, 0.5L, outcome.point->x, outcome.point->y), 2 * zero.step);
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log()[0].rfind("message: Crossing: Degenerate equilibrium at (", 0), 0u) << log()[0];
    const std::string tail = "): eigenvalues 0, 0; no curve leaves it along a fixed direction";
    EXPECT_EQ(log()[0].substr(log()[0].size() - tail.size()), tail);
    EXPECT_EQ(zero.curves.count(), 0);
}

TEST_F(CrossingSearchTest, APointNextToAPoleIsNoCrossing) {
    // None of these fields vanishes anywhere, yet the sum of squares falls so steeply
    // towards the pole that the search stopped on its slope, where the field is thousands of
    // times larger than a step away, and answered a saddle with four branches. sin(a)/r reads
    // as sin(a/r), whose curves of zeros crowd into the origin.
    struct Case {
        Nature nature;
        CurveKind kind;
        const char* text;
        long double x0, y0;
    };
    const Case cases[] = {
        {LevelCurve, 0, "1/(x*x+y*y)", 0.3L, 0.2L},
        {LevelCurve, 0, "y/(x*x+y*y)", 0.3L, 0.2L},
        {LevelCurve, 0, "log(x*x+y*y)", 0.3L, 0.2L},
        {DiffEqOrder1, 2, "x/(x*x+y*y)^2 , y/(x*x+y*y)^2", 0.3L, 0.2L},
        {DiffEqOrder1, 2, "1/x , y", 0, 0},
        {LevelCurve, 0, "sin(a)/r", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FunctionDef& f = define(c.nature, c.kind, c.text);
        const CrossingSearchEnd outcome = searchFrom(f, c.x0, c.y0);
        EXPECT_FALSE(outcome.drawn);
        EXPECT_EQ(log(), std::vector<std::string>{NoCrossing});
        EXPECT_EQ(f.curves.count(), 0);
        EXPECT_FALSE(outcome.point);
    }
}

TEST_F(CrossingSearchTest, TheSaddleIsFoundAtExtremeAmplitudes) {
    // x' = y, y' = x: the saddle at the origin, its branches along the diagonals. Beyond
    // about 1E±1200 the squared amplitudes are outside what an operand may hold; from 1E±1000
    // down the search is as it was.
    for (const long double a : {1e-2000L, 1e-1300L, 1e-1000L, 1e+1000L, 1e+1300L, 1e+2000L}) {
        SCOPED_TRACE(showValue(a));
        view.amplitudeX = view.amplitudeY = a;
        FunctionDef& f = define(DiffEqOrder1, 2, "y , x");
        ASSERT_TRUE(search(f, 0.075L * a, 0.05L * a));
        ASSERT_EQ(f.curves.count(), 4);
        const CurvePoint crossing = crossingOf(f);
        EXPECT_LT(std::hypot(crossing.x, crossing.y) / a, 2e-3L);
        const long double s = 1 / std::sqrt(2.0L);
        const Direction expected[] = {{s, s}, {-s, -s}, {s, -s}, {-s, s}};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const Direction d = leaving(f.curves[i], crossing);
            EXPECT_NEAR(static_cast<double>(d.x), static_cast<double>(expected[i].x), 1e-9);
            EXPECT_NEAR(static_cast<double>(d.y), static_cast<double>(expected[i].y), 1e-9);
        }
    }
}

// The hash of every curve of the function, in order, as one.
std::uint64_t curvesHash(const FunctionDef& function) {
    std::uint64_t hash = testing::HashBasis;
    for (const auto& curve : function.curves)
        hash = testing::pointsHash(*curve, hash);
    return hash;
}

TEST_F(CrossingSearchTest, CrossingsAtOrdinaryAmplitudesKeepTheirBranchesBitForBit) {
    // Recorded before the field's sum of squares was built otherwise at extreme amplitudes
    // and before a point had to be a zero of the field to count.
    struct Case {
        Nature nature;
        CurveKind kind;
        const char* text;
        long double x0, y0, ax, ay;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {LevelCurve, 0, "x*y", 0.3L, 0.2L, 4, 4, 0x080f7d371004fd53ull},
        {DiffEqOrder1, 2, "x, x+2*y", 0.3L, 0.2L, 4, 4, 0x7ce6faffb4f386c3ull},
        {DiffEqOrder1, 2, "y, -sin(x)", 3, 0, 4, 4, 0xa7c26f7b3efe4234ull},
        {DiffEqOrder1, 2, "y , x", 3e-4L, 2e-4L, 1e-3L, 1e-3L, 0x817430f1e4a4c56eull},
        {DiffEqOrder1, 2, "y , x", 3e5L, 2e5L, 1e6L, 1e6L, 0x9bc44d70b323b798ull},
        {LevelGradient, 0, "x*x-y*y", 0.3L, 0.2L, 4, 1, 0x3f30dc08801f272cull},
        {DiffEqOrder1, 2, "y , x", 3e-1001L, 2e-1001L, 1e-1000L, 1e-1000L, 0x9d15c72eba7bcf46ull},
        {DiffEqOrder1, 2, "y , x", 3e999L, 2e999L, 1e1000L, 1e1000L, 0xda28e74f2e1bab3eull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" Ax ") + showValue(c.ax));
        view.amplitudeX = c.ax;
        view.amplitudeY = c.ay;
        RandomSequence fresh;
        FunctionDef& f = define(c.nature, c.kind, c.text);
        ASSERT_TRUE(searchCrossing(context, f, windowSurface, c.x0, c.y0, functionClassCode(f), fresh));
        EXPECT_EQ(f.curves.count(), 4);
        EXPECT_EQ(curvesHash(f), c.hash);
    }
}

TEST_F(CrossingSearchTest, RightButtonPressesEndTheSearchAndThenTheBranches) {
    FunctionDef& f = define(LevelCurve, 0, "x*y");
    // One press for each attempt of the search: nothing is found.
    services.queueRightButton(2);
    EXPECT_FALSE(search(f, 0.3L, 0.2L));
    EXPECT_EQ(log(), std::vector<std::string>{NoCrossing});
    EXPECT_EQ(f.curves.count(), 0);
    EXPECT_EQ(services.pendingRightButtons(), 0);
}

} // namespace
} // namespace drovan
