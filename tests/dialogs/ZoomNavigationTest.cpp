// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ZoomNavigation.h"

#include "dialogs/ZoomDialog.h"
#include "tracers/ExplicitTracers.h"
#include "window/CommandDispatcher.h"

#include "Approx.h"
#include "window/WindowFixture.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace drovan {
namespace {

using Navigation = testing::WindowFixture;

// 21 significant digits are enough to bring back a long double with a 64-bit significand exactly,
// so passing a value through text loses nothing. The longest result has 29 characters, a sign and
// a four-digit exponent included, and fits the buffer.
std::string typed(long double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.21Lg", value);
    return text;
}

// The view a user gets by typing those numbers into the Zoom dialog and pressing OK.
PlotView throughTheDialog(long double cx, long double cy, long double ax, long double ay) {
    // The window is built from the services and the host, so both are declared first and outlive
    // it. The host can be given the window only once that exists, hence the separate attach.
    ScriptedServices services;
    ScriptedHost host;
    PlotWindow twin{services, host};
    host.attach(&twin);
    // The size must match that of the window under test, or the pixel counts and origins would
    // differ for equal centres and amplitudes.
    twin.resizeView(580, 440);
    ZoomDialogFields fields = setupZoomDialog(twin);
    fields.centreX = typed(cx);
    fields.centreY = typed(cy);
    fields.amplitudeX = typed(ax);
    fields.amplitudeY = typed(ay);
    EXPECT_TRUE(acceptZoomDialog(twin, fields));
    return twin.view;
}

// The comparison is exact on purpose: navigation has to end in the very values the dialog
// produces, not merely close ones. Pixels, scale and origin are compared for X only.
void expectSameView(const PlotView& got, const PlotView& want) {
    EXPECT_EQ(got.centreX, want.centreX);
    EXPECT_EQ(got.centreY, want.centreY);
    EXPECT_EQ(got.amplitudeX, want.amplitudeX);
    EXPECT_EQ(got.amplitudeY, want.amplitudeY);
    EXPECT_EQ(got.pixelsX, want.pixelsX);
    EXPECT_EQ(got.scaleX, want.scaleX);
    EXPECT_EQ(got.originX, want.originX);
}

// Positive notches zoom in, each dividing the amplitudes by 1.25: one notch takes 4 to 3.2, and -2
// notches take it to 6.25.
TEST_F(Navigation, AWheelNotchKeepsTheWorldPointUnderTheCursor) {
    struct Case {
        int px, py, notches;
    };
    for (const Case& c : {Case{500, 100, 1}, Case{250, 400, -1}, Case{380, 230, 3}, Case{560, 30, -2}}) {
        window.resizeView(580, 440);
        // Every case starts again from the home view. A false result from zoomHome is accepted as
        // long as centre X is 0.
        ASSERT_TRUE(zoomHome(window) || window.view.centreX == 0);
        const long double x = window.view.worldX(c.px);
        const long double y = window.view.worldY(c.py);
        const long double factor = std::pow(1.25L, static_cast<long double>(-c.notches));
        // A copy, since the zoom below changes the window's view in place.
        const PlotView before = window.view;
        ASSERT_TRUE(zoomAboutPixel(window, c.px, c.py, c.notches));
        EXPECT_CLOSE(window.view.amplitudeX, before.amplitudeX * factor);
        EXPECT_CLOSE(window.view.amplitudeY, before.amplitudeY * factor);
        // The transforms put the same world point at the same pixel, to the last bits.
        EXPECT_NEAR(static_cast<double>(window.view.worldX(c.px)), static_cast<double>(x), 1e-15);
        EXPECT_NEAR(static_cast<double>(window.view.worldY(c.py)), static_cast<double>(y), 1e-15);
        EXPECT_EQ(window.view.screenX(x), c.px);
        // The new centre and amplitudes, typed into the dialog of a second window, must lead to
        // the same view, including the derived pixels, scale and origin.
        expectSameView(window.view, throughTheDialog(window.view.centreX, window.view.centreY,
                                                     window.view.amplitudeX, window.view.amplitudeY));
    }
}

// The steps build on each other, so their order matters: the zoom must keep the centre X of 1 that
// the first pan set. The window is not resized here, so the fixture's own size has to match the
// 580 by 440 of the dialog's view.
TEST_F(Navigation, KeysAndDragsMoveTheCentreAsTheDialogWould) {
    ASSERT_TRUE(panBySteps(window, 1, 0));
    EXPECT_EQ(window.view.centreX, 1); // a quarter of the amplitude 4
    ASSERT_TRUE(panBySteps(window, 0, -2));
    EXPECT_EQ(window.view.centreY, -2);
    // One notch outwards: 4 times 1.25 is 5.
    ASSERT_TRUE(zoomAboutCentre(window, -1));
    EXPECT_EQ(window.view.amplitudeX, 5);
    EXPECT_EQ(window.view.centreX, 1);
    // The picture dragged 42 pixels right and 21 down: the view moves the other way.
    const long double x = window.view.worldX(300);
    const long double y = window.view.worldY(200);
    // The world point that was at pixel (300, 200) must now be at (342, 221).
    ASSERT_TRUE(panByPixels(window, 42, 21));
    EXPECT_NEAR(static_cast<double>(window.view.worldX(342)), static_cast<double>(x), 1e-15);
    EXPECT_NEAR(static_cast<double>(window.view.worldY(221)), static_cast<double>(y), 1e-15);
    ASSERT_TRUE(zoomHome(window));
    expectSameView(window.view, PlotView(throughTheDialog(0, 0, 4, 4)));
    // A move of zero pixels or zero notches returns false but is no refusal: the beep count, taken
    // over the whole test, stays 0.
    EXPECT_FALSE(panByPixels(window, 0, 0));
    EXPECT_FALSE(zoomAboutPixel(window, 300, 300, 0));
    EXPECT_EQ(services.beeps(), 0);
}

// 1.25 to the power 100000 is about 1E+9691, far beyond what an extended value can hold in either
// direction. After a refusal the amplitude is still 4, so the second case starts from the same
// view as the first.
TEST_F(Navigation, RefusalsBeepAsTheDialogDoes) {
    // So many notches that the amplitudes become 0 or infinite: the dialog refuses both.
    for (int notches : {100000, -100000}) {
        const int beeps = services.beeps();
        EXPECT_FALSE(zoomAboutCentre(window, notches)) << notches;
        EXPECT_EQ(services.beeps(), beeps + 1) << notches;
        EXPECT_EQ(window.view.amplitudeX, 4) << notches;
    }
}

// Unlike the dialog, zoomAboutCentre needs no call to afterZoom: it retraces and repaints by
// itself. The test only asks for at least one repaint, not for an exact number.
TEST_F(Navigation, FunctionsMarkedForZoomAreTracedAgain) {
    FunctionDef& again = addFunction("again", Function);
    FunctionDef& kept = addFunction("kept", Function);
    compileExpression(again, "x", window.cells);
    compileExpression(kept, "x", window.cells);
    kept.recomputeOnZoom = false;
    TraceContext context = window.traceContext();
    traceExplicit(context, again);
    traceExplicit(context, kept);
    const long double keptEnd = kept.curves[0].last().x;
    const int repaints = host.repaints;
    ASSERT_TRUE(zoomAboutCentre(window, -3)); // amplitude 4 · 1.25³ = 7.8125
    EXPECT_GT(host.repaints, repaints);
    // The new trace must replace the old curve, not be added beside it.
    ASSERT_EQ(again.curves.count(), 1);
    EXPECT_GT(again.curves[0].last().x, 7.5L); // the old view ended at 4
    EXPECT_EQ(kept.curves[0].last().x, keptEnd);
}

} // namespace
} // namespace drovan
