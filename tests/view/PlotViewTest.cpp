// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/PlotView.h"

#include "Approx.h"
#include "functions/FunctionDef.h"
#include "platform/RecordingSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace drovan {
namespace {

using testing::RecordingSurface;
using Kind = RecordingSurface::Kind;
using Segment = RecordingSurface::Segment;

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr long double Nan = std::numeric_limits<long double>::quiet_NaN();

// The mode is assigned before fitToClient() because the fit reads it to choose the pixel extents;
// set afterwards, it would change nothing until the next fit.
PlotView fittedView(int width, int height, AdjustMode mode = MinimalAmplitude) {
    PlotView view;
    view.adjustMode = mode;
    view.fitToClient(width, height);
    return view;
}

// screenX(x) = 200 + x and screenY(y) = 100 - y: world values read as pixel offsets.
PlotView unitView() {
    // With pixels and amplitude both 1 the scaling factor cancels out, and the centre stays at its
    // default of 0. That leaves just the origin offset, with y running upwards in the world and
    // downwards on the screen.
    PlotView view;
    view.originX = 200;
    view.originY = 100;
    view.pixelsX = view.pixelsY = 1;
    view.amplitudeX = view.amplitudeY = 1;
    return view;
}

// The third value of each point is stored as 0, since the drawing tests here depend on x and y
// alone. An empty list gives an empty record.
CurveRecord curveOf(std::initializer_list<std::pair<long double, long double>> points) {
    CurveRecord record;
    for (const auto& [x, y] : points)
        record.appendPoint(x, y, 0);
    return record;
}

// --- Resizing ---------------------------------------------------------------------------

TEST(PlotViewFit, OriginAndPixelExtentsByMode) {
    struct Case {
        int width, height;
        std::uint8_t mode;
        std::int32_t originX, originY;
        long double pixelsX, pixelsY;
    };
    // The plot area starts after 180 panel columns and 20 status rows, and the origin is its
    // middle: (580 - 180) / 2 = 200 gives 180 + 200 = 380, and (440 - 20) / 2 = 210 gives 230. A
    // half extent below 1 becomes 1, hence the smallest origin (181, 21). MinimalAmplitude uses
    // the larger extent for both axes, MaximalAmplitude the smaller.
    const Case cases[] = {
        {580, 440, NonUniform, 380, 230, 200, 210},
        {580, 440, MinimalAmplitude, 380, 230, 210, 210},
        {580, 440, MaximalAmplitude, 380, 230, 200, 200},
        {581, 441, NonUniform, 380, 230, 200, 210}, // integer halves
        {100, 440, NonUniform, 181, 230, 1, 210},   // narrower than the panel
        {100, 440, MaximalAmplitude, 181, 230, 1, 1},
        {580, 10, NonUniform, 380, 21, 200, 1}, // lower than the status line
        {0, 0, MinimalAmplitude, 181, 21, 1, 1},
        {-400, -70, NonUniform, 181, 21, 1, 1}, // nonsense sizes still give a valid view
        {580, 440, 7, 380, 230, 200, 210},      // an unknown mode adjusts nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " mode " << int(c.mode));
        // The case holds the mode as a plain byte so that 7, which none of the named modes here
        // covers, can be passed through the cast.
        const PlotView view = fittedView(c.width, c.height, static_cast<AdjustMode>(c.mode));
        EXPECT_EQ(view.originX, c.originX);
        EXPECT_EQ(view.originY, c.originY);
        EXPECT_EQ(view.pixelsX, c.pixelsX);
        EXPECT_EQ(view.pixelsY, c.pixelsY);
    }
}

// A fit may only touch the origin and the pixel extents. The three world fields get values other
// than their defaults, so a fit that reset them would be noticed.
TEST(PlotViewFit, LeavesTheWorldFieldsAlone) {
    PlotView view;
    view.amplitudeX = 7;
    view.centreY = -2;
    view.scaleX = 0.5L;
    view.fitToClient(580, 440);
    EXPECT_EQ(view.amplitudeX, 7);
    EXPECT_EQ(view.centreY, -2);
    EXPECT_EQ(view.scaleX, 0.5L);
}

// --- Transforms -------------------------------------------------------------------------

TEST(PlotViewTransform, DefaultViewInMinimalAmplitudeMode) {
    // The default amplitude is 4 and this mode gives 210 pixels on both axes, so one unit is 52.5
    // pixels. For y the sign turns: 230 - 4 * 52.5 = 20 is the top.
    const PlotView view = fittedView(580, 440);
    EXPECT_EQ(view.screenX(4), 590); // 380 + 4 * 210 / 4
    EXPECT_EQ(view.screenX(-4), 170);
    EXPECT_EQ(view.screenY(4), 20);
    EXPECT_EQ(view.screenY(-4), 440);
    EXPECT_EQ(view.worldX(380), 0);
    EXPECT_EQ(view.worldY(230), 0);
    EXPECT_EQ(view.worldX(590), 4);
    EXPECT_EQ(view.worldY(20), 4);
    EXPECT_EQ(view.worldY(440), -4);
}

TEST(PlotViewTransform, ScreenValuesTruncateTowardZero) {
    PlotView view;
    view.originX = 181;
    view.originY = 21;
    view.pixelsX = view.pixelsY = 10;
    view.amplitudeX = view.amplitudeY = 1;
    EXPECT_EQ(view.screenX(-8.01L), 100); // 100.9
    EXPECT_EQ(view.screenX(-18.47L), -3); // -3.7
    EXPECT_EQ(view.screenY(-7.99L), 100); // 100.9
    EXPECT_EQ(view.screenY(2.47L), -3);   // -3.7
    EXPECT_EQ(view.screenX(0.099L), 181); // 181.99

    // Ties and values a last bit away from an integer, on both sides of zero.
    PlotView unit;
    // With origin 0 and a factor of 1, screenX() returns the truncated value itself, so the table
    // reads as value and result.
    unit.originX = 0;
    unit.pixelsX = unit.amplitudeX = 1;
    struct Case {
        long double value;
        std::int32_t pixel;
    };
    // The ties separate truncation from rounding: to the nearest even integer 3.5 would become 4.
    // The nextafter values lie one representable step from an integer, where any added tolerance
    // would tip them over.
    const Case cases[] = {
        {2.5L, 2},
        {3.5L, 3},
        {-2.5L, -2},
        {-3.5L, -3},
        {-0.5L, 0},
        {0.5L, 0},
        {-1, -1},
        {7, 7},
        {std::nextafter(182.0L, 0.0L), 181},
        {std::nextafter(-182.0L, 0.0L), -181},
        {std::nextafter(-182.0L, -200.0L), -182},
        {std::nextafter(0.0L, 1.0L), 0},
        {-0.0L, 0},
        {1e-4000L, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unit.screenX(c.value), c.pixel) << testing::showValue(c.value);
}

// Compares screenX() with the language's own conversion over 100000 repeatable values. The fixed
// seed makes a failure reproducible, and the ASSERT stops at the first mismatch instead of
// reporting thousands.
TEST(PlotViewTransform, TruncationMatchesAPlainConversion) {
    PlotView unit;
    unit.originX = 0;
    unit.pixelsX = unit.amplitudeX = 1;
    std::uint64_t state = 12345;
    for (int i = 0; i < 100000; ++i) {
        // A linear congruential step; the unsigned arithmetic wraps modulo 2^64 by definition.
        state = state * 6364136223846793005u + 1442695040888963407u;
        const int magnitude = static_cast<int>(state >> 59); // 0 to 31 binary digits
        // The mantissa is in [0, 1) and is scaled by at most 2^31, so the magnitude stays below
        // 2^31 and the reference cast to int32_t is defined. A larger scale would make that cast
        // undefined behaviour.
        const auto mantissa = static_cast<long double>(state >> 1) / 9223372036854775808.0L;
        // Multiplier and increment are both odd, so the lowest bit flips on each step and the
        // signs alternate.
        const long double value = std::ldexp(mantissa, magnitude) * ((state & 1) ? -1 : 1);
        ASSERT_EQ(unit.screenX(value), static_cast<std::int32_t>(value)) << testing::showValue(value);
    }
}

TEST(PlotViewTransform, ArithmeticFollowsTheContractOrder) {
    // (0.2 * 55) / 11 is exactly 1, while (0.2 / 11) * 55 falls just short of it, so
    // another order would truncate to the pixel before.
    PlotView view;
    view.originX = 0;
    view.pixelsX = 55;
    view.amplitudeX = 11;
    EXPECT_EQ(view.screenX(1.0L / 5), 1);
    // Confirms that the chosen numbers do separate the two orders in this long double format;
    // otherwise the check above would prove nothing.
    ASSERT_LT((1.0L / 5 / 11) * 55, 1.0L);

    // (1 / 3) * 5 differs from 5 / 3 in the last bit.
    view.originX = 181;
    view.pixelsX = 3;
    view.amplitudeX = 5;
    // The way back divides by the pixels first and then multiplies by the amplitude, whereas
    // screenX() multiplies first. Swapping the order here would change the last bit of world
    // values.
    EXPECT_EQ(view.worldX(182), (1.0L / 3) * 5);
    EXPECT_NE(view.worldX(182), 5.0L / 3);
}

// Values beyond the 32-bit range stop at its ends. Since screenY() subtracts, a large positive
// value ends at Int32Max for x but at Int32Min for y. NaN has no direction, and gives Int32Min on
// both axes.
TEST(PlotViewTransform, FarAndUndefinedValuesSaturate) {
    const PlotView view = fittedView(580, 440);
    struct Case {
        long double value;
        std::int32_t x, y;
    };
    const Case cases[] = {
        {1e30L, Int32Max, Int32Min},           {-1e30L, Int32Min, Int32Max},
        {1e4000L, Int32Max, Int32Min},         {UndefinedValue, Int32Max, Int32Min},
        {-UndefinedValue, Int32Min, Int32Max}, {Nan, Int32Min, Int32Min},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::showValue(c.value));
        EXPECT_EQ(view.screenX(c.value), c.x);
        EXPECT_EQ(view.screenY(c.value), c.y);
    }
    // Just inside the range truncates; the next pixel out saturates.
    PlotView edge = unitView();
    edge.originX = 0;
    // 2147483647.9 reaches Int32Max by truncation and 2147483648.0 by saturation. At the lower
    // end, -2147483648.9 still truncates to Int32Min, which is a valid result and not an overflow.
    EXPECT_EQ(edge.screenX(2147483647.9L), Int32Max);
    EXPECT_EQ(edge.screenX(2147483648.0L), Int32Max);
    EXPECT_EQ(edge.screenX(-2147483648.9L), Int32Min);
    EXPECT_EQ(edge.screenX(-2147483646.5L), -2147483646);
}

TEST(PlotViewTransform, ClientDifferenceIsA32BitInteger) {
    PlotView view = unitView();
    view.originX = 181;
    view.originY = 21;
    // INT32_MIN - 181 wraps to INT32_MAX - 180 instead of overflowing.
    EXPECT_EQ(view.worldX(Int32Min), static_cast<long double>(Int32Max - 180));
    // For y the pixel is subtracted from the origin: 21 - INT32_MIN is 2^31 + 21, which wraps to
    // INT32_MIN + 21.
    EXPECT_EQ(view.worldY(Int32Min), static_cast<long double>(Int32Min + 21));
}

// --- Polylines and marker ---------------------------------------------------------------

TEST(PlotViewLineToWorld, PanelStatusLineAndUndefinedPointsOnlyMove) {
    const PlotView view = unitView();
    struct Case {
        long double x, y;
        bool draws;
        int px, py;
    };
    // A line is drawn only to a defined point whose pixel has x above 180 and y above 20.
    // Definedness must be tested on the world value: 1e30 and UndefinedValue both land on
    // Int32Max, yet only the first one draws. In the same way -UndefinedValue as y gives Int32Max,
    // well below the status line, and still only moves.
    const Case cases[] = {
        {-20, 79, false, 180, 21}, // x = 180 is panel
        {-19, 79, true, 181, 21},  // first pixel of the plot area
        {-19, 80, false, 181, 20}, // y = 20 is status line
        {300, -300, true, 500, 400},
        {1e30L, 0, true, Int32Max, 100}, // far, but a real point: the surface clips
        {-1e30L, 0, false, Int32Min, 100},
        {UndefinedValue, 0, false, Int32Max, 100},
        {0, UndefinedValue, false, 200, Int32Min},
        {0, -UndefinedValue, false, 200, Int32Max},
        {Nan, 0, false, Int32Min, 100},
        {0, Nan, false, 200, Int32Min},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << testing::showValue(c.x) << ", " << testing::showValue(c.y));
        RecordingSurface surface;
        // The pen starts at a pixel that none of the cases expects, so a matching position can
        // only come from lineToWorld(). Clearing the record afterwards keeps this setup move out
        // of the call count.
        surface.moveTo(300, 300);
        surface.clearRecord();
        view.lineToWorld(surface, c.x, c.y);
        // Each point makes one call, a move or a line. The position has to follow in both cases,
        // because the next stroke starts from it.
        ASSERT_EQ(surface.calls().size(), 1u);
        EXPECT_EQ(surface.calls()[0].kind, c.draws ? Kind::LineTo : Kind::MoveTo);
        EXPECT_EQ(surface.position(), std::make_pair(c.px, c.py));
    }
}

// XOR drawing makes a second identical call erase the first, so both calls must give exactly the
// same two strokes, 5 pixels to each side of the centre pixel. The surface's previous mode has to
// come back afterwards, or later drawing would be combined with XOR too.
TEST(PlotViewMarker, XorCrossRestoresTheRasterOp) {
    const PlotView view = unitView();
    for (const RasterOp previous : {RasterOp::Copy, RasterOp::Xor}) {
        RecordingSurface surface;
        surface.setRasterOp(previous);
        surface.clearRecord();
        view.drawMarker(surface, 10, 20); // pixel (210, 80)
        view.drawMarker(surface, 10, 20);
        const std::vector<Segment> cross = {
            {205, 80, 215, 80, {}, RasterOp::Xor},
            {210, 75, 210, 85, {}, RasterOp::Xor},
        };
        const std::vector<Segment> twice = {cross[0], cross[1], cross[0], cross[1]};
        EXPECT_EQ(surface.segments(), twice);
        EXPECT_EQ(surface.rasterOp(), previous);
        // The mode is set at the start and put back at the end even if it was Xor already; both
        // starting modes go through the same calls.
        EXPECT_EQ(surface.calls().front().kind, Kind::SetRasterOp);
        EXPECT_EQ(surface.calls().back().kind, Kind::SetRasterOp);
        EXPECT_EQ(surface.count(Kind::SetPen), 0u); // the caller's pen
    }
}

// One undefined coordinate is enough to suppress the marker. The test has to come before the
// raster operation is changed, as no call at all may reach the surface.
TEST(PlotViewMarker, NothingAtAnUndefinedCoordinate) {
    const PlotView view = unitView();
    for (const auto& [x, y] : {std::pair{UndefinedValue, 1.0L},
                               {1.0L, UndefinedValue},
                               {UndefinedValue, UndefinedValue},
                               {Nan, 0.0L}}) {
        RecordingSurface surface;
        view.drawMarker(surface, x, y);
        EXPECT_TRUE(surface.calls().empty());
    }
}

// 1e30 is far but defined, so a marker is still drawn, at the saturated pixel. Adding the 5 pixel
// arm to Int32Max would overflow, so the outer arm ends at Int32Max and only the inner one keeps
// its length.
TEST(PlotViewMarker, FarMarkerStaysInRange) {
    const PlotView view = unitView();
    RecordingSurface surface;
    view.drawMarker(surface, 1e30L, -1e30L);
    const std::vector<Segment> expected = {
        {Int32Max - 5, Int32Max, Int32Max, Int32Max, {}, RasterOp::Xor},
        {Int32Max, Int32Max - 5, Int32Max, Int32Max, {}, RasterOp::Xor},
    };
    EXPECT_EQ(surface.segments(), expected);
}

// --- Stored curves ----------------------------------------------------------------------

TEST(PlotViewCurve, StrokesBetweenStoredPoints) {
    const PlotView view = unitView();
    const Pen pen{{1, 2, 3}, 2};
    struct Case {
        const char* name;
        CurveRecord record;
        std::vector<Segment> strokes;
    };
    // Pixels are (200 + x, 100 - y). In the crossing case, x = -30 gives column 170, inside the
    // panel: the curve only moves there, and the next point then draws from 170 to 210. After an
    // undefined point the next one only moves, so the following stroke starts at 210.
    const Case cases[] = {
        {"one point", curveOf({{10, 10}}), {}},
        {"all in the panel", curveOf({{-100, 10}, {-50, 10}, {-21, -50}}), {}},
        {"all over the status line", curveOf({{10, 90}, {50, 85}}), {}},
        {"plain",
         curveOf({{0, 0}, {10, -10}, {20, 0}}),
         {{200, 100, 210, 110, pen}, {210, 110, 220, 100, pen}}},
        // The head is moved to without a test, so a stroke may start in the panel.
        {"head in the panel", curveOf({{-100, 0}, {0, 0}}), {{100, 100, 200, 100, pen}}},
        // No stroke into the panel point, one out of it.
        {"crossing the panel", curveOf({{0, 0}, {-30, 0}, {10, 0}}), {{170, 100, 210, 100, pen}}},
        // Neither into nor out of an undefined point.
        {"undefined point",
         curveOf({{0, 0}, {UndefinedValue, 0}, {10, 0}, {20, 0}}),
         {{210, 100, 220, 100, pen}}},
        {"undefined head", curveOf({{0, UndefinedValue}, {10, 0}, {20, 0}}), {{210, 100, 220, 100, pen}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSurface surface;
        view.drawCurve(surface, c.record, pen);
        EXPECT_EQ(surface.segments(), c.strokes);
        ASSERT_FALSE(surface.calls().empty());
        EXPECT_EQ(surface.calls()[0].kind, Kind::SetPen);
        EXPECT_EQ(surface.calls()[1].kind, Kind::MoveTo);
        // One SetPen, a MoveTo for the head and one call for each further point: a record of n
        // points makes n + 1 calls. The single-point record therefore still makes two, though it
        // has no stroke.
        EXPECT_EQ(surface.calls().size(), c.record.size() + 1);
    }
}

// An empty record has no head to move to, so the function must leave before it touches the
// surface; not even the pen is selected.
TEST(PlotViewCurve, EmptyRecordDrawsNothing) {
    RecordingSurface surface;
    unitView().drawCurve(surface, CurveRecord{}, Pen{});
    EXPECT_TRUE(surface.calls().empty());
}

TEST(PlotViewCurve, FunctionCurvesInOrderWithTheFunctionsPen) {
    const PlotView view = unitView();
    FunctionDef function;
    function.pen = Pen{{9, 8, 7}, 3};
    function.curves.append(std::make_unique<CurveRecord>(curveOf({{0, 0}, {1, 0}})));
    function.curves.append(std::make_unique<CurveRecord>(curveOf({{5, 5}})));
    function.curves.append(std::make_unique<CurveRecord>(curveOf({{2, 2}, {3, 3}})));

    RecordingSurface surface;
    view.drawFunctionCurves(surface, function);
    const std::vector<Segment> expected = {{200, 100, 201, 100, function.pen},
                                           {202, 98, 203, 97, function.pen}};
    EXPECT_EQ(surface.segments(), expected);
    // The pen is selected once for each curve, including the middle one, whose single point leaves
    // no stroke.
    EXPECT_EQ(surface.count(Kind::SetPen), 3u);

    // The visible flag is checked before any call, so a hidden function does not change the
    // surface's pen either.
    function.visible = 0;
    RecordingSurface hidden;
    view.drawFunctionCurves(hidden, function);
    EXPECT_TRUE(hidden.calls().empty());
}

// --- The picture ------------------------------------------------------------------------

class PlotViewPicture : public ::testing::Test {
  protected:
    // The fixture's view and surface share the same 580 by 440 client. The list starts with just
    // the entry at index 0, which is the template's place, so a picture holds no curves until a
    // test adds a function.
    PlotViewPicture() : view(fittedView(580, 440)), surface(580, 440) {
        view.axesPen = Pen{{255, 255, 0}, 1};
        functions.append(std::make_unique<FunctionDef>());
    }

    // Vertical strokes 10 pixels high across the horizontal axis (horizontal ticks).
    std::vector<int> tickColumns() const {
        // Columns come back in drawing order with duplicates kept. The vertical axis itself does
        // not match, because it runs from 440 up to 20. A stored curve with a stroke of this shape
        // would be counted as well, so tests that count ticks draw no curves.
        std::vector<int> columns;
        for (const Segment& s : surface.segments())
            if (s.fromX == s.toX && s.toY - s.fromY == 10) columns.push_back(s.fromX);
        return columns;
    }
    std::vector<int> tickRows() const {
        std::vector<int> rows;
        for (const Segment& s : surface.segments())
            if (s.fromY == s.toY && s.toX - s.fromX == 10) rows.push_back(s.fromY);
        return rows;
    }

    PlotView view;
    RecordingSurface surface;
    FunctionList functions;
};

TEST_F(PlotViewPicture, DefaultViewBackgroundAxesAndTicks) {
    // The colour is set explicitly so that a picture drawn with some fixed brush would fail. The
    // order matters too: the rectangle covers the whole client, so anything drawn before it would
    // be lost.
    view.backgroundBrush = Brush{{0, 0, 40}};
    view.drawPicture(surface, functions);

    const auto& calls = surface.calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, Kind::SetBrush);
    EXPECT_EQ(calls[0].brush, view.backgroundBrush);
    EXPECT_EQ(calls[1].kind, Kind::SetPen);
    EXPECT_EQ(calls[1].pen, (Pen{{0, 0, 0}, 1}));
    EXPECT_EQ(calls[2].kind, Kind::Rectangle);
    EXPECT_EQ(std::vector<int>({calls[2].x, calls[2].y, calls[2].right, calls[2].bottom}),
              std::vector<int>({0, 0, 580, 440}));
    EXPECT_EQ(calls[3].kind, Kind::SetPen);
    EXPECT_EQ(calls[3].pen, view.axesPen);

    // 52.5 pixels a unit: the ticks at 1, 3, -1 and -3 truncate; none at 4 or -4 (590, 170).
    const Pen& p = view.axesPen;
    // The axis lines come first, then four runs of ticks: right, left, up, down. Each run starts
    // at the centre, so the tick there is drawn twice. To the right, 380 + 52.5 = 432.5 gives 432;
    // to the left, 380 - 52.5 = 327.5 gives 327.
    const std::vector<Segment> expected = {
        {170, 230, 590, 230, p}, {380, 440, 380, 20, p},  {380, 225, 380, 235, p}, {432, 225, 432, 235, p},
        {485, 225, 485, 235, p}, {537, 225, 537, 235, p}, {380, 225, 380, 235, p}, {327, 225, 327, 235, p},
        {275, 225, 275, 235, p}, {222, 225, 222, 235, p}, {375, 230, 385, 230, p}, {375, 177, 385, 177, p},
        {375, 125, 385, 125, p}, {375, 72, 385, 72, p},   {375, 230, 385, 230, p}, {375, 282, 385, 282, p},
        {375, 335, 385, 335, p}, {375, 387, 385, 387, p},
    };
    EXPECT_EQ(surface.segments(), expected);
}

TEST_F(PlotViewPicture, TicksMeasuredFromTheViewCentre) {
    view.centreX = 0.5L;
    view.axesX = 1.25L;
    view.drawPicture(surface, functions);
    // t = 0.5, 1.5, 2.5, 3.5 and 0.5, -0.5, -1.5, -2.5: at 0.5 + k, not at the axes centre;
    // 4.5 and -3.5 are the ends.
    EXPECT_EQ(tickColumns(), std::vector<int>({380, 432, 485, 537, 380, 327, 275, 222}));
    // The vertical axis at 1.25 is still inside the view from -3.5 to 4.5, so it keeps its eight
    // ticks; moving it changes where they sit, not how many there are.
    EXPECT_EQ(tickRows().size(), 8u);
}

TEST_F(PlotViewPicture, AxisOutsideTheViewHasNoTicks) {
    struct Case {
        long double axesX, axesY;
        std::size_t columns, rows;
    };
    // Column ticks sit on the horizontal axis, so they depend on axesY, and row ticks on axesX.
    // With amplitude 4 and centre 0, an axis at exactly 4 or -4 counts as outside and loses its
    // ticks, while the other axis keeps its eight.
    const Case cases[] = {
        {0, 4, 0, 8}, // on the edge: the bounds are strict
        {0, -10, 0, 8},
        {-4, 0, 8, 0},
        {1e30L, 1e30L, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << testing::showValue(c.axesX) << ", " << testing::showValue(c.axesY));
        view.axesX = c.axesX;
        view.axesY = c.axesY;
        surface.clearRecord();
        view.drawPicture(surface, functions);
        EXPECT_EQ(tickColumns().size(), c.columns);
        EXPECT_EQ(tickRows().size(), c.rows);
        // Both axis lines are drawn anyway (the surface clips them).
        const auto& s = surface.segments();
        ASSERT_GE(s.size(), 2u);
        // The expected position goes through screenY() because an axis at 1e30 saturates; its line
        // is then drawn at that far pixel.
        EXPECT_EQ(s[0], (Segment{170, view.screenY(c.axesY), 590, view.screenY(c.axesY), view.axesPen}));
        EXPECT_EQ(s[1], (Segment{view.screenX(c.axesX), 440, view.screenX(c.axesX), 20, view.axesPen}));
    }
}

TEST_F(PlotViewPicture, DenseTicksPaintTheSameColumnsWithFewerStrokes) {
    // One unit is 52.5 pixels, so these scales put the ticks about 0.05, 0.49, 0.79 and 1.58
    // pixels apart. The first two are closer than half a pixel and need thinning; 0.0093 is just
    // below that limit.
    for (const long double scale : {0.001L, 0.0093L, 0.015L, 0.03L}) {
        SCOPED_TRACE(testing::showValue(scale));
        view.scaleX = scale;
        view.axesY = 0;
        surface.clearRecord();
        view.drawPicture(surface, functions);

        // Every tick a scale step apart, as the picture would be without the thinning.
        std::set<int> reference;
        // The loops add the scale step by step from the centre and stop strictly before each end,
        // with the same bounds as the picture, so the two sets of columns can be compared exactly.
        for (long double t = view.centreX; t < view.centreX + view.amplitudeX; t += scale)
            reference.insert(view.screenX(t));
        for (long double t = view.centreX; t > view.centreX - view.amplitudeX; t -= scale)
            reference.insert(view.screenX(t));

        const std::vector<int> columns = tickColumns();
        // Sets are compared because several ticks may fall on one column; thinning may drop
        // repeats but must not leave out a column.
        EXPECT_EQ(std::set<int>(columns.begin(), columns.end()), reference);
        // Both runs together at two ticks a pixel over 210 pixels each.
        EXPECT_LE(columns.size(), 2u * 2 * 210 + 2);
    }
}

TEST_F(PlotViewPicture, TickLoopsEndWhateverTheValues) {
    struct Case {
        const char* name;
        long double centre, amplitude, scale;
        std::size_t maxTicks; // both runs of one axis
    };
    // The first two cases would need an astronomical number of steps, so only the thinning to two
    // ticks a pixel ends them. In the third, neighbouring long doubles near 1E+20 are 8 apart with
    // a 64-bit mantissa, so adding 2.4 changes nothing and the loop must notice that. A scale that
    // is zero, negative, NaN or infinite leaves just the centre tick of each run.
    const Case cases[] = {
        {"amplitude 1E+4000", 0, 1e4000L, 1, 2 * 2 * 210 + 2},
        {"scale 1E-4000", 0, 4, 1e-4000L, 2 * 2 * 210 + 2},
        {"no progress against a huge centre", 1e20L, 1000, 1e-3L, 2}, // 1E+20 + 2.4 rounds back
        {"zero scale", 0, 4, 0, 2},
        {"negative scale", 0, 4, -1, 2},
        {"NaN scale", 0, 4, Nan, 2},
        {"infinite scale", 0, 4, UndefinedValue, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Putting the axis on the centre keeps it inside the view for every case, even with a
        // centre of 1E+20.
        view.centreX = view.axesX = c.centre;
        view.amplitudeX = c.amplitude;
        view.scaleX = c.scale;
        surface.clearRecord();
        view.drawPicture(surface, functions);
        const std::vector<int> columns = tickColumns();
        EXPECT_LE(columns.size(), c.maxTicks);
        // Together with the upper limit of 2, this makes the count exact for the cases where the
        // loop cannot advance.
        ASSERT_GE(columns.size(), 2u);
        EXPECT_EQ(columns[0], view.originX); // the centre tick starts each run
    }
}

// Thinned ticks are half a pixel apart, so truncation hits each column at least once. A step above
// one pixel would leave gaps in what should look like a solid band of 420 columns.
TEST_F(PlotViewPicture, HugeAmplitudeFillsTheAxisWithoutGaps) {
    view.amplitudeX = 1e4000L;
    view.drawPicture(surface, functions);
    const std::vector<int> columns = tickColumns();
    const std::set<int> painted(columns.begin(), columns.end());
    // From just inside the left end (170.5 truncates to 170) to just before the right (590).
    EXPECT_EQ(*painted.begin(), 170);
    EXPECT_EQ(*painted.rbegin(), 589);
    EXPECT_EQ(painted.size(), 589u - 170u + 1u);
}

// With a scale of 1 the ticks are 10 pixels apart, so thinning by pixels does not apply, yet each
// run would have 1E+14 of them. A separate limit on the number of ticks has to end the loops.
TEST_F(PlotViewPicture, AbsurdPixelExtentsStayBounded) {
    view.pixelsX = 1e15L;
    view.amplitudeX = 1e14L;
    view.drawPicture(surface, functions);
    EXPECT_LE(tickColumns().size(), std::size_t{1} << 19);
}

TEST_F(PlotViewPicture, StoredCurvesOfVisibleUserFunctionsOnly) {
    // Each function gets its own pen colour, by which its strokes can be recognised in the
    // recorded segments.
    const auto addFunction = [&](Rgb colour, std::uint8_t visible) {
        auto function = std::make_unique<FunctionDef>();
        function->pen = Pen{colour, 1};
        function->visible = visible;
        function->curves.append(std::make_unique<CurveRecord>(curveOf({{0, 0}, {1, 1}})));
        functions.append(std::move(function));
    };
    // The template at index 0 is never drawn, even with a curve.
    functions[0].curves.append(std::make_unique<CurveRecord>(curveOf({{0, 0}, {-1, -1}})));
    functions[0].pen = Pen{{1, 1, 1}, 1};
    addFunction({2, 2, 2}, 1);
    addFunction({3, 3, 3}, 0);
    addFunction({4, 4, 4}, 1);

    view.drawPicture(surface, functions);
    std::vector<Rgb> drawn;
    // Axes and ticks use the axes pen, so every other pen belongs to a curve. The template's
    // colour would appear in this list if its curve were drawn.
    for (const Segment& s : surface.segments())
        if (!(s.pen == view.axesPen)) drawn.push_back(s.pen.colour);
    EXPECT_EQ(drawn, std::vector<Rgb>({{2, 2, 2}, {4, 4, 4}}));
    // The curves come after the ticks.
    EXPECT_EQ(surface.segments().back().pen.colour, (Rgb{4, 4, 4}));
}

// --- Radius bounds ----------------------------------------------------------------------

TEST(PlotViewRadius, BoundsOfTheVisibleRectangle) {
    struct Case {
        long double centreX, amplitudeX, centreY, amplitudeY;
        long double min, max;
    };
    // The minimum is the distance to the nearest point of the rectangle, which need not be a
    // corner: for x in [-10, 10] and y in [1, 3] it is (0, 1), at distance 1. The maximum always
    // lies at a corner, here (10, 3). In the last case the amplitude of 1 is lost beside 1E+4000,
    // so both bounds agree; squaring such a value directly would overflow.
    const Case cases[] = {
        {0, 4, 0, 4, 0, std::sqrt(32.0L)},         // contains the origin
        {1, 1, 1, 1, 0, std::sqrt(8.0L)},          // origin on a corner
        {0, 10, 2, 1, 1, std::hypot(10.0L, 3.0L)}, // x in [-10, 10], y in [1, 3]
        {2, 1, 0, 2, 1, std::hypot(3.0L, 2.0L)},   // x in [1, 3], y in [-2, 2]
        {2, 1, 3, 1, std::sqrt(5.0L), 5},          // x in [1, 3], y in [2, 4]
        {-2, 1, -3, 1, std::sqrt(5.0L), 5},
        {0, 1, -1e4000L, 1, 1e4000L, 1e4000L}, // as far as the search starts
    };
    for (const Case& c : cases) {
        // The view is not fitted to a client, as the bounds follow from centre and amplitude
        // alone.
        PlotView view;
        view.centreX = c.centreX;
        view.amplitudeX = c.amplitudeX;
        view.centreY = c.centreY;
        view.amplitudeY = c.amplitudeY;
        SCOPED_TRACE(::testing::Message()
                     << testing::showValue(c.centreX) << " " << testing::showValue(c.centreY));
        EXPECT_CLOSE(view.radiusMin(), c.min);
        EXPECT_CLOSE(view.radiusMax(), c.max);
    }
}

// --- Coordinates display ----------------------------------------------------------------

TEST(PlotViewText, Exponent10) {
    struct Case {
        long double value;
        std::int16_t exponent;
    };
    // The result is the decimal exponent rounded down, with the sign of the value ignored: 0.002
    // is 2E-3 and gives -3, where truncating its logarithm of about -2.7 would give -2. Zero and
    // UndefinedValue return the ends of the int16_t range, far outside any real exponent, so they
    // compare as smaller or larger than every number.
    const Case cases[] = {
        {1, 0},
        {9.99L, 0},
        {10, 1},
        {-250, 2},
        {0.5L, -1},
        {0.002L, -3},
        {3e4000L, 4000},
        {3e-4000L, -4000},
        {std::numeric_limits<long double>::max(), 4932},
        {std::numeric_limits<long double>::denorm_min(), -4951},
        {0, std::numeric_limits<std::int16_t>::min()},
        {UndefinedValue, std::numeric_limits<std::int16_t>::max()},
        {Nan, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exponent10(c.value), c.exponent) << testing::showValue(c.value);
}

TEST(PlotViewText, DisplayPrecision) {
    struct Case {
        long double centre, range;
        int precision;
    };
    // The precision is 3 plus the amount d by which the centre's exponent exceeds that of the
    // range. For 2000 and 0.02 that is 3 - (-2) = 5, giving 8 digits. A negative d counts as 0,
    // and the result stops at 36. A range of 0 has the lowest int16_t value as its exponent, so it
    // ends at the cap.
    const Case cases[] = {
        {0, 1e-30L, 3},                 // a centre at zero never asks for more
        {1, 4, 3},       {5, 1e10L, 3}, // d < 0
        {2000, 4, 6},    {2000, 0.02L, 8}, {-2000, -0.02L, 8},
        {1, 2e-30L, 33}, {1e100L, 1, 36}, // capped so that the line fits its buffer
        {1, 0, 36},
    };
    for (const Case& c : cases)
        EXPECT_EQ(displayPrecision(c.centre, c.range), c.precision)
            << testing::showValue(c.centre) << " " << testing::showValue(c.range);
}

TEST(PlotViewText, CoordinatesAtTheDefaultView) {
    const PlotView view = fittedView(580, 440);
    VariableCells cells;
    // Besides returning the texts, the call writes radius and angle to the cells at full
    // precision. The angle is shown with one more decimal than the other three values.
    const CoordinateTexts texts = formatCoordinates(view, 1.5L, -2, cells);
    EXPECT_EQ(texts.x, "x = 1.500E+00");
    EXPECT_EQ(texts.y, "y = -2.000E+00");
    EXPECT_EQ(texts.r, "r = 2.500E+00");
    EXPECT_EQ(texts.a, "a = -9.2730E-01");
    EXPECT_EQ(cells.cellR, 2.5L);
    EXPECT_EQ(cells.cellA, std::atan2(-2.0L, 1.5L));
}

TEST(PlotViewText, OriginHasNoAngle) {
    const PlotView view = fittedView(580, 440);
    VariableCells cells;
    // The values preset here show which cells are written: at the origin the angle keeps its old
    // 0.75 while the radius is replaced by 0.
    cells.cellA = 0.75L;
    cells.cellR = 9;
    const CoordinateTexts texts = formatCoordinates(view, 0, 0, cells);
    EXPECT_EQ(texts.a, "a not defined");
    EXPECT_EQ(cells.cellA, 0.75L);
    EXPECT_EQ(texts.r, "r = 0.000E+00");
    EXPECT_EQ(cells.cellR, 0);
}

// The interval is open at -pi and closed at pi, so a point on the negative x axis gives +3.1416.
TEST(PlotViewText, AngleInHalfOpenInterval) {
    const PlotView view = fittedView(580, 440);
    VariableCells cells;
    EXPECT_EQ(formatCoordinates(view, -1, 0, cells).a, "a = 3.1416E+00");
    EXPECT_EQ(formatCoordinates(view, 0, -3, cells).a, "a = -1.5708E+00");
}

TEST(PlotViewText, SmallViewFarFromZeroShowsMoreDigits) {
    PlotView view = fittedView(580, 440);
    view.centreX = 2000;
    view.amplitudeX = 0.02L;
    VariableCells cells;
    // The centre of 2000 has exponent 3 and the amplitude of 0.02 has -2, so x gets 3 + 5 = 8
    // decimals. The precision is chosen for each axis: y has centre 0 and stays at 3.
    const CoordinateTexts texts = formatCoordinates(view, 2000.5L, 0.25L, cells);
    EXPECT_EQ(texts.x, "x = 2.00050000E+03");
    EXPECT_EQ(texts.y, "y = 2.500E-01");
}

TEST(PlotViewText, LinesFitTheirBufferAndReadBack) {
    struct Case {
        long double centre, amplitude, x, y;
    };
    // The second case drives the exponent difference to 8000, so the precision cap applies while
    // the values have four-digit exponents. None of the points is the origin, whose angle line has
    // no number to read back.
    const Case cases[] = {
        {0, 4, 1.25L, -3},
        {1e4000L, 1e-4000L, -1e-4900L, -1.2345678901234567890e4900L},
        {-1e300L, 1e-300L, -1.0000000000000000001e300L, 0.1L},
        {1, 1e-18L, 1.000000000000000001L, 1},
    };
    for (const Case& c : cases) {
        PlotView view = fittedView(580, 440);
        view.centreX = view.centreY = c.centre;
        view.amplitudeX = view.amplitudeY = c.amplitude;
        VariableCells cells;
        const CoordinateTexts texts = formatCoordinates(view, c.x, c.y, cells);
        for (const std::string* line : {&texts.x, &texts.y, &texts.r, &texts.a}) {
            SCOPED_TRACE(*line);
            // The longest coordinate line is 4 characters of label, a sign, a digit, the point, 36
            // decimals and an exponent such as E+4900: 4 + 1 + 1 + 1 + 36 + 6 = 49. Raising the
            // precision cap would break this limit.
            EXPECT_LE(line->size(), 49u);
            long double back = 0;
            // Skips the label, for example "x = ", which has 4 characters in all four lines.
            ASSERT_EQ(std::sscanf(line->c_str() + 4, "%Le", &back), 1);
            const long double value = line == &texts.x   ? c.x
                                      : line == &texts.y ? c.y
                                      : line == &texts.r ? cells.cellR
                                                         : cells.cellA;
            // With three decimals the rounding error can reach 5E-4 of the leading digit's unit,
            // so a tighter tolerance would fail on correct output.
            EXPECT_CLOSE_TOL(back, value, 1e-3L);
        }
    }
}

TEST(PlotViewText, UndefinedPointIsShownNotComputed) {
    const PlotView view = fittedView(580, 440);
    VariableCells cells;
    const CoordinateTexts texts = formatCoordinates(view, UndefinedValue, Nan, cells);
    EXPECT_EQ(texts.x, "x = INF");
    // Only the label is compared, because the C library may print NaN with or without a sign.
    EXPECT_EQ(texts.y.substr(0, 4), "y = ");
    // std::hypot by itself returns infinity when one argument is infinite and the other is NaN;
    // the stored radius has to be NaN here.
    EXPECT_TRUE(std::isnan(cells.cellR));
}

} // namespace
} // namespace drovan
