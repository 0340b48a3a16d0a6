// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CanvasPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace drovan {
namespace {

/// Keeps the polylines it is given.
class RecordingCanvas final : public Canvas {
  public:
    // One entry for each polyline call, in order, so a break in the path shows as a new entry.
    std::vector<std::vector<CanvasPoint>> polylines;
    // Set before a path is made on this canvas; the spacing of the points kept depends on it.
    double ratio = 1;

    double pixelRatio() const override { return ratio; }
    void fillRect(double, double, double, double, Rgb, double) override {}
    void setStroke(const Stroke&) override {}
    void polyline(const CanvasPoint* points, std::size_t count) override {
        // Copies the points, so the record does not depend on how long the caller keeps its
        // buffer.
        polylines.emplace_back(points, points + count);
    }
    void circle(CanvasPoint, double, bool) override {}
    double textWidth(std::string_view) const override { return 0; }
    double lineHeight() const override { return 0; }
    void text(double, double, std::string_view, Rgb) override {}
};

constexpr double Inf = std::numeric_limits<double>::infinity();

struct Step {
    double x, y;
};

TEST(CanvasPath, LinesAreCutToTheBoxAndBrokenWhereThePlaceIsUndefined) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::vector<Step>> expected;
    };
    // The box is [0, 100) × [0, 50) with no margin.
    const Case cases[] = {
        {"inside", {{10, 10}, {20, 10}, {20, 30}}, {{{10, 10}, {20, 10}, {20, 30}}}},
        {"leaving and coming back",
         {{10, 10}, {210, 10}, {10, 30}},
         {{{10, 10}, {100, 10}}, {{100, 21}, {10, 30}}}},
        {"a far place keeps the direction", {{50, 25}, {50 + 1e300, 25}}, {{{50, 25}, {100, 25}}}},
        {"undefined breaks",
         {{10, 10}, {20, 10}, {NAN, 0}, {30, 10}, {40, 10}},
         {{{10, 10}, {20, 10}}, {{30, 10}, {40, 10}}}},
        {"infinite breaks", {{10, 10}, {Inf, 10}, {30, 10}, {40, 20}}, {{{30, 10}, {40, 20}}}},
        {"wholly outside", {{-10, -10}, {-20, 60}, {-5, 70}}, {}},
        {"crossing the box", {{-50, 25}, {150, 25}}, {{{0, 25}, {100, 25}}}},
    };
    for (const Case& c : cases) {
        // In "leaving and coming back" the first piece stops at x = 100. The way back from (210,
        // 10) to (10, 30) crosses x = 100 after 110 of 200 units, at y = 10 + 20 · 0.55 = 21, and
        // starts a second polyline there.
        SCOPED_TRACE(c.what);
        RecordingCanvas canvas;
        {
            // No call finishes the path, so the end of this scope, which destroys it, is what
            // delivers the last piece before the checks.
            CanvasPath path(canvas, 0, 0, 100, 50, 0);
            for (std::size_t i = 0; i < c.steps.size(); ++i)
                i == 0 ? path.moveTo(c.steps[i].x, c.steps[i].y) : path.lineTo(c.steps[i].x, c.steps[i].y);
        }
        // A single point gives no polyline: in "infinite breaks" the start at (10, 10) is lost and
        // the later pair remains.
        ASSERT_EQ(canvas.polylines.size(), c.expected.size());
        for (std::size_t p = 0; p < c.expected.size(); ++p) {
            ASSERT_EQ(canvas.polylines[p].size(), c.expected[p].size()) << p;
            for (std::size_t i = 0; i < c.expected[p].size(); ++i) {
                // The box is half open, so a cut end may lie slightly short of 100; the tolerance
                // allows for it.
                EXPECT_NEAR(canvas.polylines[p][i].x, c.expected[p][i].x, 0.11) << p << " " << i;
                EXPECT_NEAR(canvas.polylines[p][i].y, c.expected[p][i].y, 0.11) << p << " " << i;
            }
        }
    }
}

TEST(CanvasPath, PointsCloserThanAFractionOfADevicePixelAreLeftOutButTheEndsStay) {
    for (const double ratio : {1.0, 2.0}) {
        RecordingCanvas canvas;
        canvas.ratio = ratio;
        {
            CanvasPath path(canvas, 0, 0, 100, 50, 0);
            path.moveTo(10, 10);
            for (int i = 1; i <= 1000; ++i)
                path.lineTo(10 + i * 0.01, 10);
        }
        ASSERT_EQ(canvas.polylines.size(), 1u);
        const std::vector<CanvasPoint>& line = canvas.polylines[0];
        EXPECT_DOUBLE_EQ(line.front().x, 10);
        // The last point is 10 + 1000 · 0.01 = 20 and must stay however close its neighbour is.
        EXPECT_DOUBLE_EQ(line.back().x, 20);
        // Ten pixels in steps of a quarter of a device pixel at most.
        EXPECT_LE(line.size(), static_cast<std::size_t>(10 * 4 * ratio + 2));
        // The lower bound keeps the thinning from going too far. Of 1001 points given, 20 to 42
        // may remain at ratio 1 and 40 to 82 at ratio 2.
        EXPECT_GE(line.size(), static_cast<std::size_t>(10 * 2 * ratio));
    }
}

TEST(CanvasPath, LongPiecesGoInPartsUnlessKeptWhole) {
    for (const std::size_t batch : {std::size_t{0}, std::size_t{100}}) {
        RecordingCanvas canvas;
        {
            CanvasPath path(canvas, 0, 0, 1000, 1000, 0);
            // A batch of 0 keeps the piece whole.
            path.setBatch(batch);
            path.moveTo(0.5, 0.5);
            // Each step moves a full unit in x, too far for thinning, so the 500 points stay
            // countable.
            for (int i = 1; i < 500; ++i)
                path.lineTo(0.5 + i, 0.5 + (i % 2));
        }
        // A joint between two parts is counted in both, so n parts hold 500 + n - 1 points.
        std::size_t points = 0;
        for (const auto& line : canvas.polylines)
            points += line.size();
        if (batch == 0) {
            ASSERT_EQ(canvas.polylines.size(), 1u);
            EXPECT_EQ(points, 500u);
        } else {
            // Parts of at most 100 points, each starting where the last one ended.
            EXPECT_EQ(points, 500 + canvas.polylines.size() - 1);
            for (const auto& line : canvas.polylines)
                EXPECT_LE(line.size(), 100u);
            for (std::size_t p = 1; p < canvas.polylines.size(); ++p)
                EXPECT_DOUBLE_EQ(canvas.polylines[p].front().x, canvas.polylines[p - 1].back().x);
        }
    }
}

} // namespace
} // namespace drovan
