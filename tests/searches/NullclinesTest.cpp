// SPDX-License-Identifier: GPL-3.0-or-later
#include "searches/Nullclines.h"

#include "functions/DirectionField.h"
#include "platform/ForwardingServices.h"
#include "tracers/TracerFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace drovan {
namespace {

constexpr long double Pi = 3.14159265358979323846264338327950288L;

// The default view: 210 pixels to the amplitude 4 in both directions.
class Nullclines : public testing::TracerFixture {
  protected:
    const long double halfPixel = 0.5L * 4 / 210;

    NullclineResult draw(FunctionDef& function) {
        return drawNullclines(context, function, windowSurface, functionClassCode(function));
    }
    static long double radiusOf(const CurvePoint& p) { return std::hypot(p.x, p.y); }
    // Whether every point of the curve is within half a pixel of the line `distance` = 0.
    template <typename Distance> bool allOn(const CurveRecord& curve, Distance distance) const {
        return std::all_of(curve.begin(), curve.end(),
                           [&](const CurvePoint& p) { return std::fabs(distance(p)) <= halfPixel; });
    }
    template <typename Coordinate>
    static std::pair<long double, long double> span(const CurveRecord& curve, Coordinate c) {
        long double low = 1e30L, high = -1e30L;
        for (const CurvePoint& p : curve) {
            low = std::min(low, c(p));
            high = std::max(high, c(p));
        }
        return {low, high};
    }
};

TEST_F(Nullclines, ThePendulumHasEveryPieceOnItsLine) {
    // x' = y, y' = −sin x: P = 0 on y = 0, Q = 0 on x = −π, 0, π in the view x, y ∈ (−4, 4).
    FunctionDef& pendulum = define(DiffEqOrder1, 2, "y, -sin(x)");
    const int functionsBefore = functions.count();
    const NullclineResult result = draw(pendulum);
    EXPECT_FALSE(result.interrupted);
    ASSERT_EQ(result.pieces, 4);
    ASSERT_EQ(pendulum.curves.count(), 4);
    EXPECT_EQ(functions.count(), functionsBefore);

    const auto x = [](const CurvePoint& p) { return p.x; };
    const auto y = [](const CurvePoint& p) { return p.y; };
    // P's piece comes first: the whole width of the view.
    const CurveRecord& horizontal = pendulum.curves[0];
    EXPECT_TRUE(allOn(horizontal, y));
    EXPECT_LT(span(horizontal, x).first, -3.95L);
    EXPECT_GT(span(horizontal, x).second, 3.95L);
    // Then one piece for each multiple of π, each the whole height.
    std::vector<long double> found;
    for (int i = 1; i < 4; ++i) {
        const CurveRecord& piece = pendulum.curves[i];
        const long double k = std::round(piece.head().x / Pi);
        found.push_back(k);
        EXPECT_TRUE(allOn(piece, [&](const CurvePoint& p) { return p.x - k * Pi; })) << k;
        EXPECT_LT(span(piece, y).first, -3.95L);
        EXPECT_GT(span(piece, y).second, 3.95L);
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<long double>{-1, 0, 1}));
    EXPECT_EQ(services.beeps(), 0);
}

TEST_F(Nullclines, EveryClosedPieceIsFoundNotOnlyTheNearest) {
    // P = 0 on the circle of radius 1; Q = 0 on the circles of radius 2 and 3.
    FunctionDef& rings = define(DiffEqOrder1, 2, "x*x+y*y-1, (x*x+y*y-4)*(x*x+y*y-9)");
    ASSERT_EQ(draw(rings).pieces, 3);
    std::vector<long double> radii;
    for (int i = 0; i < 3; ++i) {
        const CurveRecord& ring = rings.curves[i];
        const long double radius = std::round(radiusOf(ring.head()));
        radii.push_back(radius);
        SCOPED_TRACE(static_cast<double>(radius));
        EXPECT_TRUE(allOn(ring, [&](const CurvePoint& p) { return radiusOf(p) - radius; }));
        // Once round: the points reach every quadrant.
        int quadrants = 0;
        for (const auto& [sx, sy] : {std::pair{1, 1}, std::pair{-1, 1}, std::pair{-1, -1}, std::pair{1, -1}})
            quadrants += std::any_of(ring.begin(), ring.end(), [&](const CurvePoint& p) {
                return p.x * sx > 0.5L * radius && p.y * sy > 0.5L * radius;
            });
        EXPECT_EQ(quadrants, 4);
    }
    // P's ring first, then Q's two.
    EXPECT_EQ(radii[0], 1);
    std::sort(radii.begin(), radii.end());
    EXPECT_EQ(radii, (std::vector<long double>{1, 2, 3}));
}

TEST_F(Nullclines, ConstantComponentsAndPolesHaveNone) {
    struct Case {
        Nature nature;
        CurveKind kind;
        const char* formula;
        int pieces;
    };
    const Case cases[] = {
        // (1, f): only f = 0, here the circle of radius 2.
        {DiffEqOrder1, 0, "x*x+y*y-4", 1},
        // (f, 1): f = 0 on x = y.
        {DiffEqOrder1, 1, "x-y", 1},
        // 1/x changes sign across x = 0 but never vanishes.
        {DiffEqOrder1, 0, "1/x", 0},
        {DiffEqOrder1, 0, "x*x+y*y+1", 0},
        // The level curves of x² − y² follow (2y, 2x): the two axes.
        {LevelCurve, 0, "x*x-y*y", 2},
        // The gradient lines of x·y follow (y, x): the axes too.
        {LevelGradient, 0, "x*y", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        FunctionDef& f = define(c.nature, c.kind, c.formula);
        EXPECT_EQ(draw(f).pieces, c.pieces);
        EXPECT_EQ(f.curves.count(), c.pieces);
    }
}

TEST_F(Nullclines, ZerosThatAComponentOnlyTouchesAreDrawn) {
    // Each P keeps its sign across its zero set, which no scan for sign changes finds. The
    // piece runs along the whole view, a straight one within 1E-4 of it (a fortieth of a
    // pixel), a curved one within half a pixel, as any piece the tracer follows.
    struct Case {
        const char* field;
        // P's zero set as a distance from it, and the coordinate along it.
        long double (*offset)(const CurvePoint&);
        bool alongX;
        long double tolerance;
    };
    const auto x1 = [](const CurvePoint& p) { return p.x - 1; };
    const Case cases[] = {
        {"(x-1)^2 , 1", x1, false, 1e-4L},
        {"-(x-1)^2 , 1", x1, false, 1e-4L},
        {"(x-1)^4 , 1", x1, false, 1e-4L},
        {"abs(x-1) , 1", x1, false, 1e-4L},
        // The valley narrows with |y|: its level curves run closer to it there.
        {"(x-1)^2*(y*y+1) , 1", x1, false, 1e-4L},
        {"(y-x*x/4)^2 , 1", [](const CurvePoint& p) { return p.y - p.x * p.x / 4; }, true, halfPixel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        FunctionDef& f = define(DiffEqOrder1, 2, c.field);
        ASSERT_EQ(draw(f).pieces, 1);
        const CurveRecord& piece = f.curves[0];
        for (const CurvePoint& p : piece)
            ASSERT_LE(std::fabs(c.offset(p)), c.tolerance);
        const auto along = span(piece, [&](const CurvePoint& p) { return c.alongX ? p.x : p.y; });
        EXPECT_LT(along.first, -3.95L);
        EXPECT_GT(along.second, 3.95L);
    }
}

TEST_F(Nullclines, ATouchingZeroIsDrawnBesideTheSignChangesAndNotAtAPole) {
    struct Case {
        const char* field;
        int pieces;
    };
    const Case cases[] = {
        // x = 1 for P, y = 0 for Q.
        {"(x-1)^2 , -y", 2},
        // sin(x²/2) (as sin(x*x/2) reads) changes sign at x = ±√(2kπ), k = 1, 2, and touches
        // 0 at x = 0.
        {"sin(x*x/2) , 1", 5},
        // A floor above the scan's resolution, and a pole, where |P| grows: nothing.
        {"(x-1)^2+0.000001 , 1", 0},
        {"1/(x-1)^2 , 1", 0},
        {"sin(3*x)*sin(3*y)+2 , 1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        FunctionDef& f = define(DiffEqOrder1, 2, c.field);
        EXPECT_EQ(draw(f).pieces, c.pieces);
    }
}

TEST_F(Nullclines, ATouchingZeroOnTheNodesOfTheGridIsDrawn) {
    // With 512 pixels across, the grid has 256 nodes 1/32 apart, one of them at x = 1.015625:
    // there P is 0, the edges on either side change sign by the rule, and the start they
    // find has no gradient.
    view.pixelsX = 512;
    FunctionDef& f = define(DiffEqOrder1, 2, "(x-1.015625)^2 , 1");
    ASSERT_EQ(draw(f).pieces, 1);
    const CurveRecord& piece = f.curves[0];
    for (const CurvePoint& p : piece)
        ASSERT_LE(std::fabs(p.x - 1.015625L), 1e-4L);
    EXPECT_LT(span(piece, [](const CurvePoint& p) { return p.y; }).first, -3.95L);
    EXPECT_GT(span(piece, [](const CurvePoint& p) { return p.y; }).second, 3.95L);
}

// The fixture's services, with one right-button press at a chosen poll.
class PressAtPoll final : public ForwardingServices {
  public:
    PressAtPoll(UserServices& services, int pressAt) : ForwardingServices(services), m_pressAt(pressAt) {}
    int polls = 0;

    bool pollRightButton() override { return ++polls == m_pressAt; }

  private:
    const int m_pressAt;
};

TEST_F(Nullclines, ARightButtonPressEndsTheWholeDrawing) {
    // The scan polls once per row of its grid (105 rows in the default view) and the tracer
    // once per step; P = y changes sign at row 52, so the first piece starts after 53 polls.
    struct Case {
        int pressAt;
        int pieces;
    };
    for (const Case c : {Case{1, 0}, Case{53, 0}, Case{80, 1}}) {
        SCOPED_TRACE(c.pressAt);
        FunctionDef& pendulum = define(DiffEqOrder1, 2, "y, -sin(x)");
        PressAtPoll presses(services, c.pressAt);
        TraceContext pressed{view, cells, state, presses, backBuffer, windowSurface, [] {}};
        const NullclineResult result =
            drawNullclines(pressed, pendulum, windowSurface, functionClassCode(pendulum));
        EXPECT_TRUE(result.interrupted);
        // The branch being traced is cut short and kept; no other piece is started.
        EXPECT_EQ(result.pieces, c.pieces);
        ASSERT_EQ(pendulum.curves.count(), c.pieces);
        if (c.pieces == 1) {
            // The other branch of the piece still runs, and ends at the edge of the view.
            EXPECT_LT(pendulum.curves[0].size(), 40u);
            EXPECT_LE(presses.polls, c.pressAt + 2);
        } else {
            EXPECT_EQ(presses.polls, c.pressAt);
        }
        EXPECT_EQ(services.scripted.cursor(), CursorShape::Arrow);
    }
}

// Every piece kept counts against the point budget of those after it, whether the tracing
// context has the window's picture or not: the picture ends full, with one message, and no
// "no nullcline" answer is due.
TEST_F(Nullclines, EveryPieceCountsAgainstThePointBudget) {
    const std::string noRoom = std::string("message: ") + PointBudgetCaption + ": " + PointBudgetText;
    for (const bool withPicture : {false, true}) {
        SCOPED_TRACE(withPicture);
        FunctionDef& f = define(LevelCurve, 0, "sin(3*x)*sin(3*y)");
        f.step = 0.002L;
        std::size_t before = 0;
        for (int i = 0; i < functions.count() - 1; ++i)
            before += storedPoints(functions[i]);
        TraceContext command{view, cells, state, services, backBuffer, windowSurface, [] {}};
        if (withPicture) command.picture = &functions;
        state.pointBudget = (withPicture ? before : 0) + 9000;
        services.scripted.log.clear();
        const NullclineResult result = drawNullclines(command, f, windowSurface, functionClassCode(f));
        EXPECT_TRUE(result.noRoom);
        EXPECT_FALSE(result.interrupted);
        EXPECT_GE(result.pieces, 2);
        EXPECT_EQ(storedPoints(f), 9000u);
        EXPECT_EQ(services.scripted.log, std::vector<std::string>{noRoom});
        EXPECT_TRUE(command.outOfRoom);
    }
}

TEST_F(Nullclines, ThePiecesTakeTheViewAndThePenOfTheFunction) {
    view.centreX = 10;
    view.amplitudeY = 1;
    FunctionDef& f = define(DiffEqOrder1, 2, "y-0.5, x-10.5");
    f.pen = Pen{{1, 2, 3}, 1};
    ASSERT_EQ(draw(f).pieces, 2);
    EXPECT_TRUE(allOn(f.curves[0], [](const CurvePoint& p) { return (p.y - 0.5L) * 4; }));
    EXPECT_TRUE(allOn(f.curves[1], [](const CurvePoint& p) { return p.x - 10.5L; }));
    int penPixels = 0;
    for (int py = 0; py < ClientHeight; ++py)
        for (int px = 0; px < ClientWidth; ++px)
            penPixels += backBuffer.pixel(px, py) == Rgb{1, 2, 3};
    EXPECT_GT(penPixels, 400);
}

} // namespace
} // namespace drovan
