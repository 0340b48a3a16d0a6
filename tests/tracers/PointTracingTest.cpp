// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/PointTracing.h"

#include "Approx.h"
#include "functions/DirectionField.h"
#include "platform/RecordingSurface.h"
#include "tracers/DiffEqTracers.h"
#include "tracers/FieldCurves.h"
#include "tracers/GradientTracers.h"
#include "tracers/LevelCurveTracers.h"
#include "tracers/TracerFixture.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

namespace drovan {
namespace {

using testing::RecordingSurface;

// Walks a scripted list of moves of s₀ along x or y (normalised), one list per branch; the
// branch ends when afterStep says so or the list is used up. Counts the lines drawn on the
// surface while the branches ran, before the end of the tracing draws anything.
struct ScriptedWalk {
    std::vector<std::pair<int, int>> moves[2];
    const RecordingSurface* surface = nullptr;
    std::size_t linesWhileTracing = 0;
    BranchEnd runBranch(PointTracing& tracing) {
        const auto counted = [&] {
            linesWhileTracing = surface->count(RecordingSurface::Kind::LineTo);
            return BranchEnd::Branch;
        };
        tracing.startBranch();
        VariableCells& cells = tracing.context().cells;
        const PlotView& view = tracing.context().view;
        long double arc = 0;
        for (const auto& [mx, my] : moves[tracing.branch]) {
            const long double dx = mx * tracing.step() * view.amplitudeX;
            const long double dy = my * tracing.step() * view.amplitudeY;
            cells.cellX += dx;
            cells.cellY += dy;
            arc += std::hypot(dx, dy);
            if (!tracing.afterStep(arc)) return counted();
        }
        return counted();
    }
};

class PointTracingTest : public testing::TracerFixture {
  protected:
    FunctionDef& f = define(DiffEqOrder1, 0, "0");
    RecordingSurface surface{ClientWidth, ClientHeight};

    void run(ScriptedWalk& walk, PointTracingRules rules) {
        walk.surface = &surface;
        setPointScanBounds(view, state, IntervalAxis::None, UndefinedValue, UndefinedValue);
        PointTracing tracing(context, f, surface, 0, 0, rules);
        ASSERT_TRUE(tracing.begin());
        runBranches(tracing, walk);
    }

    // A family curve along y = 0.02, within 1.5 s₀ (0.06 in this view) of the walk.
    void addNearFamilyCurve() {
        auto line = std::make_unique<CurveRecord>();
        for (int i = -400; i <= 400; ++i)
            line->appendPoint(i / 100.0L, 0.02L, 0);
        state.familyCurves.append(std::move(line));
        state.checkFamilyCurves = 1;
    }
};

// The near-start test with its box first answers as the exact test, at ordinary views and at
// amplitudes and steps whose products leave the normal range, for points on and around the
// edge of the half step, and for undefined and infinite points.
TEST(NearStartTest, AnswersAsTheExactTest) {
    std::mt19937_64 random(2027);
    std::uniform_real_distribution<double> unit(-1, 1);
    const long double amplitudes[] = {1, 4, 0.003L, 1e-4000L, 1e-4940L, 1e4900L, 3e-4925L};
    const long double steps[] = {0.01L, 1.1e-8L, 0.5L, 3};
    const long double specials[] = {NAN, INFINITY, -INFINITY, 0};
    int near = 0;
    for (const long double ax : amplitudes)
        for (const long double ay : {1.0L, ax})
            for (const long double step : steps) {
                PlotView view;
                view.amplitudeX = ax;
                view.amplitudeY = ay;
                const long double x0 = 0.25L * ax, y0 = -0.5L * ay;
                const NearStartTest test(view, x0, y0, step);
                for (int i = 0; i < 4000; ++i) {
                    // Within a few half steps of the start, densest near the edge of the half step.
                    const long double scale = step * (i % 3 == 0 ? 0.5L : 2 * std::fabs(unit(random)));
                    long double x = x0 + ax * scale * static_cast<long double>(unit(random));
                    long double y = y0 + ay * scale * static_cast<long double>(unit(random));
                    if (i % 97 == 0) x = specials[i % 4];
                    if (i % 89 == 0) y = specials[i % 4];
                    const bool exact = nearStartPoint(view, x0, y0, x, y, step);
                    near += exact;
                    ASSERT_EQ(test(x, y), exact)
                        << "amplitudes " << static_cast<double>(ax) << ", " << static_cast<double>(ay)
                        << ", step " << static_cast<double>(step) << ", point " << i;
                }
            }
    EXPECT_GT(near, 1000); // the table reaches both answers
}

// With the point's pixel looked at first, in views of real client areas (uniform or not, off
// centre, tiny and huge), for points up to a few steps away, many of them where the pixels
// are as far apart as the step spans, and undefined and infinite ones.
TEST(NearStartTest, ThePixelFirstAnswersAsTheExactTest) {
    std::mt19937_64 random(27);
    std::uniform_real_distribution<double> unit(-1, 1);
    const long double amplitudes[] = {4, 0.003L, 1e-4000L, 1e-4940L, 1e4900L, 3e-4925L, 7e6L};
    const long double steps[] = {0.01L, 1.1e-8L, 0.5L, 3};
    const long double specials[] = {NAN, INFINITY, -INFINITY, 0};
    int near = 0;
    int far = 0;
    for (const long double ax : amplitudes)
        for (const long double ay : {4.0L, ax})
            for (const long double step : steps)
                for (const int width : {580, 1921}) {
                    PlotView view;
                    view.amplitudeX = ax;
                    view.amplitudeY = ay;
                    view.centreX = 3 * ax;
                    view.adjustMode = NonUniform;
                    view.fitToClient(width, 803);
                    const long double x0 = 2.75L * ax, y0 = -0.5L * ay;
                    const NearStartTest test(view, x0, y0, step);
                    for (int i = 0; i < 3000; ++i) {
                        // Within a few steps of the start, densest about a step away.
                        const long double scale =
                            step * (i % 2 == 0 ? 1 + 0.1L * unit(random) : 3 * unit(random));
                        long double x =
                            x0 + ax * scale * static_cast<long double>(unit(random) > 0 ? 1 : unit(random));
                        long double y = y0 + ay * scale * static_cast<long double>(unit(random));
                        if (i % 97 == 0) x = specials[i % 4];
                        if (i % 89 == 0) y = specials[i % 4];
                        const bool exact = nearStartPoint(view, x0, y0, x, y, step);
                        near += exact;
                        far += std::abs(std::int64_t{view.screenX(x)} - view.screenX(x0)) >
                               step * view.pixelsX + 3;
                        ASSERT_EQ(test(x, y, view.screenX(x), view.screenY(y)), exact)
                            << "amplitudes " << static_cast<double>(ax) << ", " << static_cast<double>(ay)
                            << ", step " << static_cast<double>(step) << ", point " << i;
                    }
                }
    // Both answers, and points the pixels tell apart.
    EXPECT_GT(near, 1000);
    EXPECT_GT(far, 1000);
}

TEST_F(PointTracingTest, FamilyModeIsObeyedOrIgnoredByTheRules) {
    // Obeyed: nothing drawn while tracing, the countdown finds the family curve at the first
    // point and the curve is dropped. Ignored: drawn as it goes and kept, both branches.
    for (const FamilyMode mode : {FamilyMode::Obeyed, FamilyMode::Ignored}) {
        SCOPED_TRACE(mode == FamilyMode::Obeyed ? "obeyed" : "ignored");
        clearCurves(f.curves);
        surface.clearRecord();
        addNearFamilyCurve();
        ScriptedWalk walk{{{{-1, 0}, {-1, 0}, {-1, 0}}, {{1, 0}, {1, 0}}}};
        run(walk, {mode});
        if (mode == FamilyMode::Obeyed) {
            EXPECT_EQ(f.curves.count(), 0);
            EXPECT_EQ(surface.count(RecordingSurface::Kind::LineTo), 0u);
        } else {
            ASSERT_EQ(f.curves.count(), 1);
            EXPECT_EQ(f.curves[0].size(), 6u);
            EXPECT_EQ(f.curves[0].head().param, -3 * f.step * view.amplitudeX);
            EXPECT_EQ(f.curves[0].last().param, 2 * f.step * view.amplitudeX);
            EXPECT_EQ(surface.count(RecordingSurface::Kind::LineTo), 5u);
            EXPECT_EQ(surface.count(RecordingSurface::Kind::MoveTo), 2u);
        }
        clearCurves(state.familyCurves);
        state.checkFamilyCurves = 0;
    }
}

TEST_F(PointTracingTest, TheSegmentToANearDrawnStopFollowsItsRule) {
    // Out and back along x: the return lands on a stored point and ends the branch there. In
    // family mode (with no family curve near) the segment to it is drawn only by Always.
    f.stopNearDrawn = 1;
    struct Case {
        NearDrawnSegment segment;
        std::uint8_t family;
        std::size_t lines;
    };
    const Case cases[] = {{NearDrawnSegment::Always, 1, 1},
                          {NearDrawnSegment::OutsideFamilyMode, 1, 0},
                          {NearDrawnSegment::OutsideFamilyMode, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.segment) * 10 + c.family);
        clearCurves(f.curves);
        surface.clearRecord();
        state.checkFamilyCurves = c.family;
        ScriptedWalk walk{{{}, {{1, 0}, {1, 0}, {-1, 0}, {-1, 0}}}};
        run(walk, {FamilyMode::Obeyed, c.segment, true});
        state.checkFamilyCurves = 0;
        EXPECT_EQ(walk.linesWhileTracing, c.lines);
        // The stop point is stored; the walk never gets to its last move.
        if (c.family == 0) {
            ASSERT_EQ(f.curves.count(), 1);
            EXPECT_EQ(f.curves[0].size(), 4u);
        }
    }
}

// The test near the curve already drawn looks in cells of the curve's points: the same
// points, bit for bit, as the scan of the whole curve at every step, on curves that close,
// wind onto a focus, leave the view or cross themselves, from every point tracer.
TEST_F(PointTracingTest, TheNearDrawnTestThroughCellsStopsWhereThePlainScanStops) {
    struct Case {
        Nature nature;
        CurveKind kind;
        const char* text;
        long double x0, y0, step;
    };
    const Case cases[] = {
        {DiffEqOrder1, 0, "1", 0, 0, 0.001L},
        {DiffEqOrder1, 0, "sin(20*x)", -1, 0.5L, 0.005L},
        {DiffEqOrder1, 2, "-y,x", 1, 0, 0.01L},
        {DiffEqOrder1, 2, "y,-x-0.5*y", 2, 0, 0.004L},
        {DiffEqOrder1, 2, "y,x", 0.1L, 0.05L, 0.002L},
        {LevelCurve, 0, "x*x+y*y", 1, 0, 0.01L},
        {LevelCurve, 0, "sin(x)*sin(y)+0.1*x", 0.5L, 1, 0.003L},
        {LevelGradient, 0, "x*y", 0.5L, 0.3L, 0.01L},
    };
    const auto traced = [&](const Case& c, bool indexed) {
        FunctionDef& function = define(c.nature, c.kind, c.text);
        function.stopNearDrawn = 1;
        function.step = c.step;
        state.indexDrawnPoints = indexed;
        state.drawnPointsExamined = 0;
        if (c.nature == DiffEqOrder1 && c.kind == 0)
            traceDiffEqY(context, function, surface, c.x0, c.y0);
        else if (c.nature == DiffEqOrder1)
            traceDiffEqSystem(context, function, surface, c.x0, c.y0);
        else if (c.nature == LevelCurve)
            traceLevelCurve(context, function, surface, c.x0, c.y0);
        else
            traceGradientLine(context, function, surface, c.x0, c.y0);
        EXPECT_EQ(function.curves.count(), 1);
        return std::pair{copyPoints(function.curves[0]), state.drawnPointsExamined};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto [indexed, examinedIndexed] = traced(c, true);
        const auto [plain, examinedPlain] = traced(c, false);
        ASSERT_EQ(indexed.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            ASSERT_EQ(indexed[i].x, plain[i].x) << i;
            ASSERT_EQ(indexed[i].y, plain[i].y) << i;
            ASSERT_EQ(indexed[i].param, plain[i].param) << i;
        }
        // A look at a few cells per step, where the plain scan measures every point so far.
        const std::size_t n = plain.size();
        EXPECT_LE(examinedIndexed, 8 * n);
        if (n > 1000) {
            EXPECT_GE(examinedPlain, n * (n - 1) / 4);
        }
    }
}

TEST_F(PointTracingTest, ACurveCanBeCreatedBeforeItsStartPointIsStored) {
    PointTracing tracing(context, f, surface, 0.5L, -0.25L,
                         {FamilyMode::Obeyed, NearDrawnSegment::Always, true});
    ASSERT_TRUE(tracing.createCurve());
    ASSERT_EQ(f.curves.count(), 1);
    EXPECT_TRUE(f.curves[0].empty());
    EXPECT_EQ(tracing.curve(), &f.curves[0]);
    EXPECT_EQ(surface.calls().front().kind, RecordingSurface::Kind::SetPen);
    ASSERT_TRUE(tracing.storeStart());
    EXPECT_EQ(tracing.branch, 1);
    ASSERT_EQ(f.curves[0].size(), 1u);
    EXPECT_EQ(f.curves[0].head().x, 0.5L);
    EXPECT_EQ(f.curves[0].head().y, -0.25L);
    EXPECT_EQ(f.curves[0].head().param, 0);
}

TEST_F(PointTracingTest, EveryPointTracerEndsWhereItsStepCannotBeComputed) {
    // Views so fine or so coarse that the squares of normalised fields and gradients
    // overflow or vanish: each tracing returns, with finite points only. The system tracer
    // used to retake its step for ever there, polling no right button.
    struct Case {
        Nature nature;
        CurveKind kind;
        const char* text;
    };
    const Case cases[] = {{DiffEqOrder1, 2, "1 , 1"}, {DiffEqOrder1, 2, "y , -x"},
                          {DiffEqOrder1, 0, "1"},     {DiffEqOrder1, 1, "x"},
                          {LevelCurve, 0, "x*x+y*y"}, {LevelGradient, 0, "x*x+y*y"}};
    for (const long double amplitude : {1e-2466L, 1e-4000L, 1e+2466L, 1e+4000L}) {
        view.amplitudeX = view.amplitudeY = amplitude;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text + std::string(" at ") + testing::showValue(amplitude));
            FunctionDef& g = define(c.nature, c.kind, c.text);
            const long double x0 = amplitude / 3;
            const long double y0 = amplitude / 7;
            traceFieldCurve(context, g, surface, functionClassCode(g), x0, y0);
            ASSERT_EQ(g.curves.count(), 1);
            for (const CurvePoint& p : g.curves[0])
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.param));
        }
    }
}

} // namespace
} // namespace drovan
