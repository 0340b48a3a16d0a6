// SPDX-License-Identifier: GPL-3.0-or-later
#include "families/Overview.h"

#include "functions/DirectionField.h"
#include "tracers/TracerFixture.h"
#include "tracers/TracerFramework.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace drovan {
namespace {

class OverviewTest : public testing::TracerFixture {
  protected:
    // What the overview must leave as it found it.
    void expectStateRestored(const FunctionDef& function, long double step) const {
        EXPECT_EQ(function.step, step);
        EXPECT_TRUE(state.familyCurves.empty());
        EXPECT_EQ(state.checkFamilyCurves, 0);
        EXPECT_EQ(state.familyIndex, nullptr);
    }

    // The angle on the inner ellipse of an anchor, in [0, 2π).
    double angleOf(const CurvePoint& anchor) const {
        const long double angle = std::atan2((anchor.y - view.centreY) / view.amplitudeY,
                                             (anchor.x - view.centreX) / view.amplitudeX);
        return static_cast<double>(angle < 0 ? angle + 2 * std::numbers::pi_v<long double> : angle);
    }

    // The share of the cells of a 10 x 10 grid over the view that hold a stored point.
    double coverage(const FunctionDef& function) const {
        constexpr int Cells = 10;
        std::vector<bool> hit(Cells * Cells);
        for (const auto& curve : function.curves) {
            for (const CurvePoint& p : *curve) {
                const long double u = ((p.x - view.centreX) / view.amplitudeX + 1) / 2 * Cells;
                const long double v = ((p.y - view.centreY) / view.amplitudeY + 1) / 2 * Cells;
                if (u >= 0 && u < Cells && v >= 0 && v < Cells)
                    hit[static_cast<std::size_t>(u) * Cells + static_cast<std::size_t>(v)] = true;
            }
        }
        return static_cast<double>(std::count(hit.begin(), hit.end(), true)) / (Cells * Cells);
    }
};

// y' = y: the angular component turns from negative to non-negative only where the ellipse
// crosses the positive x axis, met at the last samples just past 2π; the orientation changes
// where the radial component x + y² vanishes on the ellipse of radius 7.2, at
// cos θ = (7.2 − √(7.2² + 4 · 51.84²)) / (2 · 51.84), about 2.773 and 3.510 radians, each
// time with the angular component: two fallback anchors that the overview does not use.
TEST_F(OverviewTest, TheLimitCurveAndFallbackAnchorsOfYPrimeEqualsY) {
    FunctionDef& f = define(DiffEqOrder1, 0, "y");
    const long double step = f.step;
    OverviewAnchors anchors;
    drawOverview(context, f, windowSurface, SlopeYField, false, 0.1L, &anchors);
    expectStateRestored(f, step);
    ASSERT_EQ(anchors.fallbacks.size(), 2u);
    const double root = std::acos((7.2 - std::sqrt(7.2 * 7.2 + 4 * 51.84 * 51.84)) / (2 * 51.84));
    // The first sample past each root (the samples are s₁ = 0.005 apart).
    EXPECT_NEAR(angleOf(anchors.fallbacks[0]), root + 0.0025, 0.0026);
    EXPECT_NEAR(angleOf(anchors.fallbacks[1]), 2 * std::numbers::pi - root + 0.0025, 0.0026);
    ASSERT_EQ(anchors.limits.size(), 1u);
    EXPECT_NEAR(angleOf(anchors.limits[0]), 0, 0.01);
    EXPECT_NEAR(static_cast<double>(anchors.limits[0].x), 3.6, 1e-3);

    // The limit curve: traced at half the step from the outer ellipse towards the centre,
    // the solution y = y0·e^(x − x0) close to the x axis.
    ASSERT_EQ(f.curves.count(), 1);
    const CurveRecord& limit = f.curves[0];
    const CurvePoint start = limit.head();
    EXPECT_NEAR(static_cast<double>(start.x), 7.2, 1e-3);
    EXPECT_NEAR(static_cast<double>(start.y), 0, 0.05);
    EXPECT_GT(limit.size(), 700u);
    for (const CurvePoint& p : limit) {
        ASSERT_GE(p.param, 0);
        ASSERT_NEAR(static_cast<double>(p.y), static_cast<double>(start.y * std::exp(p.x - start.x)), 1e-3);
    }
    EXPECT_LE(limit.last().x, -8);
}

// Level curves of x² + y²: the field is tangent to the ellipse everywhere; nothing at all.
TEST_F(OverviewTest, CirclesHaveNoLimitCurve) {
    FunctionDef& f = define(LevelCurve, 0, "x*x+y*y");
    for (const bool families : {false, true}) {
        OverviewAnchors anchors;
        drawOverview(context, f, windowSurface, LevelField, families, 0.1L, &anchors);
        EXPECT_TRUE(anchors.limits.empty());
        EXPECT_TRUE(anchors.fallbacks.empty());
        EXPECT_EQ(f.curves.count(), 0);
        expectStateRestored(f, makeTemplate().step);
    }
}

// y' = x: the angular component x² − y, oriented outwards, never turns from negative to
// non-negative on its own, so the overview fills the view with families from the places
// where the orientation turns (x = 0 and y = −1).
TEST_F(OverviewTest, TheOverviewOfYPrimeEqualsXFillsTheView) {
    FunctionDef& f = define(DiffEqOrder1, 0, "x");
    OverviewAnchors anchors;
    drawOverview(context, f, windowSurface, SlopeYField, true, 0.1L, &anchors);
    expectStateRestored(f, makeTemplate().step);
    EXPECT_TRUE(anchors.limits.empty());
    EXPECT_EQ(anchors.fallbacks.size(), 4u);
    EXPECT_GT(f.curves.count(), 20);
    EXPECT_EQ(coverage(f), 1);
}

// The pendulum has no limit curve: the families start from the places where the
// orientation turns, and keep away from each other's transversals. Its
// separatrices through (±π, 0) are among the members.
TEST_F(OverviewTest, ThePhasePortraitOfThePendulum) {
    FunctionDef& f = define(DiffEqOrder1, 2, "y, -sin(x)");
    OverviewAnchors anchors;
    drawOverview(context, f, windowSurface, SystemField, true, 0.1L, &anchors);
    expectStateRestored(f, makeTemplate().step);
    EXPECT_TRUE(anchors.limits.empty());
    EXPECT_GE(anchors.fallbacks.size(), 2u);
    EXPECT_GT(f.curves.count(), 20);
    EXPECT_EQ(coverage(f), 1);
    // Some member passes the saddles closer than 0.03.
    for (const long double saddle : {-std::numbers::pi_v<long double>, std::numbers::pi_v<long double>}) {
        long double nearest = 1;
        for (const auto& curve : f.curves)
            for (const CurvePoint& p : *curve)
                nearest = std::fmin(nearest, std::hypot(p.x - saddle, p.y));
        EXPECT_LT(nearest, 0.03L) << static_cast<double>(saddle);
    }
}

// A press ends the scan; the step, bounds, direction and family curves are put back.
TEST_F(OverviewTest, AnInterruptedScanPutsTheStateBack) {
    FunctionDef& f = define(DiffEqOrder1, 0, "y");
    f.step = 0.03L;
    services.queueRightButton(1);
    OverviewAnchors anchors;
    drawOverview(context, f, windowSurface, SlopeYField, true, 0.1L, &anchors);
    EXPECT_EQ(services.pendingRightButtons(), 0);
    EXPECT_TRUE(anchors.limits.empty());
    EXPECT_EQ(f.curves.count(), 0);
    expectStateRestored(f, 0.03L);
    // A step that cannot be halved into a scan draws nothing and changes nothing.
    f.step = 0;
    drawOverview(context, f, windowSurface, SlopeYField, true, 0.1L);
    expectStateRestored(f, 0);
}

// The scan of the outer ellipse keeps its samples a 256th of a pixel apart at least: at a
// step of 1E-6 the rotation x' = −y, y' = x (no limit curve) takes some 600,000 samples, not
// the 12.6 million that half the step would give; at the default step it samples every
// half step (0.005 radians here are 1.9 pixels).
TEST_F(OverviewTest, TheEllipseIsSampledNoFinerThanTheViewCanShow) {
    FunctionDef& f = define(DiffEqOrder1, 2, "-y, x");
    const long double pixelAngle = 1 / (256 * 1.8L * std::max(view.pixelsX, view.pixelsY));
    struct Case {
        long double step;
        long double increment;
    };
    for (const Case& c : {Case{1E-6L, pixelAngle}, Case{f.step, f.step / 2}}) {
        SCOPED_TRACE(static_cast<double>(c.step));
        f.step = c.step;
        OverviewAnchors anchors;
        drawOverview(context, f, windowSurface, SystemField, false, 0.1L, &anchors);
        EXPECT_TRUE(anchors.limits.empty());
        EXPECT_EQ(f.curves.count(), 0);
        const double turn = 2 * std::numbers::pi;
        EXPECT_NEAR(static_cast<double>(anchors.samples), turn / static_cast<double>(c.increment) + 1, 2);
    }
}

// Where the bound applies, the scan finds what the scan at the step finds, within what the
// view can show: the same limit curves and fallback anchors, each anchor less than one
// increment of the bounded scan from the other's (a view of 5 pixels to the amplitude, so
// that the scan at the step stays small). Where it does not, the pictures are the same.
TEST_F(OverviewTest, TheBoundedScanFindsWhatTheScanAtTheStepFinds) {
    struct Case {
        CurveKind kind;
        const char* text;
        FieldKind field;
        int clientWidth, clientHeight;
        long double step;
    };
    const Case cases[] = {
        {0, "y", SlopeYField, 190, 30, 4E-5L},
        {2, "x, -y", SystemField, 190, 30, 4E-5L},
        {2, "y, -sin(x)", SystemField, 190, 30, 4E-5L},
        {0, "y", SlopeYField, ClientWidth, ClientHeight, 0.002L},
        {2, "y, -sin(x)", SystemField, ClientWidth, ClientHeight, 0.01L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.clientWidth));
        view.fitToClient(c.clientWidth, c.clientHeight);
        const long double increment = 1 / (256 * 1.8L * std::max(view.pixelsX, view.pixelsY));
        const bool bounded = increment > c.step / 2;
        OverviewAnchors found[2];
        std::vector<CurveRecord> curves[2];
        for (const bool bound : {true, false}) {
            state.boundEllipseScan = bound;
            FunctionDef& f = define(DiffEqOrder1, c.kind, c.text);
            f.step = c.step;
            drawOverview(context, f, windowSurface, c.field, false, 0.1L, &found[bound]);
            for (const auto& curve : f.curves)
                curves[bound].push_back(copyPoints(*curve));
        }
        state.boundEllipseScan = true;
        for (const auto list : {&OverviewAnchors::limits, &OverviewAnchors::fallbacks}) {
            const CurveRecord& withBound = found[1].*list;
            const CurveRecord& atStep = found[0].*list;
            ASSERT_EQ(withBound.size(), atStep.size());
            for (std::size_t i = 0; i < atStep.size(); ++i) {
                const double apart = std::fabs(angleOf(withBound[i]) - angleOf(atStep[i]));
                EXPECT_LT(std::fmin(apart, 2 * std::numbers::pi - apart), bounded ? increment : 1e-15) << i;
            }
        }
        ASSERT_EQ(curves[1].size(), curves[0].size());
        if (bounded) {
            EXPECT_LT(found[1].samples * 10, found[0].samples);
            continue;
        }
        EXPECT_EQ(found[1].samples, found[0].samples);
        for (std::size_t k = 0; k < curves[0].size(); ++k) {
            ASSERT_EQ(curves[1][k].size(), curves[0][k].size());
            for (std::size_t i = 0; i < curves[0][k].size(); ++i) {
                ASSERT_EQ(curves[1][k][i].x, curves[0][k][i].x);
                ASSERT_EQ(curves[1][k][i].y, curves[0][k][i].y);
            }
        }
    }
}

// x' = sin(400x), y' = cos(400y) has a limit curve at almost every sample. Once the picture
// holds its point budget the scan ends: one message, no further limit curve, no family.
TEST_F(OverviewTest, AFullPictureEndsTheOperationWithOneMessage) {
    context.picture = &functions;
    const std::string noRoom = std::string("message: ") + PointBudgetCaption + ": " + PointBudgetText;
    for (const bool families : {false, true}) {
        SCOPED_TRACE(families);
        FunctionDef& f = define(DiffEqOrder1, 2, "sin(400*x), cos(400*y)");
        const long double step = f.step;
        state.pointBudget = storedPoints(functions) + 3000;
        services.scripted.log.clear();
        TraceContext command{view, cells, state, services, backBuffer, windowSurface, [] {}, &functions};
        OverviewAnchors anchors;
        drawOverview(command, f, windowSurface, SystemField, families, 0.1L, &anchors);
        expectStateRestored(f, step);
        EXPECT_EQ(services.scripted.log, std::vector<std::string>{noRoom});
        EXPECT_EQ(storedPoints(functions), state.pointBudget);
        // The scan ended at the limit curve that filled the picture.
        EXPECT_EQ(static_cast<std::size_t>(f.curves.count()), anchors.limits.size());
        EXPECT_GT(f.curves[f.curves.count() - 1].size(), 1u);
    }
}

} // namespace
} // namespace drovan
