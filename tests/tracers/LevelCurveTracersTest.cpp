// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/LevelCurveTracers.h"

#include "Approx.h"
#include "expr/Evaluator.h"
#include "expr/PolarCells.h"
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

constexpr long double Pi = 3.14159265358979323846L;

// The default view: Ax = Ay = 4 around the origin, the default step 0.01.
class LevelCurveTest : public testing::TracerFixture {
  protected:
    FunctionDef& define(std::string_view text) { return TracerFixture::define(LevelCurve, 0, text); }

    // The curve the tracing appended.
    const CurveRecord& trace(FunctionDef& function, long double x0, long double y0,
                             const PointTraceOptions& options = {}) {
        return traceOn(windowSurface, function, x0, y0, options);
    }
    const CurveRecord& traceOn(DrawingSurface& surface, FunctionDef& function, long double x0, long double y0,
                               const PointTraceOptions& options = {}) {
        const int before = function.curves.count();
        traceLevelCurve(context, function, surface, x0, y0, options);
        EXPECT_EQ(function.curves.count(), before + 1);
        return function.curves[function.curves.count() - 1];
    }

    long double valueAt(const FunctionDef& function, long double x, long double y) {
        cells.cellX = x;
        cells.cellY = y;
        setPolarCells(cells, true);
        return evaluate(*function.expression);
    }
};

PointTraceOptions towards(long double dx, long double dy) {
    PointTraceOptions options;
    options.startDirectionX = dx;
    options.startDirectionY = dy;
    return options;
}

TEST_F(LevelCurveTest, CircleClosesAfterOneTurnOfTheBackwardBranch) {
    FunctionDef& f = define("x*x+y*y");
    const CurveRecord& curve = trace(f, 1, 0);
    expectChainShape(curve, 1, 0);
    // fx = 2, fy = 0, N = 8: the first backward move is the tangent move alone, s₀ · Ay down.
    const long double move = 4 * f.step;
    ASSERT_GT(curve.size(), 2u);
    EXPECT_EQ(curve[curve.size() - 2].x, 1);
    EXPECT_EQ(curve[curve.size() - 2].y, -move);
    EXPECT_EQ(curve[curve.size() - 2].param, -move);
    // The forward branch was never traced: the start point ends the chain, and the backward
    // branch came back within half a step of it after one turn, clockwise.
    EXPECT_EQ(curve.last().param, 0);
    EXPECT_LE(normalisedDistance(1, 0, curve.head().x, curve.head().y), f.step / 2);
    EXPECT_GE(curve.size(), 157u);
    EXPECT_LE(curve.size(), 159u);
    EXPECT_TRUE(closeTo(-curve.head().param, 2 * Pi, 0.01L)) << showValue(curve.head().param);
    long double turned = 0;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const CurvePoint& p = curve[i];
        // A tangent move leaves the circle by move² / 2; the next correction brings it back.
        EXPECT_LT(std::fabs(std::hypot(p.x, p.y) - 1), move * move) << i;
        // Every tangent move has the world length s₀ · Ax.
        EXPECT_TRUE(closeTo(p.param - curve[i - 1].param, move, 1e-12L)) << i;
        const CurvePoint& q = curve[i - 1];
        turned += std::atan2(q.x * p.y - q.y * p.x, q.x * p.x + q.y * p.y);
    }
    // From the head to the start the chain runs counter-clockwise, once round.
    EXPECT_TRUE(closeTo(turned, 2 * Pi, 0.01L)) << showValue(turned);
    EXPECT_EQ(services.beeps(), 0);
    // Drawn on the window as it grew, and into the back buffer at the end.
    const CurvePoint& p = curve[curve.size() / 3];
    EXPECT_EQ(windowSurface.pixel(view.screenX(p.x), view.screenY(p.y)), f.pen.colour);
    EXPECT_EQ(backBuffer.pixel(view.screenX(p.x), view.screenY(p.y)), f.pen.colour);
}

TEST_F(LevelCurveTest, StepsReplayBitForBitFromTheTreesValues) {
    // The tangent move plus the Newton correction, (fv − c) · nu / N taken left to right, on
    // a stretched view and from off a given level, so that the corrections are long.
    view.amplitudeX = 4;
    view.amplitudeY = 2;
    FunctionDef& f = define("x*x/4+y*y*y+0.3*x*y");
    const long double x0 = 1, y0 = 0.5L;
    PointTraceOptions options = towards(0, 1);
    options.level = valueAt(f, x0, y0) + 0.01L;
    const CurveRecord& curve = trace(f, x0, y0, options);
    ASSERT_GT(curve.size(), 50u);
    const long double ax = 4, ay = 2, s0 = f.step, c = options.level;
    long double x = x0, y = y0, arc = 0;
    for (std::size_t k = 1; k <= 50; ++k) {
        cells.cellX = x;
        cells.cellY = y;
        const long double fx = evaluate(*f.derivative1);
        const long double fy = evaluate(*f.derivative2);
        const long double fv = evaluate(*f.expression);
        const long double n = std::sqrt(ax * fx * (ax * fx) + ay * fy * (ay * fy));
        const long double nu = ax * fx / n;
        const long double nv = ay * fy / n;
        // The start direction (0, 1) keeps dir = +1 where fx > 0.
        x = x + ax * (-1 * s0 * nv - (fv - c) * nu / n);
        y = y + ay * (1 * s0 * nu - (fv - c) * nv / n);
        arc = arc + s0 * std::sqrt(ax * nv * (ax * nv) + ay * nu * (ay * nu));
        ASSERT_EQ(curve[k].x, x) << k;
        ASSERT_EQ(curve[k].y, y) << k;
        ASSERT_EQ(curve[k].param, arc) << k;
    }
}

TEST_F(LevelCurveTest, StartDirectionTracesTheBranchWhoseFirstMoveFollowsIt) {
    // From (1, 0) on the circle the two first moves are (0, ±0.04); a direction at a right
    // angle to both keeps dir = +1, the branch that goes up.
    struct Case {
        long double dx, dy;
        int signY;
    };
    const Case cases[] = {{0, 1, 1}, {0, -1, -1}, {-1, 3, 1}, {1, -0.5L, -1}, {1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(showValue(c.dx) + "," + showValue(c.dy));
        FunctionDef& f = define("x*x+y*y");
        const CurveRecord& curve = trace(f, 1, 0, towards(c.dx, c.dy));
        expectChainShape(curve, 1, 0);
        EXPECT_EQ(curve.head().param, 0);
        EXPECT_EQ(curve[1].x, 1);
        EXPECT_EQ(curve[1].y, c.signY * 4 * f.step);
        EXPECT_EQ(curve[1].param, 4 * f.step);
        // One turn, then the near-start test.
        EXPECT_LE(normalisedDistance(1, 0, curve.last().x, curve.last().y), f.step / 2);
        EXPECT_TRUE(closeTo(curve.last().param, 2 * Pi, 0.01L));
    }
}

TEST_F(LevelCurveTest, NewtonCorrectionFollowsTheLevelOnAStretchedView) {
    // Ellipses x²/4 + y² = c on a view twice as wide as high: steps of normalised length s₀
    // whatever the axes, and the points on the ellipse of the start point's level.
    view.amplitudeX = 4;
    view.amplitudeY = 2;
    struct Case {
        long double x0, y0;
    };
    for (const Case& c : {Case{2, 0}, Case{0.5L, 0.5L}, Case{-3, 0.2L}}) {
        SCOPED_TRACE(showValue(c.x0) + "," + showValue(c.y0));
        FunctionDef& f = define("x*x/4+y*y");
        const long double level = c.x0 * c.x0 / 4 + c.y0 * c.y0;
        const CurveRecord& curve = trace(f, c.x0, c.y0);
        expectChainShape(curve, c.x0, c.y0);
        EXPECT_EQ(curve.last().param, 0);
        EXPECT_LE(normalisedDistance(c.x0, c.y0, curve.head().x, curve.head().y), f.step / 2);
        // Normalised, the ellipse is a circle of radius √level / 2 ... up to the axes: its
        // points obey the closed form within the tangent step's second-order departure.
        for (std::size_t i = 1; i < curve.size(); ++i) {
            const CurvePoint& p = curve[i];
            EXPECT_LT(std::fabs(p.x * p.x / 4 + p.y * p.y - level), 0.002L * (1 + level)) << i;
            const long double step = normalisedDistance(curve[i - 1].x, curve[i - 1].y, p.x, p.y);
            EXPECT_LT(std::fabs(step - f.step), 0.05L * f.step) << i;
        }
    }
}

TEST_F(LevelCurveTest, SaddleIsPassedUnderTryToGoOnAndEndsTheBranchUnderStop) {
    // x² − y² = 0 from (1, 1): the diagonal y = x. At the saddle the gradient turns by 180°.
    for (const std::uint8_t goOn : {1, 0}) {
        SCOPED_TRACE(goOn ? "try to go on" : "stop");
        FunctionDef& f = define("x*x-y*y");
        f.continueAtSingularities = goOn;
        const CurveRecord& curve = trace(f, 1, 1);
        expectChainShape(curve, 1, 1);
        for (const CurvePoint& p : curve)
            EXPECT_EQ(p.x, p.y) << showValue(p.param);
        // The forward branch runs up to the edge in both cases.
        EXPECT_GE(curve.last().x, 4);
        if (goOn == 1) {
            EXPECT_LE(curve.head().x, -4);
        } else {
            // It ended at the first point from which the gradient looked reversed, one step
            // beyond the saddle.
            EXPECT_LT(curve.head().x, 0);
            EXPECT_GT(curve.head().x, -4 * f.step / std::sqrt(2.0L));
        }
        EXPECT_EQ(services.beeps(), 0);
    }
}

TEST_F(LevelCurveTest, GradientTurningBeyond120DegreesIsAReversal) {
    // f = y + k |x|: level curves are wedges whose gradient turns at the vertex by
    // 2·atan(k): 106° for k = 4/3, which the curve follows round, 135° for k = 2.4, which
    // ends the branch under "Stop". A right-angle threshold would stop both.
    struct Case {
        const char* text;
        bool passes;
    };
    const Case cases[] = {{"y+4/3*abs(x)", true}, {"y+2.4*abs(x)", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FunctionDef& f = define(c.text);
        f.continueAtSingularities = 0;
        // Along the left arm to the right; the step that crosses the vertex lands just beyond
        // it, so that its Newton correction stays short.
        const long double k = c.passes ? 4.0L / 3 : 2.4L;
        const long double stepX = 4 * f.step / std::sqrt(1 + k * k);
        const long double x0 = -10.9L * stepX;
        const CurveRecord& curve = trace(f, x0, k * x0, towards(1, 0));
        expectChainShape(curve, x0, k * x0);
        EXPECT_GT(curve[1].x, x0);
        long double maxX = x0;
        for (const CurvePoint& p : curve) {
            maxX = std::max(maxX, p.x);
            EXPECT_LT(std::fabs(p.y + k * std::fabs(p.x)), 4 * f.step) << showValue(p.x);
        }
        if (c.passes) {
            EXPECT_GT(maxX, 1);
            EXPECT_LE(curve.last().y, -4);
        } else {
            EXPECT_LT(maxX, stepX);
        }
    }
}

TEST_F(LevelCurveTest, RestPointIsPassedOnceWithThePreviousTangent) {
    // x·y = 0 from (1, 0) along the x axis, with moves of 2⁻⁵ so that the forward branch lands
    // exactly on the saddle at the origin, where the gradient is 0. Beyond it the gradient is
    // reversed against the one before the saddle, which turns dir, and the branch goes on
    // to the left instead of going to and fro over the saddle.
    for (const std::uint8_t goOn : {1, 0}) {
        SCOPED_TRACE(goOn ? "try to go on" : "stop");
        FunctionDef& f = define("x*y");
        f.step = 0.0078125L;
        f.continueAtSingularities = goOn;
        const CurveRecord& curve = trace(f, 1, 0);
        expectChainShape(curve, 1, 0);
        for (const CurvePoint& p : curve)
            EXPECT_EQ(p.y, 0) << showValue(p.param);
        const std::size_t start = indexOfStart(curve);
        // The backward branch runs to the right edge.
        EXPECT_GE(curve.head().x, 4);
        ASSERT_GT(curve.size(), start + 32);
        EXPECT_EQ(curve[start + 32].x, 0);
        if (goOn == 1) {
            ASSERT_GT(curve.size(), start + 34);
            EXPECT_EQ(curve[start + 33].x, -0.03125L);
            EXPECT_EQ(curve[start + 33].param, 33 * 0.03125L);
            EXPECT_EQ(curve[start + 34].x, -0.0625L);
            EXPECT_LE(curve.last().x, -4);
            EXPECT_LT(curve.size(), 300u);
        } else {
            EXPECT_EQ(curve.size(), start + 33);
        }
    }
}

TEST_F(LevelCurveTest, SecondRestPointInARowEndsTheBranch) {
    // f = y (|x − 0.5| + x − 0.5) is 0 with its gradient for x < 0.5. Going left along the x
    // axis in moves of 2⁻⁵, the first point there is passed, the second ends the branch.
    FunctionDef& f = define("y*(abs(x-0.5)+x-0.5)");
    f.step = 0.0078125L;
    const CurveRecord& curve = trace(f, 1.01L, 0, towards(-1, 0));
    expectChainShape(curve, 1.01L, 0);
    ASSERT_EQ(curve.size(), 19u);
    EXPECT_TRUE(closeTo(curve[17].x, 1.01L - 17 * 0.03125L, 1e-15L));
    EXPECT_TRUE(closeTo(curve.last().x, 1.01L - 18 * 0.03125L, 1e-15L));
    EXPECT_TRUE(closeTo(curve.last().param, 18 * 0.03125L, 1e-15L));
}

TEST_F(LevelCurveTest, UndefinedBandIsCrossedOnceUnderTryToGoOn) {
    // Vertical lines x = c, undefined on a band around y = 0.5. Going up by 0.04 from
    // 0.5 − 3 · 0.04, the third point lands in the band.
    const long double move = 0.04L;
    const long double y0 = 0.5L - 3 * move;
    struct Case {
        const char* text;
        std::uint8_t goOn;
        std::size_t size; // 0: beyond the band up to the edge of the view
    };
    const Case cases[] = {
        {"x+0.001*(sqrt(abs(y-0.5)-0.01))^2", 1, 0},
        {"x+0.001*(sqrt(abs(y-0.5)-0.01))^2", 0, 4},
        {"x+0.001*(sqrt(abs(y-0.5)-0.05))^2", 1, 4}, // wider than a step: twice in a row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.goOn ? " try to go on" : " stop"));
        FunctionDef& f = define(c.text);
        f.continueAtSingularities = c.goOn;
        ASSERT_EQ(valueAt(f, 0.25L, 0.5L), UndefinedValue);
        const CurveRecord& curve = trace(f, 0.25L, y0, towards(0, 1));
        expectChainShape(curve, 0.25L, y0);
        ASSERT_GE(curve.size(), 4u);
        EXPECT_TRUE(closeTo(curve[3].y, 0.5L, 1e-6L));
        if (c.size != 0) {
            EXPECT_EQ(curve.size(), c.size);
            continue;
        }
        ASSERT_GT(curve.size(), 5u);
        EXPECT_TRUE(closeTo(curve[4].y, 0.5L + move, 1e-6L));
        EXPECT_TRUE(closeTo(curve[4].param, 4 * move, 1e-6L));
        EXPECT_GE(curve.last().y, 4);
        // x = c − 0.001 (|y − 0.5| − 0.01), c the level of the start point.
        const long double level = valueAt(f, 0.25L, y0);
        for (const CurvePoint& p : curve)
            EXPECT_LT(std::fabs(p.x - (level - 0.001L * (std::fabs(p.y - 0.5L) - 0.01L))), 1e-4L)
                << showValue(p.y);
    }
}

TEST_F(LevelCurveTest, StartPointsWithoutACurveLeaveAnEmptyCurve) {
    struct Case {
        const char* text;
        long double x0, y0;
        long double level;
        int beeps;
    };
    const Case cases[] = {
        {"sqrt(x)", -1, 0, UndefinedValue, 1}, // no level at the start point
        {"sqrt(x)", -1, 0, 1, 0},              // a given level, an undefined gradient
        {"x*y", 0, 0, UndefinedValue, 0},      // a zero gradient
        {"r", 0, 0, UndefinedValue, 0},        // x / r and y / r undefined at the origin
    };
    for (const Case& c : cases) {
        for (const bool polar : {false, true}) {
            SCOPED_TRACE(std::string(c.text) + " level " + showValue(c.level) + (polar ? " polar" : ""));
            FunctionDef& f = define(c.text);
            const int beeps = services.beeps();
            RecordingSurface surface;
            PointTraceOptions options;
            options.level = c.level;
            options.polarCells = polar;
            options.family = polar ? FamilyMode::Obeyed : FamilyMode::Ignored;
            state.checkFamilyCurves = polar ? 1 : 0;
            const CurveRecord& curve = traceOn(surface, f, c.x0, c.y0, options);
            state.checkFamilyCurves = 0;
            EXPECT_TRUE(curve.empty());
            EXPECT_EQ(services.beeps(), beeps + c.beeps);
            EXPECT_EQ(surface.count(RecordingSurface::Kind::LineTo), 0u);
            EXPECT_EQ(surface.count(RecordingSurface::Kind::MoveTo), 0u);
        }
    }
}

TEST_F(LevelCurveTest, GivenLevelIsFollowedFromANearbyStartAndNotFromAFarOne) {
    struct Case {
        long double x0, level;
        long double radius; // 0: only the start point
    };
    // N · s₀ / 2 at (x0, 0) is 4 · x0 · s₀: 0.04 at x0 = 1.
    const Case cases[] = {{2, 4, 2}, {1.01L, 1, 1}, {0.99L, 1, 1}, {1, 2, 0}, {1, 1.05L, 0}, {1, 0.5L, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + showValue(c.x0) + " level " + showValue(c.level));
        FunctionDef& f = define("x*x+y*y");
        PointTraceOptions options;
        options.level = c.level;
        const CurveRecord& curve = trace(f, c.x0, 0, options);
        expectChainShape(curve, c.x0, 0);
        if (c.radius == 0) {
            EXPECT_EQ(curve.size(), 1u);
            continue;
        }
        ASSERT_GT(curve.size(), 100u);
        // The first correction takes most of the gap; from the third point on the curve is
        // on the level's circle.
        const std::size_t start = indexOfStart(curve);
        for (std::size_t i = 0; i + 3 <= start; ++i)
            EXPECT_LT(std::fabs(std::hypot(curve[i].x, curve[i].y) - c.radius), 0.002L) << i;
    }
}

TEST_F(LevelCurveTest, PolarFormSetsRAndA) {
    // f = r − x: the parabolas y² = 2cx + c². Without the polar cells r would be a constant.
    FunctionDef& f = define("r-x");
    cells.cellR = 7;
    PointTraceOptions polar;
    polar.polarCells = true;
    traceLevelCurve(context, f, windowSurface, 0, 1, polar);
    ASSERT_EQ(f.curves.count(), 1);
    const CurveRecord& curve = f.curves[0];
    expectChainShape(curve, 0, 1);
    ASSERT_GT(curve.size(), 100u);
    for (const CurvePoint& p : curve)
        EXPECT_LT(std::fabs(p.y * p.y - 2 * p.x - 1), 0.01L) << showValue(p.param);
    // Both arms reach the edge of the view.
    EXPECT_TRUE(outsideScanBounds(state, curve.head().x, curve.head().y));
    EXPECT_TRUE(outsideScanBounds(state, curve.last().x, curve.last().y));

    // f = a: the rays from the origin; along one the angle stays that of its start point.
    FunctionDef& angle = define("a");
    traceLevelCurve(context, angle, windowSurface, 1, 2, polar);
    const CurveRecord& ray = angle.curves[0];
    expectChainShape(ray, 1, 2);
    for (const CurvePoint& p : ray) {
        if (std::hypot(p.x, p.y) > 0.1L) {
            EXPECT_TRUE(closeTo(std::atan2(p.y, p.x), std::atan2(2.0L, 1.0L), 1e-3L));
        }
    }
}

TEST_F(LevelCurveTest, PolarCellsAtTheOriginKeepTheirAngleAlongACurve) {
    struct Case {
        long double x, y;
        bool startPoint;
        long double r, a;
    };
    const Case cases[] = {{3, 4, false, 5, std::atan2(4.0L, 3.0L)},
                          {-1, 0, false, 1, Pi},
                          {0, -2, true, 2, -Pi / 2},
                          {0, 0, false, 0, 0.75L},
                          {0, 0, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(showValue(c.x) + "," + showValue(c.y));
        cells.cellA = 0.75L;
        cells.cellX = c.x;
        cells.cellY = c.y;
        setPolarCells(cells, c.startPoint);
        EXPECT_EQ(cells.cellR, c.r);
        EXPECT_CLOSE(cells.cellA, c.a);
    }
}

TEST_F(LevelCurveTest, FamilyModeIsObeyedByThePolarFormOnly) {
    // The unit circle against a family curve: the vertical line x = 0.5, which the circle
    // crosses, or a point far from it.
    struct Case {
        bool polar;
        bool crosses;
    };
    const Case cases[] = {{false, true}, {true, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.polar ? "polar" : "plain") + (c.crosses ? ", crossing" : ", far"));
        FunctionDef& f = define("x*x+y*y");
        clearCurves(state.familyCurves);
        auto line = std::make_unique<CurveRecord>();
        if (c.crosses)
            for (int i = -40; i <= 40; ++i)
                line->appendPoint(0.5L, i * 0.1L, 0);
        else
            line->appendPoint(3.5L, 3.5L, 0);
        state.familyCurves.append(std::move(line));
        state.checkFamilyCurves = 1;
        RecordingSurface surface;
        PointTraceOptions options;
        options.polarCells = c.polar;
        options.family = c.polar ? FamilyMode::Obeyed : FamilyMode::Ignored;
        const int before = f.curves.count();
        traceLevelCurve(context, f, surface, 1, 0, options);
        state.checkFamilyCurves = 0;
        // Drawn as it grew only by the plain form; the polar form draws a kept curve at the
        // end, the plain form has no end drawing on the surface.
        const auto& calls = surface.calls();
        const auto secondPen = std::find_if(std::next(calls.begin()), calls.end(), [](const auto& call) {
            return call.kind == RecordingSurface::Kind::SetPen;
        });
        const auto linesWhileTracing = std::count_if(calls.begin(), secondPen, [](const auto& call) {
            return call.kind == RecordingSurface::Kind::LineTo;
        });
        if (!c.polar) {
            ASSERT_EQ(f.curves.count(), before + 1);
            EXPECT_GT(f.curves[before].size(), 150u);
            EXPECT_EQ(static_cast<std::size_t>(linesWhileTracing), f.curves[before].size() - 1);
            EXPECT_EQ(secondPen, calls.end());
        } else if (c.crosses) {
            // Ended within 1.5 s₀ of the line: dropped, and nothing was drawn.
            EXPECT_EQ(f.curves.count(), before);
            EXPECT_EQ(surface.count(RecordingSurface::Kind::LineTo), 0u);
        } else {
            ASSERT_EQ(f.curves.count(), before + 1);
            EXPECT_GT(f.curves[before].size(), 150u);
            EXPECT_EQ(linesWhileTracing, 0);
            EXPECT_EQ(surface.count(RecordingSurface::Kind::LineTo), f.curves[before].size() - 1);
        }
    }
    clearCurves(state.familyCurves);
}

TEST_F(LevelCurveTest, NearDrawnSegmentIsDrawnInFamilyModeOnlyByThePlainForm) {
    // With stopNearDrawn the circle ends at its first point within s₀ / 2 of a stored one,
    // near the start; in family mode the polar form does not draw that last segment either.
    // One branch only: a second one would meet the first at once, before its first
    // countdown, and the polar form would drop the curve.
    for (const bool polar : {false, true}) {
        SCOPED_TRACE(polar ? "polar" : "plain");
        FunctionDef& f = define("x*x+y*y");
        f.stopNearDrawn = 1;
        auto far = std::make_unique<CurveRecord>();
        far->appendPoint(3.5L, 3.5L, 0);
        state.familyCurves.append(std::move(far));
        state.checkFamilyCurves = 1;
        RecordingSurface surface;
        PointTraceOptions options = towards(0, -1);
        options.polarCells = polar;
        options.family = polar ? FamilyMode::Obeyed : FamilyMode::Ignored;
        const CurveRecord& curve = traceOn(surface, f, 1, 0, options);
        state.checkFamilyCurves = 0;
        clearCurves(state.familyCurves);
        expectChainShape(curve, 1, 0);
        EXPECT_EQ(curve[1].y, -4 * f.step);
        EXPECT_LE(normalisedDistance(1, 0, curve.last().x, curve.last().y), f.step / 2);
        const std::size_t drawnWhileTracing = polar ? 0 : curve.size() - 1;
        const std::size_t drawnAtTheEnd = polar ? curve.size() - 1 : 0;
        EXPECT_EQ(surface.count(RecordingSurface::Kind::LineTo), drawnWhileTracing + drawnAtTheEnd);
    }
}

TEST_F(LevelCurveTest, TheOptionsGiveTheStartDirectionAndTheFamilyMode) {
    // The unit circle from (1, 0) along the start direction (0, −1), with a family curve on
    // its way: the plain options ignore it, the polar ones (as an overview traces) end near
    // it and drop the curve.
    for (const bool polar : {false, true}) {
        SCOPED_TRACE(polar ? "polar" : "plain");
        FunctionDef& f = define("x*x+y*y");
        auto line = std::make_unique<CurveRecord>();
        for (int i = -40; i <= 40; ++i)
            line->appendPoint(0.5L, i * 0.1L, 0);
        state.familyCurves.append(std::move(line));
        state.checkFamilyCurves = 1;
        PointTraceOptions options = towards(0, -1);
        options.polarCells = polar;
        options.family = polar ? FamilyMode::Obeyed : FamilyMode::Ignored;
        traceLevelCurve(context, f, windowSurface, 1, 0, options);
        state.checkFamilyCurves = 0;
        clearCurves(state.familyCurves);
        if (polar) {
            EXPECT_EQ(f.curves.count(), 0);
            continue;
        }
        ASSERT_EQ(f.curves.count(), 1);
        const CurveRecord& curve = f.curves[0];
        expectChainShape(curve, 1, 0);
        EXPECT_EQ(curve.head().param, 0);
        EXPECT_EQ(curve[1].y, -4 * f.step);
        EXPECT_LE(normalisedDistance(1, 0, curve.last().x, curve.last().y), f.step / 2);
    }
}

TEST_F(LevelCurveTest, ACurveThatNeverEndsStopsAtThePointLimit) {
    // Up the line x = 1 within bounds far out, one branch.
    FunctionDef& f = define("x");
    state.maxTracedPoints = 5000;
    PointTraceOptions options = towards(0, 1);
    options.bounds = ScanBounds{-1e9L, 1e9L, -1e9L, 1e9L};
    const CurveRecord& curve = trace(f, 1, 0, options);
    expectChainShape(curve, 1, 0);
    EXPECT_EQ(curve.size(), 5000u);
    EXPECT_TRUE(closeTo(curve.last().param, 4999 * 4 * f.step, 1e-12L));
    for (const CurvePoint& p : curve)
        EXPECT_EQ(p.x, 1);
}

TEST_F(LevelCurveTest, AClosedCurveGoingRoundAgainEndsOnItsOwnTrail) {
    // Round the circle without the near-start test: each branch went on until the point
    // limit, and now ends within its second turn. The smaller circle is traced with the
    // near-start test, but both points of its return lie just over half a step from the
    // start, so it went round twice; back on its trail from the start it ends once round,
    // and no forward branch traces it again.
    struct Case {
        long double y0;
        std::uint8_t nearStart;
    };
    const Case cases[] = {{1, 0}, {0.1L + 0.009L * 8, 1}};
    state.maxTracedPoints = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(showValue(c.y0));
        state.endSettledBranches = false;
        FunctionDef& unwatched = define("x*x+y*y");
        unwatched.stopNearStart = c.nearStart;
        const CurveRecord& full = trace(unwatched, 0, c.y0);
        state.endSettledBranches = true;
        FunctionDef& f = define("x*x+y*y");
        f.stopNearStart = c.nearStart;
        const CurveRecord& curve = trace(f, 0, c.y0);
        testing::expectTrimOf(curve, full);
        EXPECT_LT(curve.size(), full.size());
        // A tangent move of 0.04 lands at most 0.04² / (2 · r) off the circle, and the Newton
        // correction of the next step takes it back. The arc is counted along those moves.
        for (const CurvePoint& p : curve)
            EXPECT_LT(std::fabs(std::hypot(p.x, p.y) - c.y0), 0.04L * 0.04L / (2 * c.y0));
        const long double turn = 2 * Pi * c.y0;
        if (c.nearStart == 0) {
            EXPECT_EQ(full.size(), 2 * state.maxTracedPoints - 1);
            for (const long double arc : {-curve.head().param, curve.last().param}) {
                EXPECT_GT(arc, turn);
                EXPECT_LT(arc, 2 * turn);
            }
        } else {
            EXPECT_GT(-full.head().param, 2 * turn - 0.04L);
            EXPECT_GT(-curve.head().param, turn - 0.04L);
            EXPECT_LT(-curve.head().param, turn + 12 * 0.04L);
            EXPECT_EQ(curve.last().param, 0);
        }
    }
}

TEST_F(LevelCurveTest, RightButtonEndsTheBranchAndTheOtherOneIsTraced) {
    FunctionDef& f = define("x*x+y*y");
    services.queueRightButton();
    const CurveRecord& curve = trace(f, 1, 0);
    expectChainShape(curve, 1, 0);
    // One backward point, then the forward branch all the way round to near the start.
    EXPECT_EQ(indexOfStart(curve), 1u);
    EXPECT_EQ(curve.head().y, -4 * f.step);
    EXPECT_EQ(curve[2].x, 1);
    EXPECT_EQ(curve[2].y, 4 * f.step);
    EXPECT_TRUE(closeTo(curve.last().param, 2 * Pi, 0.01L));
    EXPECT_EQ(services.cursor(), CursorShape::Arrow);
}

} // namespace
} // namespace drovan
