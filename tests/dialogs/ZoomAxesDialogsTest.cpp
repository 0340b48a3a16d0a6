// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/AxesDialog.h"
#include "dialogs/ZoomDialog.h"
#include "files/FunctionFile.h"
#include "functions/DecimalText.h"
#include "tracers/ExplicitTracers.h"
#include "window/CommandDispatcher.h"
#include "window/MenuCommands.h"

#include "Approx.h"
#include "window/WindowFixture.h"

#include <cmath>
#include <functional>
#include <string>

namespace drovan {
namespace {

using testing::WindowFixture;

using Zoom = WindowFixture;

TEST_F(Zoom, ScalesFollowTheAmplitudes) {
    ZoomDialogFields fields = setupZoomDialog(window);
    EXPECT_EQ(fields.amplitudeX, "4");
    EXPECT_EQ(fields.centreX, "0");
    EXPECT_EQ(fields.adjustMode, MinimalAmplitude);
    fields.amplitudeX = "8";
    fields.amplitudeY = "8";
    ASSERT_TRUE(acceptZoomDialog(window, fields));
    EXPECT_EQ(window.view.scaleX, 2);
    EXPECT_EQ(window.view.scaleY, 2);
}

// The floor follows the size of the centre, not its sign: -1E+13 gives 1000. Both typed
// amplitudes, 1 and 1E-30, lie below every floor in the table, so each axis must be raised to the
// same value and the dialog still accepted.
TEST_F(Zoom, AmplitudeFloorAgainstTheCentre) {
    // The floor is 1E-10 of the centre in extended precision: a round centre gives the round
    // amplitude exactly (the double 1E-10 widened gave 100.0000000000000036 for 1E+12), and
    // that is the value a saved file holds.
    struct Case {
        const char* centre;
        long double amplitude;
    };
    for (const Case& c :
         {Case{"1E+12", 100}, Case{"-1E+13", 1000}, Case{"3E+12", 300}, Case{"1E+20", 1E+10L}}) {
        SCOPED_TRACE(c.centre);
        ZoomDialogFields fields = setupZoomDialog(window);
        fields.centreX = c.centre;
        fields.amplitudeX = "1";
        fields.centreY = c.centre;
        fields.amplitudeY = "1E-30";
        ASSERT_TRUE(acceptZoomDialog(window, fields));
        // Compared without a tolerance, because an error in the last bits is exactly what this
        // test has to catch.
        EXPECT_EQ(window.view.amplitudeX, c.amplitude);
        EXPECT_EQ(window.view.amplitudeY, c.amplitude);
    }
}

// A refused amplitude does not undo the centre: centre X is 2 after the call returns false, while
// the amplitudes and the scale keep their old values. Text that is no number (abc) or that
// overflows (1e99999) is refused just like zero or a negative number.
TEST_F(Zoom, NonPositiveAmplitudeBeepsAndKeepsTheCentre) {
    struct Case {
        const char* amplitudeX;
        const char* amplitudeY;
    };
    for (const Case& c : {Case{"4", "0"}, Case{"-1", "4"}, Case{"abc", "4"}, Case{"1e99999", "4"}}) {
        ZoomDialogFields fields = setupZoomDialog(window);
        fields.centreX = "2";
        fields.amplitudeX = c.amplitudeX;
        fields.amplitudeY = c.amplitudeY;
        // The beep counter runs on across the cases, so each case measures its own increase.
        const int beeps = services.beeps();
        EXPECT_FALSE(acceptZoomDialog(window, fields)) << c.amplitudeX << " " << c.amplitudeY;
        EXPECT_EQ(services.beeps(), beeps + 1);
        EXPECT_EQ(window.view.centreX, 2);
        EXPECT_EQ(window.view.amplitudeX, 4);
        EXPECT_EQ(window.view.amplitudeY, 4);
        EXPECT_EQ(window.view.scaleX, 1);
    }
}

// The tick spacing follows the amplitude; a zoom that would take it to 0 or infinity is
// refused, so that every state a zoom leaves can be saved.
TEST_F(Zoom, SpacingsOutOfRangeAreRefusedAndEveryAcceptedZoomSaves) {
    struct Case {
        long double amplitude, scale; // the vertical ones before the zoom
        const char* newAmplitude;
        bool accepted;
        long double newScale;
    };
    const Case cases[] = {
        {4, 1, "5E-4951", false, 1},           // the spacing would underflow to 0
        {4, 1E+10L, "1E+4930", false, 1E+10L}, // and there beyond the largest value
        {4, 1, "4E-4930", true, 1E-4930L},
        // The quotient of the amplitudes is out of range, the spacing is not.
        {1E-4930L, 1E-20L, "1E+10", true, 1E+4920L},
        {1E+4930L, 1E+4900L, "1E-30", true, 1E-60L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newAmplitude);
        window.view.amplitudeY = c.amplitude;
        window.view.scaleY = c.scale;
        ZoomDialogFields fields = setupZoomDialog(window);
        fields.amplitudeX = "4";
        fields.amplitudeY = c.newAmplitude;
        const int beeps = services.beeps();
        EXPECT_EQ(bool(acceptZoomDialog(window, fields)), c.accepted);
        EXPECT_EQ(services.beeps(), beeps + (c.accepted ? 0 : 1));
        EXPECT_EQ(window.view.amplitudeY, c.accepted ? readDecimal(c.newAmplitude, 30) : c.amplitude);
        EXPECT_CLOSE(window.view.scaleY, c.newScale);
        EXPECT_TRUE(writeFunctionFile(window.view, window.functions, window.cells));
    }
}

// The fields read their formulas as the window reads formulas: sqrt(16)/2 is sqrt(8) in
// the classic reading, 2 in the standard one.
TEST_F(Zoom, FieldsReadFormulasInTheWindowsReading) {
    for (const Reading reading : {Reading::Classic, Reading::Standard}) {
        window.formulaReading = reading;
        ZoomDialogFields fields = setupZoomDialog(window);
        fields.amplitudeX = "sqrt(16)/2";
        ASSERT_TRUE(acceptZoomDialog(window, fields));
        EXPECT_EQ(window.view.amplitudeX, reading == Reading::Standard ? 2 : std::sqrt(8.0L));
    }
}

TEST_F(Zoom, AdjustModeRecomputesThePixels) {
    ZoomDialogFields fields = setupZoomDialog(window);
    fields.adjustMode = MaximalAmplitude;
    ASSERT_TRUE(acceptZoomDialog(window, fields));
    EXPECT_EQ(window.view.pixelsX, 200);
    EXPECT_EQ(window.view.pixelsY, 200);
    fields.adjustMode = NonUniform;
    ASSERT_TRUE(acceptZoomDialog(window, fields));
    EXPECT_EQ(window.view.pixelsX, 200);
    EXPECT_EQ(window.view.pixelsY, 210);
    EXPECT_EQ(setupZoomDialog(window).adjustMode, NonUniform);
}

// Zooming takes two calls here: acceptZoomDialog changes the view, then afterZoom retraces the
// marked functions and repaints. Both references are used after the second addFunction, so adding
// a function must not move the ones already there.
TEST_F(Zoom, ExplicitFunctionsMarkedForItAreTracedAgain) {
    FunctionDef& again = addFunction("again", Function);
    FunctionDef& kept = addFunction("kept", Function);
    compileExpression(again, "x", window.cells);
    compileExpression(kept, "x", window.cells);
    // Only this function is switched off; the other one relies on addFunction leaving the flag on.
    kept.recomputeOnZoom = 0;
    TraceContext context = window.traceContext();
    traceExplicit(context, again);
    traceExplicit(context, kept);
    // With amplitude 4 the trace ends near x = 4, and the bound leaves 0.01 for where the last
    // sample falls. The exact end is kept to show later that this curve was not touched.
    const long double keptEnd = kept.curves[0].last().x;
    EXPECT_LT(keptEnd, 4.01L);

    ZoomDialogFields fields = setupZoomDialog(window);
    fields.amplitudeX = "8";
    fields.amplitudeY = "8";
    ASSERT_TRUE(acceptZoomDialog(window, fields));
    // Read after the accept, so that the difference counts only the repaint made by afterZoom.
    const int repaints = host.repaints;
    afterZoom(window);
    EXPECT_EQ(host.repaints, repaints + 1);
    ASSERT_EQ(again.curves.count(), 1);
    EXPECT_GT(again.curves[0].last().x, 7.9L); // the new view reaches x = 8
    EXPECT_EQ(kept.curves[0].last().x, keptEnd);
}

using Axes = WindowFixture;

// The pen is checked both as stored in the view and as drawn, so the window has to be redrawn
// before the back buffer is read.
TEST_F(Axes, PenAndColoursAreStored) {
    AxesDialogFields fields = setupAxesDialog(window);
    EXPECT_EQ(fields.penWidth, "1");
    EXPECT_EQ(fields.axesColour, (Rgb{255, 255, 0}));
    fields.penWidth = "3";
    fields.axesColour = {0, 255, 0};
    ASSERT_TRUE(acceptAxesDialog(window, fields));
    window.redraw();
    EXPECT_EQ(window.view.axesPen, (Pen{{0, 255, 0}, 3}));
    // The horizontal axis is 3 pixels thick now.
    EXPECT_EQ(window.backBuffer.pixel(300, 229), (Rgb{0, 255, 0}));
    // Rows 229 and 231 are the two edges of a line centred on row 230; a pen of width 1 would
    // reach neither.
    EXPECT_EQ(window.backBuffer.pixel(300, 231), (Rgb{0, 255, 0}));
}

// A false result does not mean that nothing changed: the axes position and the background are
// stored although the scale is refused and stays 1. Code that calls acceptAxesDialog must not rely
// on a rollback.
TEST_F(Axes, NonPositiveScaleBeepsButKeepsWhatWasStoredBefore) {
    AxesDialogFields fields = setupAxesDialog(window);
    fields.scaleX = "0";
    fields.axesX = "1.5";
    fields.background = {10, 20, 30};
    EXPECT_FALSE(acceptAxesDialog(window, fields));
    EXPECT_EQ(services.beeps(), 1);
    EXPECT_EQ(window.view.scaleX, 1);
    EXPECT_EQ(window.view.axesX, 1.5L);
    EXPECT_EQ(window.view.backgroundBrush.colour, (Rgb{10, 20, 30}));
}

// Leading blanks and a plus sign are skipped, reading stops at the first character that is no
// digit, and text without digits gives 0. Values outside the field are clamped, not wrapped: 70000
// becomes 32767, where wrapping to 16 bits would give 4464.
TEST(PenWidth, FieldTexts) {
    struct Case {
        const char* text;
        int width;
    };
    // Kept as typed within the 16-bit field; only drawing makes a width below 1 one pixel wide.
    for (const Case& c :
         {Case{"3", 3}, Case{"  +7x", 7}, Case{"abc", 0}, Case{"0", 0}, Case{"-4", -4}, Case{"300", 300},
          Case{"32767", 32767}, Case{"70000", 32767}, Case{"-70000", -32768},
          Case{"99999999999999999999", 32767}, Case{"-99999999999999999999", -32768}})
        EXPECT_EQ(readPenWidth(c.text), c.width) << c.text;
}

using Reasons = WindowFixture;

TEST_F(Reasons, EveryRefusalBeepsAndSaysWhy) {
    struct Case {
        const char* what;
        std::function<void(PlotWindow&)> refuse;
        std::string reason;
    };
    const Case cases[] = {
        {"zero amplitude",
         [](PlotWindow& w) {
             ZoomDialogFields f = setupZoomDialog(w);
             f.amplitudeY = "0";
             EXPECT_FALSE(acceptZoomDialog(w, f));
         },
         "Amplitude must be positive"},
        {"amplitude whose tick spacing is out of range",
         [](PlotWindow& w) {
             ZoomDialogFields f = setupZoomDialog(w);
             f.amplitudeY = "5E-4951";
             EXPECT_FALSE(acceptZoomDialog(w, f));
         },
         "Amplitude too far from the tick spacing: change the scale first"},
        {"centre beyond the extended range",
         [](PlotWindow& w) {
             ZoomDialogFields f = setupZoomDialog(w);
             f.centreX = "1E5000";
             EXPECT_FALSE(acceptZoomDialog(w, f));
         },
         "Centre must be a number within range"},
        {"negative scale",
         [](PlotWindow& w) {
             AxesDialogFields f = setupAxesDialog(w);
             f.scaleY = "-2";
             EXPECT_FALSE(acceptAxesDialog(w, f));
         },
         "Scale must be positive"},
        {"axes beyond the extended range",
         [](PlotWindow& w) {
             AxesDialogFields f = setupAxesDialog(w);
             f.axesX = "-1E5000";
             EXPECT_FALSE(acceptAxesDialog(w, f));
         },
         "Axes position must be a number within range"},
        {"unknown function", [](PlotWindow& w) { selectFunction(w, std::string("nobody")); },
         "No function is named nobody"},
    };
    for (const Case& c : cases) {
        const int beeps = services.beeps();
        c.refuse(window);
        EXPECT_EQ(services.beeps(), beeps + 1) << c.what;
        ASSERT_FALSE(services.reasons().empty()) << c.what;
        EXPECT_EQ(services.reasons().back(), c.reason) << c.what;
    }
    // Reasons are not part of what drovan-cli prints.
    for (const std::string& line : services.log)
        EXPECT_EQ(line, "beep");
}

using NumberFields = WindowFixture;

TEST_F(NumberFields, AFormulaReadsAsItsValueInEveryField) {
    constexpr long double Pi = 3.14159265358979323851L;
    ZoomDialogFields zoom = setupZoomDialog(window);
    zoom.centreX = "1/4";
    zoom.amplitudeX = "2*pi";
    zoom.amplitudeY = "pi";
    ASSERT_TRUE(acceptZoomDialog(window, zoom));
    EXPECT_EQ(window.view.centreX, 0.25L);
    EXPECT_EQ(window.view.amplitudeX, 2 * Pi);
    EXPECT_EQ(window.view.amplitudeY, Pi);

    AxesDialogFields axes = setupAxesDialog(window);
    axes.axesY = "-1/2";
    axes.scaleX = "pi/2";
    ASSERT_TRUE(acceptAxesDialog(window, axes));
    EXPECT_EQ(window.view.axesY, -0.5L);
    EXPECT_EQ(window.view.scaleX, Pi / 2);
}

TEST_F(NumberFields, AFieldThatHoldsNoNumberIsRefusedBeforeAnythingChanges) {
    struct Case {
        const char* what;
        std::function<Verdict(PlotWindow&)> accept;
        std::string reason;
    };
    const Case cases[] = {
        {"zoom centre",
         [](PlotWindow& w) {
             ZoomDialogFields f = setupZoomDialog(w);
             f.centreY = "abc";
             f.amplitudeX = "8";
             return acceptZoomDialog(w, f);
         },
         "Centre ordinate: \"abc\" is not a number"},
        {"zoom amplitude",
         [](PlotWindow& w) {
             ZoomDialogFields f = setupZoomDialog(w);
             f.centreX = "1";
             f.amplitudeY = "2*x";
             return acceptZoomDialog(w, f);
         },
         "Vertical amplitude: \"2*x\" is not a number"},
        {"axes scale",
         [](PlotWindow& w) {
             AxesDialogFields f = setupAxesDialog(w);
             f.axesX = "1";
             f.axesColour = Rgb{0, 0, 255};
             f.scaleX = "1/0";
             return acceptAxesDialog(w, f);
         },
         "Horizontal scale: \"1/0\" is not a number"},
    };
    for (const Case& c : cases) {
        const PlotView before = window.view;
        const int beeps = services.beeps();
        const Verdict verdict = c.accept(window);
        EXPECT_FALSE(verdict) << c.what;
        EXPECT_EQ(verdict.refusal, c.reason) << c.what;
        EXPECT_EQ(services.reasons().back(), c.reason) << c.what;
        EXPECT_EQ(services.beeps(), beeps + 1) << c.what;
        // Not even the fields that did read were applied.
        EXPECT_EQ(window.view.centreX, before.centreX) << c.what;
        EXPECT_EQ(window.view.amplitudeX, before.amplitudeX) << c.what;
        EXPECT_EQ(window.view.axesX, before.axesX) << c.what;
        EXPECT_EQ(window.view.axesPen, before.axesPen) << c.what;
    }
    // A refusal of the values themselves names its reason too.
    ZoomDialogFields zero = setupZoomDialog(window);
    zero.amplitudeX = "0";
    EXPECT_EQ(acceptZoomDialog(window, zero).refusal, "Amplitude must be positive");
}

} // namespace
} // namespace drovan
