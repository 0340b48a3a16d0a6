// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/TrailIndex.h"

#include "curves/CurveRecord.h"
#include "tracers/TracerFramework.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace drovan {
namespace {

// The index answers as nearOwnCurve on the same points, for walks near the origin, far out
// where the rounding of the normalised coordinates is coarse, and for queries at exactly the
// limit.
TEST(TrailIndex, AnswersAsTheScanOfEveryPoint) {
    struct Case {
        long double ax, ay, limit, centre, spread;
    };
    const Case cases[] = {
        {4, 4, 0.0025L, 0, 1},        {4, 1, 0.0025L, 0.3L, 0.05L},  {0.001L, 250, 0.01L, -2, 0.01L},
        {4, 4, 1e-10L, 1e10L, 1e-8L}, {4, 4, 0.0025L, 1e30L, 1e12L}, {4, 4, 0, 0, 1},
    };
    std::mt19937_64 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<double>(c.centre)));
        PlotView view;
        view.amplitudeX = c.ax;
        view.amplitudeY = c.ay;
        std::uniform_real_distribution<double> offset(-1, 1);
        TrailIndex index(view, c.limit);
        CurveRecord all;
        int hits = 0;
        for (int i = 0; i < 3000; ++i) {
            const long double x = c.centre + c.spread * offset(random);
            const long double y = c.centre + c.spread * offset(random);
            if (i % 3 == 0) {
                index.add(x, y);
                all.appendPoint(x, y, 0);
            }
            const bool expected = nearOwnCurve(view, all, x, y, c.limit);
            ASSERT_EQ(index.near(x, y), expected) << i;
            hits += expected ? 1 : 0;
            // A point at the limit along x, from the last point stored.
            const long double edge = all.last().x + c.limit * c.ax;
            ASSERT_EQ(index.near(edge, all.last().y), nearOwnCurve(view, all, edge, all.last().y, c.limit));
        }
        EXPECT_GT(hits, 999);
        EXPECT_EQ(index.size(), all.size());
    }
}

} // namespace
} // namespace drovan
