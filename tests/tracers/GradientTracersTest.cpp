// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/GradientTracers.h"

#include "Approx.h"
#include "expr/Evaluator.h"
#include "platform/RecordingSurface.h"
#include "tracers/TracerFixture.h"
#include "tracers/TracerFramework.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace drovan {
namespace {

using testing::closeTo;
using testing::expectChainShape;
using testing::indexOfStart;
using testing::RecordingSurface;
using testing::showValue;

// The default view: Ax = Ay = 4 around the origin, the default step 0.01.
class GradientTest : public testing::TracerFixture {
  protected:
    FunctionDef& define(std::string_view text) { return TracerFixture::define(LevelGradient, 0, text); }

    // The curve the tracing appended.
    const CurveRecord& trace(FunctionDef& function, long double x0, long double y0,
                             const PointTraceOptions& options = {}) {
        return traceOn(windowSurface, function, x0, y0, options);
    }
    const CurveRecord& traceOn(DrawingSurface& surface, FunctionDef& function, long double x0, long double y0,
                               const PointTraceOptions& options = {}) {
        const int before = function.curves.count();
        traceGradientLine(context, function, surface, x0, y0, options);
        EXPECT_EQ(function.curves.count(), before + 1);
        return function.curves[function.curves.count() - 1];
    }
};

PointTraceOptions towards(long double dx, long double dy) {
    PointTraceOptions options;
    options.startDirectionX = dx;
    options.startDirectionY = dy;
    return options;
}

TEST_F(GradientTest, HorizontalLinesOfXRunBothWaysWithTheirArcAsParam) {
    FunctionDef& f = define("x");
    const CurveRecord& curve = trace(f, 1, 0.5L);
    expectChainShape(curve, 1, 0.5L);
    const std::size_t start = indexOfStart(curve);
    ASSERT_GT(start, 0u);
    ASSERT_LT(start + 1, curve.size());
    // Up the slope to increasing x, down to decreasing x, moves of s₀ · Ax.
    EXPECT_TRUE(closeTo(curve[start + 1].x, 1 + 4 * f.step));
    EXPECT_TRUE(closeTo(curve[start - 1].x, 1 - 4 * f.step));
    for (const CurvePoint& p : curve) {
        EXPECT_EQ(p.y, 0.5L);
        EXPECT_TRUE(closeTo(p.param, p.x - 1, 1e-12L)) << showValue(p.x);
    }
    EXPECT_LE(curve.head().x, -4);
    EXPECT_GE(curve.last().x, 4);
    EXPECT_EQ(services.beeps(), 0);
}

TEST_F(GradientTest, LineFollowsTheWorldGradientWithMovesOfOneNormalisedStep) {
    // Ax = 4, Ay = 1, f = x + y: the world gradient (1, 1), so the line has world slope 1;
    // each move has normalised length s₀, world length s₀ √2 Ax Ay / √(Ax² + Ay²).
    view.amplitudeX = 4;
    view.amplitudeY = 1;
    FunctionDef& f = define("x+y");
    const CurveRecord& curve = trace(f, 0.5L, 0.25L);
    expectChainShape(curve, 0.5L, 0.25L);
    ASSERT_GT(curve.size(), 100u);
    const long double worldStep = f.step * std::sqrt(2.0L) * 4 / std::sqrt(17.0L);
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const CurvePoint& p = curve[i];
        const CurvePoint& q = curve[i - 1];
        EXPECT_TRUE(closeTo(p.x - q.x, p.y - q.y, 1e-12L)) << i;
        EXPECT_TRUE(closeTo(normalisedDistance(q.x, q.y, p.x, p.y), f.step, 1e-12L)) << i;
        EXPECT_TRUE(closeTo(p.param - q.param, worldStep, 1e-12L)) << i;
        EXPECT_TRUE(closeTo(std::hypot(p.x - q.x, p.y - q.y), worldStep, 1e-12L)) << i;
    }
    // Both ends beyond the vertical bounds, the nearer ones.
    EXPECT_LE(curve.head().y, -1);
    EXPECT_GE(curve.last().y, 1);
}

TEST_F(GradientTest, StepsReplayBitForBitFromTheTreesValues) {
    // The Adams–Bashforth direction g + (g − g') / 2 in the normalised plane and the factor
    // m = s₀ / |w|, on a stretched view.
    view.amplitudeX = 4;
    view.amplitudeY = 2;
    FunctionDef& f = define("sin(x)*cos(y)");
    const long double x0 = 0.3L, y0 = 0.2L;
    const CurveRecord& curve = trace(f, x0, y0, towards(1, 0));
    ASSERT_GT(curve.size(), 5u);
    const long double ax = 4, ay = 2, s0 = f.step;
    const auto gradientAt = [&](long double x, long double y, long double& gx, long double& gy) {
        cells.cellX = x;
        cells.cellY = y;
        gx = evaluate(*f.derivative1);
        gy = evaluate(*f.derivative2);
    };
    long double gxp = 0, gyp = 0;
    gradientAt(x0, y0, gxp, gyp);
    ASSERT_GT(gxp, 0); // up the slope is towards increasing x: dir = +1
    long double x = x0, y = y0, arc = 0;
    for (std::size_t k = 1; k <= 5; ++k) {
        long double gx = 0, gy = 0;
        gradientAt(x, y, gx, gy);
        const long double wx = (gx + (gx - gxp) / 2) / ax;
        const long double wy = (gy + (gy - gyp) / 2) / ay;
        const long double m = s0 / std::sqrt(wx * wx + wy * wy);
        x = x + ax * wx * m;
        y = y + ay * wy * m;
        arc = arc + std::fabs(m) * std::sqrt(ax * wx * (ax * wx) + ay * wy * (ay * wy));
        gxp = gx;
        gyp = gy;
        EXPECT_EQ(curve[k].x, x) << k;
        EXPECT_EQ(curve[k].y, y) << k;
        EXPECT_EQ(curve[k].param, arc) << k;
    }
}

TEST_F(GradientTest, RaysOfThePitPassThroughItUnderTryToGoOn) {
    // f = x² + y² from (1, 1): up the slope outwards along y = x; down the slope to the pit,
    // where the gradient reverses.
    for (const std::uint8_t goOn : {1, 0}) {
        SCOPED_TRACE(goOn ? "try to go on" : "stop");
        FunctionDef& f = define("x*x+y*y");
        f.continueAtSingularities = goOn;
        const CurveRecord& curve = trace(f, 1, 1);
        expectChainShape(curve, 1, 1);
        for (const CurvePoint& p : curve)
            EXPECT_EQ(p.x, p.y) << showValue(p.param);
        const std::size_t start = indexOfStart(curve);
        for (std::size_t i = start + 1; i < curve.size(); ++i)
            EXPECT_GT(curve[i].x, curve[i - 1].x) << i;
        EXPECT_GE(curve.last().x, 4);
        if (goOn == 1) {
            // Through the origin into the third quadrant, up the slope again.
            for (std::size_t i = 1; i <= start; ++i)
                EXPECT_LT(curve[i - 1].x, curve[i].x) << i;
            EXPECT_LE(curve.head().x, -4);
        } else {
            EXPECT_LT(std::fabs(curve.head().x), 4 * f.step);
        }
        EXPECT_EQ(services.beeps(), 0);
    }
}

TEST_F(GradientTest, LinesOfAnEllipticPitFollowTheirClosedForm) {
    // f = x²/4 + y²: the gradient (x/2, 2y) gives the lines y = C x⁴, which run from the
    // edge into the origin.
    struct Case {
        long double x0, y0;
    };
    for (const Case& c : {Case{2, 0.5L}, Case{-1.5L, -0.2L}, Case{3, 3}}) {
        SCOPED_TRACE(showValue(c.x0) + "," + showValue(c.y0));
        FunctionDef& f = define("x*x/4+y*y");
        f.continueAtSingularities = 0;
        const CurveRecord& curve = trace(f, c.x0, c.y0);
        expectChainShape(curve, c.x0, c.y0);
        const long double constant = c.y0 / std::pow(c.x0, 4.0L);
        // The distance of each point from that line, to first order.
        long double worst = 0;
        for (const CurvePoint& p : curve) {
            const long double slope = 4 * constant * p.x * p.x * p.x;
            const long double off = std::fabs(p.y - constant * std::pow(p.x, 4.0L)) / std::hypot(1.0L, slope);
            if (std::fabs(p.y) < 4) worst = std::max(worst, off);
        }
        EXPECT_LT(worst, 0.004L);
        // Down to the pit, up to the edge.
        EXPECT_LT(std::hypot(curve.head().x, curve.head().y), 0.2L);
        EXPECT_TRUE(outsideScanBounds(state, curve.last().x, curve.last().y));
    }
}

TEST_F(GradientTest, StartDirectionTracesTheBranchThatFollowsIt) {
    struct Case {
        long double dx, dy;
        int signX;
    };
    // f = x: the first move is (±0.04, 0); one at a right angle keeps the branch up the slope.
    const Case cases[] = {{1, 0, 1}, {-1, 0, -1}, {-1, 5, -1}, {0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(showValue(c.dx) + "," + showValue(c.dy));
        FunctionDef& f = define("x");
        const CurveRecord& curve = trace(f, 0.5L, 0.5L, towards(c.dx, c.dy));
        expectChainShape(curve, 0.5L, 0.5L);
        EXPECT_EQ(curve.head().param, 0);
        EXPECT_EQ((curve[1].x > 0.5L) - (curve[1].x < 0.5L), c.signX);
        EXPECT_TRUE(outsideScanBounds(state, curve.last().x, curve.last().y));
    }
}

TEST_F(GradientTest, BadStartPointsBeepAndKeepTheStartPointAlone) {
    struct Case {
        const char* text;
        long double x0, y0;
    };
    // An undefined derivative, a critical point.
    const Case cases[] = {{"sqrt(x)", -1, 0}, {"x*x+y*y", 0, 0}, {"r", 0, 0}};
    for (const Case& c : cases) {
        for (const bool family : {false, true}) {
            SCOPED_TRACE(std::string(c.text) + (family ? " in family mode" : ""));
            FunctionDef& f = define(c.text);
            const int beeps = services.beeps();
            PointTraceOptions options;
            options.polarCells = family;
            options.family = family ? FamilyMode::Obeyed : FamilyMode::Ignored;
            state.checkFamilyCurves = 1;
            traceGradientLine(context, f, windowSurface, c.x0, c.y0, options);
            state.checkFamilyCurves = 0;
            EXPECT_EQ(services.beeps(), beeps + 1);
            if (family) {
                EXPECT_EQ(f.curves.count(), 0);
            } else {
                ASSERT_EQ(f.curves.count(), 1);
                ASSERT_EQ(f.curves[0].size(), 1u);
                EXPECT_EQ(f.curves[0].head().x, c.x0);
                EXPECT_EQ(f.curves[0].head().y, c.y0);
            }
        }
    }
}

TEST_F(GradientTest, ComponentThatJumpsIsNotExtrapolated) {
    // f = 1.25 x + q |x| + y: ∂f/∂x jumps from 1.25 − q to 1.25 + q at x = 0. The first move
    // from beyond the crease goes along 1.5 g − 0.5 g' unless the jump times Ax exceeds 4;
    // then along the new gradient itself. The next move is along the gradient in both cases.
    struct Case {
        long double amplitude; // of both axes
        long double q;
        bool guarded;
    };
    const Case cases[] = {
        {4, 0.75L, true}, {4, 0.25L, false}, {1, 0.75L, false}, {2.5L, 0.75L, false}, {3, 0.75L, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("view " + showValue(c.amplitude) + " q " + showValue(c.q));
        view.amplitudeX = view.amplitudeY = c.amplitude;
        FunctionDef& f = define("1.25*x+" + showValue(c.q) + "*abs(x)+y");
        const long double y0 = -0.8L * c.amplitude;
        const CurveRecord& curve = trace(f, -0.1L * c.amplitude, y0, towards(1, 0));
        expectChainShape(curve, -0.1L * c.amplitude, y0);
        std::size_t i = 1;
        while (i < curve.size() && curve[i - 1].x < 0)
            ++i;
        ASSERT_LT(i + 1, curve.size());
        const auto slope = [&](std::size_t k) {
            return (curve[k].y - curve[k - 1].y) / (curve[k].x - curve[k - 1].x);
        };
        const long double before = 1.25L - c.q;
        const long double after = 1.25L + c.q;
        EXPECT_TRUE(closeTo(slope(i - 1), 1 / before, 1e-12L));
        const long double extrapolated = after + (after - before) / 2;
        EXPECT_TRUE(closeTo(slope(i), 1 / (c.guarded ? after : extrapolated), 1e-12L));
        EXPECT_TRUE(closeTo(slope(i + 1), 1 / after, 1e-12L));
    }
}

TEST_F(GradientTest, ExtrapolatedDirectionThatVanishesFallsBackOnTheGradient) {
    // f = 2x + |x| on a view of ±1, down the slope to the left: ∂f/∂x falls from 3 to 1 at
    // the crease, a change below the jump threshold, and 1.5 · 1 − 0.5 · 3 = 0. Under "Try to
    // go on" the plain gradient takes over, under "Stop" the branch ends there.
    view.amplitudeX = view.amplitudeY = 1;
    for (const std::uint8_t goOn : {1, 0}) {
        SCOPED_TRACE(goOn ? "try to go on" : "stop");
        FunctionDef& f = define("2*x+abs(x)");
        f.continueAtSingularities = goOn;
        const CurveRecord& curve = trace(f, 0.0555L, 0.5L, towards(-1, 0));
        expectChainShape(curve, 0.0555L, 0.5L);
        for (const CurvePoint& p : curve)
            EXPECT_EQ(p.y, 0.5L);
        for (std::size_t i = 1; i < curve.size(); ++i) {
            EXPECT_TRUE(closeTo(curve[i - 1].x - curve[i].x, f.step, 1e-12L)) << i;
        }
        if (goOn == 1) {
            EXPECT_LE(curve.last().x, -1);
        } else {
            EXPECT_LT(curve.last().x, 0);
            EXPECT_GT(curve.last().x, -f.step);
        }
    }
}

TEST_F(GradientTest, UndefinedBandIsCrossedOnceByRepeatingTheLastMove) {
    // f = x + 0.001 (√(|x − 0.5| − w))²: ∂f/∂x is undefined on a band around x = 0.5. Going
    // right by 0.04 from 0.5 − 3 · 0.04, the third point lands in the band.
    const long double move = 0.04L;
    const long double x0 = 0.5L - 3 * move;
    struct Case {
        const char* text;
        std::uint8_t goOn;
        std::size_t size; // 0: beyond the band up to the edge of the view
    };
    const Case cases[] = {
        {"x+0.001*(sqrt(abs(x-0.5)-0.01))^2", 1, 0},
        {"x+0.001*(sqrt(abs(x-0.5)-0.01))^2", 0, 4},
        {"x+0.001*(sqrt(abs(x-0.5)-0.05))^2", 1, 4}, // wider than a step: twice in a row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.goOn ? " try to go on" : " stop"));
        FunctionDef& f = define(c.text);
        f.continueAtSingularities = c.goOn;
        cells.cellX = 0.5L;
        ASSERT_EQ(evaluate(*f.derivative1), UndefinedValue);
        const CurveRecord& curve = trace(f, x0, 0.25L, towards(1, 0));
        expectChainShape(curve, x0, 0.25L);
        for (const CurvePoint& p : curve)
            EXPECT_EQ(p.y, 0.25L);
        ASSERT_GE(curve.size(), 4u);
        EXPECT_TRUE(closeTo(curve[3].x, 0.5L, 1e-15L));
        if (c.size != 0) {
            EXPECT_EQ(curve.size(), c.size);
            continue;
        }
        ASSERT_GT(curve.size(), 5u);
        EXPECT_EQ(curve[4].x - curve[3].x, curve[3].x - curve[2].x);
        EXPECT_EQ(curve[4].param - curve[3].param, curve[3].param - curve[2].param);
        EXPECT_GE(curve.last().x, 4);
    }
}

TEST_F(GradientTest, FamilyModeIsObeyedByThePolarFormOnly) {
    // f = x from (0, 0.5) towards the right, against a family curve on its way (the vertical
    // line x = 2) or far from it.
    struct Case {
        bool polar;
        bool crosses;
    };
    const Case cases[] = {{false, true}, {true, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.polar ? "polar" : "plain") + (c.crosses ? ", crossing" : ", far"));
        FunctionDef& f = define("x");
        clearCurves(state.familyCurves);
        auto line = std::make_unique<CurveRecord>();
        if (c.crosses)
            for (int i = -40; i <= 40; ++i)
                line->appendPoint(2, i * 0.1L, 0);
        else
            line->appendPoint(-3.5L, -3.5L, 0);
        state.familyCurves.append(std::move(line));
        state.checkFamilyCurves = 1;
        RecordingSurface surface;
        PointTraceOptions options = towards(1, 0);
        options.polarCells = c.polar;
        options.family = c.polar ? FamilyMode::Obeyed : FamilyMode::Ignored;
        const int before = f.curves.count();
        traceGradientLine(context, f, surface, 0, 0.5L, options);
        state.checkFamilyCurves = 0;
        const std::size_t lines = surface.count(RecordingSurface::Kind::LineTo);
        if (!c.polar) {
            ASSERT_EQ(f.curves.count(), before + 1);
            EXPECT_GE(f.curves[before].last().x, 4);
            EXPECT_EQ(lines, f.curves[before].size() - 1);
            EXPECT_EQ(surface.count(RecordingSurface::Kind::SetPen), 1u);
        } else if (c.crosses) {
            EXPECT_EQ(f.curves.count(), before);
            EXPECT_EQ(lines, 0u);
        } else {
            // Drawn once, at the end.
            ASSERT_EQ(f.curves.count(), before + 1);
            EXPECT_GE(f.curves[before].last().x, 4);
            EXPECT_EQ(lines, f.curves[before].size() - 1);
            EXPECT_EQ(surface.count(RecordingSurface::Kind::SetPen), 2u);
        }
    }
    clearCurves(state.familyCurves);
}

TEST_F(GradientTest, TheOptionsGiveTheStartDirectionAndTheFamilyMode) {
    // f = x from (0, 0.5) along the start direction (−1, 0), with a family curve on its way:
    // the plain options ignore it, the polar ones (as an overview traces) end near it and
    // drop the curve.
    for (const bool polar : {false, true}) {
        SCOPED_TRACE(polar ? "polar" : "plain");
        FunctionDef& f = define("x");
        auto line = std::make_unique<CurveRecord>();
        for (int i = -40; i <= 40; ++i)
            line->appendPoint(-2, i * 0.1L, 0);
        state.familyCurves.append(std::move(line));
        state.checkFamilyCurves = 1;
        PointTraceOptions options = towards(-1, 0);
        options.polarCells = polar;
        options.family = polar ? FamilyMode::Obeyed : FamilyMode::Ignored;
        traceGradientLine(context, f, windowSurface, 0, 0.5L, options);
        state.checkFamilyCurves = 0;
        clearCurves(state.familyCurves);
        if (polar) {
            EXPECT_EQ(f.curves.count(), 0);
            continue;
        }
        ASSERT_EQ(f.curves.count(), 1);
        const CurveRecord& curve = f.curves[0];
        expectChainShape(curve, 0, 0.5L);
        EXPECT_EQ(curve.head().param, 0);
        EXPECT_LT(curve[1].x, 0);
        EXPECT_LE(curve.last().x, -4);
    }
}

TEST_F(GradientTest, ALineThatNeverEndsStopsAtThePointLimit) {
    // Scan bounds a caller set far beyond the view: the line of f = x towards decreasing x
    // would run for 25 million points.
    FunctionDef& f = define("x");
    state.maxTracedPoints = 5000;
    PointTraceOptions options = towards(-1, 0);
    options.bounds = ScanBounds{-1E6L, 1E6L, -1E6L, 1E6L};
    const CurveRecord& curve = trace(f, 0, 0.5L, options);
    expectChainShape(curve, 0, 0.5L);
    EXPECT_EQ(curve.size(), 5000u);
    EXPECT_TRUE(closeTo(curve.last().x, -4999 * 4 * f.step, 1e-12L));
    EXPECT_TRUE(closeTo(curve.last().param, 4999 * 4 * f.step, 1e-12L));
}

} // namespace
} // namespace drovan
