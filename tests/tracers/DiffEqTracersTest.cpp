// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/DiffEqTracers.h"

#include "Approx.h"
#include "expr/Evaluator.h"
#include "platform/RecordingSurface.h"
#include "tracers/PointBudget.h"
#include "tracers/TracerFixture.h"
#include "tracers/TracerFramework.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace drovan {
namespace {

using testing::closeTo;
using testing::expectChainShape;
using testing::RecordingSurface;
using testing::showValue;

constexpr long double Pi = 3.14159265358979323846L;

// The default view: Ax = Ay = 4 around the origin, the default step 0.01.
class DiffEqTracerTest : public testing::TracerFixture {
  protected:
    /// What every tracing of a test takes.
    PointTraceOptions options;

    FunctionDef& define(CurveKind kind, std::string_view text) {
        return TracerFixture::define(DiffEqOrder1, kind, text);
    }

    void traceOn(DrawingSurface& surface, FunctionDef& function, long double x0, long double y0) {
        switch (function.kind) {
        case 0:
            traceDiffEqY(context, function, surface, x0, y0, options);
            break;
        case 1:
            traceDiffEqX(context, function, surface, x0, y0, options);
            break;
        default:
            traceDiffEqSystem(context, function, surface, x0, y0, options);
            break;
        }
    }

    // The curve the tracing appended.
    const CurveRecord& trace(FunctionDef& function, long double x0, long double y0) {
        const int before = function.curves.count();
        traceOn(windowSurface, function, x0, y0);
        EXPECT_EQ(function.curves.count(), before + 1);
        return function.curves[function.curves.count() - 1];
    }
};

// y' = −x/y and its mirror x' = −y/x: circles, whose slope goes through infinity at two
// points.
struct CircleCase {
    CurveKind kind;
    const char* slope;
    long double radius;
    long double amplitude; // of both axes
};

TEST_F(DiffEqTracerTest, CircleFoldsAtBothVerticalTangentsAndClosesNearItsStart) {
    const CircleCase cases[] = {
        {0, "-x/y", 1, 3}, {0, "-x/y", 0.9L, 4}, {0, "-x/y", 2, 4}, {1, "-y/x", 1, 3}, {1, "-y/x", 1.5L, 4}};
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(std::string(c.slope) + " radius " + showValue(c.radius) + " view " +
                     showValue(c.amplitude));
        view.amplitudeX = view.amplitudeY = c.amplitude;
        FunctionDef& f = define(c.kind, c.slope);
        // From the top of the circle for y', from its right for x'.
        const long double x0 = c.kind == 0 ? 0 : c.radius;
        const long double y0 = c.kind == 0 ? c.radius : 0;
        const CurveRecord& curve = trace(f, x0, y0);
        expectChainShape(curve, x0, y0);
        // The backward branch went all the way round and ended near the start, so the
        // forward branch was never traced.
        EXPECT_EQ(curve.last().param, 0);
        EXPECT_LE(normalisedDistance(x0, y0, curve.head().x, curve.head().y), f.step / 2);
        EXPECT_TRUE(closeTo(-curve.head().param, 2 * Pi * c.radius, 0.02L)) << showValue(curve.head().param);
        long double minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (const CurvePoint& p : curve) {
            EXPECT_LT(std::fabs(std::hypot(p.x, p.y) - c.radius) / c.amplitude, 0.005) << showValue(p.param);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        EXPECT_LT(minX, -0.99 * c.radius);
        EXPECT_GT(maxX, 0.99 * c.radius);
        EXPECT_LT(minY, -0.99 * c.radius);
        EXPECT_GT(maxY, 0.99 * c.radius);
        EXPECT_EQ(services.beeps(), 0);
    }
}

TEST_F(DiffEqTracerTest, CircleUnderStopEndsEachBranchAtItsFirstVerticalTangent) {
    const CircleCase cases[] = {{0, "-x/y", 1, 4}, {1, "-y/x", 1, 4}};
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(c.slope);
        FunctionDef& f = define(c.kind, c.slope);
        f.continueAtSingularities = 0;
        const long double x0 = c.kind == 0 ? 0 : 1;
        const long double y0 = c.kind == 0 ? 1 : 0;
        const CurveRecord& curve = trace(f, x0, y0);
        expectChainShape(curve, x0, y0);
        // y' from the top: the upper half, from near (−1, 0) to near (1, 0); x' from the
        // right: the right half, from near (0, −1) to near (0, 1).
        const auto across = [&](const CurvePoint& p) { return c.kind == 0 ? p.x : p.y; };
        const auto along = [&](const CurvePoint& p) { return c.kind == 0 ? p.y : p.x; };
        EXPECT_LT(std::fabs(across(curve.head()) + 1), 0.01);
        EXPECT_LT(std::fabs(across(curve.last()) - 1), 0.01);
        for (const CurvePoint& p : curve) {
            EXPECT_LT(std::fabs(std::hypot(p.x, p.y) - 1), 0.01) << showValue(p.param);
            // At most the one step that overshot the tangent lies beyond it.
            EXPECT_GT(along(p), -f.step * 4) << showValue(p.param);
        }
        EXPECT_TRUE(closeTo(curve.last().param - curve.head().param, Pi, 0.03L));
    }
}

TEST_F(DiffEqTracerTest, SlopeFlippingThroughThePoleIsPassedForward) {
    // y' = 1/y − 4x is stiff beyond x = 2: each step overshoots towards the pole at y = 0,
    // where the slope flips sign without a fold. The sign change is bisected and the curve
    // goes on to the right along the slow curve y = 1/(4x), never across the pole.
    FunctionDef& f = define(0, "1/y-4*x");
    const CurveRecord& curve = trace(f, 1, 1);
    expectChainShape(curve, 1, 1);
    std::size_t start = 0;
    while (curve[start].param != 0)
        ++start;
    std::size_t beyond = 0;
    for (std::size_t i = start + 1; i < curve.size(); ++i) {
        const CurvePoint& p = curve[i];
        EXPECT_GT(p.x, curve[i - 1].x) << i;
        EXPECT_GT(p.y, 0) << i;
        if (p.x > 2) {
            ++beyond;
            EXPECT_LT(std::fabs(p.y - 1 / (4 * p.x)), 0.04) << showValue(p.x);
        }
    }
    EXPECT_GT(beyond, 50u);
    EXPECT_GE(curve.last().x, 4);
}

TEST_F(DiffEqTracerTest, SharpSignChangeIsBisectedAndRestartedAtAThirdOfAStep) {
    // w' = 100 (0.5 − w) overshoots the line w = 0.5 again and again. Each time the sign
    // change is bisected onto the line, and the step from there is a third of a full one,
    // h / 3 = 0.04 / 3 in u for a slope near 0; the branch never turns back.
    for (const CurveKind kind : {CurveKind(0), CurveKind(1)}) {
        SCOPED_TRACE(kind);
        FunctionDef& f = define(kind, kind == 0 ? "100*(0.5-y)" : "100*(0.5-x)");
        options.startDirectionX = options.startDirectionY = 1;
        const CurveRecord& curve = trace(f, 0, 0);
        expectChainShape(curve, 0, 0);
        const auto u = [&](const CurvePoint& p) { return kind == 0 ? p.x : p.y; };
        const auto w = [&](const CurvePoint& p) { return kind == 0 ? p.y : p.x; };
        int restarts = 0;
        for (std::size_t i = 1; i < curve.size(); ++i) {
            const long double du = u(curve[i]) - u(curve[i - 1]);
            EXPECT_GT(du, 0) << i;
            if (u(curve[i]) > 0.1) {
                EXPECT_LT(std::fabs(w(curve[i]) - 0.5), 0.05) << i;
            }
            if (std::fabs(du - 0.04L / 3) < 1e-6) {
                ++restarts;
                EXPECT_LT(std::fabs(w(curve[i]) - 0.5), 1e-4) << i;
            }
        }
        EXPECT_GT(restarts, 5);
        EXPECT_GE(u(curve.last()), 4);
    }
}

TEST_F(DiffEqTracerTest, ASlopeThroughZeroNeverFolds) {
    // A solution y(x) with finite slopes cannot have a vertical tangent. y' = k x changes its
    // slope sharply at the vertex, by k h per step, more than the screen diagonal's slope
    // Ay / Ax for the larger k; the sign change went through zero, so the branch goes on
    // across the vertex to the top of the view, the two-step formula keeping y − k x² / 2
    // constant there (it is exact for a slope linear in x). y' = 10 sin(10 x) has such an
    // extremum every 0.31 in x: x keeps growing along the chain and the curve crosses the
    // view, under either option for singularities.
    struct Case {
        const char* text;
        long double amplitudeY;
        long double k; // y' = k x, or 0
        long double x0;
        std::uint8_t goOn;
    };
    const Case cases[] = {{"40*x", 4, 40, -0.3L, 1},   {"60*x", 4, 60, -0.3L, 1},
                          {"60*x", 8, 60, -0.3L, 1},   {"120*x", 8, 120, -0.3L, 1},
                          {"120*x", 8, 120, -0.3L, 0}, {"10*sin(10*x)", 4, 0, 0, 1},
                          {"10*sin(10*x)", 4, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " Ay " + showValue(c.amplitudeY) + (c.goOn ? "" : " stop"));
        view.amplitudeY = c.amplitudeY;
        FunctionDef& f = define(0, c.text);
        f.continueAtSingularities = c.goOn;
        const CurveRecord& curve = trace(f, c.x0, 0);
        expectChainShape(curve, c.x0, 0);
        for (std::size_t i = 1; i < curve.size(); ++i)
            ASSERT_GT(curve[i].x, curve[i - 1].x) << i;
        if (c.k != 0) {
            // Both branches are second-order from their second step on.
            EXPECT_GE(curve.head().y, c.amplitudeY);
            EXPECT_GE(curve.last().y, c.amplitudeY);
            EXPECT_GT(curve.last().x, 0.1);
            const CurvePoint& end = curve.last();
            const CurvePoint& beforeEnd = curve[curve.size() - 2];
            EXPECT_TRUE(closeTo(end.y - c.k * end.x * end.x / 2,
                                beforeEnd.y - c.k * beforeEnd.x * beforeEnd.x / 2, 1e-12L));
        } else {
            EXPECT_LE(curve.head().x, -4);
            EXPECT_GE(curve.last().x, 4);
            // y = 1 − cos(10 x), traced at about eight steps to an arch.
            for (const CurvePoint& p : curve)
                EXPECT_LT(std::fabs(p.y - (1 - std::cos(10 * p.x))), 0.1L);
        }
    }
}

TEST_F(DiffEqTracerTest, ClosedSolutionCurvesCloseAfterOneTurnWithinHalfAPixel) {
    // Circles x² + y² = R² and the ellipse x² / 4 + y² = 1: the backward branch folds at
    // both vertical tangents, where the steps follow the curvature, and comes back within
    // s₀ / 2 of its start after one turn. Half a pixel of the default view is 4 / 210 / 2
    // world units.
    struct Case {
        CurveKind kind;
        const char* slope;
        long double x0, y0;
        long double a, b; // semi-axes along x and y
    };
    const Case cases[] = {{0, "-x/y", 0, 1, 1, 1},
                          {0, "-x/y", 0, 2, 2, 2},
                          {0, "-x/y", 0, 0.5L, 0.5L, 0.5L},
                          {1, "-y/x", 1, 0, 1, 1},
                          {0, "-x/(4*y)", 0, 1, 2, 1}};
    const long double halfPixel = 0.0095L;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slope) + " from " + showValue(c.x0) + "," + showValue(c.y0));
        FunctionDef& f = define(c.kind, c.slope);
        const CurveRecord& curve = trace(f, c.x0, c.y0);
        expectChainShape(curve, c.x0, c.y0);
        EXPECT_EQ(curve.last().param, 0);
        EXPECT_LE(normalisedDistance(c.x0, c.y0, curve.head().x, curve.head().y), f.step / 2);
        // Ramanujan's perimeter; a step is s₀ · 4 world units long in this view.
        const long double h = (c.a - c.b) * (c.a - c.b) / ((c.a + c.b) * (c.a + c.b));
        const long double perimeter = Pi * (c.a + c.b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
        EXPECT_TRUE(closeTo(-curve.head().param, perimeter, 0.01L)) << showValue(curve.head().param);
        const long double steps = perimeter / (f.step * view.amplitudeX);
        EXPECT_GT(curve.size(), 0.97L * steps);
        EXPECT_LT(curve.size(), 1.05L * steps + 2);
        long double worst = 0;
        for (const CurvePoint& p : curve) {
            // The distance to the ellipse to first order: |F| / |∇F|.
            const long double level = p.x * p.x / (c.a * c.a) + p.y * p.y / (c.b * c.b) - 1;
            const long double gradient = std::hypot(2 * p.x / (c.a * c.a), 2 * p.y / (c.b * c.b));
            worst = std::max(worst, std::fabs(level) / gradient);
        }
        std::printf("%s from (%s, %s): %zu points, %.5Lf at most from the orbit\n", c.slope,
                    showValue(c.x0).c_str(), showValue(c.y0).c_str(), curve.size(), worst);
        EXPECT_LT(worst, halfPixel);
    }
}

TEST_F(DiffEqTracerTest, VerticalTangentsWithoutAFoldArePassed) {
    // y' = 1 / (3 y²): x = y³ − 1, a vertical tangent at (−1, 0) with the slope positive on
    // both sides. y' = 2 x / (3 y²) from (1, 1): y = |x|^(2/3), a cusp at the origin where
    // the slope changes sign through infinity; the passage cuts its tip. Both are followed
    // across from edge to edge of the view, x growing along the chain: a step that follows
    // the curvature through the inflection at the tangent may fall back by the cubic term it
    // leaves out, some 1E-6 here, a thousandth of a pixel.
    struct Case {
        const char* text;
        long double x0, y0;
        long double (*offset)(long double x, long double y); // 0 on the solution
        long double tolerance;                               // where |x| > 0.1
    };
    const Case cases[] = {
        {"1/(3*y^2)", 0, 1, [](long double x, long double y) { return x - (y * y * y - 1); }, 0.02L},
        {"2*x/(3*y^2)", 1, 1, [](long double x, long double y) { return y - std::cbrt(x * x); }, 0.01L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FunctionDef& f = define(0, c.text);
        const CurveRecord& curve = trace(f, c.x0, c.y0);
        expectChainShape(curve, c.x0, c.y0);
        EXPECT_LE(curve.head().x, -4);
        EXPECT_GE(curve.last().x, 4);
        for (std::size_t i = 1; i < curve.size(); ++i)
            EXPECT_GT(curve[i].x, curve[i - 1].x - 1e-5L) << i;
        long double lowest = 1;
        for (const CurvePoint& p : curve) {
            if (std::fabs(p.x) > 0.1L) {
                EXPECT_LT(std::fabs(c.offset(p.x, p.y)), c.tolerance) << showValue(p.param);
            }
            if (std::fabs(p.x) < 0.1L) lowest = std::min(lowest, std::fabs(p.y));
        }
        // The cusp is passed near its tip, not cut off high above it.
        if (c.x0 == 1) {
            EXPECT_LT(lowest, 0.1);
        }
    }
}

TEST_F(DiffEqTracerTest, CurvesAwayFromVerticalTangentsKeepTheirPointsBitForBit) {
    // Recorded before the steps near vertical tangents followed the curvature: curves whose
    // slope never changes sharply take only first- and second-order steps, which must stay
    // as they were, and so must the system tracer.
    struct Case {
        CurveKind kind;
        const char* text;
        long double x0, y0;
        std::size_t size;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {0, "y", 0, 1, 191, 0x5d394ee615a4ca52ull},
        {0, "x-y", -3, 2, 321, 0xa67d1020668d77f1ull},
        {0, "sin(x*y)", 0.5L, 0.5L, 224, 0x57a32b71ca58eb17ull},
        {0, "x*x-y", 0.3L, -1, 226, 0xac4aca4307b7142full},
        {1, "x", 1, 0, 191, 0x9aff1b912eca51baull},
        {1, "sin(x*y)", 0.5L, 0.5L, 224, 0x6b2d86fba6a608b3ull},
        {2, "-y,x", 1, 0, 258, 0x642710d6d69f4617ull},
        {2, "y,-sin(x)", 1, 0, 254, 0xf5f2f5ee6bab940cull},
        // Recorded before the system tracer retook steps that overshoot an orbit smaller
        // than the step: none of these turns that fast near its start. The last one spirals
        // into its focus backwards; it went on round the small circle its steps end on there
        // until the branch held its point limit (2000994 points, 0x015e872f52ca1af3), and
        // now ends once it has settled on that circle.
        {2, "y,-sin(x)", 0, 1.5L, 349, 0xe0e047849ffb7cbcull},
        {2, "y,-sin(x)", 2, 0, 384, 0x378b33f760d52993ull},
        {2, "y,y/5-x", 1, 0, 2515, 0x440c6a70a8654aa7ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " kind " + std::to_string(c.kind));
        FunctionDef& f = define(c.kind, c.text);
        const CurveRecord& curve = trace(f, c.x0, c.y0);
        EXPECT_EQ(curve.size(), c.size);
        EXPECT_EQ(testing::pointsHash(curve), c.hash);
    }
}

TEST_F(DiffEqTracerTest, ReversalsRightAfterAPassageKeepTheirPointsBitForBit) {
    // Recorded while every step copied the point it started from: these reverse their slope
    // sharply one step after a passage bisected onto the pole, and ask whether the slope went
    // through infinity between the bisected point (not the point stored last) and the
    // current one; the curves of the stored point's case are those of the circle tests.
    struct Case {
        CurveKind kind;
        const char* text;
        long double x0, y0;
        std::size_t size;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {0, "(x-y)/y^2", -0.5L, -0.2L, 300, 0xb711a204f218151bull},
        {0, "(x+y)/y^2", 0.5L, 0.3L, 300, 0xcd9f98d734dd00e0ull},
        {1, "(y-x)/x^2", -0.2L, -0.5L, 300, 0x16c2e6a91401b977ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " kind " + std::to_string(c.kind));
        FunctionDef& f = define(c.kind, c.text);
        const CurveRecord& curve = trace(f, c.x0, c.y0);
        EXPECT_EQ(curve.size(), c.size);
        EXPECT_EQ(testing::pointsHash(curve), c.hash);
    }
}

TEST_F(DiffEqTracerTest, UndefinedStartStepsOffAndTurnsTheBranchAway) {
    // y' = 1/y is undefined at (0, 0); one step off vertically either way the slope points
    // away from the axis, so both branches head towards increasing x.
    FunctionDef& f = define(0, "1/y");
    const CurveRecord& curve = trace(f, 0, 0);
    expectChainShape(curve, 0, 0);
    const long double off = f.step * view.amplitudeY;
    std::size_t start = 0;
    while (curve[start].param != 0)
        ++start;
    ASSERT_GT(start, 0u);
    ASSERT_LT(start + 1, curve.size());
    EXPECT_EQ(curve[start - 1].x, 0);
    EXPECT_CLOSE(curve[start - 1].y, -off);
    EXPECT_CLOSE(curve[start - 1].param, -off);
    EXPECT_EQ(curve[start + 1].x, 0);
    EXPECT_CLOSE(curve[start + 1].y, off);
    EXPECT_CLOSE(curve[start + 1].param, off);
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const CurvePoint& p = curve[i];
        // y² = 2x + off², x growing away from the start on both sides.
        EXPECT_LT(std::fabs(p.y * p.y - 2 * p.x - off * off), 0.01) << i;
        if (i < start) {
            EXPECT_LT(p.y, 0) << i;
        } else if (i > start) {
            EXPECT_GT(p.y, 0) << i;
        }
        if (i + 1 < start) {
            EXPECT_GT(p.x, curve[i + 1].x) << i;
        } else if (i > start + 1) {
            EXPECT_GT(p.x, curve[i - 1].x) << i;
        }
    }
    EXPECT_GE(curve.head().x, state.scanMaxX);
    EXPECT_GE(curve.last().x, state.scanMaxX);
    EXPECT_EQ(services.beeps(), 0);
}

TEST_F(DiffEqTracerTest, UndefinedBandIsCrossedOnceUnderTryToGoOn) {
    // Slope ±1, undefined on a band around x = 0.5. The slope's step in x is
    // h = 0.01 / √(2/16); from 0.5 − 3h the third forward step lands in the band and the
    // next one repeats the last step across it.
    const long double h = 0.01L / std::sqrt(2.0L / 16);
    const long double x0 = 0.5L - 3 * h;
    struct Case {
        const char* text;
        std::uint8_t goOn;
        std::size_t size; // 0: beyond the band up to the edge of the view
        bool turnsBack;   // the slope, of the other sign beyond, turns the branch back
    };
    const Case cases[] = {
        {"1+0*sqrt((x-0.5)^2-0.0001)", 1, 0, false},
        {"1+0*sqrt((x-0.5)^2-0.0001)", 0, 4, false},
        {"1+0*sqrt((x-0.5)^2-0.0009)", 1, 4, false}, // wider than a step: twice in a row
        {"(x-0.5)/abs(x-0.5)+0*sqrt((x-0.5)^2-0.0001)", 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.goOn ? " try to go on" : " stop"));
        FunctionDef& f = define(0, c.text);
        f.continueAtSingularities = c.goOn;
        cells.cellX = 0.5;
        ASSERT_EQ(evaluate(*f.expression), UndefinedValue);
        options.startDirectionX = 1;
        const CurveRecord& curve = trace(f, x0, 0);
        expectChainShape(curve, x0, 0);
        ASSERT_GE(curve.size(), 4u);
        // The point in the band is stored; only the slope there is missing.
        EXPECT_TRUE(closeTo(curve[3].x, 0.5L, 1e-15L));
        if (c.size != 0) {
            EXPECT_EQ(curve.size(), c.size);
            continue;
        }
        ASSERT_GT(curve.size(), 5u);
        EXPECT_TRUE(closeTo(curve[4].x, 0.5L + h, 1e-15L));
        EXPECT_TRUE(closeTo(curve[4].y - curve[3].y, curve[3].y - curve[2].y, 1e-12L));
        if (c.turnsBack) {
            EXPECT_LT(curve[5].x, curve[4].x);
            EXPECT_LT(curve[5].y, curve[4].y);
        } else {
            EXPECT_GT(curve[5].x, curve[4].x);
            EXPECT_GE(curve.last().x, 4);
            for (const CurvePoint& p : curve)
                EXPECT_TRUE(closeTo(p.y - p.x, -x0, 1e-12L)) << showValue(p.x);
        }
    }
}

TEST_F(DiffEqTracerTest, NowhereDefinedBeepsOnceAndKeepsOnlyTheStartPoint) {
    struct Case {
        CurveKind kind;
        const char* text;
    };
    // Undefined everywhere, and for the system also a rest point at the start.
    const Case cases[] = {{0, "sqrt(-1-x*x)"}, {1, "sqrt(-1-y*y)"}, {2, "sqrt(-1-x*x),1"}, {2, "x,y"}};
    for (const Case& c : cases) {
        for (const std::uint8_t family : {0, 1}) {
            SCOPED_TRACE(std::string(c.text) + (family ? " in family mode" : ""));
            FunctionDef& f = define(c.kind, c.text);
            const int beeps = services.beeps();
            state.checkFamilyCurves = family;
            traceOn(windowSurface, f, 0, 0);
            state.checkFamilyCurves = 0;
            EXPECT_EQ(services.beeps(), beeps + 1);
            if (family == 1) {
                EXPECT_EQ(f.curves.count(), 0);
            } else {
                ASSERT_EQ(f.curves.count(), 1);
                ASSERT_EQ(f.curves[0].size(), 1u);
                EXPECT_EQ(f.curves[0].head().x, 0);
                EXPECT_EQ(f.curves[0].head().y, 0);
                EXPECT_EQ(f.curves[0].head().param, 0);
            }
        }
    }
}

TEST_F(DiffEqTracerTest, StartDirectionTracesOneBranchTowardsIt) {
    struct Case {
        CurveKind kind;
        const char* text;
        long double dx, dy;
        int signX, signY; // of the first step
    };
    const Case cases[] = {
        {0, "1", 1, 0, 1, 1},    {0, "1", -1, 0, -1, -1},  {0, "1", 0, -1, -1, -1},  {1, "1", 0, 1, 1, 1},
        {1, "1", 1, -3, -1, -1}, {2, "1,-1", 1, 0, 1, -1}, {2, "1,-1", 0, 1, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " kind " + std::to_string(c.kind) + " towards " + showValue(c.dx) +
                     "," + showValue(c.dy));
        FunctionDef& f = define(c.kind, c.text);
        options.startDirectionX = c.dx;
        options.startDirectionY = c.dy;
        const CurveRecord& curve = trace(f, 0.5, 0.5);
        options.startDirectionX = options.startDirectionY = 0;
        expectChainShape(curve, 0.5, 0.5);
        ASSERT_GT(curve.size(), 10u);
        EXPECT_EQ(curve.head().param, 0);
        EXPECT_EQ((curve[1].x > 0.5) - (curve[1].x < 0.5), c.signX);
        EXPECT_EQ((curve[1].y > 0.5) - (curve[1].y < 0.5), c.signY);
        EXPECT_TRUE(outsideScanBounds(state, curve.last().x, curve.last().y));
    }
}

TEST_F(DiffEqTracerTest, ClosedOrbitOfTheSystemEndsNearItsStartWithoutAForwardBranch) {
    FunctionDef& f = define(2, "-y,x");
    const CurveRecord& curve = trace(f, 1, 0);
    expectChainShape(curve, 1, 0);
    EXPECT_EQ(curve.last().param, 0);
    EXPECT_LE(normalisedDistance(1, 0, curve.head().x, curve.head().y), f.step / 2);
    for (const CurvePoint& p : curve)
        EXPECT_LT(std::fabs(std::hypot(p.x, p.y) - 1), 0.01) << showValue(p.param);
    // Backward along the counter-clockwise field: the first step goes down.
    EXPECT_LT(curve[curve.size() - 2].y, 0);
    EXPECT_GT(curve[curve.size() - 2].x, 0);
    EXPECT_TRUE(closeTo(-curve.head().param, 2 * Pi, 0.01L));
}

// Closed orbits around a centre, with their invariant: the pendulum's energy y²/2 + 1 − cos x
// as the radius √(2E) of the circle it is for small swings, or the radius of x' = −y, y' = x.
struct TightOrbit {
    const char* field;
    long double x0;
    bool pendulum;
};

long double orbitRadius(const TightOrbit& c, long double x, long double y) {
    // 1 − cos x written as 2 sin²(x/2), which keeps its digits for small x.
    return c.pendulum ? std::hypot(y, 2 * std::sin(x / 2)) : std::hypot(x, y);
}

TEST_F(DiffEqTracerTest, OrbitsAroundACentreSmallerThanTheStepCloseAfterOneTurn) {
    // The step is 0.04 world units: a whole first step used to land far outside these
    // orbits, which then never came back near their start and spiralled out for millions
    // of points.
    const TightOrbit cases[] = {{"y,-sin(x)", 0.02L, true}, {"y,-sin(x)", 0.005L, true},
                                {"y,-sin(x)", 0.1L, true},  {"y,-sin(x)", 1e-12L, true},
                                {"-y,x", 0.01L, false},     {"-y,x", 0.3L, false}};
    for (const TightOrbit& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " from " + showValue(c.x0));
        FunctionDef& f = define(2, c.field);
        const CurveRecord& curve = trace(f, c.x0, 0);
        expectChainShape(curve, c.x0, 0);
        EXPECT_LT(curve.size(), 2000u);
        // The backward branch closed, so no forward branch was traced.
        EXPECT_EQ(curve.last().param, 0);
        EXPECT_LE(normalisedDistance(c.x0, 0, curve.head().x, curve.head().y), f.step / 2);
        const long double r0 = orbitRadius(c, c.x0, 0);
        // Where the orbit is hardly larger than s₀ / 2 the return is caught up to a sixth
        // of a turn early.
        EXPECT_GT(-curve.head().param, 0.8L * 2 * Pi * r0);
        EXPECT_LT(-curve.head().param, 1.05L * 2 * Pi * r0);
        long double minY = 0, maxY = 0;
        for (const CurvePoint& p : curve) {
            EXPECT_LT(std::fabs(orbitRadius(c, p.x, p.y) - r0), 0.01L * r0) << showValue(p.param);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // Once round: both the top and the bottom of the orbit were reached.
        EXPECT_GT(maxY, 0.99L * r0);
        EXPECT_LT(minY, -0.99L * r0);
    }
}

TEST_F(DiffEqTracerTest, WideSwingsOfThePendulumCloseWithTheirEnergy) {
    // Near the saddle at (π, 0) the field is weak and turns fast within the first step: a
    // whole first step from (3.1, 0) used to add 0.0008 to the energy, past the separatrix
    // at 2, and the curve went over the top and out of the view on both sides.
    for (const long double x0 : {3.0L, 3.1L}) {
        SCOPED_TRACE(showValue(x0));
        FunctionDef& f = define(2, "y,-sin(x)");
        const CurveRecord& curve = trace(f, x0, 0);
        expectChainShape(curve, x0, 0);
        EXPECT_EQ(curve.last().param, 0);
        EXPECT_LE(normalisedDistance(x0, 0, curve.head().x, curve.head().y), f.step / 2);
        const long double e0 = 1 - std::cos(x0);
        long double minX = 0;
        for (const CurvePoint& p : curve) {
            EXPECT_LT(std::fabs(p.y * p.y / 2 + 1 - std::cos(p.x) - e0), 0.001L) << showValue(p.param);
            minX = std::min(minX, p.x);
        }
        EXPECT_LT(minX, -0.99L * x0);
        EXPECT_GT(minX, -1.01L * x0);
    }
}

TEST_F(DiffEqTracerTest, ABranchThatNeverEndsStopsAtThePointLimitAndTheOtherIsStillTraced) {
    // Bounds far out to the left: the backward branch of each never leaves them, comes back
    // near its start or meets a press, and stops when it holds the limit with the start
    // point; the forward branch leaves at x = 3 after 75 steps of 0.04.
    struct Case {
        CurveKind kind;
        const char* text;
    };
    const Case cases[] = {{2, "1 , 0"}, {0, "0"}};
    state.maxTracedPoints = 5000;
    options.bounds = ScanBounds{-1e9L, 3, -1e9L, 1e9L};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FunctionDef& f = define(c.kind, c.text);
        const CurveRecord& curve = trace(f, 0, 0);
        expectChainShape(curve, 0, 0);
        const auto negatives =
            std::count_if(curve.begin(), curve.end(), [](const auto& p) { return p.param < 0; });
        const auto positives =
            std::count_if(curve.begin(), curve.end(), [](const auto& p) { return p.param > 0; });
        EXPECT_EQ(negatives, 4999);
        EXPECT_EQ(positives, 75);
        EXPECT_GE(curve.last().x, 3);
        for (const CurvePoint& p : curve)
            EXPECT_EQ(p.y, 0);
    }
}

// A branch that spirals into a focus or onto a limit cycle goes round for ever, each turn a
// fraction of a pixel from the one before; it ends once it has settled onto its own trail,
// and the other branch is still traced. Every point it stores is one it stored when it went
// on to the point limit, and so is every point of a branch that does not settle.
struct SettlingCase {
    CurveKind kind;
    const char* text;
    long double x0, y0;
    // Which branches settle: onto the focus at the origin, or onto the cycle r = 1.
    enum Limit { Leaves, Focus, Cycle } backward, forward;
};

TEST_F(DiffEqTracerTest, BranchesThatSettleOntoTheirOwnTrailEndThere) {
    using L = SettlingCase;
    const SettlingCase cases[] = {
        // The damped pendulum: into its stable focus forwards, out of the view backwards.
        {2, "y , -sin(x)-0.25*y", 1, 1, L::Leaves, L::Focus},
        {2, "y , y/5-x", 1, 0, L::Focus, L::Leaves},
        // The cycle r = 1 around an unstable focus, from inside and from outside. Backwards
        // from inside the curve spirals into the focus, turns where the field reverses
        // within a step, and goes out onto the cycle.
        {2, "x*(1-x*x-y*y)-y , y*(1-x*x-y*y)+x", 0.5L, 0, L::Cycle, L::Cycle},
        {2, "x*(1-x*x-y*y)-y , y*(1-x*x-y*y)+x", 3, 1, L::Leaves, L::Cycle},
        // A slope equation folding at its vertical tangents around a focus: it used to be
        // thrown out of it after a few hundred small turns and leave the view along a curve
        // that no solution follows.
        {0, "(-x-0.2*y)/y", 1, 1, L::Leaves, L::Focus},
    };
    state.maxTracedPoints = 20000;
    for (const SettlingCase& c : cases) {
        SCOPED_TRACE(c.text + std::string(" from ") + showValue(c.x0) + ", " + showValue(c.y0));
        state.endSettledBranches = false;
        FunctionDef& unwatched = define(c.kind, c.text);
        const CurveRecord& full = trace(unwatched, c.x0, c.y0);
        state.endSettledBranches = true;
        FunctionDef& f = define(c.kind, c.text);
        const CurveRecord& curve = trace(f, c.x0, c.y0);
        expectChainShape(curve, c.x0, c.y0);
        testing::expectTrimOf(curve, full);

        const std::size_t start = testing::indexOfStart(curve);
        const std::size_t fullStart = testing::indexOfStart(full);
        const std::size_t sides[2] = {start, curve.size() - 1 - start};
        const std::size_t fullSides[2] = {fullStart, full.size() - 1 - fullStart};
        const CurvePoint ends[2] = {curve.head(), curve.last()};
        const L::Limit limits[2] = {c.backward, c.forward};
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(side == 0 ? "backward" : "forward");
            if (limits[side] == L::Leaves) {
                EXPECT_EQ(sides[side], fullSides[side]);
                EXPECT_TRUE(outsideScanBounds(state, ends[side].x, ends[side].y));
                continue;
            }
            // It went round until the limit, and now ends within a few thousand points.
            if (c.kind == 2) {
                EXPECT_EQ(fullSides[side], state.maxTracedPoints - 1);
            }
            EXPECT_LT(sides[side], std::min<std::size_t>(5000, fullSides[side]));
            const CurvePoint& end = ends[side];
            if (limits[side] == L::Focus) {
                EXPECT_LT(normalisedDistance(0, 0, end.x, end.y), 3 * f.step);
                continue;
            }
            EXPECT_LT(std::fabs(std::hypot(end.x, end.y) - 1), 0.001L);
            // The cycle was drawn all round: every twelfth of a turn holds a point of it.
            bool sector[12] = {};
            const std::size_t from = side == 0 ? 0 : start;
            const std::size_t to = side == 0 ? start : curve.size();
            for (std::size_t i = from; i < to; ++i) {
                const CurvePoint& p = curve[i];
                if (std::fabs(std::hypot(p.x, p.y) - 1) < 0.01L)
                    sector[static_cast<int>(std::floor((std::atan2(p.y, p.x) + Pi) / (2 * Pi) * 12)) % 12] =
                        true;
            }
            EXPECT_EQ(std::count(std::begin(sector), std::end(sector), true), 12);
        }
    }
}

TEST_F(DiffEqTracerTest, WithoutTheNearStartTestAClosedOrbitEndsOnceRoundAgain) {
    // It went round until the point limit on each branch; each now settles onto its trail
    // within its second turn.
    state.maxTracedPoints = 20000;
    state.endSettledBranches = false;
    FunctionDef& unwatched = define(2, "-y , x");
    unwatched.stopNearStart = 0;
    const CurveRecord& full = trace(unwatched, 1, 0);
    EXPECT_EQ(full.size(), 2 * state.maxTracedPoints - 1);
    state.endSettledBranches = true;
    FunctionDef& f = define(2, "-y , x");
    f.stopNearStart = 0;
    const CurveRecord& curve = trace(f, 1, 0);
    testing::expectTrimOf(curve, full);
    for (const long double arc : {-curve.head().param, curve.last().param}) {
        EXPECT_GT(arc, 2 * Pi);
        EXPECT_LT(arc, 4 * Pi);
    }
}

TEST_F(DiffEqTracerTest, ThePointBudgetEndsTheTracingWithAMessageAndKeepsWhatWasStored) {
    // The picture may hold 150 points and another function holds 100: the circle stops at 50
    // points on its backward branch, no forward branch follows, the curve is kept and drawn
    // into the back buffer, and a message says why. With the picture full, only the start
    // point is stored.
    FunctionDef& other = TracerFixture::define(Function, 0, "x");
    auto line = std::make_unique<CurveRecord>();
    for (int i = 0; i < 100; ++i)
        line->appendPoint(i / 100.0L, -3, i);
    other.curves.append(std::move(line));
    context.picture = &functions;
    const std::string message = std::string("message: ") + PointBudgetCaption + ": " + PointBudgetText;
    struct Case {
        std::size_t budget;
        std::size_t size;
    };
    for (const Case& c : {Case{150, 50}, Case{100, 1}, Case{40, 1}}) {
        SCOPED_TRACE(c.budget);
        state.pointBudget = c.budget;
        services.scripted.log.clear();
        // Each case is a command of its own, which may show the message once.
        context.outOfRoom = false;
        FunctionDef& f = define(0, "-x/y");
        f.pen = Pen{{10, 200, 30}, 1};
        const CurveRecord& curve = trace(f, 0, 1);
        expectChainShape(curve, 0, 1);
        EXPECT_EQ(curve.size(), c.size);
        EXPECT_EQ(curve.last().param, 0);
        EXPECT_EQ(services.scripted.log, std::vector<std::string>{message});
        if (c.size > 2) {
            const CurvePoint& p = curve[1];
            EXPECT_EQ(backBuffer.pixel(view.screenX(p.x), view.screenY(p.y)), f.pen.colour);
        }
    }
    EXPECT_EQ(other.curves[0].size(), 100u);
}

TEST_F(DiffEqTracerTest, SystemStepShrinksToTheFloorWhereTheAngleWrapsAround) {
    // Moving clockwise along the circle, the direction of travel passes from −π to π at the
    // bottom; the unreduced difference of the two angles looks like a full turn there, and k
    // falls to its floor s₀: one step of the normalised length s₀² · 1.5 or so.
    FunctionDef& f = define(2, "-y,x");
    const CurveRecord& curve = trace(f, 1, 0);
    long double shortest = 1;
    std::size_t where = 0;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const long double step = normalisedDistance(curve[i - 1].x, curve[i - 1].y, curve[i].x, curve[i].y);
        if (step < shortest) {
            shortest = step;
            where = i;
        }
    }
    EXPECT_LT(shortest, 1.5L * f.step * f.step);
    EXPECT_GT(shortest, 0.9L * f.step * f.step);
    EXPECT_LT(curve[where].y, -0.99);
    EXPECT_LT(std::fabs(curve[where].x), 0.05);
    // Elsewhere the step recovers: most steps are longer than half of s₀.
    std::size_t shortSteps = 0;
    for (std::size_t i = 1; i < curve.size(); ++i)
        if (normalisedDistance(curve[i - 1].x, curve[i - 1].y, curve[i].x, curve[i].y) < f.step / 2)
            ++shortSteps;
    EXPECT_LT(shortSteps, 10u);
}

TEST_F(DiffEqTracerTest, SystemPassesARestRegionWithThePreviousField) {
    // x' = |x − 0.5| − (x − 0.5), y' = 0 vanishes for x ≥ 0.5: "Try to go on" keeps the
    // last field and goes on to the edge, "Stop" ends at the first point there.
    for (const std::uint8_t goOn : {1, 0}) {
        SCOPED_TRACE(int(goOn));
        FunctionDef& f = define(2, "abs(x-0.5)-(x-0.5),0");
        f.continueAtSingularities = goOn;
        options.startDirectionX = 1;
        const CurveRecord& curve = trace(f, 0, 0.25);
        expectChainShape(curve, 0, 0.25);
        std::size_t inside = 0;
        for (const CurvePoint& p : curve) {
            EXPECT_EQ(p.y, 0.25);
            if (p.x >= 0.5) ++inside;
        }
        if (goOn == 1) {
            EXPECT_GE(curve.last().x, 4);
            EXPECT_GT(inside, 50u);
        } else {
            EXPECT_EQ(inside, 1u);
            EXPECT_GE(curve.last().x, 0.5);
        }
        EXPECT_EQ(services.beeps(), 0);
    }
}

TEST_F(DiffEqTracerTest, IntervalClipsTheCurveAndTheScreenClipsTheInterval) {
    struct Case {
        CurveKind kind;
        long double from, to;
        long double low, high; // the expected scan bounds of the interval's axis
    };
    const Case cases[] = {{0, -1, 2, -1, 2},
                          {0, -10, 10, -4, 4},
                          {0, UndefinedValue, 1.5, -4, 1.5},
                          {1, -1, 2, -1, 2},
                          {1, -10, 10, -4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " from " + showValue(c.from) + " to " +
                     showValue(c.to));
        FunctionDef& f = define(c.kind, "0");
        f.intervalFrom = c.from;
        f.intervalTo = c.to;
        const CurveRecord& curve = trace(f, 0.25, 0.25);
        expectChainShape(curve, 0.25, 0.25);
        const TracerState& s = state;
        const auto along = [&](const CurvePoint& p) { return c.kind == 0 ? p.x : p.y; };
        const auto across = [&](const CurvePoint& p) { return c.kind == 0 ? p.y : p.x; };
        EXPECT_EQ(c.kind == 0 ? s.scanMinX : s.scanMinY, c.low);
        EXPECT_EQ(c.kind == 0 ? s.scanMaxX : s.scanMaxY, c.high);
        EXPECT_EQ(c.kind == 0 ? s.scanMinY : s.scanMinX, -4);
        EXPECT_EQ(c.kind == 0 ? s.scanMaxY : s.scanMaxX, 4);
        // A flat line: the branch ends at the first point on or beyond a bound.
        const long double h = f.step * 4;
        EXPECT_LE(along(curve.head()), c.low);
        EXPECT_GT(along(curve.head()), c.low - h * 1.001L);
        EXPECT_GE(along(curve.last()), c.high);
        EXPECT_LT(along(curve.last()), c.high + h * 1.001L);
        for (const CurvePoint& p : curve)
            EXPECT_EQ(across(p), 0.25);
    }
}

// Where the tracer falls between two stored points, the value at x by linear interpolation.
long double valueAt(const CurveRecord& curve, long double x) {
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const CurvePoint& a = curve[i - 1];
        const CurvePoint& b = curve[i];
        if ((a.x <= x && x <= b.x) || (b.x <= x && x <= a.x))
            return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
    return UndefinedValue;
}

TEST_F(DiffEqTracerTest, ExponentialFollowsItsClosedForm) {
    view.amplitudeY = 64;
    FunctionDef& f = define(0, "y");
    const CurveRecord& curve = trace(f, 0, 1);
    expectChainShape(curve, 0, 1);
    long double worst = 0;
    for (const CurvePoint& p : curve)
        worst = std::max(worst, std::fabs(p.y / std::exp(p.x) - 1));
    const long double at39 = valueAt(curve, 3.9L);
    ASSERT_NE(at39, UndefinedValue);
    const long double error = std::fabs(at39 / std::exp(3.9L) - 1);
    std::printf("y' = y from (0, 1): relative error %.3Le at x = 3.9, at most %.3Le over %zu points\n", error,
                worst, curve.size());
    // Second order: a first-order scheme would be some 0.08 off at x = 3.9.
    EXPECT_LT(error, 4e-3);
    EXPECT_LT(worst, 4e-3);
    EXPECT_LE(curve.head().x, -4);
    EXPECT_GE(curve.last().x, 4);
}

TEST_F(DiffEqTracerTest, ParabolaIsExactUpToTheFirstStep) {
    // The two-step formula integrates a slope linear in the independent variable exactly, so
    // only the first (first-order) step of each branch leaves an offset: w − u²/2 is one
    // constant c on each side.
    for (const CurveKind kind : {CurveKind(0), CurveKind(1)}) {
        SCOPED_TRACE(kind);
        FunctionDef& f = define(kind, kind == 0 ? "x" : "y");
        const CurveRecord& curve = trace(f, 0, 0);
        expectChainShape(curve, 0, 0);
        const auto offset = [&](const CurvePoint& p) {
            const long double u = kind == 0 ? p.x : p.y;
            const long double w = kind == 0 ? p.y : p.x;
            return w - u * u / 2;
        };
        ASSERT_GT(curve.size(), 100u);
        const long double first = f.step * 4;
        for (const std::size_t end : {std::size_t(0), curve.size() - 1}) {
            const long double c = offset(curve[end]);
            EXPECT_TRUE(closeTo(c, -first * first / 2, 1e-9L)) << showValue(c);
        }
        for (const CurvePoint& p : curve)
            if (p.param != 0) {
                EXPECT_TRUE(closeTo(offset(p), -first * first / 2, 1e-9L)) << showValue(p.param);
            }
    }
}

TEST_F(DiffEqTracerTest, SecondOrderStepWithAnUnchangedSlopeIsTheFirstOrderStep) {
    // A constant slope: every step after the first is second-order with s = sp, and replays
    // bit for bit as first-order steps.
    FunctionDef& f = define(0, "2.5");
    const CurveRecord& curve = trace(f, 0.125, -3);
    ASSERT_GT(curve.size(), 20u);
    const PlotView& v = view;
    const long double s = 2.5L;
    const long double h =
        f.step / std::sqrt((1 / v.amplitudeX) * (1 / v.amplitudeX) + (s / v.amplitudeY) * (s / v.amplitudeY));
    long double x = 0.125, y = -3, arc = 0;
    std::size_t start = 0;
    while (curve[start].param != 0)
        ++start;
    for (std::size_t i = start + 1; i < curve.size(); ++i) {
        x = x + h * 1;
        y = y + h * 1 * s;
        arc = arc + h * std::sqrt(1 + s * s);
        ASSERT_EQ(curve[i].x, x) << i;
        ASSERT_EQ(curve[i].y, y) << i;
        ASSERT_EQ(curve[i].param, arc) << i;
    }
    x = 0.125, y = -3, arc = 0;
    for (std::size_t i = start; i-- > 0;) {
        x = x + h * -1;
        y = y + h * -1 * s;
        arc = arc + h * std::sqrt(1 + s * s);
        ASSERT_EQ(curve[i].x, x) << i;
        ASSERT_EQ(curve[i].y, y) << i;
        ASSERT_EQ(curve[i].param, -arc) << i;
    }
}

TEST_F(DiffEqTracerTest, StepsReplayBitForBitInTheirOrderOfOperations) {
    const PlotView& v = view;
    const long double ax = v.amplitudeX;
    const long double ay = v.amplitudeY;
    constexpr int Steps = 60;
    options.startDirectionX = 1; // one branch, appended
    {
        SCOPED_TRACE("y' = x");
        FunctionDef& f = define(0, "x");
        const CurveRecord& curve = trace(f, 0.5, 0);
        ASSERT_GT(curve.size(), std::size_t{Steps});
        const long double s0 = f.step;
        const auto stepLength = [&](long double s) {
            return s0 / std::sqrt((1 / ax) * (1 / ax) + (s / ay) * (s / ay));
        };
        long double x = 0.5, y = 0, arc = 0, dir = 1;
        long double sp = x;
        long double hp = stepLength(sp);
        for (int i = 1; i <= Steps; ++i) {
            const long double s = x;
            const long double h = stepLength(s);
            x = x + h * dir;
            y = y + (s + (s - sp) * h / (2 * hp)) * h * dir;
            arc = arc + h * std::sqrt(1 + s * s);
            sp = s;
            hp = h;
            ASSERT_EQ(curve[i].x, x) << i;
            ASSERT_EQ(curve[i].y, y) << i;
            ASSERT_EQ(curve[i].param, arc) << i;
        }
    }
    {
        // k uses the double 6.28 widened; 2π would move the points from the first turn on.
        SCOPED_TRACE("x' = -y, y' = x");
        FunctionDef& f = define(2, "-y,x");
        options.startDirectionX = 0;
        options.startDirectionY = 1;
        const CurveRecord& curve = trace(f, 1, 0);
        ASSERT_GT(curve.size(), std::size_t{Steps});
        const long double s0 = f.step;
        const long double turning = 6.28;
        long double x = 1, y = 0, arc = 0, dir = 1;
        long double n = std::sqrt((-y / ax) * (-y / ax) + (x / ay) * (x / ay));
        long double ux = dir * s0 * -y / n;
        long double uy = s0 * x / n * dir;
        long double thetaP = std::atan2(uy, ux);
        long double k = 1;
        for (int i = 1; i <= Steps; ++i) {
            const long double pc = -y;
            const long double qc = x;
            const long double m = dir * s0 / std::sqrt((pc / ax) * (pc / ax) + (qc / ay) * (qc / ay));
            const long double vx = pc * m;
            const long double vy = qc * m;
            const long double theta = std::atan2(vy, vx);
            k = 1 / (std::fabs(theta - thetaP) / (s0 * k * turning) + 1);
            if (k < s0) k = s0;
            x = x + k * (vx + (vx - ux) / 2);
            y = y + k * (vy + (vy - uy) / 2);
            arc = arc + k * std::sqrt(vx * vx + vy * vy);
            ux = vx;
            uy = vy;
            thetaP = theta;
            ASSERT_EQ(curve[i].x, x) << i;
            ASSERT_EQ(curve[i].y, y) << i;
            ASSERT_EQ(curve[i].param, arc) << i;
        }
    }
}

TEST_F(DiffEqTracerTest, EachRightButtonPressEndsOneBranch) {
    struct Case {
        std::uint8_t stopOnRightButton;
        int presses;
        int pendingAfter;
        bool backwardCut, forwardCut;
    };
    const Case cases[] = {{1, 1, 0, true, false}, {1, 2, 0, true, true}, {0, 2, 2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.presses) + " presses, option " + std::to_string(c.stopOnRightButton));
        FunctionDef& f = define(0, "x");
        f.stopOnRightButton = c.stopOnRightButton;
        services.queueRightButton(c.presses);
        const CurveRecord& curve = trace(f, 0, 0);
        // Only the last case leaves presses pending.
        EXPECT_EQ(services.pendingRightButtons(), c.pendingAfter);
        expectChainShape(curve, 0, 0);
        const auto negatives =
            std::count_if(curve.begin(), curve.end(), [](const auto& p) { return p.param < 0; });
        const auto positives =
            std::count_if(curve.begin(), curve.end(), [](const auto& p) { return p.param > 0; });
        // A cut branch keeps the one point it stored before the poll.
        if (c.backwardCut)
            EXPECT_EQ(negatives, 1);
        else
            EXPECT_GT(negatives, 100);
        if (c.forwardCut)
            EXPECT_EQ(positives, 1);
        else
            EXPECT_GT(positives, 100);
        EXPECT_EQ(services.cursor(), CursorShape::Arrow);
    }
}

TEST_F(DiffEqTracerTest, NearDrawnEndsWhereTheSystemStepFallsToItsFloor) {
    // The step of normalised length about s₀² where the angle wraps around lands within
    // s₀ / 2 of the point before it: each branch ends right there, where it moves in the −x
    // direction. Clockwise (backward) that is the bottom of the circle, counter-clockwise
    // (forward) the top; the start point test is not used.
    FunctionDef& f = define(2, "-y,x");
    f.stopNearDrawn = 1;
    const CurveRecord& curve = trace(f, 1, 0);
    expectChainShape(curve, 1, 0);
    ASSERT_GT(curve.size(), 100u);
    EXPECT_LT(normalisedDistance(curve[0].x, curve[0].y, curve[1].x, curve[1].y), f.step / 2);
    const CurvePoint& end = curve[curve.size() - 1];
    const CurvePoint& beforeEnd = curve[curve.size() - 2];
    EXPECT_LT(normalisedDistance(beforeEnd.x, beforeEnd.y, end.x, end.y), f.step / 2);
    EXPECT_LT(std::fabs(curve.head().x), 0.05);
    EXPECT_LT(curve.head().y, -0.99);
    EXPECT_LT(std::fabs(end.x), 0.05);
    EXPECT_GT(end.y, 0.99);
    for (const CurvePoint& p : curve)
        EXPECT_GT(p.x, -0.05) << showValue(p.param);
}

TEST_F(DiffEqTracerTest, DrawsEachSegmentAsItGoesAndTheCurveIntoTheBackBuffer) {
    FunctionDef& f = define(0, "x");
    f.pen = Pen{{10, 200, 30}, 1};
    RecordingSurface surface(580, 440);
    traceOn(surface, f, 0, -1);
    ASSERT_EQ(f.curves.count(), 1);
    const CurveRecord& curve = f.curves[0];
    const PlotView& v = view;
    // Per branch: a move to the start point, then one line to every point in tracing order.
    std::vector<std::pair<int, int>> expected;
    std::size_t start = 0;
    while (curve[start].param != 0)
        ++start;
    for (std::size_t i = start + 1; i-- > 0;)
        expected.emplace_back(v.screenX(curve[i].x), v.screenY(curve[i].y));
    for (std::size_t i = start; i < curve.size(); ++i)
        expected.emplace_back(v.screenX(curve[i].x), v.screenY(curve[i].y));
    std::vector<std::pair<int, int>> drawn;
    for (const auto& call : surface.calls()) {
        if (call.kind == RecordingSurface::Kind::MoveTo || call.kind == RecordingSurface::Kind::LineTo) {
            drawn.emplace_back(call.x, call.y);
            EXPECT_EQ(call.pen, f.pen);
        }
    }
    // The branch may end over the panel, where the line only moves.
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(surface.calls().front().kind, RecordingSurface::Kind::SetPen);
    const CurvePoint& mid = curve[start + 20];
    EXPECT_EQ(backBuffer.pixel(v.screenX(mid.x), v.screenY(mid.y)), f.pen.colour);
}

TEST_F(DiffEqTracerTest, FamilyModeDropsACurveThatMeetsAFamilyCurve) {
    // y' = 0 from (0, −1) next to a horizontal family curve: within 1.5 s₀ (normalised; 0.06
    // in this view) the curve is dropped, beyond it kept.
    struct Case {
        long double familyY;
        bool kept;
    };
    const Case cases[] = {{-1 + 0.04L, false}, {-1 + 0.08L, true}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(showValue(c.familyY));
        FunctionDef& f = define(0, "0");
        clearCurves(state.familyCurves);
        auto line = std::make_unique<CurveRecord>();
        for (int i = -400; i <= 400; ++i)
            line->appendPoint(i / 100.0L, c.familyY, 0);
        state.familyCurves.append(std::move(line));
        state.checkFamilyCurves = 1;
        RecordingSurface surface(580, 440);
        traceOn(surface, f, 0, -1);
        state.checkFamilyCurves = 0;
        const std::size_t lines = surface.count(RecordingSurface::Kind::LineTo);
        if (c.kept) {
            ASSERT_EQ(f.curves.count(), 1);
            // Nothing while tracing; the whole curve once at the end.
            EXPECT_GT(lines, 100u);
            EXPECT_LT(lines, f.curves[0].size());
        } else {
            EXPECT_EQ(f.curves.count(), 0);
            EXPECT_EQ(lines, 0u);
        }
    }
}

} // namespace
} // namespace drovan
