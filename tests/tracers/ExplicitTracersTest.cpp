// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/ExplicitTracers.h"

#include "Approx.h"
#include "expr/ExprNode.h"
#include "functions/FunctionDef.h"
#include "platform/ScriptedServices.h"
#include "platform/image/ImageSurface.h"
#include "tracers/PointBudget.h"
#include "tracers/TracerFixture.h"
#include "tracers/TracerFramework.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {
namespace {

using testing::closeTo;

constexpr long double Pi = 3.14159265358979323846L;
constexpr long double TwoPi = 6.28318530717958648L;

// The default view on a client area of 580 x 440: Ax = Ay = 4 around the origin.
class ExplicitTracerTest : public testing::TracerFixture {
  protected:
    FunctionDef function = makeTemplate();

    void define(CurveKind kind, std::string_view text, long double from = UndefinedValue,
                long double to = UndefinedValue) {
        function.nature = Function;
        function.kind = kind;
        function.intervalFrom = from;
        function.intervalTo = to;
        compileExpression(function, text, cells);
        ASSERT_FALSE(hasError(*function.expression)) << text;
    }

    const CurveVector& traced(CurveKind kind, std::string_view text, long double from = UndefinedValue,
                              long double to = UndefinedValue) {
        define(kind, text, from, to);
        traceExplicit(context, function);
        return function.curves;
    }

    long double gap(const CurvePoint& a, const CurvePoint& b) const {
        return std::sqrt(normalisedSquare(view, b.x - a.x, b.y - a.y));
    }

    // A graph of x may start on the left edge (the scan includes it); y stays strictly inside.
    bool insideView(const CurvePoint& p) const {
        return std::fabs(p.x - view.centreX) <= view.amplitudeX &&
               std::fabs(p.y - view.centreY) < view.amplitudeY;
    }

    // The chain runs in increasing param order; the start point of a piece is stored by
    // both passes, so param 0 may appear twice in a row, at the same point.
    static ::testing::AssertionResult paramsIncrease(const CurveRecord& curve) {
        for (std::size_t i = 1; i < curve.size(); ++i) {
            const CurvePoint& a = curve[i - 1];
            const CurvePoint& b = curve[i];
            const bool startTwice = a.param == 0 && b.param == 0 && a.x == b.x && a.y == b.y;
            if (!(b.param > a.param) && !startTwice)
                return ::testing::AssertionFailure() << "param " << testing::showValue(b.param) << " after "
                                                     << testing::showValue(a.param) << " at index " << i;
        }
        return ::testing::AssertionSuccess();
    }
};

// --- Graphs of x and of y --------------------------------------------------------------

TEST_F(ExplicitTracerTest, DiagonalOverScreenStartsAtSecondCoarsePoint) {
    // The same line as y(x) = x and as x(y) = y: the parameter runs along one axis.
    struct Case {
        CurveKind kind;
        const char* text;
        long double TracerState::*scanMin;
        long double TracerState::*scanMax;
    };
    for (const Case& c : {Case{0, "x", &TracerState::scanMinX, &TracerState::scanMaxX},
                          Case{1, "y", &TracerState::scanMinY, &TracerState::scanMaxY}}) {
        SCOPED_TRACE(c.text);
        const CurveVector& curves = traced(c.kind, c.text);
        EXPECT_EQ(function.traced, 1);
        EXPECT_EQ(state.*c.scanMin, -4);
        EXPECT_EQ(state.*c.scanMax, 4);
        ASSERT_EQ(curves.count(), 1);
        const CurveRecord& curve = curves[0];
        const auto parameterOf = [&](const CurvePoint& p) { return c.kind == 0 ? p.x : p.y; };

        // The coarse point -4 lies on the edge (strict test); the next one, -4 + Ax step,
        // starts the piece, and the backward pass stores one point before y leaves the view.
        const long double start = -4 + 4 * function.step;
        const long double delta = function.step / std::sqrt(1.0L / 16 + 1.0L / 16);
        ASSERT_GE(curve.size(), 4U);
        EXPECT_CLOSE(parameterOf(curve[0]), start - delta);
        EXPECT_CLOSE(curve[0].param, -delta * std::sqrt(2.0L));
        EXPECT_EQ(parameterOf(curve[1]), start);
        EXPECT_EQ(curve[1].param, 0);
        EXPECT_EQ(parameterOf(curve[2]), start);
        EXPECT_EQ(curve[2].param, 0);
        EXPECT_LT(start - 2 * delta, -4);
        EXPECT_TRUE(paramsIncrease(curve));

        for (std::size_t i = 0; i < curve.size(); ++i) {
            const CurvePoint& p = curve[i];
            EXPECT_EQ(p.x, p.y) << i;
            EXPECT_TRUE(insideView(p)) << i;
            if (i >= 3) {
                EXPECT_TRUE(closeTo(parameterOf(p) - parameterOf(curve[i - 1]), delta, 1e-12L)) << i;
                EXPECT_TRUE(closeTo(gap(curve[i - 1], p), function.step, 1e-12L)) << i;
                EXPECT_TRUE(closeTo(p.param - curve[i - 1].param, 0.04L, 1e-12L)) << i;
            }
        }
        // The forward pass runs until the line reaches the top edge.
        EXPECT_LT(parameterOf(curve.last()), 4);
        EXPECT_GE(parameterOf(curve.last()) + delta, 4);
        EXPECT_EQ(curve.size(), 2 + static_cast<std::size_t>(std::floor((4 - start) / delta)) + 1);
    }
}

TEST_F(ExplicitTracerTest, TangentGivesOnePiecePerBranchEndedAtTheViewEdges) {
    const CurveVector& curves = traced(0, "tan x");
    ASSERT_EQ(curves.count(), 3);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const CurveRecord& curve = curves[k];
        ASSERT_GE(curve.size(), 10U);
        const long double centre = (k - 1) * Pi;
        for (const CurvePoint& p : curve) {
            EXPECT_GT(p.x, centre - Pi / 2);
            EXPECT_LT(p.x, centre + Pi / 2);
            EXPECT_TRUE(closeTo(p.y, std::tan(p.x), 1e-15L));
            EXPECT_TRUE(insideView(p));
        }
        EXPECT_TRUE(paramsIncrease(curve));
        // Ends: the left edge of the view for the first branch, the bottom edge otherwise;
        // the top edge, or the right edge for the last branch. Near y = ±4 a step of 0.01
        // changes y by less than 0.05.
        if (k == 0)
            EXPECT_LT(curve.head().x, -4 + 0.03L);
        else
            EXPECT_LT(curve.head().y, -4 + 0.05L);
        if (k == 2)
            EXPECT_GT(curve.last().x, 4 - 0.03L);
        else
            EXPECT_GT(curve.last().y, 4 - 0.05L);
    }
}

TEST_F(ExplicitTracerTest, HyperbolaGivesTwoPieces) {
    const CurveVector& curves = traced(0, "1/x");
    ASSERT_EQ(curves.count(), 2);
    const CurveRecord& left = curves[0];
    const CurveRecord& right = curves[1];
    // The left piece starts at the first coarse point, -4, so its backward pass stores nothing.
    EXPECT_EQ(left.head().x, -4);
    EXPECT_EQ(left.head().param, 0);
    EXPECT_LT(left.last().y, -4 + 0.1L);
    EXPECT_GT(right.head().y, 4 - 0.1L);
    EXPECT_GT(right.last().x, 4 - 0.03L);
    for (const CurveRecord* curve : {&left, &right}) {
        EXPECT_TRUE(paramsIncrease(*curve));
        for (const CurvePoint& p : *curve) {
            EXPECT_TRUE(closeTo(p.y, 1 / p.x, 1e-15L));
            EXPECT_TRUE(insideView(p));
        }
    }
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](const CurvePoint& p) { return p.x < 0; }));
    EXPECT_TRUE(std::all_of(right.begin(), right.end(), [](const CurvePoint& p) { return p.x > 0; }));
}

TEST_F(ExplicitTracerTest, CornerOfAbsoluteValueSplitsTheGraph) {
    // The normalised slope jumps from -1/4 to 1/4 (0.5 >= 1/Ax). The test runs one point
    // late, so each piece keeps at most one point past the corner. The right piece goes back
    // to L = (where the left one ended) - 0.04, which may stop it short of the corner: its
    // head lies within L + delta < 2 delta - 0.04 + delta.
    const CurveVector& curves = traced(0, "abs x");
    ASSERT_EQ(curves.count(), 2);
    const CurveRecord& left = curves[0];
    const CurveRecord& right = curves[1];
    const long double delta = function.step / std::sqrt(1.0L / 16 + 1.0L / 16);
    for (const CurveRecord* curve : {&left, &right})
        for (const CurvePoint& p : *curve)
            EXPECT_EQ(p.y, std::fabs(p.x));
    EXPECT_GT(left.head().y, 4 - 0.05L);
    EXPECT_LT(right.last().y, 4);
    EXPECT_GT(right.last().y, 4 - 0.05L);
    EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const CurvePoint& p) { return p.x > 0; }), 1);
    EXPECT_LE(std::count_if(right.begin(), right.end(), [](const CurvePoint& p) { return p.x < 0; }), 1);
    EXPECT_LT(left.last().x, delta);
    EXPECT_LT(right.head().x, 3 * delta - 0.04L);
}

TEST_F(ExplicitTracerTest, CornerSplitsTheCurveOfEveryKind) {
    // Each curve turns back sharply once (its normalised derivative changes sign by at least
    // the threshold of its kind); side < 0 before the corner, > 0 after it. The break is seen
    // one point late, so each piece holds at most one point on the other side.
    struct Case {
        CurveKind kind;
        const char* text;
        long double (*side)(const CurvePoint&);
    };
    const Case cases[] = {
        {1, "abs y", [](const CurvePoint& p) { return p.y; }},
        {2, "t , 4*abs t", [](const CurvePoint& p) { return p.x; }},
        {3, "4*abs(a-1)+1", [](const CurvePoint& p) { return std::atan2(p.y, p.x) - 1; }},
        {4, "4*abs(r-2)", [](const CurvePoint& p) { return std::hypot(p.x, p.y) - 2; }},
        {5, "4*abs(t-1)+1 , t", [](const CurvePoint& p) { return std::atan2(p.y, p.x) - 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const long double from = c.kind == 2 ? -0.9L : UndefinedValue;
        const long double to = c.kind == 2 ? 0.9L : UndefinedValue;
        const CurveVector& curves = traced(c.kind, c.text, from, to);
        ASSERT_EQ(curves.count(), 2);
        const CurveRecord& before = curves[0];
        const CurveRecord& after = curves[1];
        EXPECT_GT(before.size(), 20U);
        EXPECT_GT(after.size(), 20U);
        EXPECT_LE(
            std::count_if(before.begin(), before.end(), [&](const CurvePoint& p) { return c.side(p) > 0; }),
            1);
        EXPECT_LE(
            std::count_if(after.begin(), after.end(), [&](const CurvePoint& p) { return c.side(p) < 0; }), 1);
        EXPECT_TRUE(paramsIncrease(before));
        EXPECT_TRUE(paramsIncrease(after));
    }
}

TEST_F(ExplicitTracerTest, IntervalIsClippedToTheView) {
    struct Case {
        long double from, to;
        long double scanMin, scanMax;
        bool drawn;
    };
    const Case cases[] = {
        {-10, 2, -4, 2, true}, {1, 10, 1, 4, true},      {-1, 1, -1, 1, true},
        {5, 10, 5, 4, false},  {-10, -5, -4, -5, false}, {2, 1, 2, 1, false},
    };
    // Slope 1/2: x moves by step / sqrt(1/16 + 1/64) per point.
    const long double delta = 0.01L / std::sqrt(1.0L / 16 + 1.0L / 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::showValue(c.from) + " .. " + testing::showValue(c.to));
        const CurveVector& curves = traced(0, "x/2", c.from, c.to);
        EXPECT_EQ(function.traced, 1);
        EXPECT_EQ(state.scanMinX, c.scanMin);
        EXPECT_EQ(state.scanMaxX, c.scanMax);
        if (!c.drawn) {
            EXPECT_EQ(curves.count(), 0);
            continue;
        }
        ASSERT_EQ(curves.count(), 1);
        const CurveRecord& curve = curves[0];
        EXPECT_EQ(curve.head().x, c.scanMin);
        EXPECT_EQ(curve.head().param, 0);
        EXPECT_LT(curve.last().x, c.scanMax);
        EXPECT_GE(curve.last().x + delta, c.scanMax);
        for (const CurvePoint& p : curve)
            EXPECT_EQ(p.y, p.x / 2);
    }
}

TEST_F(ExplicitTracerTest, APieceWhoseBackwardPassStoresOnlyItsStartGoesOnForward) {
    // The first visible coarse point is so close to the edge that the backward pass stores
    // only the start of the piece; the forward pass still follows the graph from there. For
    // x² that is x = -2 rounded up by the sums of the coarse increments, and the graph is one
    // curve; 250 x - 3.98 is visible only between two coarse points, so the piece at x = 0 is
    // all there is of it.
    struct Case {
        CurveKind kind;
        const char* text;
        std::size_t points;
        long double firstX, lastY; // of the graph of x (kind 1: with the axes swapped)
    };
    const Case cases[] = {
        {0, "x^2", 234, -2, 4},
        {1, "y^2", 234, -2, 4},
        {0, "250*x-3.98", 201, 0, 4},
        {0, "x-0.03", 283, -3.96L, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CurveVector& curves = traced(c.kind, c.text);
        ASSERT_EQ(curves.count(), 1);
        const CurveRecord& curve = curves[0];
        EXPECT_EQ(curve.size(), c.points);
        EXPECT_TRUE(paramsIncrease(curve));
        const auto along = [&](const CurvePoint& p) { return c.kind == 0 ? p.x : p.y; };
        const auto value = [&](const CurvePoint& p) { return c.kind == 0 ? p.y : p.x; };
        EXPECT_LT(std::fabs(along(curve.head()) - c.firstX), 1e-15L);
        // The start of the piece twice, then the forward pass up to the top edge.
        EXPECT_EQ(curve[1].param, 0);
        EXPECT_LT(value(curve.last()), c.lastY);
        EXPECT_GT(value(curve.last()), c.lastY - 0.05L);
    }
}

TEST_F(ExplicitTracerTest, RetracingReplacesTheCurves) {
    traced(0, "1/x");
    ASSERT_EQ(function.curves.count(), 2);
    traced(0, "x");
    EXPECT_EQ(function.curves.count(), 1);
}

// --- Parametric and polar kinds -------------------------------------------------------

TEST_F(ExplicitTracerTest, ParametricCircleTakesTheFirstMemberAsX) {
    const CurveVector& curves = traced(2, "cos t , sin t");
    ASSERT_EQ(curves.count(), 1);
    const CurveRecord& circle = curves[0];
    // Speed (sin t / 4, cos t / 4) in the normalised metric: t moves by 0.04 per point.
    ASSERT_EQ(circle.size(), static_cast<std::size_t>(std::ceil(TwoPi / (4 * function.step))));
    EXPECT_EQ(circle[0].x, 1);
    EXPECT_EQ(circle[0].y, 0);
    EXPECT_GT(circle[1].y, 0);
    EXPECT_TRUE(paramsIncrease(circle));
    for (std::size_t i = 0; i < circle.size(); ++i) {
        const CurvePoint& p = circle[i];
        EXPECT_TRUE(closeTo(std::hypot(p.x, p.y), 1, 1e-15L)) << i;
        EXPECT_TRUE(closeTo(p.param, i * 4 * function.step, 1e-12L)) << i;
        if (i > 0) {
            EXPECT_TRUE(closeTo(gap(circle[i - 1], p), function.step, 1e-4L)) << i;
        }
    }
}

TEST_F(ExplicitTracerTest, PolarCircleGetsAPointEveryHundredthOfARadian) {
    const CurveVector& curves = traced(3, "1");
    ASSERT_EQ(curves.count(), 1);
    const CurveRecord& circle = curves[0];
    // From a = 0 forward only (L = p0); the increment is capped at step.
    ASSERT_EQ(circle.size(), static_cast<std::size_t>(std::ceil(TwoPi / function.step)));
    EXPECT_EQ(circle.head().x, 1);
    EXPECT_EQ(circle.head().y, 0);
    EXPECT_EQ(circle.head().param, 0);
    long double angle = 0;
    for (std::size_t i = 0; i < circle.size(); ++i) {
        const CurvePoint& p = circle[i];
        EXPECT_TRUE(closeTo(std::hypot(p.x, p.y), 1, 1e-15L)) << i;
        EXPECT_TRUE(closeTo(p.x, std::cos(angle), 1e-12L) || std::fabs(p.x) < 1e-15L) << i;
        EXPECT_TRUE(closeTo(p.y, std::sin(angle), 1e-12L) || std::fabs(p.y) < 1e-15L) << i;
        EXPECT_TRUE(closeTo(p.param, angle, 1e-12L)) << i;
        angle += function.step;
    }
    EXPECT_EQ(cells.cellR, 1);
    EXPECT_GE(cells.cellA, TwoPi);
}

TEST_F(ExplicitTracerTest, PolarParametricSpiralSatisfiesItsEquation) {
    // r = t, a = t: the Archimedean spiral, ended when r reaches radiusMax = 4 sqrt 2.
    const CurveVector& curves = traced(5, "t , t");
    ASSERT_EQ(curves.count(), 1);
    const CurveRecord& spiral = curves[0];
    ASSERT_GT(spiral.size(), 100U);
    EXPECT_TRUE(paramsIncrease(spiral));
    long double previousRadius = -1;
    for (std::size_t i = 0; i < spiral.size(); ++i) {
        const CurvePoint& p = spiral[i];
        const long double r = std::hypot(p.x, p.y);
        EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(r * std::cos(r)), 1e-12) << i;
        EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(r * std::sin(r)), 1e-12) << i;
        EXPECT_GT(r, previousRadius) << i;
        previousRadius = r;
        // The increment is set by the speed at the start of the step, which grows outwards.
        if (i > 0) {
            EXPECT_LE(gap(spiral[i - 1], p), function.step * 1.002L) << i;
        }
    }
    EXPECT_LT(previousRadius, view.radiusMax());
    EXPECT_GT(previousRadius, view.radiusMax() - 0.05L);
}

TEST_F(ExplicitTracerTest, AngleOfRadiusHyperbolicSpiralStopsWhereItTurnsTooFast) {
    // a = 1/r: undefined at r = 0, so the first piece starts at the next coarse point,
    // r = step sqrt(Ax Ay) = 0.04. Going inward, |h a' step| = 0.04 / r^2 reaches 31.4 near
    // r = 0.0357 and ends the backward pass; the forward pass runs out to radiusMax.
    const CurveVector& curves = traced(4, "1/r");
    ASSERT_EQ(curves.count(), 1);
    const CurveRecord& spiral = curves[0];
    EXPECT_TRUE(paramsIncrease(spiral));
    long double smallest = 100;
    long double largest = 0;
    for (std::size_t i = 0; i < spiral.size(); ++i) {
        const CurvePoint& p = spiral[i];
        const long double r = std::hypot(p.x, p.y);
        EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(r * std::cos(1 / r)), 1e-12) << i;
        EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(r * std::sin(1 / r)), 1e-12) << i;
        smallest = std::min(smallest, r);
        largest = std::max(largest, r);
    }
    EXPECT_GT(smallest, 0.035L);
    EXPECT_LT(smallest, 0.0365L);
    EXPECT_LT(largest, view.radiusMax());
    EXPECT_GT(largest, view.radiusMax() - 0.05L);
}

// --- Interruption, stalls and dispatch -------------------------------------------------

TEST_F(ExplicitTracerTest, RightButtonPressedBeforehandStopsAfterTheFirstPoint) {
    struct Cell {
        long double VariableCells::*cell;
        long double value;
    };
    struct Case {
        CurveKind kind;
        const char* text;
        long double x, y;
        std::vector<Cell> cellsAfter;
    };
    const long double start = -4 + 4 * 0.01L;
    const Case cases[] = {
        {0, "x", start, start, {{&VariableCells::cellX, start}, {&VariableCells::cellY, start}}},
        {1, "y", start, start, {{&VariableCells::cellY, start}, {&VariableCells::cellX, start}}},
        {2,
         "cos t , sin t",
         1,
         0,
         {{&VariableCells::cellT, 0}, {&VariableCells::cellX, 1}, {&VariableCells::cellY, 0}}},
        {3, "1", 1, 0, {{&VariableCells::cellA, 0}, {&VariableCells::cellR, 1}}},
        {4, "r", 0, 0, {{&VariableCells::cellR, 0}, {&VariableCells::cellA, 0}}},
        {5,
         "1 , t",
         1,
         0,
         {{&VariableCells::cellT, 0}, {&VariableCells::cellR, 1}, {&VariableCells::cellA, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cells.cellX = cells.cellY = cells.cellT = cells.cellR = cells.cellA = 99;
        services.scripted.queueRightButton();
        const CurveVector& curves = traced(c.kind, c.text);
        EXPECT_EQ(function.traced, 1);
        EXPECT_EQ(services.scripted.pendingRightButtons(), 0);
        ASSERT_EQ(curves.count(), 1);
        ASSERT_EQ(curves[0].size(), 1U);
        EXPECT_CLOSE(curves[0].head().x, c.x);
        EXPECT_CLOSE(curves[0].head().y, c.y);
        EXPECT_EQ(curves[0].head().param, 0);
        for (const Cell& cell : c.cellsAfter)
            EXPECT_CLOSE(cells.*cell.cell, cell.value);
    }
}

TEST_F(ExplicitTracerTest, RightButtonStopsALongScanThatFindsNothing) {
    // 1e14 coarse points, none visible: the scan polls between pieces too.
    services.scripted.queueRightButton();
    const CurveVector& curves = traced(2, "t , 100", 0, 1e12L);
    EXPECT_EQ(services.scripted.pendingRightButtons(), 0);
    EXPECT_EQ(curves.count(), 0);
    EXPECT_EQ(function.traced, 1);
}

TEST_F(ExplicitTracerTest, ScanEndsWhenTheIncrementNoLongerMovesTheParameter) {
    // A visible start gives one piece. Its backward pass ends at once (L = p0); the forward
    // pass stores the start point and stalls, unless p0 already equals the initial stall
    // value (p0 - 1 or p0 - (p1 - p0) rounded), which leaves the piece empty.
    struct Case {
        CurveKind kind;
        const char* text;
        long double from, to;
        int curves;
        std::size_t points;
    };
    const Case cases[] = {
        {2, "0 , 0", 1e30L, 2e30L, 1, 1},       {2, "t , t", -1e4000L, 1e4000L, 0, 0},
        {3, "1", 1e30L, 2e30L, 1, 0},           {3, "1", 1e30L, 3e30L, 1, 0},
        {4, "0", 1e30L, 2e30L, 1, 1},           {5, "1 , 0", 1e30L, 2e30L, 1, 1},
        {5, "1 , 0", -UndefinedValue, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + testing::showValue(c.from));
        const CurveVector& curves = traced(c.kind, c.text, c.from, c.to);
        EXPECT_EQ(function.traced, 1);
        ASSERT_EQ(curves.count(), c.curves);
        if (c.curves == 1) {
            EXPECT_EQ(curves[0].size(), c.points);
        }
    }
}

TEST_F(ExplicitTracerTest, ThePointBudgetEndsTheTracingWithAMessageAndKeepsWhatWasStored) {
    // Another function of the picture holds 120 points; the tracing may add what is left of
    // the budget. Its own earlier curves do not count, since they are replaced: tracing twice
    // stores the same. The circle over 0 .. 6E+8 would need some 6E+10 points.
    FunctionDef& other = TracerFixture::define(Function, 0, "x");
    auto line = std::make_unique<CurveRecord>();
    for (int i = 0; i < 120; ++i)
        line->appendPoint(i / 100.0L, 0, i);
    other.curves.append(std::move(line));
    context.picture = &functions;
    struct Case {
        CurveKind kind;
        const char* text;
        long double from, to;
        std::size_t budget;
        std::size_t stored;
    };
    const Case cases[] = {
        {0, "x^2", UndefinedValue, UndefinedValue, 300, 180},
        {3, "1", UndefinedValue, UndefinedValue, 300, 180},
        {2, "cos t , sin t", 0, 6e8L, 1000, 880},
        {0, "x^2", UndefinedValue, UndefinedValue, 354, 234}, // just enough: no message
        {0, "x^2", UndefinedValue, UndefinedValue, 100, 0},
    };
    const std::string message = std::string("message: ") + PointBudgetCaption + ": " + PointBudgetText;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " budget " + std::to_string(c.budget));
        state.pointBudget = c.budget;
        for (int round = 0; round < 2; ++round) {
            services.scripted.log.clear();
            // Each round is a command of its own, which may show the message once.
            context.outOfRoom = false;
            const CurveVector& curves = traced(c.kind, c.text, c.from, c.to);
            EXPECT_EQ(function.traced, 1);
            std::size_t stored = 0;
            for (const auto& curve : curves) {
                EXPECT_TRUE(paramsIncrease(*curve));
                stored += curve->size();
            }
            EXPECT_EQ(stored, c.stored);
            const bool cut = c.budget < 354 || c.kind != 0;
            EXPECT_EQ(services.scripted.log,
                      cut ? std::vector<std::string>{message} : std::vector<std::string>{});
        }
    }
    EXPECT_EQ(other.curves[0].size(), 120u);
}

// A tracing stores at most what the two branches of a point tracing may (2 × maxTracedPoints,
// lowered to 2 × 300 here) and ends there without a message, however far the interval: the
// circle and a Lissajous curve that keeps coming back into the view over 0 .. 1E+9 and
// 0 .. 1E+4000. A curve of fewer points keeps every point, as with no limit.
TEST_F(ExplicitTracerTest, ATracingStoresNoMoreThanBothBranchesOfAPointTracing) {
    struct Case {
        CurveKind kind;
        const char* text;
        long double from, to;
        bool full;
    };
    const Case cases[] = {
        {2, "cos t , sin t", 0, 1E+9L, true},
        {2, "5*cos(t) , 5*sin(1.1*t)", 0, 1E+9L, true},
        {5, "1 , t", 0, 1E+4000L, true},
        {2, "cos t , sin t", 0, TwoPi, false},
        {0, "x^2", UndefinedValue, UndefinedValue, false},
    };
    state.pointBudget = 100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        services.scripted.log.clear();
        state.maxTracedPoints = MaxTracedPoints;
        const CurveVector& unlimited = traced(c.kind, c.text, c.from, c.to);
        std::vector<CurveRecord> before;
        for (const auto& curve : unlimited)
            before.push_back(copyPoints(*curve));
        state.maxTracedPoints = 300;
        const CurveVector& curves = traced(c.kind, c.text, c.from, c.to);
        EXPECT_EQ(function.traced, 1);
        std::size_t stored = 0;
        for (const auto& curve : curves)
            stored += curve->size();
        if (c.full) {
            EXPECT_EQ(stored, 600u);
            // Only the budget of 100,000 points, with its message, ended the tracing before.
            EXPECT_EQ(services.scripted.log.size(), 1u);
            services.scripted.log.clear();
        } else {
            ASSERT_EQ(static_cast<std::size_t>(curves.count()), before.size());
            for (std::size_t k = 0; k < before.size(); ++k) {
                ASSERT_EQ(curves[static_cast<int>(k)].size(), before[k].size());
                for (std::size_t i = 0; i < before[k].size(); ++i) {
                    EXPECT_EQ(curves[static_cast<int>(k)][i].x, before[k][i].x);
                    EXPECT_EQ(curves[static_cast<int>(k)][i].y, before[k][i].y);
                }
            }
        }
        EXPECT_TRUE(services.scripted.log.empty());
        context.outOfRoom = false;
    }
    state.maxTracedPoints = MaxTracedPoints;
}

TEST_F(ExplicitTracerTest, OnlyExplicitFunctionsOfAKnownKindAreTraced) {
    struct Case {
        Nature nature;
        CurveKind kind;
        bool drawn;
    };
    const Case cases[] = {
        {Function, 0, true},      {Function, 6, false},   {Function, -1, false},
        {DiffEqOrder1, 0, false}, {LevelCurve, 0, false}, {DiffEqOrder2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::showValue(c.nature) + " " + testing::showValue(c.kind));
        define(0, "x");
        function.nature = c.nature;
        function.kind = c.kind;
        function.traced = 0;
        function.curves.clear();
        function.curves.append(std::make_unique<CurveRecord>());
        services.cursorsAtPolls.clear();
        traceExplicit(context, function);
        EXPECT_EQ(function.traced, c.drawn ? 1 : 0);
        ASSERT_EQ(function.curves.count(), 1);
        EXPECT_EQ(function.curves[0].empty(), !c.drawn);
        EXPECT_EQ(services.cursor(), CursorShape::Arrow);
        if (c.drawn) {
            ASSERT_FALSE(services.cursorsAtPolls.empty());
            EXPECT_TRUE(std::all_of(services.cursorsAtPolls.begin(), services.cursorsAtPolls.end(),
                                    [](CursorShape s) { return s == CursorShape::Hourglass; }));
        } else {
            EXPECT_TRUE(services.cursorsAtPolls.empty());
        }
    }
    function.nature = Function;
    function.kind = 0;
    function.expression.reset();
    function.traced = 0;
    traceExplicit(context, function);
    EXPECT_EQ(function.traced, 0);
}

} // namespace
} // namespace drovan
