// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/FieldPicture.h"

#include "platform/RecordingSurface.h"
#include "tracers/TracerFixture.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace drovan {
namespace {

using testing::RecordingSurface;
using Segment = RecordingSurface::Segment;

constexpr Rgb FieldColour{100, 110, 120};

// The default window of 580 x 440: origin pixel (380, 230), 210 pixels to the amplitude 4.
class FieldPicture : public testing::TracerFixture {
  protected:
    RecordingSurface surface{ClientWidth, ClientHeight};
    const PixelArea area{PANEL_WIDTH, STATUS_HEIGHT, ClientWidth, ClientHeight};

    int draw(const FunctionDef& function) {
        surface.clearRecord();
        return drawDirectionField(surface, view, function, cells, area, FieldColour);
    }
    // The stroke centred on the grid pixel, if any (the segment, not a stroke of a head).
    std::optional<Segment> segmentAt(int gx, int gy) const {
        for (const Segment& s : surface.segments())
            if (s.fromX + s.toX == 2 * gx && s.fromY + s.toY == 2 * gy) return s;
        return std::nullopt;
    }
    // The world slope angle of a drawn stroke, folded into (−π/2, π/2].
    long double worldAngle(const Segment& s) const {
        const long double dx = (s.toX - s.fromX) * view.amplitudeX / view.pixelsX;
        const long double dy = -(s.toY - s.fromY) * view.amplitudeY / view.pixelsY;
        long double angle = std::atan2(dy, dx);
        if (angle > Pi / 2) angle -= Pi;
        if (angle <= -Pi / 2) angle += Pi;
        return angle;
    }
    static constexpr long double Pi = 3.14159265358979323846L;
    // A segment 16 pixels long with both ends rounded to pixels is off its direction by at
    // most atan(0.5·√2 / 8).
    static constexpr double AngleTolerance = 0.09;
};

TEST_F(FieldPicture, EachSegmentHasTheSlopeOfTheEquationAtItsGridPixel) {
    const FunctionDef& f = define(DiffEqOrder1, 0, "x-y");
    const int drawn = draw(f);
    // Columns 190 < 380 + 24k < 571 and rows 30 < 230 + 24k < 431: 15 by 17 grid pixels,
    // each with a segment, as x − y is defined everywhere.
    EXPECT_EQ(drawn, 15 * 17);
    EXPECT_EQ(surface.segments().size(), static_cast<std::size_t>(drawn));
    const int grid[][2] = {{380, 230}, {428, 206}, {404, 326}, {236, 62}, {548, 422}, {212, 230}, {380, 38}};
    for (const auto& [gx, gy] : grid) {
        SCOPED_TRACE(std::to_string(gx) + "," + std::to_string(gy));
        const std::optional<Segment> s = segmentAt(gx, gy);
        ASSERT_TRUE(s.has_value());
        const long double x = view.worldX(gx);
        const long double y = view.worldY(gy);
        EXPECT_NEAR(static_cast<double>(worldAngle(*s)), static_cast<double>(std::atan(x - y)),
                    AngleTolerance);
        EXPECT_EQ(s->pen, (Pen{FieldColour, 1}));
    }
    // The same length on the screen everywhere, whatever |f|; and whole inside the plot area.
    for (const Segment& s : surface.segments()) {
        const double length = std::hypot(s.toX - s.fromX, s.toY - s.fromY);
        EXPECT_GE(length, 14.5);
        EXPECT_LE(length, 17.5);
        for (const int px : {s.fromX, s.toX})
            EXPECT_TRUE(px > PANEL_WIDTH && px < ClientWidth) << s;
        for (const int py : {s.fromY, s.toY})
            EXPECT_TRUE(py > STATUS_HEIGHT && py < ClientHeight) << s;
    }
}

TEST_F(FieldPicture, UnequalAmplitudesTurnTheSegmentsAsTheCurvesTurn) {
    // With y stretched by 4 on the screen, the slope 1 of y' = 1 is drawn at atan(4) from the
    // horizontal (measured on the screen), still the world slope 1.
    view.amplitudeY = 1;
    const FunctionDef& f = define(DiffEqOrder1, 0, "1");
    draw(f);
    const std::optional<Segment> s = segmentAt(380, 230);
    ASSERT_TRUE(s.has_value());
    EXPECT_NEAR(std::atan2(-(s->toY - s->fromY), s->toX - s->fromX), std::atan(4.0), AngleTolerance);
    EXPECT_NEAR(static_cast<double>(worldAngle(*s)), Pi / 4, 0.03);
}

TEST_F(FieldPicture, NoSegmentWhereTheFieldIsUndefinedOrZero) {
    // y' = 1/x: undefined on the column of x = 0, defined everywhere else.
    const FunctionDef& slope = define(DiffEqOrder1, 0, "1/x");
    EXPECT_EQ(draw(slope), 15 * 17 - 17);
    for (int gy = 38; gy < 431; gy += 24)
        EXPECT_FALSE(segmentAt(380, gy).has_value()) << gy;
    EXPECT_TRUE(segmentAt(404, 230).has_value());

    // x' = x, y' = y vanishes at the origin only.
    const FunctionDef& node = define(DiffEqOrder1, 2, "x, y");
    EXPECT_EQ(draw(node), 15 * 17 - 1);
    EXPECT_FALSE(segmentAt(380, 230).has_value());

    // x' = f(y, x) = sqrt(x) is undefined left of the axis.
    const FunctionDef& root = define(DiffEqOrder1, 1, "sqrt(x)");
    EXPECT_EQ(draw(root), 8 * 17);
}

TEST_F(FieldPicture, ASystemsSegmentsPointAlongTheSenseOfTravel) {
    // x' = −y, y' = x turns anticlockwise: at (x, 0) with x > 0 it goes up, at (−x, 0) down.
    const FunctionDef& rotation = define(DiffEqOrder1, 2, "-y, x");
    const int drawn = draw(rotation);
    EXPECT_EQ(drawn, 15 * 17 - 1);
    // A segment and the two strokes of its head.
    EXPECT_EQ(surface.segments().size(), static_cast<std::size_t>(3 * drawn));
    const auto tipOf = [&](int gx, int gy) {
        const std::optional<Segment> s = segmentAt(gx, gy);
        EXPECT_TRUE(s.has_value());
        return s ? std::pair{s->toX, s->toY} : std::pair{0, 0};
    };
    EXPECT_EQ(tipOf(452, 230), std::pair(452, 222));
    EXPECT_EQ(tipOf(308, 230), std::pair(308, 238));
    EXPECT_EQ(tipOf(380, 182), std::pair(372, 182));
    // The head's strokes start at the tip and go back on both sides of the segment.
    const std::vector<Segment>& strokes = surface.segments();
    for (std::size_t i = 0; i + 2 < strokes.size(); i += 3) {
        const Segment& s = strokes[i];
        for (const Segment& head : {strokes[i + 1], strokes[i + 2]}) {
            EXPECT_EQ(std::pair(head.fromX, head.fromY), std::pair(s.toX, s.toY));
            const int along =
                (head.toX - head.fromX) * (s.toX - s.fromX) + (head.toY - head.fromY) * (s.toY - s.fromY);
            EXPECT_LT(along, 0) << s << " " << head;
        }
        const int side1 = (s.toX - s.fromX) * (strokes[i + 1].toY - s.toY) -
                          (s.toY - s.fromY) * (strokes[i + 1].toX - s.toX);
        const int side2 = (s.toX - s.fromX) * (strokes[i + 2].toY - s.toY) -
                          (s.toY - s.fromY) * (strokes[i + 2].toX - s.toX);
        EXPECT_LT(side1 * side2, 0) << s;
    }
}

TEST_F(FieldPicture, LevelAndGradientFieldsAreAtRightAnglesAndLeaveTheCellsAlone) {
    // Level curves of x² + 2y² follow (−4y, 2x); gradient lines follow (2x, 4y).
    const FunctionDef& level = define(LevelCurve, 0, "x*x+2*y*y");
    const FunctionDef& gradient = define(LevelGradient, 0, "x*x+2*y*y");
    cells.cellX = 7;
    cells.cellY = 8;
    cells.cellR = 9;
    cells.cellA = 10;
    draw(level);
    const std::vector<Segment> levelSegments = surface.segments();
    draw(gradient);
    const std::vector<Segment> gradientSegments = surface.segments();
    EXPECT_EQ((std::vector<long double>{cells.cellX, cells.cellY, cells.cellR, cells.cellA}),
              (std::vector<long double>{7, 8, 9, 10}));
    ASSERT_EQ(levelSegments.size(), gradientSegments.size());
    for (const auto& [gx, gy] : {std::pair{428, 206}, std::pair{236, 62}, std::pair{500, 398}}) {
        SCOPED_TRACE(std::to_string(gx) + "," + std::to_string(gy));
        const long double x = view.worldX(gx);
        const long double y = view.worldY(gy);
        draw(level);
        const std::optional<Segment> l = segmentAt(gx, gy);
        ASSERT_TRUE(l.has_value());
        const long double expected = std::atan((2 * x) / (-4 * y));
        EXPECT_NEAR(static_cast<double>(worldAngle(*l)), static_cast<double>(expected), AngleTolerance);
        draw(gradient);
        const std::optional<Segment> g = segmentAt(gx, gy);
        ASSERT_TRUE(g.has_value());
        EXPECT_NEAR(static_cast<double>(worldAngle(*g)), static_cast<double>(std::atan((4 * y) / (2 * x))),
                    AngleTolerance);
    }
}

TEST_F(FieldPicture, FunctionsWithoutAFieldDrawNothing) {
    const FunctionDef& explicitFunction = define(Function, 0, "x");
    const FunctionDef& second = define(DiffEqOrder2, 0, "x");
    FunctionDef uncompiled = makeTemplate();
    uncompiled.nature = DiffEqOrder1;
    for (const FunctionDef* f : {&explicitFunction, &second, static_cast<const FunctionDef*>(&uncompiled)}) {
        EXPECT_EQ(draw(*f), 0);
        EXPECT_TRUE(surface.segments().empty());
    }
}

TEST(FieldColour, HalfWayToTheBackground) {
    EXPECT_EQ(dimColour({255, 255, 255}, {0, 0, 0}), (Rgb{127, 127, 127}));
    EXPECT_EQ(dimColour({255, 0, 100}, {255, 255, 255}), (Rgb{255, 127, 177}));
}

} // namespace
} // namespace drovan
