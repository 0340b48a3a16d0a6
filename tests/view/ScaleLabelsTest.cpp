// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ScaleLabels.h"

#include "platform/RecordingSurface.h"
#include "platform/image/ImageSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace drovan {
namespace {

// The axes cross at world 0,0 whatever the centre is, so a test that needs the crossing elsewhere
// sets axesX and axesY on the result.
PlotView viewOf(long double cx, long double cy, long double ax, long double ay, int width, int height) {
    PlotView view;
    view.centreX = cx;
    view.centreY = cy;
    view.amplitudeX = ax;
    view.amplitudeY = ay;
    view.axesX = 0;
    view.axesY = 0;
    view.fitToClient(width, height);
    return view;
}

// The order of the labels is kept, so comparing the result with a list checks the order as well as
// the texts.
std::vector<std::string> textsOn(const std::vector<ScaleLabel>& labels, bool xAxis) {
    std::vector<std::string> texts;
    for (const ScaleLabel& l : labels)
        if (l.onXAxis == xAxis) texts.push_back(l.text);
    return texts;
}

TEST(ScaleLabels, TheStartUpViewIsLabelledInUnits) {
    const PlotView view = viewOf(0, 0, 4, 4, 580, 440);
    const std::vector<ScaleLabel> labels = scaleLabels(view, 580, 440);
    EXPECT_EQ(textsOn(labels, true), (std::vector<std::string>{"-3", "-2", "-1", "0", "1", "2", "3"}));
    // Both axes pass through the same zero, and it is written once, by the x axis. Hence the y
    // list goes from -1 straight to 1.
    EXPECT_EQ(textsOn(labels, false), (std::vector<std::string>{"-3", "-2", "-1", "1", "2", "3"}));
    for (const ScaleLabel& l : labels) {
        const long double v = std::strtold(l.text.c_str(), nullptr);
        if (l.onXAxis) {
            // The pixel must match exactly: a label's place has to come from the same mapping that
            // places the curves, with no rounding of its own.
            EXPECT_EQ(l.atX, view.screenX(v)) << l.text;
            EXPECT_EQ(l.atY, view.screenY(0));
            // The zero stands where the axes cross. Centred like the others it would be struck
            // through by the vertical axis, so it has to end left of that column.
            if (l.text == "0")
                EXPECT_LT(l.textX + textWidth(l.text), view.screenX(0)); // clear of the vertical axis
            else
                EXPECT_EQ(l.textX, l.atX - textWidth(l.text) / 2) << l.text; // centred over its place
            EXPECT_LT(l.textY + TextCellHeight, l.atY - 5);                  // clear of the ticks
        } else {
            EXPECT_EQ(l.atY, view.screenY(v)) << l.text;
            EXPECT_EQ(l.atX, view.screenX(0));
            EXPECT_LT(l.textX + textWidth(l.text), l.atX); // left of the vertical axis
        }
    }
}

// Each view is checked for the same rules: enough labels, distinct texts, values that match their
// places, room between neighbours and a round spacing.
TEST(ScaleLabels, StayReadableAtEveryZoom) {
    struct Case {
        long double cx, cy, ax, ay;
        int width, height;
    };
    // The cases stress the number of digits and the position of the axes. At centre 1E12 with
    // amplitude 1 neighbours differ only after some twelve digits, and the axes through 0,0 lie
    // far outside the view, yet both sets of labels are still required.
    const Case cases[] = {
        {0, 0, 4, 4, 580, 440},         {0, 0, 0.004L, 0.004L, 580, 440},
        {1000, 0, 3.7L, 2, 580, 440},   {1E12L, -5, 1, 1E-3L, 900, 700},
        {0, 0, 1E9L, 3E9L, 1920, 1080}, {-2.5L, 7, 123.4L, 0.07L, 800, 600},
        {3E-7L, 0, 1E-9L, 1, 700, 500},
    };
    for (const Case& c : cases) {
        const PlotView view = viewOf(c.cx, c.cy, c.ax, c.ay, c.width, c.height);
        SCOPED_TRACE(std::to_string(static_cast<double>(c.cx)) + " " +
                     std::to_string(static_cast<double>(c.ax)));
        const std::vector<ScaleLabel> labels = scaleLabels(view, c.width, c.height);
        for (const bool xAxis : {true, false}) {
            std::vector<ScaleLabel> axis;
            for (const ScaleLabel& l : labels)
                if (l.onXAxis == xAxis) axis.push_back(l);
            ASSERT_GE(axis.size(), 3u) << (xAxis ? "x" : "y");
            // Texts rounded to too few digits would make neighbours read alike. The set then holds
            // fewer entries than the axis has labels.
            std::set<std::string> distinct;
            // Zero means not measured yet. The first gap between neighbours fills it, and later
            // gaps are not compared with it.
            long double step = 0;
            for (std::size_t i = 0; i < axis.size(); ++i) {
                const ScaleLabel& l = axis[i];
                distinct.insert(l.text);
                // The text reads back as the world coordinate of its place, to a pixel.
                const long double v = std::strtold(l.text.c_str(), nullptr);
                // World length of one pixel. With 210 pixels to an amplitude of 4 it is about
                // 0.019.
                const long double perPixel =
                    xAxis ? view.amplitudeX / view.pixelsX : view.amplitudeY / view.pixelsY;
                const long double at = xAxis ? view.worldX(l.atX) : view.worldY(l.atY);
                // A label stands on a whole pixel while its value usually falls between two, so up
                // to a pixel of difference is allowed, plus one per cent for rounding.
                EXPECT_LE(std::fabs(v - at), perPixel * 1.01L) << l.text;
                if (i == 0) continue;
                // Labels come in rising order of value, so the gap is positive. The logarithm of
                // the spacing below depends on that.
                const long double gap = v - std::strtold(axis[i - 1].text.c_str(), nullptr);
                if (step == 0) step = gap;
                // On the x axis the texts stand side by side and need eight free pixels between
                // them. On the y axis they are stacked, so two text heights from place to place
                // are asked for, with pixel rows falling as values rise.
                if (xAxis)
                    EXPECT_GE(l.textX, axis[i - 1].textX + textWidth(axis[i - 1].text) + 8) << l.text;
                else
                    EXPECT_GE(axis[i - 1].atY - l.atY, 2 * TextCellHeight) << l.text;
            }
            EXPECT_EQ(distinct.size(), axis.size());
            // The spacing is 1, 2 or 5 times a power of ten.
            if (step != 0) {
                // Dividing by the power of ten below the step leaves its leading factor: 0.5 has
                // the logarithm -0.30, floored to -1, and 0.5 / 0.1 gives 5. The added 1E-9 keeps
                // a logarithm that rounds to just under a whole number from dropping to the next
                // lower power, which would turn a factor of 1 into 10.
                const long double mantissa = step / std::pow(10.0L, std::floor(std::log10(step) + 1E-9L));
                EXPECT_TRUE(std::fabs(mantissa - 1) < 1E-6L || std::fabs(mantissa - 2) < 1E-6L ||
                            std::fabs(mantissa - 5) < 1E-6L)
                    << static_cast<double>(step);
            }
        }
    }
}

TEST(ScaleLabels, DrawnInTheAxesColourWithTheirTicks) {
    PlotView view = viewOf(0, 0, 4, 4, 580, 440);
    // The width 3 differs on purpose from the width 1 expected of the ticks: the colour is taken
    // from this pen, the width is not.
    view.axesPen = {{0, 200, 100}, 3};
    testing::RecordingSurface surface(580, 440);
    // This pen matches nothing the labels use, so finding it again at the end shows that drawing
    // put it back.
    surface.setPen({{9, 9, 9}, 5});
    drawScaleLabels(surface, view, 580, 440);
    const std::vector<ScaleLabel> labels = scaleLabels(view, 580, 440);
    // The loop indexes both lists with one counter, so the test has to stop here when their
    // lengths differ.
    ASSERT_EQ(surface.texts().size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(surface.texts()[i].text, labels[i].text);
        EXPECT_EQ(surface.texts()[i].x, labels[i].textX);
        EXPECT_EQ(surface.texts()[i].colour, (Rgb{0, 200, 100}));
    }
    EXPECT_EQ(surface.segments().size(), labels.size()); // one tick each, one pixel wide
    for (const auto& segment : surface.segments())
        EXPECT_EQ(segment.pen.width, 1);
    EXPECT_EQ(surface.pen(), (Pen{{9, 9, 9}, 5})); // the caller's pen again
}

// The sample holds the sign, the point and the exponent characters besides digits, as labels of
// very small or large values need them.
TEST(ScaleLabels, ThePixelFontWritesEveryLabelCharacter) {
    ImageSurface image(80, 10);
    image.setPen({{255, 255, 255}, 1});
    image.drawText(1, 1, "-0.5E+3");
    int lit = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 80; ++x)
            lit += image.pixel(x, y) == Rgb{255, 255, 255};
    // Seven characters have to light more than 60 pixels, over eight each on average, so a font
    // that leaves several of them blank falls short.
    EXPECT_GT(lit, 60);
    // Every character stays inside its cell: nothing right of the last one.
    for (int y = 0; y < 10; ++y)
        for (int x = 1 + textWidth("-0.5E+3"); x < 80; ++x)
            EXPECT_EQ(image.pixel(x, y), (Rgb{0, 0, 0}));
}

TEST(ScaleLabels, OverTheBackBufferTheNumbersStandOnItsOwnTicks) {
    // After a zoom the tick spacing is rescaled and the ticks run from the view centre: the
    // numbers shown name those ticks.
    struct Case {
        long double cx, cy, ax, scale;
    };
    // The spacings run from coarse to far too dense: an amplitude of 4 at scale 0.01 puts 400
    // ticks on each side of the centre, more than there are pixels, so only some of them can carry
    // a number.
    const Case cases[] = {{0, 0, 3, 0.75L}, {0.37L, -0.2L, 4, 1}, {10, 5, 2.5L, 0.125L}, {0, 0, 4, 0.01L}};
    for (const Case& c : cases) {
        PlotView view = viewOf(c.cx, c.cy, c.ax, c.ax, 580, 440);
        // Moving the crossing off the centre tells ticks counted from the centre apart from ticks
        // counted from the axes. At scale 0.75 the shift of 0.1 is no whole number of ticks.
        view.axesX = c.cx + 0.1L;
        view.axesY = c.cy + 0.1L;
        view.scaleX = view.scaleY = c.scale;
        ImageSurface picture(580, 440);
        view.drawBackground(picture);
        // The last argument asks for values on the ticks that drawBackground has just painted, in
        // place of freely chosen round ones.
        const std::vector<ScaleLabel> labels = scaleLabels(view, 580, 440, {}, true);
        ASSERT_GE(labels.size(), 4u) << static_cast<double>(c.scale);
        for (const ScaleLabel& l : labels) {
            const long double v = std::strtold(l.text.c_str(), nullptr);
            // The text may be rounded, but by no more than a millionth of the tick spacing, for
            // example 1.25E-7 at scale 0.125.
            EXPECT_NEAR(static_cast<double>(v), static_cast<double>(l.value),
                        static_cast<double>(c.scale) * 1e-6)
                << l.text;
            // Distance from the centre counted in ticks, which must come out whole: with centre 10
            // and scale 0.125 the value 10.5 is tick 4.
            const long double ticks = (l.value - (l.onXAxis ? c.cx : c.cy)) / c.scale;
            EXPECT_NEAR(static_cast<double>(ticks), std::round(static_cast<double>(ticks)), 1e-6) << l.text;
            // The back buffer's tick is there, five pixels from the axis.
            const Rgb tick = l.onXAxis ? picture.pixel(l.atX, l.atY - 4) : picture.pixel(l.atX - 4, l.atY);
            EXPECT_EQ(tick, (Rgb{255, 255, 0})) << l.text << " scale " << static_cast<double>(c.scale);
        }
    }
}

TEST(ScaleLabels, TheNumberOfTheCrossingIsClearOfTheVerticalAxis) {
    struct Case {
        long double cx, cy, ax, ay;
    };
    const Case cases[] = {{0, 0, 4, 4}, {0.3L, -0.2L, 2, 2}, {1, 1, 3, 3}, {0, 0, 0.004L, 0.004L}};
    for (const Case& c : cases) {
        const PlotView view = viewOf(c.cx, c.cy, c.ax, c.ay, 580, 440);
        const int column = view.screenX(view.axesX);
        for (const ScaleLabel& l : scaleLabels(view, 580, 440)) {
            if (!l.onXAxis) continue;
            // The text covers the columns from textX up to but not including textX plus its width,
            // so an axis in the column just after the text is allowed.
            EXPECT_FALSE(l.textX <= column && column < l.textX + textWidth(l.text))
                << l.text << " at " << static_cast<double>(c.cx);
        }
    }
}

TEST(ScaleLabels, HugeAmplitudesGiveOnlyLabelsOnThePlotArea) {
    // At amplitudes near the end of the extended reals the places of the values saturate;
    // labels at such places used to overflow the text's place.
    struct Case {
        long double cx, cy, ax, ay;
    };
    // These values come close to the largest 80-bit extended real, about 1.19E4932, so adding an
    // amplitude to a centre or doubling it can overflow.
    const Case cases[] = {{0, 2, 1E+4931L, 2}, {0, 0, 1E+4931L, 1E+4931L}, {1E+4930L, 0, 1E+4932L, 1E-4000L}};
    for (const Case& c : cases) {
        const PlotView view = viewOf(c.cx, c.cy, c.ax, c.ay, 580, 440);
        // No least number of labels is asked for here. An empty list passes, since the rule is
        // only that whatever is returned lies on the plot area.
        for (const ScaleLabel& l : scaleLabels(view, 580, 440)) {
            // The plot area includes its first column and row and excludes the client width and
            // height, hence the mix of GE and LT.
            EXPECT_GE(l.atX, PANEL_WIDTH) << l.text;
            EXPECT_LT(l.atX, 580) << l.text;
            EXPECT_GE(l.atY, STATUS_HEIGHT) << l.text;
            EXPECT_LT(l.atY, 440) << l.text;
            EXPECT_GE(l.textX, PANEL_WIDTH) << l.text;
        }
    }
}

} // namespace
} // namespace drovan
