// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ColourControl.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/PenColourDialog.h"
#include "functions/FunctionDef.h"
#include "platform/image/ImageSurface.h"

#include <gtest/gtest.h>

#include <string>

namespace drovan {
namespace {

TEST(OptionsDialog, ShowsAndStoresTheFourOptions) {
    FunctionDef f = makeFromTemplate("f", makeTemplate());
    OptionsFields fields = setupOptionsDialog(f);
    EXPECT_TRUE(fields.tryToGoOn);
    EXPECT_TRUE(fields.rightButton);
    EXPECT_TRUE(fields.nearStart);
    EXPECT_FALSE(fields.nearDrawn);
    // Assigning a whole new value also puts the method and tolerance back to their defaults. The
    // braces fill the four options in the order checked above, so both "go on" options turn off
    // and both "near" options turn on.
    fields = {false, false, true, true};
    acceptOptionsDialog(f, fields);
    EXPECT_EQ(f.continueAtSingularities, 0);
    EXPECT_EQ(f.stopOnRightButton, 0);
    EXPECT_EQ(f.stopNearStart, 1);
    EXPECT_EQ(f.stopNearDrawn, 1);
}

TEST(OptionsDialog, ShowsAndStoresTheIntegratorAndRefusesABadTolerance) {
    FunctionDef f = makeFromTemplate("f", makeTemplate());
    OptionsFields fields = setupOptionsDialog(f);
    EXPECT_EQ(fields.method, IntegratorMethod::AsDrawn);
    EXPECT_EQ(fields.tolerance, "1E-10");
    fields.method = IntegratorMethod::Adaptive;
    fields.tolerance = "1E-12";
    ASSERT_TRUE(acceptOptionsDialog(f, fields));
    EXPECT_EQ(f.integrator, (IntegratorChoice{IntegratorMethod::Adaptive, 1E-12L}));
    // A tolerance of more digits than the field shows is kept when the field is left alone.
    f.integrator.tolerance = 1.23456789E-9L;
    fields = setupOptionsDialog(f);
    EXPECT_EQ(fields.tolerance, "1.23457E-09");
    ASSERT_TRUE(acceptOptionsDialog(f, fields));
    EXPECT_EQ(f.integrator.tolerance, 1.23456789E-9L);
    // The first, third and last texts are not positive numbers at all or not numbers; "0.5" is
    // refused as too large and "1E-19" as too small.
    for (const char* text : {"abc", "0", "-1E-10", "0.5", "1E-19", ""}) {
        // The method and an option are changed along with the bad tolerance, so comparing the
        // whole record shows that a refusal stores none of the fields.
        const FunctionDef before = f;
        fields = setupOptionsDialog(f);
        fields.method = IntegratorMethod::RungeKutta4;
        fields.nearDrawn = true;
        fields.tolerance = text;
        EXPECT_FALSE(acceptOptionsDialog(f, fields)) << text;
        EXPECT_TRUE(sameDefinition(f, before)) << text;
    }
    // The other fields still hold what the last pass of the loop put there, which is why
    // RungeKutta4 is expected. 1/1024 is exact in binary, so it can be compared for equality.
    fields.tolerance = "1/1024";
    EXPECT_TRUE(acceptOptionsDialog(f, fields));
    EXPECT_EQ(f.integrator, (IntegratorChoice{IntegratorMethod::RungeKutta4, 1.0L / 1024}));
}

TEST(PenColourDialog, ReadsBarsAndWidth) {
    Pen slot{{10, 20, 30}, 2};
    PenColourFields fields = setupPenColourDialog(slot);
    EXPECT_EQ(fields.red, 10);
    EXPECT_EQ(fields.width, "2");
    fields.blue = 200;
    fields.width = "abc";
    // Text that is no number gives width 0. The pen is worked out from the fields alone; the slot
    // changes only on accept.
    EXPECT_EQ(fields.pen(), (Pen{{10, 20, 200}, 0}));
    acceptPenColourDialog(slot, fields);
    EXPECT_EQ(slot, (Pen{{10, 20, 200}, 0}));
    // The width is stored as typed, not made one pixel or cut to a byte.
    for (int width : {-3, 300, 32767}) {
        fields.width = std::to_string(width);
        acceptPenColourDialog(slot, fields);
        EXPECT_EQ(slot.width, width);
    }
}

TEST(ColourControl, BackgroundCrossedByTheDiagonal) {
    ColourControl control;
    int refreshes = 0;
    control.onRefresh = [&] { ++refreshes; };
    control.setBrushFrom(Brush{{0, 0, 255}});
    control.refresh();
    EXPECT_EQ(refreshes, 1);
    ImageSurface surface(40, 20);
    control.paint(surface, 0, 0, 40, 20);
    // In a 40 by 20 area the diagonal passes x = 20 near y = 10, so y = 3 there shows plain
    // background.
    EXPECT_EQ(surface.pixel(20, 3), (Rgb{0, 0, 255}));
    EXPECT_EQ(surface.pixel(0, 10), (Rgb{0, 0, 0})); // the black outline
    // Without a pen there is no diagonal to draw; setting one below adds the red line over the
    // same background.
    EXPECT_FALSE(control.pen());
    control.setPenFrom(Pen{{255, 0, 0}, 1});
    control.paint(surface, 0, 0, 40, 20);
    EXPECT_EQ(surface.pixel(20, 10), (Rgb{255, 0, 0}));
    EXPECT_EQ(surface.pixel(20, 3), (Rgb{0, 0, 255}));
}

} // namespace
} // namespace drovan
