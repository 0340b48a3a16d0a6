// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing of stored curves against the plain way it is specified: the head moved to with
// the exact transforms, every later point through lineToWorld, a point after an undefined one
// moved to. The fast transform and the batched path must give the same calls and pixels.
#include "platform/RecordingSurface.h"
#include "platform/image/ImageSurface.h"
#include "view/PlotView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace drovan {
namespace {

using testing::RecordingSurface;

void drawCurvePointByPoint(const PlotView& view, DrawingSurface& surface, const CurveRecord& record,
                           const Pen& pen) {
    if (record.empty()) return;
    surface.setPen(pen);
    const auto defined = [](const CurvePoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    const CurvePoint head = record.head();
    surface.moveTo(view.screenX(head.x), view.screenY(head.y));
    bool broken = !defined(head);
    for (std::size_t i = 1; i < record.size(); ++i) {
        const CurvePoint p = record[i];
        if (broken)
            surface.moveTo(view.screenX(p.x), view.screenY(p.y));
        else
            view.lineToWorld(surface, p.x, p.y);
        broken = !defined(p);
    }
}

struct Picture {
    PlotView view;
    CurveRecord curve;
};

// Points spread over and beyond the view, many of them exactly on the world value of a pixel
// edge (where the quotient and the product may truncate apart), some undefined or far away.
Picture randomPicture(std::mt19937& random, long double ax, long double ay, int width, int height) {
    Picture p;
    p.view.amplitudeX = ax;
    p.view.amplitudeY = ay;
    p.view.centreX = std::uniform_real_distribution<double>(-2, 2)(random) * ax;
    p.view.centreY = std::uniform_real_distribution<double>(-2, 2)(random) * ay;
    p.view.fitToClient(width, height);
    constexpr long double inf = std::numeric_limits<long double>::infinity();
    const auto spread = [&](long double centre, long double amplitude) {
        return centre + std::uniform_real_distribution<double>(-1.3, 1.3)(random) * amplitude;
    };
    for (int i = 0; i < 6000; ++i) {
        long double x = spread(p.view.centreX, ax);
        long double y = spread(p.view.centreY, ay);
        switch (random() % 16) {
        case 0:
            x = p.view.worldX(static_cast<std::int32_t>(random() % 2000) - 100);
            break;
        case 1:
            y = p.view.worldY(static_cast<std::int32_t>(random() % 1200) - 100);
            break;
        case 2:
            x = p.view.worldX(static_cast<std::int32_t>(random() % 2000));
            y = p.view.worldY(static_cast<std::int32_t>(random() % 1200));
            break;
        case 3:
            x = std::nextafter(p.view.worldX(static_cast<std::int32_t>(random() % 2000)), -inf);
            break;
        case 4:
            x = random() % 2 ? inf : -inf;
            break;
        case 7:
            // A hair from a pixel edge, either side: the margin of the product.
            y = p.view.worldY(static_cast<std::int32_t>(random() % 1200)) +
                (random() % 2 ? 1 : -1) *
                    std::ldexp(ay / p.view.pixelsY, -static_cast<int>(15 + random() % 40));
            break;
        case 5:
            y = std::numeric_limits<long double>::quiet_NaN();
            break;
        case 6:
            x *= 1E+12L;
            break;
        default:
            break;
        }
        p.curve.appendPoint(x, y, i);
    }
    return p;
}

TEST(CurveDrawing, SameCallsAndPixelsAsPointByPoint) {
    std::mt19937 random(5);
    const struct {
        long double ax, ay;
        int width, height;
    } views[] = {{3, 0.7L, 1920, 1080}, {0.7L, 3, 581, 437}, {1E-9L, 7E+6L, 1000, 700}, {4, 4, 181, 21}};
    for (const auto& v : views) {
        SCOPED_TRACE(::testing::Message() << static_cast<double>(v.ax) << " x " << static_cast<double>(v.ay));
        const Picture p = randomPicture(random, v.ax, v.ay, v.width, v.height);
        for (const Pen pen : {Pen{{255, 0, 0}, 1}, Pen{{0, 255, 0}, 3}}) {
            RecordingSurface plain(v.width, v.height), fast(v.width, v.height);
            drawCurvePointByPoint(p.view, plain, p.curve, pen);
            p.view.drawCurve(fast, p.curve, pen);
            ASSERT_EQ(plain.segments(), fast.segments());
            ASSERT_EQ(plain.position(), fast.position());
            for (const RasterOp op : {RasterOp::Copy, RasterOp::Xor}) {
                ImageSurface plainImage(v.width, v.height), fastImage(v.width, v.height);
                plainImage.setRasterOp(op);
                fastImage.setRasterOp(op);
                drawCurvePointByPoint(p.view, plainImage, p.curve, pen);
                p.view.drawCurve(fastImage, p.curve, pen);
                ASSERT_EQ(plainImage.image(), fastImage.image());
            }
        }
    }
}

} // namespace
} // namespace drovan
