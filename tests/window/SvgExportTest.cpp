// SPDX-License-Identifier: GPL-3.0-or-later
// "Export as SVG" writes the points of its polylines itself, far faster than QSvgGenerator
// does: the documents of pictures of every kind against the generator's own, byte for byte.
#include "window/ClickDispatcher.h"
#include "window/PhaseCommands.h"

#include "window/ReferenceSvg.h"
#include "window/WindowFixture.h"

#include <cmath>
#include <functional>
#include <string>

namespace drovan {
namespace {

class SvgExport : public testing::CommandFixture {
  protected:
    // A curve stored point by point, as a tracing or a file leaves it.
    FunctionDef& stored(const std::string& name, Pen pen, int points,
                        const std::function<CurvePoint(int)>& at) {
        FunctionDef& f = addFunction(name, DiffEqOrder1);
        f.pen = pen;
        auto curve = std::make_unique<CurveRecord>();
        for (int i = 0; i < points; ++i) {
            const CurvePoint p = at(i);
            curve->appendPoint(p.x, p.y, p.param);
        }
        f.curves.append(std::move(curve));
        return f;
    }

    void expectTheGeneratorsBytes(int leastPolylines) {
        const std::optional<std::string> svg = plotAreaSvg(window);
        const std::optional<std::string> reference = testing::referenceSvg(window);
        ASSERT_TRUE(svg && reference);
        EXPECT_TRUE(*svg == *reference)
            << "the documents differ from byte "
            << std::mismatch(svg->begin(), svg->end(), reference->begin(), reference->end()).first -
                   svg->begin();
        std::size_t polylines = 0;
        for (std::size_t at = svg->find("<polyline"); at != std::string::npos;
             at = svg->find("<polyline", at + 1))
            ++polylines;
        EXPECT_GE(polylines, static_cast<std::size_t>(leastPolylines));
    }
};

TEST_F(SvgExport, DenseCurvesLabelsAndLegendAreTheGeneratorsBytes) {
    stored("spiral", {{230, 159, 0}, 1}, 20000, [](int i) {
        const long double t = i * 0.003L;
        return CurvePoint{(0.2L + t / 20) * std::cos(t), (0.2L + t / 20) * std::sin(t), t};
    });
    stored("wide", {{86, 180, 233}, 4}, 3000, [](int i) {
        const long double x = -5 + i * 0.004L;
        return CurvePoint{x, std::sin(3 * x) * 2, x};
    });
    expectTheGeneratorsBytes(6);
}

TEST_F(SvgExport, CurvesLeavingTheViewDashedNullclinesRingsAndTheFieldAreTheGeneratorsBytes) {
    // Through the view and out again many times, with places far outside it.
    stored("tangent", {{240, 228, 66}, 2}, 6000, [](int i) {
        const long double x = -6 + i * 0.002L;
        return CurvePoint{x, std::tan(2 * x), x};
    });
    FunctionDef& f = use("focus", DiffEqOrder1, 2, "y , -x - 0.5*y");
    f.pen = {{0, 158, 115}, 1};
    runCommand(window, dialogs, CmdNullclines);
    runCommand(window, dialogs, CmdCrossing);
    onClick(window, window.view.screenX(0.3L), window.view.screenY(0.2L));
    ASSERT_EQ(window.equilibriumMarks.size(), 1u);
    runCommand(window, dialogs, CmdDirectionField);
    ASSERT_TRUE(window.directionFieldShown);
    expectTheGeneratorsBytes(20);
}

TEST_F(SvgExport, AZoomedPictureOfOddPlacesIsTheGeneratorsBytes) {
    // Places with many figures and ties of the rounding (eighths of a pixel), far from the
    // origin.
    window.view.centreX = 1234.5678L;
    window.view.centreY = -0.000123L;
    window.view.amplitudeX = 0.0173L;
    window.view.amplitudeY = 3e-7L;
    window.redraw();
    stored("near", {{255, 255, 255}, 1}, 5000, [](int i) {
        const long double x = 1234.5678L - 0.02L + i * 8e-6L;
        return CurvePoint{x, -0.000123L + 2e-7L * std::sin(i * 0.01L), x};
    });
    expectTheGeneratorsBytes(1);
}

} // namespace
} // namespace drovan
