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
    fields = {false, false, true, true};
    acceptOptionsDialog(f, fields);
    EXPECT_EQ(f.continueAtSingularities, 0);
    EXPECT_EQ(f.stopOnRightButton, 0);
    EXPECT_EQ(f.stopNearStart, 1);
    EXPECT_EQ(f.stopNearDrawn, 1);
}

TEST(PenColourDialog, ReadsBarsAndWidth) {
    Pen slot{{10, 20, 30}, 2};
    PenColourFields fields = setupPenColourDialog(slot);
    EXPECT_EQ(fields.red, 10);
    EXPECT_EQ(fields.width, "2");
    fields.blue = 200;
    fields.width = "abc";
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
    EXPECT_EQ(surface.pixel(20, 3), (Rgb{0, 0, 255}));
    EXPECT_EQ(surface.pixel(0, 10), (Rgb{0, 0, 0})); // the black outline
    EXPECT_FALSE(control.pen());
    control.setPenFrom(Pen{{255, 0, 0}, 1});
    control.paint(surface, 0, 0, 40, 20);
    EXPECT_EQ(surface.pixel(20, 10), (Rgb{255, 0, 0}));
    EXPECT_EQ(surface.pixel(20, 3), (Rgb{0, 0, 255}));
}

} // namespace
} // namespace drovan
