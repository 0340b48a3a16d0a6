// SPDX-License-Identifier: GPL-3.0-or-later
#include "functions/CurvePalette.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace drovan {
namespace {

std::uint32_t packed(Rgb c) {
    return packedRgb(c);
}

TEST(CurvePalette, ContrastRatioFollowsTheLuminanceOfBothColours) {
    EXPECT_NEAR(contrastRatio({0, 0, 0}, {255, 255, 255}), 21, 1e-9);
    EXPECT_NEAR(contrastRatio({0, 0, 0}, {0, 0, 0}), 1, 1e-9);
    // Mid grey (sRGB 119) against white is the usual 4.5 of a readable text.
    EXPECT_NEAR(contrastRatio({119, 119, 119}, {255, 255, 255}), 4.48, 0.01);
    EXPECT_DOUBLE_EQ(contrastRatio({230, 159, 0}, {0, 0, 0}), contrastRatio({0, 0, 0}, {230, 159, 0}));
}

TEST(CurvePalette, EightDistinctColoursThatStandOutFromTheBackground) {
    for (const Rgb background : {Rgb{0, 0, 0}, Rgb{255, 255, 255}, Rgb{0, 0, 96}, Rgb{250, 245, 220}}) {
        SCOPED_TRACE(packed(background));
        const Palette palette = paletteFor(background);
        std::set<std::uint32_t> distinct;
        for (const Rgb& c : palette) {
            distinct.insert(packed(c));
            EXPECT_GE(contrastRatio(c, background), 3) << packed(c);
        }
        EXPECT_EQ(distinct.size(), PaletteSize);
    }
    // On black the set begins with its orange and sky blue; black itself is never offered.
    const Palette dark = paletteFor({0, 0, 0});
    EXPECT_EQ(dark[0], (Rgb{230, 159, 0}));
    EXPECT_EQ(dark[1], (Rgb{86, 180, 233}));
}

TEST(CurvePalette, NewFunctionsTakeTheNextFreeColourUnlessTheTemplatePenWasChanged) {
    FunctionList functions;
    functions.append(std::make_unique<FunctionDef>(makeTemplate()));
    const Palette palette = paletteFor({0, 0, 0});
    std::set<std::uint32_t> taken;
    for (std::size_t i = 0; i < PaletteSize; ++i) {
        auto f = std::make_unique<FunctionDef>(makeFromTemplate("f" + std::to_string(i), functions[0]));
        f->pen = newFunctionPen(functions, {0, 0, 0}, {255, 0, 255});
        EXPECT_EQ(f->pen, (Pen{palette[i], 1}));
        taken.insert(packed(f->pen.colour));
        functions.append(std::move(f));
    }
    EXPECT_EQ(taken.size(), PaletteSize);
    // All taken: in turn by the number of functions. A colour freed is taken again first.
    EXPECT_EQ(newFunctionPen(functions, {0, 0, 0}, {255, 0, 255}).colour, palette[0]);
    functions[3].pen.colour = {1, 2, 3};
    EXPECT_EQ(newFunctionPen(functions, {0, 0, 0}, {255, 0, 255}).colour, palette[2]);

    // A pen the user gave the template is every new function's pen, as before.
    functions[0].pen = {{200, 10, 10}, 3};
    EXPECT_EQ(newFunctionPen(functions, {0, 0, 0}, {255, 0, 255}), (Pen{{200, 10, 10}, 3}));
    functions[0].pen = {{255, 255, 255}, 2};
    EXPECT_EQ(newFunctionPen(functions, {0, 0, 0}, {255, 0, 255}), (Pen{{255, 255, 255}, 2}));
}

TEST(CurvePalette, AColourCloseToTheAxesIsLeftToTheAxes) {
    FunctionList functions;
    functions.append(std::make_unique<FunctionDef>(makeTemplate()));
    const Palette palette = paletteFor({0, 0, 0});
    // The yellow of the set is close to the yellow axes: the first three colours, then the one
    // after the yellow.
    std::vector<Rgb> taken;
    for (int i = 0; i < 4; ++i) {
        auto f = std::make_unique<FunctionDef>(makeFromTemplate("f" + std::to_string(i), functions[0]));
        f->pen = newFunctionPen(functions, {0, 0, 0}, {255, 255, 0});
        taken.push_back(f->pen.colour);
        functions.append(std::move(f));
    }
    ASSERT_EQ(palette[3], (Rgb{240, 228, 66}));
    EXPECT_EQ(taken, (std::vector<Rgb>{palette[0], palette[1], palette[2], palette[4]}));
}

} // namespace
} // namespace drovan
