// SPDX-License-Identifier: GPL-3.0-or-later
#include "searches/InflectionSearch.h"

#include "Approx.h"
#include "expr/Evaluator.h"
#include "functions/DirectionField.h"
#include "tracers/TracerFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace drovan {
namespace {

// Tests the search for points of inflection, which looks for the zeros of an expression G built
// from a function's direction field. One test compares G with the curvature formula evaluated from
// the field and its Jacobian; the others start a search at a point and inspect its outcome. A
// successful search leaves the locus as a curve in the function, while a failed one leaves no
// curve and logs the message below.
constexpr const char* NoInflection =
    "message: Points of inflection: No point of inflection found around this point";

// The default view (Ax = Ay = 4), the default step 0.01.
class InflectionSearchTest : public testing::TracerFixture {
  protected:
    RandomSequence random;

    // Runs one search from the given world point, deriving the field kind from the function itself
    // so that a test cannot pass a mismatched one.
    bool search(FunctionDef& function, long double x0, long double y0) {
        return searchInflection(context, function, windowSurface, x0, y0, functionClassCode(function),
                                random);
    }
    const std::vector<std::string>& log() { return services.scripted.log; }
};

TEST_F(InflectionSearchTest, GIsTheCurvatureOfTheFieldsCurves) {
    struct Case {
        Nature nature;
        CurveKind kind;
        const char* text;
    };
    const Case cases[] = {
        {DiffEqOrder1, 0, "x*x"},   {DiffEqOrder1, 0, "x"},      {DiffEqOrder1, 1, "sin(y)*x"},
        {LevelCurve, 0, "y-x*x*x"}, {LevelGradient, 0, "x*y*y"}, {DiffEqOrder1, 2, "x+y*y, x*y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FunctionDef& f = define(c.nature, c.kind, c.text);
        const FieldKind kind = functionClassCode(f);
        // The trees are built once per function and read the coordinates from the cells, so the
        // loop below moves to another point just by changing the cells.
        const ExprTree g = buildInflectionTree(f, kind, cells);
        ASSERT_TRUE(g);
        const DirectionField field = buildDirectionField(f, kind);
        const FieldJacobian d = deriveField(field, cells);
        for (const auto& [x, y] : {std::pair{0.5L, 2.0L}, {-1.25L, 0.75L}, {3.0L, -0.5L}}) {
            cells.cellX = x;
            cells.cellY = y;
            // The polar cells are set along with x and y so that all four describe the same point.
            cells.cellR = std::hypot(x, y);
            cells.cellA = std::atan2(y, x);
            const long double p = evaluate(*field.p()), q = evaluate(*field.q());
            // The derivative of the field along the curve, crossed with the field.
            const long double dp = p * evaluate(*d.px) + q * evaluate(*d.py);
            const long double dq = p * evaluate(*d.qx) + q * evaluate(*d.qy);
            // For the system x+y*y, x*y at (0.5, 2): P = 4.5, Q = 1, dP = 8.5 and dQ = 9.5, so G =
            // 4.5·9.5 - 1·8.5 = 34.25.
            EXPECT_TRUE(testing::closeTo(evaluate(*g), p * dq - q * dp, 1e-15L));
        }
    }
}

TEST_F(InflectionSearchTest, TheSolutionsOfYPrimeXSquaredInflectOnTheAxis) {
    // y' = x²: the solutions y = x³/3 + C, G = 2x.
    FunctionDef& f = define(DiffEqOrder1, 0, "x*x");
    ASSERT_TRUE(search(f, 0.5L, 0.5L));
    EXPECT_TRUE(log().empty());
    ASSERT_EQ(f.curves.count(), 1);
    const CurveRecord& locus = f.curves[0];
    // Both start outside the view on the wrong side, so an empty curve fails the checks after the
    // loop.
    long double low = 10, high = -10;
    for (const CurvePoint& p : locus) {
        // The bound is the squared step times the amplitude, 0.01² · 4.
        EXPECT_LT(std::fabs(p.x), 4e-4L);
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    // The view ends at ±4 and a step is 0.04 world units, so the locus must come within about one
    // step of both edges.
    EXPECT_LT(low, -3.95L);
    EXPECT_GT(high, 3.95L);
}

TEST_F(InflectionSearchTest, TheLevelCurvesOfACubicInflectOnTheAxis) {
    // y − x³ = c: G = −6x.
    FunctionDef& f = define(LevelCurve, 0, "y-x*x*x");
    ASSERT_TRUE(search(f, -1, 1));
    ASSERT_EQ(f.curves.count(), 1);
    // Guards the loop below, which would pass without checking anything on an empty curve.
    ASSERT_GT(f.curves[0].size(), 100u);
    for (const CurvePoint& p : f.curves[0])
        EXPECT_LT(std::fabs(p.x), 4e-4L);
}

TEST_F(InflectionSearchTest, CurvesConvexEverywhereHaveNoInflection) {
    // y' = x (parabolas, convex everywhere): G = 1.
    FunctionDef& slope = define(DiffEqOrder1, 0, "x");
    EXPECT_FALSE(search(slope, 0.5L, 0.5L));
    EXPECT_EQ(log(), std::vector<std::string>{NoInflection});
    EXPECT_EQ(slope.curves.count(), 0);
}

TEST_F(InflectionSearchTest, RightButtonPressesEndTheSearch) {
    FunctionDef& f = define(DiffEqOrder1, 0, "x*x");
    // The same function and start succeed in the x*x test above, so the failure here comes from
    // the queued presses. A cancelled search reports the same message as an unsuccessful one.
    services.queueRightButton(2);
    EXPECT_FALSE(search(f, 0.5L, 0.5L));
    EXPECT_EQ(log(), std::vector<std::string>{NoInflection});
    EXPECT_EQ(f.curves.count(), 0);
}

} // namespace
} // namespace drovan
