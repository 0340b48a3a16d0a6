// SPDX-License-Identifier: GPL-3.0-or-later
#include "families/Families.h"

#include "tracers/FamilyCurveIndex.h"
#include "tracers/TracerFixture.h"
#include "tracers/TracerFramework.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

namespace drovan {
namespace {

// The default view: Ax = Ay = 4 around the origin, the default step 0.01.
class FamilyTest : public testing::TracerFixture {
  protected:
    static CurvePoint startOf(const CurveRecord& curve) {
        for (const CurvePoint& p : curve)
            if (p.param == 0) return p;
        ADD_FAILURE() << "no start point";
        return {};
    }

    std::vector<CurvePoint> starts(const FunctionDef& function) const {
        std::vector<CurvePoint> points;
        for (const auto& curve : function.curves)
            points.push_back(startOf(*curve));
        return points;
    }

    // The state a family leaves behind: no family curves.
    void expectStateRestored() const {
        EXPECT_TRUE(state.familyCurves.empty());
        EXPECT_EQ(state.checkFamilyCurves, 0);
    }
};

// y' = x: the members are the parabolas y = x²/2 + c, started every 0.1 along the
// orthogonal trajectory y = −ln x through (1, 0), on both sides, until it leaves the view
// enlarged by 20 %.
TEST_F(FamilyTest, ParabolasAlongTheOrthogonalTrajectory) {
    FunctionDef& f = define(DiffEqOrder1, 0, "x");
    familyDiffEqY(context, f, windowSurface, 1, 0, 0.1L);
    expectStateRestored();
    EXPECT_EQ(services.beeps(), 0);
    ASSERT_GE(f.curves.count(), 20);
    for (const auto& curve : f.curves) {
        const CurvePoint s = startOf(*curve);
        const long double c = s.y - s.x * s.x / 2;
        for (const CurvePoint& p : *curve)
            ASSERT_NEAR(static_cast<double>(p.y - p.x * p.x / 2 - c), 0, 2e-3);
    }
    std::vector<CurvePoint> points = starts(f);
    EXPECT_EQ(points[0].x, 1);
    EXPECT_EQ(points[0].y, 0);
    // Every start lies on the transversal, the nearer side towards x = 0 and the farther
    // one out to x = 4.8.
    int inner = 0;
    int outer = 0;
    for (const CurvePoint& p : points) {
        // The steep end near x = 0 drifts by some thousandths of its height.
        EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(-std::log(p.x)), 0.03) << p.x;
        EXPECT_LT(p.y, 4.8L);
        EXPECT_LT(p.x, 4.8L);
        inner += p.x < 1;
        outer += p.x > 1;
    }
    EXPECT_GE(inner, 10);
    EXPECT_GE(outer, 10);
    // Consecutive starts on each side are about 0.1 apart along the transversal (11 steps
    // of 0.01 at most, chords a little shorter than arcs), and the last beyond the view.
    std::sort(points.begin(), points.end(),
              [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
    for (std::size_t i = 1; i < points.size(); ++i) {
        const long double gap =
            normalisedDistance(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
        EXPECT_GT(gap, 0.095L) << i;
        EXPECT_LT(gap, 0.111L) << i;
    }
    EXPECT_GT(points.back().x, 4);
    EXPECT_GT(points.front().y, 4);
}

// "Rect x'(y,x)" is the mirror: x = y²/2 + c along x = −ln y.
TEST_F(FamilyTest, TheMirrorFamilyExchangesXAndY) {
    FunctionDef& f = define(DiffEqOrder1, 1, "y");
    familyDiffEqX(context, f, windowSurface, 0, 1, 0.1L);
    ASSERT_GE(f.curves.count(), 20);
    for (const auto& curve : f.curves) {
        const CurvePoint s = startOf(*curve);
        EXPECT_NEAR(static_cast<double>(s.x), static_cast<double>(-std::log(s.y)), 0.03);
        for (const CurvePoint& p : *curve)
            ASSERT_NEAR(static_cast<double>(p.x - p.y * p.y / 2 - (s.x - s.y * s.y / 2)), 0, 2e-3);
    }
}

// Where the slope is 0 and still 0 one step off, the transversal cannot start: the clicked
// line and one beep.
TEST_F(FamilyTest, AFieldOfZeroSlopeDrawsTheClickedLineAndBeeps) {
    FunctionDef& f = define(DiffEqOrder1, 0, "0");
    familyDiffEqY(context, f, windowSurface, 0.5L, 1, 0.1L);
    EXPECT_EQ(services.beeps(), 1);
    ASSERT_EQ(f.curves.count(), 1);
    for (const CurvePoint& p : f.curves[0])
        ASSERT_EQ(p.y, 1);
    expectStateRestored();
}

// Level curves of x² + y²: concentric circles every 0.4 (0.1 of the amplitude 4) along the
// ray, outwards to 1.2 amplitudes and inwards until the transversal turns at the origin.
TEST_F(FamilyTest, LevelCurvesOfTheSquaredRadiusAreConcentricCircles) {
    FunctionDef& f = define(LevelCurve, 0, "x*x+y*y");
    familyLevelCurves(context, f, windowSurface, 1, 0, 0.1L);
    expectStateRestored();
    std::vector<long double> radii;
    for (const auto& curve : f.curves) {
        const CurvePoint s = startOf(*curve);
        EXPECT_NEAR(static_cast<double>(s.y), 0, 1e-9);
        const long double r = std::hypot(s.x, s.y);
        for (const CurvePoint& p : *curve)
            ASSERT_NEAR(static_cast<double>(std::hypot(p.x, p.y) - r), 0, 5e-3);
        radii.push_back(r);
    }
    std::sort(radii.begin(), radii.end());
    // 0.2 and 0.6 inside (the origin ends the inner branch), 1 to 4.6 outside.
    ASSERT_EQ(radii.size(), 12u);
    for (std::size_t i = 0; i < radii.size(); ++i)
        EXPECT_NEAR(static_cast<double>(radii[i]), 0.2 + 0.4 * static_cast<double>(i), 0.045) << i;
}

// Gradient lines of x² + y²: rays from the origin, their transversal the unit circle, which
// closes on itself after one turn.
TEST_F(FamilyTest, GradientLinesAreRaysAlongAClosingCircle) {
    FunctionDef& f = define(LevelGradient, 0, "x*x+y*y");
    familyGradientLines(context, f, windowSurface, 1, 0, 0.1L);
    expectStateRestored();
    // One turn of 2π/4 normalised, a member every 0.1: 15 or 16 with the first.
    ASSERT_GE(f.curves.count(), 15);
    ASSERT_LE(f.curves.count(), 17);
    std::vector<double> angles;
    for (const auto& curve : f.curves) {
        const CurvePoint s = startOf(*curve);
        EXPECT_NEAR(static_cast<double>(std::hypot(s.x, s.y)), 1, 2e-3);
        const long double angle = std::atan2(s.y, s.x);
        for (const CurvePoint& p : *curve) {
            if (std::hypot(p.x, p.y) > 0.1L) {
                ASSERT_NEAR(static_cast<double>(p.y * std::cos(angle) - p.x * std::sin(angle)), 0, 2e-2);
            }
        }
        angles.push_back(static_cast<double>(angle));
    }
    std::sort(angles.begin(), angles.end());
    // Spread round the whole circle, 0.4 radians apart but where the circle closed.
    int shorter = 0;
    for (std::size_t i = 1; i < angles.size(); ++i) {
        const double gap = angles[i] - angles[i - 1];
        EXPECT_LT(gap, 0.45) << i;
        if (gap < 0.35) ++shorter;
    }
    EXPECT_LE(shorter, 1);
    EXPECT_GT(angles.back() - angles.front(), 2 * std::numbers::pi - 0.5);
}

// x' = −y, y' = x: the perpendicular field is radial, the members are circles. (The start is
// chosen so that no member starts within a step of the centre, where the tracer cannot
// follow a circle smaller than its step.)
TEST_F(FamilyTest, SystemMembersAlongThePerpendicularField) {
    FunctionDef& f = define(DiffEqOrder1, 2, "-y, x");
    familyDiffEqSystem(context, f, windowSurface, 2.1L, 0, 0.1L);
    expectStateRestored();
    ASSERT_GE(f.curves.count(), 10);
    for (const auto& curve : f.curves) {
        const CurvePoint s = startOf(*curve);
        EXPECT_NEAR(static_cast<double>(s.y), 0, 1e-6);
        const long double r = std::fabs(s.x);
        for (const CurvePoint& p : *curve)
            ASSERT_NEAR(static_cast<double>(std::hypot(p.x, p.y) - r), 0, 0.01);
    }
}

// A spacing wider than the way to the edge gives the first member only.
TEST_F(FamilyTest, AWideSpacingGivesTheFirstMemberOnly) {
    FunctionDef& f = define(DiffEqOrder1, 0, "x");
    familyDiffEqY(context, f, windowSurface, 1, 0, 100);
    EXPECT_EQ(f.curves.count(), 1);
}

// Every press ends one branch: the first member's two, then the two of the transversal.
TEST_F(FamilyTest, EachRightButtonPressEndsOneBranch) {
    FunctionDef& f = define(DiffEqOrder1, 0, "x");
    services.queueRightButton(4);
    familyDiffEqY(context, f, windowSurface, 1, 0, 0.1L);
    EXPECT_EQ(services.pendingRightButtons(), 0);
    ASSERT_EQ(f.curves.count(), 1);
    EXPECT_EQ(f.curves[0].size(), 3u);
    expectStateRestored();

    // One press fewer: the forward transversal runs and draws its members.
    services.queueRightButton(3);
    familyDiffEqY(context, f, windowSurface, 1, 0, 0.1L);
    EXPECT_GT(f.curves.count(), 10);
    // A family of hundreds of members ends at once under a press per branch: the first
    // member, then on each side one member (due at the first step, before the poll of the
    // transversal), then the transversal.
    FunctionDef& dense = define(DiffEqOrder1, 0, "x");
    services.queueRightButton(100000);
    familyDiffEqY(context, dense, windowSurface, 1, 0, 0.001L);
    EXPECT_EQ(dense.curves.count(), 3);
    EXPECT_EQ(services.pendingRightButtons(), 100000 - 8);
    for (const auto& curve : dense.curves)
        EXPECT_EQ(curve->size(), 3u);
}

// In an overview's family mode the transversal is kept in the family curves, and a member
// that comes near one of them is dropped.
TEST_F(FamilyTest, InFamilyModeTheTransversalIsKept) {
    FunctionDef& f = define(DiffEqOrder1, 0, "x");
    state.checkFamilyCurves = 1;
    familyDiffEqY(context, f, windowSurface, 1, 0, 0.1L);
    ASSERT_EQ(state.familyCurves.count(), 1);
    const CurveRecord& transversal = state.familyCurves[0];
    EXPECT_GT(transversal.size(), 200u);
    for (const CurvePoint& p : transversal) {
        ASSERT_EQ(p.param, 0);
        ASSERT_NEAR(static_cast<double>(p.y), static_cast<double>(-std::log(p.x)), 0.03);
    }
    // Nothing was near while they were traced: the members are kept.
    EXPECT_GT(f.curves.count(), 20);
    f.curves.clear();

    // A second family from a point on the kept transversal stops at once; through the index
    // it does exactly the same.
    for (const bool indexed : {false, true}) {
        FamilyCurveIndex index(view, f.step);
        index.add(transversal);
        state.familyIndex = indexed ? &index : nullptr;
        familyDiffEqY(context, f, windowSurface, 2, -std::log(2.0L), 0.1L);
        // The first member came near the kept transversal at once and was dropped.
        EXPECT_EQ(f.curves.count(), 0);
        EXPECT_EQ(state.familyCurves.count(), 2);
        EXPECT_LE(state.familyCurves[1].size(), 2u);
        state.familyCurves.removeAt(1);
        state.familyIndex = nullptr;
    }
    state.checkFamilyCurves = 0;
    clearCurves(state.familyCurves);
}

// Bad input: no member, no hang.
TEST_F(FamilyTest, StartsThatCannotBeTraced) {
    FunctionDef& f = define(DiffEqOrder1, 0, "x");
    familyDiffEqY(context, f, windowSurface, UndefinedValue, 0, 0.1L);
    familyDiffEqY(context, f, windowSurface, 0, 0, std::nanl(""));
    EXPECT_EQ(f.curves.count(), 0);
    // Undefined everywhere: the member beeps, the transversal beeps and ends.
    FunctionDef& g = define(DiffEqOrder1, 0, "sqrt(-1-x*x)");
    familyDiffEqY(context, g, windowSurface, 0, 0, 0.1L);
    EXPECT_EQ(g.curves.count(), 1);
    EXPECT_EQ(services.beeps(), 2);
    expectStateRestored();
}

} // namespace
} // namespace drovan
