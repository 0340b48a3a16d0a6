// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image/ImageSurface.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace drovan {
namespace {

using Point = std::pair<int, int>;
using Points = std::vector<Point>;

constexpr Rgb white{255, 255, 255};
constexpr Rgb black{0, 0, 0};

// Drops the alpha byte, so that a colour read from a QImage can be compared with one read from the
// surface.
Rgb rgbOf(QRgb value) {
    return {std::uint8_t(qRed(value)), std::uint8_t(qGreen(value)), std::uint8_t(qBlue(value))};
}

// Collects the pixels that are not black, so anything drawn in black goes unseen. The scan runs
// row by row; sorting puts the points in order of x, then y, as the expected lists have them.
Points litPixels(const ImageSurface& surface) {
    Points lit;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (surface.pixel(x, y) != black) lit.push_back({x, y});
    std::sort(lit.begin(), lit.end());
    return lit;
}

// The pixel nearest the ideal line at each step of the major axis, a tie going away from the
// start, the end pixel left out; only those inside a w × h surface. Exact in double for
// coordinates of a few thousand.
Points referenceLine(int x0, int y0, int x1, int y1, int w, int h) {
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    // A line of no length has zero steps: the loop is skipped and the division by steps is never
    // reached.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    Points lit;
    for (int i = 0; i < steps; ++i) {
        // The size of the offset is rounded half up and gets its sign afterwards, which sends ties
        // away from the start in both directions. From (0, 0) to (4, 2), i = 1 gives floor(1 · 2 /
        // 4 + 0.5) = 1 and lights (1, 1); the reverse line lights (3, 1) at that step.
        const double minor = std::floor(double(i) * (xMajor ? std::abs(dy) : std::abs(dx)) / steps + 0.5);
        const int x = xMajor ? x0 + (dx < 0 ? -i : i) : x0 + int(dx < 0 ? -minor : minor);
        const int y = xMajor ? y0 + int(dy < 0 ? -minor : minor) : y0 + (dy < 0 ? -i : i);
        if (x >= 0 && x < w && y >= 0 && y < h) lit.push_back({x, y});
    }
    std::sort(lit.begin(), lit.end());
    return lit;
}

// Draws with the pen a new surface starts with. That pen must not be black, or litPixels would
// find nothing.
Points drawnLine(int w, int h, int x0, int y0, int x1, int y1) {
    ImageSurface surface(w, h);
    surface.moveTo(x0, y0);
    surface.lineTo(x1, y1);
    return litPixels(surface);
}

// A background where every pixel differs, so that an XOR error anywhere shows.
void paintPattern(ImageSurface& surface) {
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            surface.setPixel(x, y,
                             {std::uint8_t(x * 7 + y), std::uint8_t(y * 13 + x * 3), std::uint8_t(x ^ y)});
}

// A linear congruential generator: unsigned arithmetic wraps modulo 2^32, so a given start value
// yields the same sequence in every run. The low byte is dropped because the low bits of such a
// generator repeat after short periods.
std::uint32_t deterministicNext(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

TEST(ImageSurface, NewSurfaceIsBlackRgb32) {
    ImageSurface surface(30, 20);
    ASSERT_FALSE(surface.isNull());
    EXPECT_EQ(surface.width(), 30);
    EXPECT_EQ(surface.height(), 20);
    EXPECT_EQ(surface.image().format(), QImage::Format_RGB32);
    EXPECT_TRUE(litPixels(surface).empty());
}

TEST(ImageSurface, InvalidSizesGiveANullSurfaceThatIgnoresDrawing) {
    // Zero, negative and oversized dimensions. At four bytes a pixel, 100000 x 100000 would take
    // 40 billion bytes, more than an int can count.
    const Point sizes[] = {{0, 10}, {10, 0}, {-1, 5}, {5, INT_MIN}, {100000, 100000}, {INT_MAX, INT_MAX}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        ImageSurface surface(w, h);
        EXPECT_TRUE(surface.isNull());
        EXPECT_EQ(surface.width(), 0);
        EXPECT_EQ(surface.height(), 0);
        // The calls below must have no effect with a thin pen and with a wide one, and reading a
        // pixel gives black.
        surface.moveTo(-3, -3);
        surface.lineTo(10, 10);
        surface.setPen({white, 4});
        surface.lineTo(0, 30);
        surface.rectangle(0, 0, 50, 50);
        surface.setPixel(0, 0, white);
        EXPECT_EQ(surface.pixel(0, 0), black);
    }
}

TEST(ImageSurface, PixelReadsAndWritesClip) {
    ImageSurface surface(4, 3);
    const Rgb colour{12, 34, 56};
    surface.setPixel(3, 2, colour);
    EXPECT_EQ(surface.pixel(3, 2), colour);
    // 12, 34 and 56 are 0c, 22 and 38 in hexadecimal, under an alpha byte of ff.
    EXPECT_EQ(surface.image().pixel(3, 2), 0xff0c2238u);
    // Places just past each edge and one at the ends of the int range: a write there is dropped
    // and a read gives black.
    for (auto [x, y] : Points{{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {INT_MIN, INT_MAX}}) {
        surface.setPixel(x, y, white);
        EXPECT_EQ(surface.pixel(x, y), black);
    }
    // A write to (4, 0) without clipping could land in the next row; the single lit pixel rules
    // that out.
    EXPECT_EQ(litPixels(surface), (Points{{3, 2}}));
}

TEST(ImageSurface, RowsReadAndFillExactlyAsPixelByPixel) {
    ImageSurface surface(37, 5);
    std::srand(7);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 37; ++x)
            surface.setPixel(
                x, y, {std::uint8_t(std::rand()), std::uint8_t(std::rand()), std::uint8_t(std::rand())});
    // Rows that fit, hang over the left, the right or both edges, lie outside the surface, have no
    // pixels, or start near the ends of the int range.
    const struct {
        int x, y, count;
    } rows[] = {{0, 0, 37}, {5, 2, 10}, {-4, 1, 12}, {30, 4, 20},     {-50, 3, 200},      {0, -1, 5},
                {0, 5, 5},  {40, 0, 3}, {3, 3, 0},   {INT_MIN, 2, 4}, {INT_MAX - 2, 2, 2}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y << " +" << r.count);
        // One element more than asked for holds a marker value, which shows a write past the end
        // of the row.
        std::vector<std::uint32_t> read(static_cast<std::size_t>(r.count) + 1, 0xdeadbeefu);
        surface.readRow(r.x, r.y, r.count, read.data());
        for (int i = 0; i < r.count; ++i)
            EXPECT_EQ(unpackedRgb(read[static_cast<std::size_t>(i)]), surface.pixel(r.x + i, r.y)) << i;
        EXPECT_EQ(read.back(), 0xdeadbeefu);

        ImageSurface filled(37, 5);
        filled.copyPixelsFrom(surface);
        ImageSurface set(37, 5);
        set.copyPixelsFrom(surface);
        const Rgb grey{128, 128, 128};
        // setPixel clips each pixel by itself, so it is the reference for how fillRow clips a
        // whole row.
        filled.fillRow(r.x, r.y, r.count, grey);
        for (long long i = 0; i < r.count; ++i)
            set.setPixel(static_cast<int>(r.x + i), r.y, grey);
        EXPECT_EQ(filled.image(), set.image());
    }
    // Filling a copy leaves the surface it was copied from as it was.
    ImageSurface copy(37, 5);
    copy.copyPixelsFrom(surface);
    // copy() duplicates the pixels at once, whereas assigning a QImage would share the buffer with
    // the surface.
    const QImage before = surface.image().copy();
    copy.fillRow(0, 0, 37, white);
    EXPECT_EQ(surface.image(), before);
}

TEST(ImageSurface, ThinLinesLightTheExpectedPixelsWithoutTheEnd) {
    struct Case {
        int x0, y0, x1, y1;
        Points expected;
    };
    // The expected points are sorted by x, then y, so for lines that run backwards they are not in
    // drawing order.
    const Case cases[] = {
        {1, 1, 5, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {2, 5, 2, 1, {{2, 2}, {2, 3}, {2, 4}, {2, 5}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {3, 0, 0, 3, {{1, 2}, {2, 1}, {3, 0}}},
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {5, 4, 0, 2, {{1, 2}, {2, 3}, {3, 3}, {4, 4}, {5, 4}}},
        {1, 0, 3, 5, {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {3, 4}}},
        {3, 5, 1, 0, {{1, 1}, {2, 2}, {2, 3}, {3, 4}, {3, 5}}},
        // Ties go away from the start, so a line and its reverse differ.
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {4, 2, 0, 0, {{1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {0, 0, 1, 0, {{0, 0}}},
        {2, 2, 2, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
        EXPECT_EQ(drawnLine(8, 8, c.x0, c.y0, c.x1, c.y1), c.expected);
    }
}

TEST(ImageSurface, ThinLinesInEveryDirectionMatchTheReference) {
    // The 19 x 19 end points around the start cover each octant, both axes, the diagonals and the
    // line of no length. With offsets up to 9 from 15, no line reaches an edge.
    for (int dx = -9; dx <= 9; ++dx)
        for (int dy = -9; dy <= 9; ++dy) {
            SCOPED_TRACE(testing::Message() << "to +" << dx << ",+" << dy);
            EXPECT_EQ(drawnLine(30, 30, 15, 15, 15 + dx, 15 + dy),
                      referenceLine(15, 15, 15 + dx, 15 + dy, 30, 30));
        }
}

TEST(ImageSurface, ClippingKeepsExactlyThePixelsOfTheWholeLine) {
    // This diagonal is y = x + 200. It misses the surface although its bounding box covers it, so
    // nothing may be lit in either direction.
    EXPECT_EQ(drawnLine(200, 100, -500, -300, 700, 900), referenceLine(-500, -300, 700, 900, 200, 100));
    EXPECT_EQ(drawnLine(200, 100, 700, 900, -500, -300), referenceLine(700, 900, -500, -300, 200, 100));
    // Starts and ends just outside each edge, where an entry point one step off shows at once.
    for (auto [x0, y0] : Points{{50, -1}, {50, 100}, {-1, 40}, {200, 40}, {-1, -1}, {200, 100}, {-2, 101}})
        for (auto [x1, y1] : Points{{53, 60}, {130, 20}, {-7, 33}, {199, 0}, {0, 99}, {250, 47}, {48, -30}}) {
            SCOPED_TRACE(testing::Message() << x0 << "," << y0 << " to " << x1 << "," << y1);
            EXPECT_EQ(drawnLine(200, 100, x0, y0, x1, y1), referenceLine(x0, y0, x1, y1, 200, 100));
            EXPECT_EQ(drawnLine(200, 100, x1, y1, x0, y0), referenceLine(x1, y1, x0, y0, 200, 100));
        }
    std::uint32_t state = 17;
    for (int n = 0; n < 400; ++n) {
        // One call to a statement, because each call changes the state and the order in which
        // arguments are evaluated is not fixed. x falls in -500 to 700 and y in -300 to 900.
        const int x0 = int(deterministicNext(state) % 1201) - 500;
        const int y0 = int(deterministicNext(state) % 1201) - 300;
        const int x1 = int(deterministicNext(state) % 1201) - 500;
        const int y1 = int(deterministicNext(state) % 1201) - 300;
        SCOPED_TRACE(testing::Message() << x0 << "," << y0 << " to " << x1 << "," << y1);
        ASSERT_EQ(drawnLine(200, 100, x0, y0, x1, y1), referenceLine(x0, y0, x1, y1, 200, 100));
    }
}

TEST(ImageSurface, HugeCoordinatesClipToTheVisiblePart) {
    // The expected points are built directly: referenceLine walks the whole line, and its int
    // differences would overflow for these ends.
    Points row6;
    Points column4;
    Points diagonal;
    for (int x = 0; x < 200; ++x)
        row6.push_back({x, 6});
    for (int y = 0; y < 100; ++y)
        column4.push_back({4, y});
    for (int i = 0; i < 100; ++i)
        diagonal.push_back({i, i});
    // (-2e9, 5) to (2e9, 7) climbs one row at x = -1e9 and the second at x = 1e9.
    EXPECT_EQ(drawnLine(200, 100, -2000000000, 5, 2000000000, 7), row6);
    EXPECT_EQ(drawnLine(200, 100, 2000000000, 7, -2000000000, 5), row6);
    // The same with x and y exchanged: x is 4 from y = -1e9 to y = 1e9, which covers the whole
    // visible height.
    EXPECT_EQ(drawnLine(200, 100, 3, -2000000000, 5, 2000000000), column4);
    EXPECT_EQ(drawnLine(200, 100, INT_MIN, INT_MIN, INT_MAX, INT_MAX), diagonal);
    EXPECT_EQ(drawnLine(200, 100, INT_MAX, INT_MAX, INT_MIN, INT_MIN), diagonal);
    // Both lines lie wholly outside, the first to the left of the surface and the second far below
    // it.
    EXPECT_TRUE(drawnLine(200, 100, INT_MIN, 50, INT_MIN + 1000, 50).empty());
    EXPECT_TRUE(drawnLine(200, 100, INT_MIN, INT_MAX, INT_MAX, INT_MAX).empty());
}

TEST(ImageSurface, LineToMovesThePositionEvenWhenNothingIsDrawn) {
    ImageSurface surface(10, 10);
    surface.moveTo(3, 3);
    surface.lineTo(-100, -100);
    surface.lineTo(5, 5);
    // The first line lights (3, 3) back to (0, 0). The second starts at (-100, -100), not at (3,
    // 3), and lights (0, 0) to (4, 4), which includes those four, so five pixels remain.
    EXPECT_EQ(litPixels(surface), referenceLine(-100, -100, 5, 5, 10, 10));
    EXPECT_EQ(litPixels(surface).size(), 5u);
}

TEST(ImageSurface, XorPaintsThePenColourIntoThePixel) {
    ImageSurface surface(10, 10);
    surface.setPixel(2, 4, {0x0f, 0xf0, 0x55});
    surface.setPen({{0xff, 0x0f, 0x50}, 1});
    surface.setRasterOp(RasterOp::Xor);
    surface.moveTo(2, 4);
    surface.lineTo(4, 4);
    // 0f ^ ff = f0, f0 ^ 0f = ff and 55 ^ 50 = 05. The next pixel was black, so XOR leaves the pen
    // colour itself there.
    EXPECT_EQ(surface.pixel(2, 4), (Rgb{0xf0, 0xff, 0x05}));
    EXPECT_EQ(surface.pixel(3, 4), (Rgb{0xff, 0x0f, 0x50}));
    // The alpha byte must stay ff; XOR applies to the colour bytes alone.
    EXPECT_EQ(surface.image().pixel(2, 4) >> 24, 0xffu);
}

TEST(ImageSurface, ClosedXorPolylinePaintsEveryJointOnce) {
    ImageSurface surface(30, 30);
    surface.setRasterOp(RasterOp::Xor);
    surface.moveTo(10, 10);
    // A line leaves out its end pixel, and the next line paints it as its start; the last one ends
    // where the first began. A corner painted twice would turn black again and be missing from the
    // border.
    for (auto [x, y] : Points{{20, 10}, {20, 20}, {10, 20}, {10, 10}})
        surface.lineTo(x, y);
    Points border;
    for (int x = 10; x <= 20; ++x)
        for (int y = 10; y <= 20; ++y)
            if (x == 10 || x == 20 || y == 10 || y == 20) border.push_back({x, y});
    EXPECT_EQ(litPixels(surface), border);
}

TEST(ImageSurface, MarkerCrossDrawnTwiceRestoresThePicture) {
    ImageSurface surface(40, 30);
    paintPattern(surface);
    const QImage before = surface.image().copy();
    surface.setPen({{255, 255, 0}, 1});
    // Two lines that cross at the given place. Each covers offsets -5 to +4, since the end pixel
    // is left out.
    auto marker = [&surface](int x, int y) {
        surface.setRasterOp(RasterOp::Xor);
        surface.moveTo(x - 5, y);
        surface.lineTo(x + 5, y);
        surface.moveTo(x, y - 5);
        surface.lineTo(x, y + 5);
        surface.setRasterOp(RasterOp::Copy);
    };
    marker(20, 15);
    int changed = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            changed += surface.image().pixel(x, y) != before.pixel(x, y);
    // Ten pixels each way, and the centre is crossed twice and comes back.
    EXPECT_EQ(changed, 18);
    EXPECT_EQ(surface.pixel(20, 15), rgbOf(before.pixel(20, 15)));
    marker(20, 15);
    EXPECT_EQ(surface.image(), before);
    // Close to the left and bottom edges the arms are cut off, and the visible rest must still
    // cancel out.
    marker(1, 28);
    marker(1, 28);
    EXPECT_EQ(surface.image(), before);
}

TEST(ImageSurface, XorPolylinesDrawnTwiceRestoreThePicture) {
    // The path has ends off the surface, a repeated point and an x of two billion, so clipped and
    // empty lines must also repeat exactly on the second pass.
    const Points path = {{-40, 5}, {30, 60},  {30, 60},         {90, 2},
                         {10, 40}, {150, 41}, {2000000000, -7}, {60, 30}};
    for (int width : {1, 3, 8}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        ImageSurface surface(120, 70);
        paintPattern(surface);
        const QImage before = surface.image().copy();
        surface.setPen({{0x5a, 0xc3, 0x81}, width});
        surface.setRasterOp(RasterOp::Xor);
        for (int pass = 0; pass < 2; ++pass) {
            surface.moveTo(path[0].first, path[0].second);
            // The loop begins with the point just moved to, so its first line has no length.
            for (auto [x, y] : path)
                surface.lineTo(x, y);
            if (pass == 0) {
                // The first pass must change something, or the comparison after the loop would
                // prove nothing.
                EXPECT_NE(surface.image(), before);
            }
        }
        EXPECT_EQ(surface.image(), before);
    }
}

TEST(ImageSurface, WidthZeroDrawsLikeWidthOne) {
    // Keeps the pen of a new surface, which therefore has to be white and draw one pixel wide for
    // the images to match.
    ImageSurface thin(50, 50);
    // Pens keep the width typed, below 1 too: drawing alone makes it one pixel.
    for (int width : {0, -3, MinPenWidth}) {
        ImageSurface narrow(50, 50);
        narrow.setPen({white, width});
        // The thin surface is drawn again for each width; in Copy mode the same lines leave the
        // same pixels.
        for (ImageSurface* surface : {&thin, &narrow}) {
            surface->moveTo(3, 40);
            surface->lineTo(45, 7);
            surface->lineTo(20, 48);
        }
        EXPECT_EQ(narrow.image(), thin.image()) << width;
    }
}

TEST(ImageSurface, WidePenPaintsABandAcrossTheLine) {
    ImageSurface surface(40, 40);
    surface.setPen({white, 3});
    surface.moveTo(10, 20);
    surface.lineTo(30, 20);
    // A cut across the middle of the line, away from its caps: three rows centred on row 20.
    Points column;
    for (int y = 0; y < 40; ++y)
        if (surface.pixel(20, y) != black) column.push_back({20, y});
    EXPECT_EQ(column, (Points{{20, 19}, {20, 20}, {20, 21}}));
    // Round caps reach past both ends.
    EXPECT_NE(surface.pixel(30, 20), black);
    EXPECT_NE(surface.pixel(9, 20), black);
    EXPECT_EQ(surface.pixel(35, 20), black);

    ImageSurface dot(10, 10);
    dot.setPen({white, 5});
    dot.moveTo(4, 4);
    // A line of no length paints nothing even with a wide pen, so not even its round caps appear.
    dot.lineTo(4, 4);
    EXPECT_TRUE(litPixels(dot).empty());
}

TEST(ImageSurface, WidePenClippingKeepsThePixels) {
    // The same line on a large surface, shifted by (400, 300), needs no clipping there.
    struct Case {
        int x0, y0, x1, y1, width;
    };
    const Case cases[] = {{-300, 10, 500, 60, 3},
                          {-350, -250, 540, 380, 6},
                          {150, -290, 60, 390, 11},
                          {-900000, 40, 900000, 70, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
        // The small surface sees the window of the large one that starts at (400, 300). The last
        // case runs past the edges of both.
        ImageSurface small(200, 100);
        ImageSurface large(1000, 700);
        small.setPen({white, c.width});
        large.setPen({white, c.width});
        small.moveTo(c.x0, c.y0);
        small.lineTo(c.x1, c.y1);
        large.moveTo(c.x0 + 400, c.y0 + 300);
        large.lineTo(c.x1 + 400, c.y1 + 300);
        // Without this, two empty pictures would also compare equal.
        EXPECT_FALSE(litPixels(small).empty());
        EXPECT_EQ(small.image(), large.image().copy(400, 300, 200, 100));
    }

    ImageSurface far(200, 100);
    far.setPen({white, 5});
    far.moveTo(-2000000000, 50);
    far.lineTo(2000000000, 52);
    Points column;
    for (int y = 0; y < 100; ++y)
        if (far.pixel(100, y) != black) column.push_back({100, y});
    // At x = 100 the line is still almost exactly at y = 51. Five lit rows that span a distance of
    // 4 have no gap, and row 51 must lie among them.
    ASSERT_EQ(column.size(), 5u);
    EXPECT_EQ(column.back().second - column.front().second, 4);
    EXPECT_LE(column.front().second, 51);
    EXPECT_GE(column.back().second, 51);
}

// Wide lines in Copy mode take their shape from QPainter once per extent and paint only
// what the line before did not: every pixel as QPainter paints each line where it lies, for
// polylines of short and long steps, with moves, crossing the edges, with other drawing in
// between, and for every pen up to one wider than the surface.
TEST(ImageSurface, WidePolylinesPaintThePixelsOfEachLineThroughQPainter) {
    constexpr int w = 160;
    constexpr int h = 90;
    std::uint32_t state = 5;
    for (const int penWidth : {2, 3, 4, 7, 16, 41, 100, 161, 600}) {
        SCOPED_TRACE(penWidth);
        for (int round = 0; round < 6; ++round) {
            ImageSurface surface(w, h);
            QImage reference(w, h, QImage::Format_RGB32);
            // A new QImage has undefined pixels, so it gets the opaque black a new surface starts
            // with.
            reference.fill(0xff000000u);
            const Rgb colour{static_cast<std::uint8_t>(40 * round), 200, 90};
            const QPen pen(QColor(colour.red, colour.green, colour.blue), penWidth, Qt::SolidLine,
                           Qt::RoundCap, Qt::RoundJoin);
            surface.setPen({colour, penWidth});
            // The start lies up to 100 pixels outside any edge: x from -100 to 259, y from -100 to
            // 189.
            int x = int(deterministicNext(state) % (w + 200)) - 100;
            int y = int(deterministicNext(state) % (h + 200)) - 100;
            surface.moveTo(x, y);
            for (int i = 0; i < 120; ++i) {
                // Steps reach up to 4 pixels, so that wide bands overlap heavily, and every 17th
                // reaches up to 150.
                const int reach = i % 17 == 16 ? 150 : 4;
                const int nx = x + int(deterministicNext(state) % (2 * reach + 1)) - reach;
                const int ny = y + int(deterministicNext(state) % (2 * reach + 1)) - reach;
                if (i % 23 == 22) {
                    surface.moveTo(nx, ny);
                } else if (i % 29 == 28) {
                    // Something else paints over the line just drawn.
                    surface.setPixel(x, y, black);
                    // The surface ignores a pixel outside its edges; the QImage must not be given
                    // one.
                    if (reference.valid(x, y)) reference.setPixel(x, y, 0xff000000u);
                    // The next line starts on the pixel just blackened and has to paint it again,
                    // although the line before already covered it.
                    surface.moveTo(x, y);
                    surface.lineTo(nx, ny);
                    // lineTo paints nothing for a line of no length, while QPainter would paint
                    // its round caps, so such a line is kept out of the reference.
                    if (nx != x || ny != y) {
                        // The painter ends with this block, before the image is written to
                        // directly or compared.
                        QPainter painter(&reference);
                        painter.setRenderHint(QPainter::Antialiasing, false);
                        painter.setPen(pen);
                        painter.drawLine(QLine(x, y, nx, ny));
                    }
                } else {
                    surface.lineTo(nx, ny);
                    if (nx != x || ny != y) {
                        QPainter painter(&reference);
                        painter.setRenderHint(QPainter::Antialiasing, false);
                        painter.setPen(pen);
                        painter.drawLine(QLine(x, y, nx, ny));
                    }
                }
                x = nx;
                y = ny;
            }
            ASSERT_EQ(surface.image(), reference) << round;
        }
    }
}

// A pen wider than widestDrawnPen is drawn that wide: a line that passes over the surface
// covers all of it either way, and the shape QPainter paints stays small.
TEST(ImageSurface, PensWiderThanTheSurfaceCanShowCoverItAsTheyWould) {
    ImageSurface surface(160, 90);
    // The two fixed widths in the loop must lie above the limit, or they would not test a pen that
    // is narrowed.
    ASSERT_LT(surface.widestDrawnPen(), 5000);
    for (const int penWidth : {surface.widestDrawnPen(), 5000, 32767}) {
        surface.setPen({black, 1});
        surface.rectangle(0, 0, 160, 90);
        surface.setPen({white, penWidth});
        surface.moveTo(20, 30);
        surface.lineTo(22, 31);
        surface.lineTo(150, 80);
        EXPECT_EQ(litPixels(surface).size(), 160u * 90u) << penWidth;
    }
}

TEST(ImageSurface, RectangleFillsAndOutlinesTheHalfOpenArea) {
    struct Case {
        int left, top, right, bottom, penWidth;
    };
    // Among the cases are swapped corners, a single pixel, a rectangle of no width, a pen too wide
    // to leave an inside, sides at the ends of the int range, and one wholly off the surface.
    const Case cases[] = {
        {2, 3, 8, 7, 1},        {8, 7, 2, 3, 1},
        {5, 5, 6, 6, 1},        {1, 1, 9, 9, 2},
        {4, 4, 4, 9, 1},        {-5, -5, 10, 10, 1},
        {-5, 2, INT_MAX, 7, 1}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 3},
        {2, 2, 5, 11, 9},       {20, 0, 30, 10, 1},
    };
    const Rgb penColour{200, 0, 0};
    const Rgb brushColour{0, 0, 150};
    const Rgb background{9, 9, 9};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.left << "," << c.top << "," << c.right << "," << c.bottom << " pen " << c.penWidth);
        ImageSurface surface(12, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x)
                surface.setPixel(x, y, background);
        surface.setPen({penColour, c.penWidth});
        surface.setBrush({brushColour});
        surface.rectangle(c.left, c.top, c.right, c.bottom);
        // The corners may come in either order. Left and top belong to the area, right and bottom
        // do not, so equal sides cover nothing.
        const long long left = std::min(c.left, c.right);
        const long long right = std::max(c.left, c.right);
        const long long top = std::min(c.top, c.bottom);
        const long long bottom = std::max(c.top, c.bottom);
        const long long border = c.penWidth;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                Rgb expected = background;
                if (x >= left && x < right && y >= top && y < bottom) {
                    // The border grows inwards from the edges. For 2, 2, 5, 11 with pen 9 an inner
                    // x would have to be at least 11 and below -4, so the whole area takes the pen
                    // colour.
                    const bool inner =
                        x >= left + border && x < right - border && y >= top + border && y < bottom - border;
                    expected = inner ? brushColour : penColour;
                }
                ASSERT_EQ(surface.pixel(x, y), expected) << "at " << x << "," << y;
            }
    }
}

// drawPath walks the segments that lie wholly on the surface itself: every pixel as lineTo
// paints it, for short and long segments, on and off the surface, repeated points and moves,
// in both raster operations.
TEST(ImageSurface, DrawPathPaintsWhatLineToPaints) {
    std::uint32_t state = 5;
    std::vector<PathStep> steps;
    int x = 20;
    int y = 10;
    for (int n = 0; n < 3000; ++n) {
        // Of the 16 values, 0 jumps to a new place, 1 to 11 shift by up to 3 pixels and 12 to 15
        // by up to 20. Value 1 alone makes a move, so even the jumps are drawn as lines.
        const std::uint32_t kind = deterministicNext(state) % 16;
        if (kind == 0) {
            x = int(deterministicNext(state) % 80) - 20;
            y = int(deterministicNext(state) % 60) - 15;
        } else if (kind < 12) {
            x += int(deterministicNext(state) % 7) - 3;
            y += int(deterministicNext(state) % 7) - 3;
        } else {
            x += int(deterministicNext(state) % 41) - 20;
            y += int(deterministicNext(state) % 41) - 20;
        }
        // Keeps the walk near the 40 x 25 surface, so that it goes on crossing the edges and does
        // not drift away.
        x = std::clamp(x, -30, 70);
        y = std::clamp(y, -30, 55);
        steps.push_back({x, y, kind != 1});
    }
    for (const RasterOp op : {RasterOp::Copy, RasterOp::Xor}) {
        ImageSurface path(40, 25);
        ImageSurface lines(40, 25);
        for (ImageSurface* surface : {&path, &lines}) {
            // A patterned background makes Copy and Xor leave different pictures, and shows a
            // pixel painted once too often under Xor.
            paintPattern(*surface);
            surface->setPen({{0x35, 0xa0, 0xf1}, 1});
            surface->setRasterOp(op);
            surface->moveTo(3, 4);
        }
        // The steps go in blocks of 64, the last one of 56. A block may begin with a line, so
        // drawPath has to carry the position over from the call before.
        for (std::size_t from = 0; from < steps.size(); from += 64)
            path.drawPath(steps.data() + from, std::min<std::size_t>(64, steps.size() - from));
        for (const PathStep& step : steps)
            if (step.line)
                lines.lineTo(step.x, step.y);
            else
                lines.moveTo(step.x, step.y);
        EXPECT_EQ(path.image(), lines.image());
    }
}

TEST(ImageSurface, XorRectangleDrawnTwiceRestoresThePicture) {
    ImageSurface surface(30, 20);
    paintPattern(surface);
    const QImage before = surface.image().copy();
    surface.setPen({{1, 2, 3}, 1});
    surface.setBrush({{200, 100, 50}});
    surface.setRasterOp(RasterOp::Xor);
    // The rectangle hangs over the left and bottom edges, so only its top and right borders are
    // visible.
    surface.rectangle(-3, 4, 25, 30);
    // This pixel lies inside, where the brush 200, 100, 50 is c8, 64, 32 in hexadecimal. The pixel
    // checked next lies on the top border and takes the pen colour.
    EXPECT_EQ(surface.pixel(10, 10), rgbOf(before.pixel(10, 10) ^ 0xc86432u));
    EXPECT_EQ(surface.pixel(0, 4), rgbOf(before.pixel(0, 4) ^ 0x010203u));
    surface.rectangle(-3, 4, 25, 30);
    EXPECT_EQ(surface.image(), before);
}

} // namespace
} // namespace drovan
