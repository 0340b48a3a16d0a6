// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MouseTracking.h"
#include "window/WindowFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace drovan {
namespace {

using testing::WindowFixture;

// Every point of every curve in order, the plain quotient, a later point only when strictly
// nearer: the search as it reads without any shortcut.
bool scanEveryPoint(PlotWindow& window, long double x, long double y, NearestPoint& nearest) {
    const long double start = 1E+2000L;
    long double best = start * start;
    bool found = false;
    for (int f = 1; f < window.functions.count(); ++f)
        for (int c = 0; c < window.functions[f].curves.count(); ++c)
            for (const CurvePoint& p : window.functions[f].curves[c]) {
                const long double ex = (p.x - x) / window.view.amplitudeX;
                const long double ey = (p.y - y) / window.view.amplitudeY;
                const long double distance = ex * ex + ey * ey;
                if (distance < best) {
                    best = distance;
                    nearest = {p.x, p.y, p.param, &window.functions[f], c};
                    found = true;
                }
            }
    return found;
}

bool sameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

class NearestPointTest : public WindowFixture {};

// Random pictures: curves grown at both ends, repeated points (ties), far and infinite points,
// empty curves, a hidden function; amplitudes that are not powers of two, so the quotients
// round. The block search must pick exactly the point of the plain scan at every probe.
TEST_F(NearestPointTest, BlockSearchPicksThePointOfThePlainScan) {
    std::mt19937 random(99);
    const auto uniform = [&](double low, double high) {
        return static_cast<long double>(std::uniform_real_distribution<double>(low, high)(random));
    };
    constexpr long double inf = std::numeric_limits<long double>::infinity();
    for (const auto& [ax, ay] : {std::pair{3.0L, 0.7L}, std::pair{0.7L, 3.0L}, std::pair{1E-7L, 3E+9L}}) {
        SCOPED_TRACE(::testing::Message() << static_cast<double>(ax) << " x " << static_cast<double>(ay));
        window.functions.clear();
        window.functions.append(std::make_unique<FunctionDef>(makeTemplate()));
        window.view.amplitudeX = ax;
        window.view.amplitudeY = ay;
        std::vector<CurvePoint> earlier;
        for (int f = 0; f < 4; ++f) {
            FunctionDef& function = addFunction("f" + std::to_string(f), LevelCurve);
            function.visible = f != 2;
            for (int c = 0; c < 6; ++c) {
                auto curve = std::make_unique<CurveRecord>();
                const int count = c == 3 ? 0 : static_cast<int>(random() % 700);
                long double px = uniform(-ax, ax);
                long double py = uniform(-ay, ay);
                for (int i = 0; i < count; ++i) {
                    px += uniform(-0.05, 0.05) * ax;
                    py += uniform(-0.05, 0.05) * ay;
                    long double x = px, y = py;
                    const unsigned kind = random() % 50;
                    if (kind == 0) x = inf;
                    if (kind == 1) y = -inf;
                    if (kind == 2) x *= 1E+30L;
                    // A point of an earlier curve again: equally near, and found later.
                    if (kind == 3 && !earlier.empty()) {
                        const CurvePoint& again = earlier[random() % earlier.size()];
                        x = again.x;
                        y = again.y;
                    }
                    earlier.push_back({x, y, 0});
                    if (random() % 3 == 0)
                        curve->prependPoint(x, y, i);
                    else
                        curve->appendPoint(x, y, i);
                    // The same point again, in this curve or in a later one.
                    if (random() % 20 == 0) curve->appendPoint(x, y, -i);
                }
                function.curves.append(std::move(curve));
            }
        }
        for (int probe = 0; probe < 3000; ++probe) {
            const long double x = uniform(-1.5, 1.5) * ax;
            const long double y = uniform(-1.5, 1.5) * ay;
            NearestPoint fast{}, plain{};
            const bool foundFast = findNearestPoint(window, x, y, fast);
            ASSERT_EQ(foundFast, scanEveryPoint(window, x, y, plain));
            if (!foundFast) continue;
            ASSERT_TRUE(sameBits(fast.x, plain.x) && sameBits(fast.y, plain.y) &&
                        sameBits(fast.param, plain.param))
                << probe;
            ASSERT_EQ(fast.function, plain.function);
            ASSERT_EQ(fast.curveIndex, plain.curveIndex);
        }
    }
}

// A probe exactly between two points of different blocks: the first one stored wins.
TEST_F(NearestPointTest, EqualDistancesKeepStorageOrderAcrossBlocks) {
    FunctionDef& function = addFunction("f", LevelCurve);
    auto curve = std::make_unique<CurveRecord>();
    for (int i = 0; i < 300; ++i)
        curve->appendPoint(10 + i, 10, i);
    curve->appendPoint(-1, 0, 1000);
    curve->prependPoint(1, 0, -1000);
    function.curves.append(std::move(curve));
    NearestPoint nearest{};
    ASSERT_TRUE(findNearestPoint(window, 0, 0, nearest));
    EXPECT_EQ(nearest.param, -1000);
}

} // namespace
} // namespace drovan
