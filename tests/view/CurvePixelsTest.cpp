// SPDX-License-Identifier: GPL-3.0-or-later
// The pixels of the product with the reciprocal against the exact transforms they replace.
#include "view/CurvePixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace drovan {
namespace {

// Every pixel is screenX's and screenY's, over views from the tiny to the huge (where the
// reciprocal leaves the normal range), off centre, and for points spread over and beyond the
// view, on the world value of a pixel edge and a hair either side of it, far outside the
// 32-bit range, infinite and undefined.
TEST(CurvePixels, EveryPixelIsTheExactTransforms) {
    std::mt19937_64 random(27);
    const auto uniform = [&](double low, double high) {
        return static_cast<long double>(std::uniform_real_distribution<double>(low, high)(random));
    };
    constexpr long double inf = std::numeric_limits<long double>::infinity();
    const long double amplitudes[] = {4, 0.7L, 3, 1e-9L, 7e6L, 1e-3000L, 1e3000L, 0x1p16000L, 1e4930L};
    const struct { int width, height; } clients[] = {{580, 440}, {1920, 1080}, {181, 21}, {1281, 803}};
    long double fast = 0;
    long double all = 0;
    for (const long double ax : amplitudes)
        for (const long double ay : {ax, 4.0L, 0.003L})
            for (const auto& client : clients) {
                PlotView view;
                view.amplitudeX = ax;
                view.amplitudeY = ay;
                view.centreX = random() % 3 == 0 ? 1e6L * ax : uniform(-2, 2) * ax;
                view.centreY = uniform(-2, 2) * ay;
                view.adjustMode = NonUniform;
                view.fitToClient(client.width, client.height);
                const CurvePixels pixels(view);
                for (int i = 0; i < 3000; ++i) {
                    long double x = view.centreX + uniform(-1.3, 1.3) * ax;
                    long double y = view.centreY + uniform(-1.3, 1.3) * ay;
                    const auto edgeX = [&] {
                        return view.worldX(static_cast<std::int32_t>(random() % 2400) - 200);
                    };
                    const auto edgeY = [&] {
                        return view.worldY(static_cast<std::int32_t>(random() % 1400) - 200);
                    };
                    const long double hairX =
                        std::ldexp(ax / view.pixelsX, -static_cast<int>(10 + random() % 55));
                    const long double hairY =
                        std::ldexp(ay / view.pixelsY, -static_cast<int>(10 + random() % 55));
                    switch (random() % 12) {
                    case 0:
                        x = edgeX();
                        y = edgeY();
                        break;
                    case 1:
                        x = std::nextafter(edgeX(), random() % 2 ? inf : -inf);
                        y = std::nextafter(edgeY(), random() % 2 ? inf : -inf);
                        break;
                    case 2:
                        x = edgeX() + (random() % 2 ? hairX : -hairX);
                        y = edgeY() + (random() % 2 ? hairY : -hairY);
                        break;
                    case 3:
                        x = view.centreX + uniform(-1, 1) * ax * 1e7L;
                        y = view.centreY + uniform(-1, 1) * ay * 1e9L;
                        break;
                    case 4:
                        x = random() % 2 ? inf : -inf;
                        y = std::numeric_limits<long double>::quiet_NaN();
                        break;
                    default:
                        break;
                    }
                    std::int32_t px = 0;
                    std::int32_t py = 0;
                    fast += pixels.x(x, px);
                    fast += pixels.y(y, py);
                    all += 2;
                    ASSERT_EQ(px, view.screenX(x)) << static_cast<double>(ax) << " " << i;
                    ASSERT_EQ(py, view.screenY(y)) << static_cast<double>(ay) << " " << i;
                }
            }
    // The product maps most points; the exact transform takes the rest.
    EXPECT_GT(fast / all, 0.3L);
    EXPECT_LT(fast / all, 0.95L);
}

} // namespace
} // namespace drovan
