// SPDX-License-Identifier: GPL-3.0-or-later
#include "searches/CrossingSearch.h"

#include "Approx.h"
#include "functions/DirectionField.h"
#include "tracers/TracerFixture.h"

#include <algorithm>
#include <cmath>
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
        // A minimum: complex eigenvalues at the zero of the field.
        {LevelCurve, 0, "x*x+y*y"},
        // A centre of a system.
        {DiffEqOrder1, 2, "-y, x"},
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
