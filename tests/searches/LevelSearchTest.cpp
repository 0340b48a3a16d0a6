// SPDX-License-Identifier: GPL-3.0-or-later
#include "searches/LevelSearch.h"

#include "Approx.h"
#include "expr/Evaluator.h"
#include "expr/PolarCells.h"
#include "tracers/TracerFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {
namespace {

using testing::showValue;

constexpr const char* NotFoundMessage = "message: Search for a level curve: Value not found.";

// The default view: Ax = Ay = 4 around the origin, the default step 0.01 (0.04 world units).
class LevelSearchTest : public testing::TracerFixture {
  protected:
    RandomSequence random;

    FunctionDef& define(std::string_view text) { return TracerFixture::define(LevelCurve, 0, text); }

    // The find-only form: the point found, or UndefinedValue in both.
    struct Found {
        long double x, y;
        std::uint64_t evaluations;
    };
    Found find(FunctionDef& function, long double level, long double x, long double y) {
        LevelSearch search{function, level, random};
        const std::optional<PlanePoint> found = findLevelPoint(context, search, windowSurface, x, y);
        return {found ? found->x : UndefinedValue, found ? found->y : UndefinedValue, search.evaluations};
    }
    bool draw(FunctionDef& function, long double level, long double x, long double y) {
        LevelSearch search{function, level, random};
        return searchLevelCurve(context, search, windowSurface, x, y);
    }
    long double valueAt(const FunctionDef& function, long double x, long double y) {
        cells.cellX = x;
        cells.cellY = y;
        setPolarCells(cells, true);
        return evaluate(*function.expression);
    }
    const std::vector<std::string>& log() { return services.scripted.log; }
};

TEST_F(LevelSearchTest, TheUnitCircleFromInsideIsFoundOnTheAxisAndDrawnWhole) {
    FunctionDef& f = define("x*x+y*y");
    const Found found = find(f, 1, 0.5L, 0);
    // The walk goes uphill along the x axis and the refinement ends within step² of the level
    // in the normalised plane (|f − 1| ≤ s₀² · √G with √G = 8).
    EXPECT_NEAR(static_cast<double>(found.x), 1.0, 1e-3) << showValue(found.x);
    EXPECT_EQ(found.y, 0);
    EXPECT_EQ(f.curves.count(), 0); // find-only draws nothing
    EXPECT_TRUE(log().empty());

    ASSERT_TRUE(draw(f, 1, 0.5L, 0));
    ASSERT_EQ(f.curves.count(), 1);
    const CurveRecord& circle = f.curves[0];
    ASSERT_GT(circle.size(), 150u); // one turn of 2π in steps of 0.04
    long double minAngle = 10, maxAngle = -10;
    for (const CurvePoint& p : circle) {
        EXPECT_NEAR(static_cast<double>(std::hypot(p.x, p.y)), 1.0, 1e-3);
        minAngle = std::min(minAngle, std::atan2(p.y, p.x));
        maxAngle = std::max(maxAngle, std::atan2(p.y, p.x));
    }
    EXPECT_LT(minAngle, -3.1L);
    EXPECT_GT(maxAngle, 3.1L);
    EXPECT_TRUE(log().empty());
}

TEST_F(LevelSearchTest, ALevelNeverReachedIsNotFound) {
    FunctionDef& f = define("x*x+y*y");
    const Found found = find(f, -1, 0.5L, 0);
    EXPECT_EQ(found.x, UndefinedValue);
    EXPECT_EQ(found.y, UndefinedValue);
    EXPECT_TRUE(log().empty()); // the find-only form says nothing

    EXPECT_FALSE(draw(f, -1, 0.5L, 0));
    EXPECT_EQ(f.curves.count(), 0);
    EXPECT_EQ(log(), std::vector<std::string>{NotFoundMessage});
}

TEST_F(LevelSearchTest, TheLineOfAPlaneIsReachedInStepsOfOneStep) {
    FunctionDef& f = define("x");
    const Found found = find(f, 3, 0, 0);
    // Within step² of the level in the normalised plane: 4 · 0.0001 world units.
    EXPECT_NEAR(static_cast<double>(found.x), 3.0, 4e-4);
    EXPECT_EQ(found.y, 0);
    // 3 world units are 75 steps of 0.04; each walk step and each refinement step evaluates
    // f and its gradient.
    EXPECT_GE(found.evaluations, 3u * 74);
    EXPECT_LE(found.evaluations, 3u * (76 + 20));

    ASSERT_TRUE(draw(f, 3, 0, 0));
    ASSERT_EQ(f.curves.count(), 1);
    const CurveRecord& line = f.curves[0];
    long double low = 10, high = -10;
    for (const CurvePoint& p : line) {
        EXPECT_NEAR(static_cast<double>(p.x), 3.0, 4e-4);
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    // From the bottom of the view to its top.
    EXPECT_LT(low, -3.95L);
    EXPECT_GT(high, 3.95L);
}

TEST_F(LevelSearchTest, AStartOnTheLevelIsTheCurveAtOnce) {
    FunctionDef& f = define("x*x+y*y");
    const Found found = find(f, 1, 1, 0);
    EXPECT_EQ(found.x, 1);
    EXPECT_EQ(found.y, 0);
    EXPECT_EQ(found.evaluations, 3u);
}

TEST_F(LevelSearchTest, EachRightButtonPressEndsOneAttempt) {
    FunctionDef& f = define("x*x+y*y");
    // The first attempt, uphill to (1, 0), ends at its first step; the second walks downhill
    // through the minimum, turns there and finds the level on the other side.
    services.queueRightButton(1);
    const Found other = find(f, 1, 0.51L, 0);
    EXPECT_NEAR(static_cast<double>(other.x), -1.0, 1e-3);
    EXPECT_NEAR(static_cast<double>(other.y), 0.0, 1e-12);
    EXPECT_EQ(services.pendingRightButtons(), 0);

    services.queueRightButton(2);
    EXPECT_FALSE(draw(f, 1, 0.5L, 0));
    EXPECT_EQ(f.curves.count(), 0);
    EXPECT_EQ(log(), std::vector<std::string>{NotFoundMessage});
    EXPECT_EQ(services.cursor(), CursorShape::Arrow);
}

TEST_F(LevelSearchTest, RightButtonIsIgnoredWhenTheFunctionSaysSo) {
    FunctionDef& f = define("x*x+y*y");
    f.stopOnRightButton = false;
    services.queueRightButton(2);
    const Found found = find(f, 1, 0.5L, 0);
    EXPECT_NEAR(static_cast<double>(found.x), 1.0, 1e-3);
    EXPECT_EQ(services.pendingRightButtons(), 2);
}

TEST_F(LevelSearchTest, UndefinedBandsAreCrossedOnceAndStopTheWalkTwice) {
    struct Case {
        const char* text;
        bool found;
    };
    // The walk from the origin visits x = 0.04·k; the narrow band holds one of those points
    // (1.02), the wide one two in a row (1.04 and 1.08) and more than a random jump of one
    // step (0.01 world units) can leave.
    const Case cases[] = {
        {"x+0*sqrt((x-1.01)*(x-1.03))", true},
        {"x+0*sqrt((x-1.01)*(x-1.095))", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FunctionDef& f = define(c.text);
        const Found found = find(f, 3, 0, 0);
        if (c.found) {
            EXPECT_NEAR(static_cast<double>(found.x), 3.0, 4e-4);
        } else {
            EXPECT_EQ(found.x, UndefinedValue);
        }
    }
}

TEST_F(LevelSearchTest, AStartWithoutGradientJumpsAtRandom) {
    FunctionDef& f = define("x*x+y*y");
    RandomSequence expected;
    const Found found = find(f, 1, 0, 0);
    ASSERT_NE(found.x, UndefinedValue);
    EXPECT_NEAR(static_cast<double>(std::hypot(found.x, found.y)), 1.0, 1e-3);
    // The jump took two numbers of the sequence (one offset each), then the walk none.
    expected.next();
    expected.next();
    EXPECT_EQ(random.next(), expected.next());
}

TEST_F(LevelSearchTest, RandomSequenceStaysInItsRangeAndIsSpread) {
    RandomSequence sequence;
    int low = 0, high = 0;
    for (int i = 0; i < 100000; ++i) {
        const int r = sequence.next();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        (r < 16384 ? low : high) += 1;
    }
    EXPECT_NEAR(low, 50000, 1000);
    EXPECT_NEAR(high, 50000, 1000);
}

TEST_F(LevelSearchTest, RefinementAcceptsWithinFourStepsAndRestoresARejectedPoint) {
    FunctionDef& f = define("x");
    struct Case {
        long double x;
        bool accepted;
    };
    // On f = x, √G = 4: four steps are 4 · 0.01 · 4 = 0.16 world units from the level.
    const Case cases[] = {{2.9L, true}, {3.15L, true}, {3.17L, false}, {2.5L, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(showValue(c.x));
        cells.cellX = c.x;
        cells.cellY = 0.5L;
        LevelSearch search{f, 3, random};
        EXPECT_EQ(refineOntoLevel(context, search, windowSurface, false), c.accepted);
        if (c.accepted) {
            // Within step² in the normalised plane.
            EXPECT_LE(std::fabs(cells.cellX - 3), 4 * 0.0001L);
        } else {
            EXPECT_EQ(cells.cellX, c.x);
        }
        EXPECT_EQ(cells.cellY, 0.5L);
    }
}

TEST_F(LevelSearchTest, RefinementThatNeverSettlesIsRejectedAtItsBound) {
    // On f = |x|^(1/4) a half Newton step goes from x to −x: the distance to the level 0 stays
    // between the bounds for ever.
    FunctionDef& f = define("sqrt(sqrt(sqrt(x*x)))");
    cells.cellX = 0.01L;
    cells.cellY = 0;
    LevelSearch search{f, 0, random};
    EXPECT_FALSE(refineOntoLevel(context, search, windowSurface, true));
    EXPECT_EQ(cells.cellX, 0.01L);
    EXPECT_EQ(search.evaluations, 3u * MaxRefinementSteps);
    EXPECT_EQ(f.curves.count(), 0);
}

TEST_F(LevelSearchTest, ACurveOfRAndAIsDrawnWithThePolarCells) {
    // f = r: the circle of radius 2 from (0.5, 0.5).
    FunctionDef& f = define("r");
    ASSERT_TRUE(draw(f, 2, 0.5L, 0.5L));
    ASSERT_EQ(f.curves.count(), 1);
    ASSERT_GT(f.curves[0].size(), 100u);
    for (const CurvePoint& p : f.curves[0])
        EXPECT_NEAR(static_cast<double>(std::hypot(p.x, p.y)), 2.0, 1e-3);
}

TEST_F(LevelSearchTest, TheTrailHoldsNoMorePointsThanThePicture) {
    // x = 3 is 75 steps away; a trail of 40 points ends each attempt before.
    FunctionDef& f = define("x");
    state.pointBudget = 40;
    EXPECT_EQ(find(f, 3, 0, 0).x, UndefinedValue);
    state.pointBudget = 80;
    EXPECT_NEAR(static_cast<double>(find(f, 3, 0, 0).x), 3.0, 4e-4);
}

TEST_F(LevelSearchTest, TheTrailCountsAgainstThePointsThePictureAlreadyHolds) {
    // x = 3 is 75 steps away. With 40 points of another function in the picture, a budget
    // of 100 leaves the trail room for 60: the walk ends with the memory message, once, and
    // not with "Value not found."; a budget of 500 leaves room for the walk and the line.
    FunctionDef& other = TracerFixture::define(Function, 0, "x");
    auto line = std::make_unique<CurveRecord>();
    for (int i = 0; i < 40; ++i)
        line->appendPoint(i / 100.0L, -3, i);
    other.curves.append(std::move(line));
    context.picture = &functions;
    FunctionDef& f = define("x");
    const std::string noRoom = std::string("message: ") + PointBudgetCaption + ": " + PointBudgetText;
    state.pointBudget = 100;
    EXPECT_EQ(find(f, 3, 0, 0).x, UndefinedValue);
    EXPECT_TRUE(log().empty());
    EXPECT_FALSE(draw(f, 3, 0, 0));
    EXPECT_EQ(f.curves.count(), 0);
    EXPECT_EQ(log(), std::vector<std::string>{noRoom});
    // A level never met, as far as the trail may go.
    services.scripted.log.clear();
    context.outOfRoom = false;
    EXPECT_FALSE(draw(f, 1E+30L, 0, 0));
    EXPECT_EQ(log(), std::vector<std::string>{noRoom});

    services.scripted.log.clear();
    context.outOfRoom = false;
    state.pointBudget = 500;
    EXPECT_NEAR(static_cast<double>(find(f, 3, 0, 0).x), 3.0, 4e-4);
    EXPECT_TRUE(draw(f, 3, 0, 0));
    EXPECT_TRUE(log().empty());
}

TEST_F(LevelSearchTest, BadInputIsNotFound) {
    FunctionDef& f = define("x");
    for (const long double bad : {UndefinedValue, -UndefinedValue, std::nanl("")}) {
        SCOPED_TRACE(showValue(bad));
        EXPECT_EQ(find(f, bad, 0, 0).x, UndefinedValue);
        EXPECT_EQ(find(f, 3, bad, 0).x, UndefinedValue);
    }
}

} // namespace
} // namespace drovan
