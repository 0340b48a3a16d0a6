// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/TimePlot.h"

#include "WindowFixture.h"
#include "window/ClickDispatcher.h"
#include "window/CommandDispatcher.h"
#include "window/CommandNumbers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace drovan {
namespace {

// Checks the time plot command against an orbit whose solution is known in closed form, and checks
// that the command declines when the selection offers no orbit. A click draws the orbit, the
// command hands its plot to the scripted host, and the tests read it back from there. The function
// must be selected and its curve drawn before the command runs.
class TimePlotTest : public testing::CommandFixture {
  protected:
    // Searches for the point with param 0 because the phase is measured at time zero, wherever
    // that point stands in the record.
    static CurvePoint startOf(const CurveRecord& curve) {
        return *std::find_if(curve.begin(), curve.end(), [](const CurvePoint& p) { return p.param == 0; });
    }
};

TEST_F(TimePlotTest, TheCircleAgainstTimeIsACosineAndASine) {
    // An orbit of x' = −y, y' = x from (x0, y0): x = R cos(t + φ), y = R sin(t + φ). The
    // adaptive integrator stores the time; a curve as drawn stores its arc length, and the
    // time is found along it.
    const struct {
        IntegratorMethod method;
        long double error;
    } methods[] = {{IntegratorMethod::Adaptive, 1E-9L}, {IntegratorMethod::AsDrawn, 2E-3L}};
    for (const auto& m : methods) {
        SCOPED_TRACE(static_cast<int>(m.method));
        // The fixture outlives each turn of the loop, so the count starts again and the check for
        // exactly one plot holds for both methods.
        host.timePlots = 0;
        FunctionDef& orbit = use(m.method == IntegratorMethod::AsDrawn ? "drawn" : "adaptive", DiffEqOrder1,
                                 static_cast<CurveKind>(DiffEqKind::System), "-y,x");
        orbit.integrator.method = m.method;
        onClick(window, 450, 150);
        ASSERT_EQ(orbit.curves.count(), 1);
        const CurvePoint start = startOf(orbit.curves[0]);
        const long double radius = std::hypot(start.x, start.y);
        // For example, a start at (3, 4) gives radius 5 and phase about 0.927, and 5 cos(0.927)
        // returns x = 3 at time 0.
        const long double phase = std::atan2(start.y, start.x);
        // The tolerance below scales with the radius, so an orbit close to the centre would leave
        // almost none.
        ASSERT_GT(radius, 0.5L);

        runCommand(window, dialogs, CmdTimePlot);
        ASSERT_EQ(host.timePlots, 1);
        const FunctionFileContents& plot = *host.timePlot;
        ASSERT_EQ(plot.functions.count(), 3);
        const struct {
            const char* name;
            long double (*wave)(long double);
        } series[] = {{"x(t)", [](long double v) { return std::cos(v); }},
                      {"y(t)", [](long double v) { return std::sin(v); }}};
        for (int i = 0; i < 2; ++i) {
            // The two series follow the plot's first function, hence the offset of one.
            const FunctionDef& f = plot.functions[i + 1];
            SCOPED_TRACE(series[i].name);
            EXPECT_EQ(f.name, series[i].name);
            ASSERT_EQ(f.curves.count(), 1);
            const CurveRecord& curve = f.curves[0];
            ASSERT_EQ(curve.size(), orbit.curves[0].size());
            for (const CurvePoint& p : curve) {
                ASSERT_EQ(p.x, p.param);
                ASSERT_LT(std::fabs(p.y - radius * series[i].wave(p.param + phase)), m.error * radius)
                    << p.param;
            }
            // Every point lies inside the view.
            for (const CurvePoint& p : curve) {
                // The view spans centre ± amplitude, and the strict comparison also rejects points
                // exactly on its edge.
                ASSERT_LT(std::fabs(p.x - plot.centreX), plot.amplitudeX);
                ASSERT_LT(std::fabs(p.y - plot.centreY), plot.amplitudeY);
            }
        }
    }
}

TEST_F(TimePlotTest, WithoutACurveOfADifferentialEquationNothingOpens) {
    runCommand(window, dialogs, CmdTimePlot);
    FunctionDef& level = use("level", LevelCurve, 0, "x^2+y^2");
    onClick(window, 450, 150);
    ASSERT_EQ(level.curves.count(), 1);
    // The selected function has a curve now, but a level curve has no time to plot against.
    runCommand(window, dialogs, CmdTimePlot);
    use("orbit", DiffEqOrder1, static_cast<CurveKind>(DiffEqKind::System), "-y,x");
    // The right kind of equation is selected here, but no click has drawn an orbit yet.
    runCommand(window, dialogs, CmdTimePlot);
    EXPECT_EQ(host.timePlots, 0);
    // One beep and one reason for each of the three refusals.
    EXPECT_EQ(services.beeps(), 3);
    EXPECT_EQ(services.reasons().size(), 3u);
}

} // namespace
} // namespace drovan
