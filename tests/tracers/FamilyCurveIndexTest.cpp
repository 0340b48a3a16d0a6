// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/FamilyCurveIndex.h"

#include "tracers/TracerFramework.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace drovan {
namespace {

// The index against the plain scans of every point, on curves of random walks, with some
// curves switched off and queries near, on and far from the points.
TEST(FamilyCurveIndex, AnswersAsThePlainScans) {
    PlotView view;
    view.amplitudeX = 4;
    view.amplitudeY = 0.5;
    view.centreX = 1;
    view.centreY = -2;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    const long double step = 0.01;

    CurveVector curves;
    for (int c = 0; c < 12; ++c) {
        auto curve = std::make_unique<CurveRecord>();
        long double x = view.centreX + 5 * unit(random);
        long double y = view.centreY + 0.6 * unit(random);
        for (int i = 0; i < 300; ++i) {
            curve->appendPoint(x, y, 0);
            x += step * view.amplitudeX * unit(random);
            y += step * view.amplitudeY * unit(random);
        }
        curves.append(std::move(curve));
    }
    // A point so far out that it is kept apart from the cells.
    auto far = std::make_unique<CurveRecord>();
    far->appendPoint(1E+30L, 3, 0);
    curves.append(std::move(far));

    FamilyCurveIndex index(view, step);
    TracerState state;
    for (const auto& curve : curves)
        index.add(*curve);

    const auto check = [&](const CurveVector& active, long double x, long double y) {
        for (const long double limit : {step / 2, 1.5L * step, 0.2L}) {
            bool near = false;
            for (const auto& curve : active)
                near = near || nearOwnCurve(view, *curve, x, y, limit);
            ASSERT_EQ(index.near(x, y, limit), near) << x << ' ' << y << ' ' << limit;
            const long double plain = distanceToFamilyCurves(view, active, x, y, limit);
            ASSERT_EQ(index.distance(x, y, limit), plain) << x << ' ' << y << ' ' << limit;
        }
    };
    for (int round = 0; round < 2; ++round) {
        // The second round without curve 3, as an overview takes a limit curve out.
        CurveVector active;
        for (int c = 0; c < curves.count(); ++c)
            if (round == 0 || c != 3) active.append(std::make_unique<CurveRecord>(curves[c]));
        index.setActive(3, round == 0);
        for (int q = 0; q < 800; ++q) {
            const CurveRecord& curve = curves[q % 12];
            const CurvePoint& p = curve[static_cast<std::size_t>(q * 7) % curve.size()];
            // On a point, at a little more or less than the limits from it, and anywhere.
            const long double offsets[] = {0, step / 2 * view.amplitudeX, 1.5L * step * view.amplitudeX,
                                           0.05L * unit(random)};
            const long double dx = offsets[q % 4];
            check(active, p.x + dx, p.y);
            check(active, p.x, p.y + dx * view.amplitudeY / view.amplitudeX);
            check(active, view.centreX + 20 * unit(random), view.centreY + 2 * unit(random));
        }
        check(active, 1E+30L, 3);
        check(active, -1E+30L, 1E+20L);
    }
}

TEST(FamilyCurveIndex, EmptyAndSwitchedOffCurvesAreFarAway) {
    PlotView view;
    FamilyCurveIndex index(view, 0.01L);
    const CurveVector none;
    EXPECT_FALSE(index.near(0, 0, 1));
    EXPECT_EQ(index.distance(0, 0, 1), distanceToFamilyCurves(view, none, 0, 0, 1));
    CurveRecord one;
    one.appendPoint(1, 1, 0);
    index.add(one);
    EXPECT_TRUE(index.near(1, 1, 0));
    EXPECT_EQ(index.distance(1, 1.5L, 0.01L), std::sqrt(normalisedSquare(view, 0, 0.5L)));
    index.setActive(0, false);
    EXPECT_FALSE(index.near(1, 1, 1));
    EXPECT_EQ(index.distance(1, 1, 1), distanceToFamilyCurves(view, none, 1, 1, 1));

    // The state's tests go through the index while it is set, else scan the curves.
    TracerState state;
    state.familyCurves.append(std::make_unique<CurveRecord>(one));
    EXPECT_TRUE(nearFamilyCurves(view, state, 1, 1, 0));
    state.familyIndex = &index;
    EXPECT_FALSE(nearFamilyCurves(view, state, 1, 1, 0));
    EXPECT_EQ(familyCurvesDistance(view, state, 1, 1, 0), distanceToFamilyCurves(view, none, 1, 1, 0));
}

// An overview adds thousands of short limit curves: the storage of their points grows
// geometrically, so that adding n points moves each of them a few times at most, not once
// for every curve added after it.
TEST(FamilyCurveIndex, ItsStorageGrowsGeometricallyAsCurvesAreAdded) {
    PlotView view;
    FamilyCurveIndex index(view, 0.01L);
    CurveRecord curve;
    for (int i = 0; i < 3; ++i)
        curve.appendPoint(i * 0.01L, 0, 0);
    std::size_t growths = 0;
    std::size_t capacity = index.pointCapacity();
    for (int c = 0; c < 4000; ++c) {
        index.add(curve);
        if (index.pointCapacity() != capacity) ++growths;
        capacity = index.pointCapacity();
        ASSERT_GE(capacity, (c + 1) * curve.size());
    }
    // 12,000 points in storage that at least doubles each time it grows.
    EXPECT_LE(growths, 15u);
    EXPECT_TRUE(index.near(0.02L, 0, 0));
}

} // namespace
} // namespace drovan
