// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/WindowFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace drovan {
namespace {

using testing::WindowFixture;

class PictureRedrawTest : public WindowFixture {
  protected:
    std::mt19937 random{2024};

    int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
    long double coordinate() { return std::uniform_real_distribution<double>(-4.5, 4.5)(random); }

    void addPoints(CurveRecord& curve, int count) {
        for (int i = 0; i < count; ++i) {
            if (below(4) == 0)
                curve.prependPoint(coordinate(), coordinate(), i);
            else
                curve.appendPoint(coordinate(), coordinate(), i);
        }
    }
    std::unique_ptr<CurveRecord> newCurve(int count) {
        auto curve = std::make_unique<CurveRecord>();
        addPoints(*curve, count);
        return curve;
    }
    Pen anyPen() {
        return {{std::uint8_t(below(256)), std::uint8_t(below(256)), std::uint8_t(below(256))}, 1 + below(3)};
    }
    FunctionDef& anyFunction() { return window.functions[1 + below(window.functions.count() - 1)]; }

    // One change of the state or of the back buffer, as commands and tracers make them.
    void change() {
        const bool haveFunctions = window.functions.count() > 1;
        switch (haveFunctions ? below(12) : 0) {
        case 0: {
            FunctionDef& f = addFunction("f" + std::to_string(window.functions.count()), LevelCurve);
            f.pen = anyPen();
            for (int c = below(3); c > 0; --c)
                f.curves.append(newCurve(below(40)));
            break;
        }
        case 1:
            anyFunction().curves.append(newCurve(1 + below(40)));
            break;
        case 2: {
            FunctionDef& f = anyFunction();
            if (!f.curves.empty()) addPoints(f.curves[below(f.curves.count())], 1 + below(3));
            break;
        }
        case 3: {
            // A curve replaced by another of the same size, where the old one was.
            FunctionDef& f = anyFunction();
            if (f.curves.empty()) break;
            const int at = below(f.curves.count());
            const int size = static_cast<int>(f.curves[at].size());
            f.curves.removeAt(at);
            f.curves.insertAt(newCurve(size), at);
            break;
        }
        case 4: {
            FunctionDef& f = anyFunction();
            if (!f.curves.empty()) f.curves[below(f.curves.count())].freePoints();
            break;
        }
        case 5: {
            FunctionDef& f = anyFunction();
            if (!f.curves.empty()) f.curves.removeAt(below(f.curves.count()));
            break;
        }
        case 6:
            anyFunction().visible = below(2) == 0;
            break;
        case 7:
            anyFunction().pen = anyPen();
            break;
        case 8:
            window.view.centreX = below(3) == 0 ? -0.0L : coordinate() / 8;
            break;
        case 9:
            window.resizeView(580 + below(2) * 20, 440);
            break;
        case 10: {
            // A tracer draws its finished curve into the back buffer; a stroke that no stored
            // curve explains must go at the next redraw.
            FunctionDef& f = anyFunction();
            const auto curve = newCurve(2 + below(10));
            window.view.drawCurve(window.backBuffer, *curve, f.pen);
            if (below(2) == 0) f.curves.append(copyPointsOwned(*curve));
            break;
        }
        default: {
            const std::size_t at = static_cast<std::size_t>(below(window.functions.count() - 1)) + 1;
            window.functions.append(window.functions.detachAt(static_cast<int>(at)));
            break;
        }
        }
    }
    static std::unique_ptr<CurveRecord> copyPointsOwned(const CurveRecord& curve) {
        return std::make_unique<CurveRecord>(copyPoints(curve));
    }

    QImage fullPicture() const {
        ImageSurface surface(window.backBuffer.width(), window.backBuffer.height());
        window.view.drawPicture(surface, window.functions);
        return surface.image();
    }
};

// The redraw reuses its last picture when only curves drawn after all others were added; after
// every kind of change it must still give the picture drawn from nothing, pixel for pixel.
TEST_F(PictureRedrawTest, EveryRedrawIsThePictureDrawnFromNothing) {
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        change();
        if (below(3) == 0) continue;
        window.redrawPicture();
        ASSERT_EQ(window.backBuffer.image(), fullPicture());
        host.repaint();
    }
}

} // namespace
} // namespace drovan
