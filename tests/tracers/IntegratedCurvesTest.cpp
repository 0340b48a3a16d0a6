// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/IntegratedCurves.h"

#include "TracerFixture.h"
#include "functions/DirectionField.h"
#include "tracers/DiffEqTracers.h"
#include "tracers/FieldCurves.h"
#include "tracers/PointBudget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace drovan {
namespace {

constexpr long double Pi = 3.14159265358979323846264338327950288L;
constexpr IntegratorMethod Integrators[] = {IntegratorMethod::RungeKutta4, IntegratorMethod::Adaptive};

const char* nameOf(IntegratorMethod method) {
    return method == IntegratorMethod::RungeKutta4 ? "rk4"
           : method == IntegratorMethod::Adaptive  ? "adaptive"
                                                   : "drawn";
}

// The default view (Ax = Ay = 4 around the origin), the default step 0.01.
class IntegratedCurvesTest : public testing::TracerFixture {
  protected:
    PointTraceOptions options;

    FunctionDef& define(DiffEqKind kind, std::string_view text, IntegratorMethod method) {
        FunctionDef& function = TracerFixture::define(DiffEqOrder1, static_cast<CurveKind>(kind), text);
        function.integrator.method = method;
        return function;
    }
    const CurveRecord& trace(FunctionDef& function, long double x0, long double y0) {
        const int before = function.curves.count();
        traceFieldCurve(context, function, windowSurface, functionClassCode(function), x0, y0, options);
        EXPECT_EQ(function.curves.count(), before + 1);
        return function.curves[function.curves.count() - 1];
    }
    template <typename Error> static long double largest(const CurveRecord& curve, Error error) {
        long double worst = 0;
        for (const CurvePoint& p : curve)
            worst = std::max(worst, error(p));
        return worst;
    }
    // The largest distance between neighbours in the normalised plane, and the smallest.
    std::pair<long double, long double> spacing(const CurveRecord& curve) const {
        long double most = 0;
        long double least = INFINITY;
        for (std::size_t i = 1; i < curve.size(); ++i) {
            const long double d = normalisedDistance(curve[i - 1].x, curve[i - 1].y, curve[i].x, curve[i].y);
            most = std::max(most, d);
            least = std::min(least, d);
        }
        return {most, least};
    }
};

TEST_F(IntegratedCurvesTest, TheCircleKeepsItsRadiusOverAHundredTurnsAndItsParameterIsTime) {
    // x' = −y, y' = x from (2, 0): x = 2 cos t, y = 2 sin t. Both branches run until they
    // hold their point limit, a hundred turns and a little more.
    struct Case {
        IntegratorMethod method;
        long double tolerance;
        long double radiusError;
    };
    // The adaptive method controls the error of each step: over the 63,000 steps of a hundred
    // turns its error grows to a hundred times the tolerance, in proportion to it.
    const Case cases[] = {{IntegratorMethod::RungeKutta4, DefaultTolerance, 1E-7L},
                          {IntegratorMethod::Adaptive, DefaultTolerance, 200 * DefaultTolerance},
                          {IntegratorMethod::Adaptive, 1E-6L, 200 * 1E-6L},
                          {IntegratorMethod::Adaptive, 1E-14L, 200 * 1E-14L}};
    state.maxTracedPoints = 32000;
    // Round and round on purpose: a branch that settles onto its own trail would end.
    state.endSettledBranches = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << nameOf(c.method) << " " << static_cast<double>(c.tolerance));
        FunctionDef& f = define(DiffEqKind::System, "-y,x", c.method);
        f.integrator.tolerance = c.tolerance;
        f.stopNearStart = 0;
        const CurveRecord& curve = trace(f, 2, 0);
        testing::expectChainShape(curve, 2, 0);
        EXPECT_EQ(curve.size(), 2 * 32000u - 1);
        EXPECT_LT(curve.head().param, -200 * Pi);
        EXPECT_GT(curve.last().param, 200 * Pi);
        const long double radius =
            largest(curve, [](const CurvePoint& p) { return std::fabs(std::hypot(p.x, p.y) - 2) / 2; });
        const long double place = largest(curve, [](const CurvePoint& p) {
            return std::hypot(p.x - 2 * std::cos(p.param), p.y - 2 * std::sin(p.param)) / 2;
        });
        std::printf("%-8s tol %.0Le: radius error %.3Le, distance to (2 cos t, 2 sin t) %.3Le\n",
                    nameOf(c.method), c.tolerance, radius, place);
        EXPECT_LT(radius, c.radiusError);
        // The phase drifts more than the radius, but stays of the order of the tolerance
        // times the turns.
        EXPECT_LT(place, 100 * c.radiusError);
        // The points stay about one step apart.
        const auto [most, least] = spacing(curve);
        EXPECT_LT(most, 1.01L * f.step);
        EXPECT_GT(least, 0.99L * f.step);
    }
}

TEST_F(IntegratedCurvesTest, AsDrawnIsTheDifferentialEquationTracerBitForBit) {
    for (const char* text : {"-y,x", "y,-sin(x)", "x*(1-x*x-y*y)-y , y*(1-x*x-y*y)+x"}) {
        SCOPED_TRACE(text);
        FunctionDef& chosen = define(DiffEqKind::System, text, IntegratorMethod::AsDrawn);
        chosen.integrator.tolerance = 1E-5L;
        FunctionDef& direct = define(DiffEqKind::System, text, IntegratorMethod::AsDrawn);
        EXPECT_FALSE(tracedByIntegrator(chosen, SystemField));
        const CurveRecord& a = trace(chosen, 1.5L, 0.25L);
        traceDiffEqSystem(context, direct, windowSurface, 1.5L, 0.25L, options);
        const CurveRecord& b = direct.curves[0];
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            const CurvePoint p = a[i];
            const CurvePoint q = b[i];
            ASSERT_EQ(std::memcmp(&p.x, &q.x, 10) | std::memcmp(&p.y, &q.y, 10) |
                          std::memcmp(&p.param, &q.param, 10),
                      0)
                << i;
        }
    }
}

TEST_F(IntegratedCurvesTest, TheExponentialFollowsItsClosedFormWithArcLengthAsParameter) {
    // y' = y from (0, 1) is e^x; its mirror x' = x from (1, 0) is e^y.
    for (IntegratorMethod method : Integrators) {
        for (DiffEqKind kind : {DiffEqKind::SlopeY, DiffEqKind::SlopeX}) {
            const bool mirror = kind == DiffEqKind::SlopeX;
            SCOPED_TRACE(::testing::Message() << nameOf(method) << (mirror ? " mirror" : ""));
            FunctionDef& f = define(kind, mirror ? "x" : "y", method);
            const CurveRecord& curve = mirror ? trace(f, 1, 0) : trace(f, 0, 1);
            testing::expectChainShape(curve, mirror ? 1 : 0, mirror ? 0 : 1);
            const long double error = largest(curve, [mirror](const CurvePoint& p) {
                const long double u = mirror ? p.y : p.x;
                const long double w = mirror ? p.x : p.y;
                return std::fabs(w - std::exp(u)) / std::exp(u);
            });
            EXPECT_LT(error, method == IntegratorMethod::Adaptive ? 100 * DefaultTolerance : 2E-7L);
            // Across the view from u = −4 to where e^u leaves it.
            const CurvePoint& first = curve.head();
            const CurvePoint& last = curve.last();
            EXPECT_LE(mirror ? first.y : first.x, -4);
            EXPECT_GE(mirror ? last.x : last.y, 4);
            // The parameter is the arc length: the sum of the chords, up to their sagitta.
            long double chords = 0;
            for (std::size_t i = 1; i < curve.size(); ++i)
                chords += std::hypot(curve[i].x - curve[i - 1].x, curve[i].y - curve[i - 1].y);
            EXPECT_NEAR(static_cast<double>(last.param - first.param), static_cast<double>(chords), 1E-12);
        }
    }
}

// The period of the pendulum x'' = −sin x of amplitude θ: 2π / AGM(1, cos(θ/2)).
long double pendulumPeriod(long double amplitude) {
    long double a = 1;
    long double b = std::cos(amplitude / 2);
    for (int i = 0; i < 10; ++i) {
        const long double mean = (a + b) / 2;
        b = std::sqrt(a * b);
        a = mean;
    }
    return 2 * Pi / a;
}

TEST_F(IntegratedCurvesTest, ThePendulumKeepsItsEnergyOverFiftySwings) {
    // x' = y, y' = −sin x from (2, 0): E = y²/2 − cos x stays −cos 2.
    const long double period = pendulumPeriod(2);
    for (IntegratorMethod method : Integrators) {
        SCOPED_TRACE(nameOf(method));
        FunctionDef& f = define(DiffEqKind::System, "y,-sin(x)", method);
        f.stopNearStart = 0;
        state.maxTracedPoints = 15000;
        state.endSettledBranches = false;
        const CurveRecord& curve = trace(f, 2, 0);
        EXPECT_GT(curve.last().param, 50 * period);
        const long double energy = largest(curve, [](const CurvePoint& p) {
            return std::fabs(p.y * p.y / 2 - std::cos(p.x) + std::cos(2.0L));
        });
        std::printf("%-8s pendulum over %.1Lf swings: energy error %.3Le\n", nameOf(method),
                    curve.last().param / period, energy);
        EXPECT_LT(energy, method == IntegratorMethod::Adaptive ? 1000 * DefaultTolerance : 2E-7L);
    }
}

TEST_F(IntegratedCurvesTest, EveryStopRuleEndsTheBranchesOfEveryIntegrator) {
    for (IntegratorMethod method : Integrators) {
        SCOPED_TRACE(nameOf(method));
        {
            SCOPED_TRACE("near the start point");
            FunctionDef& f = define(DiffEqKind::System, "-y,x", method);
            const CurveRecord& curve = trace(f, 2, 0);
            // One turn backwards, and no forward branch.
            EXPECT_LE(curve.last().param, 0);
            EXPECT_NEAR(static_cast<double>(curve.head().param), static_cast<double>(-2 * Pi), 0.05);
            EXPECT_LE(normalisedDistance(2, 0, curve.head().x, curve.head().y), f.step / 2);
        }
        {
            SCOPED_TRACE("near the curve already drawn");
            FunctionDef& f = define(DiffEqKind::System, "-y,x", method);
            f.stopNearStart = 0;
            f.stopNearDrawn = 1;
            const CurveRecord& curve = trace(f, 2, 0);
            // Each branch ends where it meets its own first points, about one turn on.
            EXPECT_GT(curve.last().param, 0);
            EXPECT_LT(curve.last().param, 2 * Pi + 0.1L);
            EXPECT_GT(curve.head().param, -2 * Pi - 0.1L);
        }
        {
            SCOPED_TRACE("back on its own trail");
            FunctionDef& f = define(DiffEqKind::System, "-y,x", method);
            f.stopNearStart = 0;
            const CurveRecord& curve = trace(f, 2, 0);
            // Each branch ends once it runs along the turn it has already traced.
            EXPECT_GT(curve.last().param, 2 * Pi);
            EXPECT_LT(curve.last().param, 3 * Pi);
            EXPECT_LT(curve.head().param, -2 * Pi);
            EXPECT_GT(curve.head().param, -3 * Pi);
        }
        {
            SCOPED_TRACE("the bounds of the view");
            FunctionDef& f = define(DiffEqKind::System, "1,0.5", method);
            const CurveRecord& curve = trace(f, 0, 0);
            EXPECT_TRUE(outsideScanBounds(state, curve.head().x, curve.head().y));
            EXPECT_TRUE(outsideScanBounds(state, curve.last().x, curve.last().y));
            EXPECT_FALSE(outsideScanBounds(state, curve[curve.size() - 2].x, curve[curve.size() - 2].y));
        }
        {
            SCOPED_TRACE("the right button");
            FunctionDef& f = define(DiffEqKind::System, "-y,x", method);
            services.queueRightButton(1);
            const CurveRecord& curve = trace(f, 2, 0);
            // The press ends the backward branch at its first point; the forward one closes.
            EXPECT_EQ(services.pendingRightButtons(), 0);
            EXPECT_LT(curve.head().param, 0);
            EXPECT_EQ(curve[1].param, 0);
            EXPECT_NEAR(static_cast<double>(curve.last().param), static_cast<double>(2 * Pi), 0.05);
        }
        {
            SCOPED_TRACE("the point budget");
            functions.clear();
            context.picture = &functions;
            context.outOfRoom = false;
            const std::size_t budget = state.pointBudget;
            state.pointBudget = 120;
            services.scripted.log.clear();
            FunctionDef& f = define(DiffEqKind::System, "-y,x", method);
            f.stopNearStart = 0;
            const CurveRecord& curve = trace(f, 2, 0);
            EXPECT_EQ(curve.size(), 120u);
            EXPECT_EQ(curve.last().param, 0);
            ASSERT_EQ(services.scripted.log.size(), 1u);
            EXPECT_NE(services.scripted.log[0].find(PointBudgetCaption), std::string::npos);
            context.picture = nullptr;
            state.pointBudget = budget;
        }
        {
            SCOPED_TRACE("an equilibrium");
            FunctionDef& f = define(DiffEqKind::System, "-x,-2*y", method);
            const CurveRecord& curve = trace(f, 1, 1);
            // The forward branch comes to rest near the node instead of running on.
            EXPECT_LT(curve.size(), 2000u);
            EXPECT_LT(std::hypot(curve.last().x, curve.last().y), 0.1L);
        }
    }
}

TEST_F(IntegratedCurvesTest, NoFieldAtTheStartBeepsAndKeepsTheStartPoint) {
    for (IntegratorMethod method : Integrators) {
        SCOPED_TRACE(nameOf(method));
        const int beeps = services.beeps();
        FunctionDef& f = define(DiffEqKind::System, "x,y", method);
        const CurveRecord& curve = trace(f, 0, 0);
        EXPECT_EQ(curve.size(), 1u);
        EXPECT_EQ(services.beeps(), beeps + 1);
    }
}

} // namespace
} // namespace drovan
