// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AxesDialogView.h"
#include "app/ColourControlWidget.h"
#include "app/OptionsDialogView.h"
#include "app/PenColourDialogView.h"
#include "app/ZoomDialogView.h"
#include "platform/qt/DialogCaption.h"

#include "Approx.h"
#include "window/WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <vector>

namespace drovan {
namespace {

using testing::WindowFixture;

// Drives the zoom, axes, options and pen colour dialogs, and the widget that previews a brush and
// pen, through their real Qt widgets. A test builds a dialog on a window, function or pen, finds
// the parts by object name, types or clicks, then compares the widgets and the object behind them.
// The dialogs take their starting values when built, so a test prepares that object first. Object
// name 1 is OK and 2 is Cancel. A dialog has to be shown before its visibility, or that of a label
// in it, means anything.
template <typename Widget> Widget* part(QWidget& dialog, const char* id) {
    auto* widget = dialog.findChild<Widget*>(QLatin1String(id));
    // ASSERT_NE would return without a value, which a function with a result cannot do, so a
    // missing part is recorded here and the null goes back to the caller.
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

// Replaces the whole text. QLineEdit emits textChanged for this but not textEdited, so a preview
// that follows it here has to react to the former.
void setText(QWidget& dialog, const char* id, const char* text) {
    part<QLineEdit>(dialog, id)->setText(QLatin1String(text));
}

// The slots of a click run before click() returns, so the result can be checked on the next line.
// A disabled button ignores the click.
void clickButton(QWidget& dialog, const char* id) {
    part<QPushButton>(dialog, id)->click();
}

// show() returns at once, unlike exec(), which would block the test in its own event loop. The
// window system may map the window later, hence the wait.
void showDialog(QDialog& dialog) {
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

/// Pixels of that colour in the image.
int countColour(const QImage& image, Rgb colour) {
    const QRgb wanted = qRgb(colour.red, colour.green, colour.blue);
    int count = 0;
    // The mask drops the alpha byte on both sides, and each match adds 1. Colours must be equal
    // exactly, so a blended edge pixel would not count.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffffu) == (wanted & 0xffffffu);
    return count;
}

// x and y must lie inside the image. The casts are needed because qRed and its kin return int,
// which braces do not narrow to a byte.
Rgb pixelAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return {static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
            static_cast<std::uint8_t>(qBlue(p))};
}

// Checks a colour bar: its range is that of one 8-bit channel, with steps of 16 by page and 1 by
// arrow.
void expectBar(QWidget& dialog, const char* id, int value) {
    QScrollBar* bar = part<QScrollBar>(dialog, id);
    // The missing bar is already reported by part; returning keeps the checks below from
    // dereferencing null.
    if (!bar) return;
    EXPECT_EQ(bar->value(), value) << id;
    EXPECT_EQ(bar->minimum(), 0) << id;
    EXPECT_EQ(bar->maximum(), 255) << id;
    EXPECT_EQ(bar->pageStep(), 16) << id;
    EXPECT_EQ(bar->singleStep(), 1) << id;
}

using ZoomView = WindowFixture;

TEST_F(ZoomView, StartsFromTheViewWithItsControls) {
    // Set before the dialog is built, and different from the mode of a fresh view, so that the
    // checked radio button below must come from the view.
    window.view.adjustMode = NonUniform;
    ZoomDialogView dialog(window);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("ID_ZOOMDLG"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zoom parameters"));
    // Centre and amplitude of the horizontal axis, then the same two of the vertical one.
    const std::pair<const char*, const char*> edits[] = {
        {"101", "0"}, {"102", "4"}, {"103", "0"}, {"104", "4"}};
    for (const auto& [id, text] : edits) {
        EXPECT_EQ(part<QLineEdit>(dialog, id)->text(), QLatin1String(text)) << id;
        EXPECT_EQ(part<QLineEdit>(dialog, id)->maxLength(), 30) << id;
    }
    EXPECT_EQ(part<QGroupBox>(dialog, "105")->title(), QStringLiteral("Adjust to the window"));
    const std::pair<const char*, const char*> radios[] = {{"106", "According to minimal amplitude"},
                                                          {"107", "According to maximal amplitude"},
                                                          {"108", "Non-uniform"}};
    for (const auto& [id, text] : radios) {
        QRadioButton* radio = part<QRadioButton>(dialog, id);
        EXPECT_EQ(radio->text(), QLatin1String(text));
        // Qt makes radio buttons exclusive among those with the same parent, so the group box has
        // to be the direct parent of all three.
        EXPECT_EQ(radio->parent(), part<QGroupBox>(dialog, "105")) << id;
        // The string_view compares the characters; comparing the two const char pointers would
        // compare addresses.
        EXPECT_EQ(radio->isChecked(), std::string_view(id) == "108") << id;
    }
    EXPECT_EQ(part<QPushButton>(dialog, "1")->text(), QStringLiteral("OK"));
    EXPECT_TRUE(part<QPushButton>(dialog, "1")->isDefault());
    EXPECT_EQ(part<QPushButton>(dialog, "2")->text(), QStringLiteral("Cancel"));
}

TEST_F(ZoomView, OkAppliesOrBeepsAndStaysOpen) {
    struct Case {
        const char* centreX;
        const char* amplitudeX;
        const char* centreY;
        const char* amplitudeY;
        const char* radio;
        // Also decides the other outcomes: true expects Accepted and no beep, false expects
        // Rejected and one beep.
        bool closes;
        long double amplitudeXAfter, amplitudeYAfter, scaleXAfter, scaleYAfter, centreXAfter;
        std::uint8_t adjustAfter;
    };
    // A scale is expected to change by the ratio of the typed amplitude to the old 4: 8 gives 1 *
    // 8 / 4 = 2, and 2 gives 0.5. In the last row the scale follows the typed 1, giving 0.25,
    // although the amplitude ends at 1E+12 * 1E-10 = 100. A refused row keeps the old mode too:
    // the one that checks 108 still expects MinimalAmplitude.
    const Case cases[] = {
        // Twice the amplitudes: the ticks keep their spacing on the screen.
        {"0", "8", "0", "8", "106", true, 8, 8, 2, 2, 0, MinimalAmplitude},
        {"0", "2", "0", "4", "107", true, 2, 4, 0.5L, 1, 0, MaximalAmplitude},
        // A vertical amplitude of 0: beep, old amplitudes, the new centre stays.
        {"1", "8", "2", "0", "108", false, 4, 4, 1, 1, 1, MinimalAmplitude},
        {"0", "abc", "0", "4", "106", false, 4, 4, 1, 1, 0, MinimalAmplitude},
        // An amplitude below 1E-10 of the centre grows to it.
        {"1E+12", "1", "0", "4", "108", true, 100, 4, 0.25L, 1, 1E+12L, NonUniform},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amplitudeX) + " " + c.amplitudeY);
        // The rows share one window, so each starts again from a fresh view; otherwise the
        // amplitudes and scales of one row would be the old values of the next.
        window.view = PlotView{};
        window.resizeView(580, 440);
        // The beep counter runs on through the rows, so only its growth is compared.
        const int beepsBefore = services.beeps();
        ZoomDialogView dialog(window);
        showDialog(dialog);
        setText(dialog, "101", c.centreX);
        setText(dialog, "102", c.amplitudeX);
        setText(dialog, "103", c.centreY);
        setText(dialog, "104", c.amplitudeY);
        part<QRadioButton>(dialog, c.radio)->setChecked(true);
        clickButton(dialog, "1");
        EXPECT_EQ(dialog.isVisible(), !c.closes);
        // Rejected is also the result a QDialog holds before it is closed, so a refused OK leaves
        // it in place.
        EXPECT_EQ(dialog.result(), c.closes ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(services.beeps() - beepsBefore, c.closes ? 0 : 1);
        EXPECT_CLOSE(window.view.amplitudeX, c.amplitudeXAfter);
        EXPECT_CLOSE(window.view.amplitudeY, c.amplitudeYAfter);
        EXPECT_CLOSE(window.view.scaleX, c.scaleXAfter);
        EXPECT_CLOSE(window.view.scaleY, c.scaleYAfter);
        EXPECT_CLOSE(window.view.centreX, c.centreXAfter);
        EXPECT_EQ(window.view.adjustMode, c.adjustAfter);
        // A refused dialog is still open, and Cancel has to be able to close it.
        if (!c.closes) clickButton(dialog, "2");
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(ZoomView, FieldsCopyTheWidgetsOnly) {
    ZoomDialogView dialog(window);
    setText(dialog, "101", "1.5");
    part<QRadioButton>(dialog, "107")->setChecked(true);
    const ZoomDialogFields fields = dialog.fields();
    EXPECT_EQ(fields.centreX, "1.5");
    // This field was not touched, so it still holds the text made from the view; the numbers are
    // carried as text until OK.
    EXPECT_EQ(fields.amplitudeY, "4");
    EXPECT_EQ(fields.adjustMode, MaximalAmplitude);
    EXPECT_EQ(window.view.centreX, 0); // nothing is applied before OK
}

using AxesView = WindowFixture;

TEST_F(AxesView, StartsFromTheViewWithItsControls) {
    // Three different channel values, so that bars connected in the wrong order would show.
    window.view.backgroundBrush = Brush{{1, 2, 3}};
    AxesDialogView dialog(window);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("ID_AXESDLG"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Axes parameters"));
    const std::pair<const char*, const char*> groups[] = {
        {"101", "Axes centre"}, {"104", "Scale"}, {"107", "Axes color"}, {"112", "Background color"}};
    for (const auto& [id, title] : groups)
        EXPECT_EQ(part<QGroupBox>(dialog, id)->title(), QLatin1String(title));
    // The axes centre, horizontal and vertical, then the two scales in the same order.
    const std::pair<const char*, const char*> edits[] = {
        {"102", "0"}, {"103", "0"}, {"105", "1"}, {"106", "1"}};
    for (const auto& [id, text] : edits) {
        EXPECT_EQ(part<QLineEdit>(dialog, id)->text(), QLatin1String(text)) << id;
        EXPECT_EQ(part<QLineEdit>(dialog, id)->maxLength(), 30) << id;
    }
    EXPECT_EQ(part<QLineEdit>(dialog, "111")->text(), QStringLiteral("1"));
    EXPECT_EQ(part<QLineEdit>(dialog, "111")->maxLength(), 20);
    // The first three bars are red, green and blue of the axes pen, here (255, 255, 0); the next
    // three are those of the background.
    expectBar(dialog, "108", 255);
    expectBar(dialog, "109", 255);
    expectBar(dialog, "110", 0);
    expectBar(dialog, "113", 1);
    expectBar(dialog, "114", 2);
    expectBar(dialog, "115", 3);
    for (const char* id : {"108", "109", "110"})
        EXPECT_EQ(part<QScrollBar>(dialog, id)->parent(), part<QGroupBox>(dialog, "107")) << id;
    for (const char* id : {"113", "114", "115"})
        EXPECT_EQ(part<QScrollBar>(dialog, id)->parent(), part<QGroupBox>(dialog, "112")) << id;
    EXPECT_EQ(dialog.preview().objectName(), QStringLiteral("116"));
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ(dialog.preview().control().brush(), (Brush{{1, 2, 3}}));
    EXPECT_EQ(dialog.preview().control().pen(), (Pen{{255, 255, 0}, 1}));
}

TEST_F(AxesView, PreviewFollowsEveryBarAndWidthChange) {
    AxesDialogView dialog(window);
    showDialog(dialog);
    ColourControlWidget& preview = dialog.preview();
    const QImage initial = preview.render();
    ASSERT_FALSE(initial.isNull());
    // The size of the stroke at width 1, the measure for the counts after each change.
    const int thin = countColour(initial, {255, 255, 0});
    EXPECT_GT(thin, 0);

    // Taking green out of (255, 255, 0) leaves red. The stroke must cover as many pixels as
    // before, with none left in the old colour.
    part<QScrollBar>(dialog, "109")->setValue(0);
    EXPECT_EQ(preview.control().pen(), (Pen{{255, 0, 0}, 1}));
    EXPECT_EQ(countColour(preview.render(), {255, 0, 0}), thin);
    EXPECT_EQ(countColour(preview.render(), {255, 255, 0}), 0);

    setText(dialog, "111", "3");
    EXPECT_EQ(preview.control().pen()->width, 3);
    // Width 3 should cover about three times the pixels of width 1; asking for more than twice
    // leaves room for the way the ends of the stroke are drawn.
    EXPECT_GT(countColour(preview.render(), {255, 0, 0}), 2 * thin);

    part<QScrollBar>(dialog, "114")->setValue(200);
    const QImage image = preview.render();
    // Near the bottom-left corner, inside the outline and far from the diagonal that starts at the
    // top left, so this pixel shows the brush alone.
    EXPECT_EQ(pixelAt(image, 2, image.height() - 3), (Rgb{0, 200, 0}));
    // What the widget shows is what render draws.
    EXPECT_EQ(preview.grab().toImage().convertToFormat(QImage::Format_RGB32), image);
    EXPECT_EQ(window.view.axesPen, (Pen{{255, 255, 0}, 1})); // nothing is stored before OK
}

TEST_F(AxesView, ZeroScaleBeepsAndStaysOpenThenOkStores) {
    AxesDialogView dialog(window);
    showDialog(dialog);
    // The pen starts as (255, 255, 0), so clearing red leaves the green (0, 255, 0) expected
    // below; the blue bar stood at 0 already.
    part<QScrollBar>(dialog, "108")->setValue(0);
    part<QScrollBar>(dialog, "110")->setValue(0);
    setText(dialog, "111", "3");
    setText(dialog, "102", "0.5");
    setText(dialog, "105", "0");
    clickButton(dialog, "1");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(services.beeps(), 1);
    // The refused 0 is not stored, while the pen and the axes centre are: a refusal here does not
    // roll back what came before it.
    EXPECT_EQ(window.view.scaleX, 1);
    // What OK stored before refusing stays stored.
    EXPECT_EQ(window.view.axesPen, (Pen{{0, 255, 0}, 3}));
    EXPECT_EQ(window.view.axesX, 0.5L);

    // Correcting the one refused field in the same open dialog is enough for OK to go through.
    setText(dialog, "105", "2");
    clickButton(dialog, "1");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(window.view.scaleX, 2);
}

TEST(OptionsView, ShowsAndStoresTheOptionsOfItsFunction) {
    FunctionDef function = makeFromTemplate("f", makeTemplate());
    {
        // The inner scope ends this dialog before the next one is built on the same function.
        OptionsDialogView dialog(function);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("ID_OPTDLG1"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Options"));
        EXPECT_EQ(part<QGroupBox>(dialog, "101")->title(), QStringLiteral("Singularities"));
        EXPECT_EQ(part<QGroupBox>(dialog, "105")->title(), QStringLiteral("Interruption of drawing"));
        struct Box {
            const char* id;
            const char* text;
            bool checked;
        };
        const Box boxes[] = {{"102", "Try to go on", true},
                             {"103", "Stop", false},
                             {"106", "Right mouse button", true},
                             {"107", "When passing near the initial point", true},
                             {"108", "When passing near an already drawn point", false}};
        for (const Box& box : boxes) {
            // findChild matches derived classes too, so one lookup serves the radio buttons and
            // the check boxes.
            QAbstractButton* button = part<QAbstractButton>(dialog, box.id);
            EXPECT_EQ(button->text(), QLatin1String(box.text));
            EXPECT_EQ(button->isChecked(), box.checked) << box.id;
        }
        part<QRadioButton>(dialog, "103")->click();
        EXPECT_FALSE(part<QRadioButton>(dialog, "102")->isChecked());
        part<QCheckBox>(dialog, "106")->click();
        part<QCheckBox>(dialog, "108")->click();
        clickButton(dialog, "2");
        EXPECT_EQ(function.continueAtSingularities, 1); // Cancel changes nothing
    }
    // Cancel left the function alone, so this dialog starts from the same values and the same
    // clicks lead to the same states, this time stored by OK.
    OptionsDialogView dialog(function);
    part<QRadioButton>(dialog, "103")->click();
    part<QCheckBox>(dialog, "106")->click();
    part<QCheckBox>(dialog, "108")->click();
    clickButton(dialog, "1");
    EXPECT_EQ(function.continueAtSingularities, 0);
    EXPECT_EQ(function.stopOnRightButton, 0);
    // Box 107 was not clicked, so OK writes back the value it was loaded with.
    EXPECT_EQ(function.stopNearStart, 1);
    EXPECT_EQ(function.stopNearDrawn, 1);

    // A new dialog on the function shows that the stored values are read back into the widgets.
    OptionsDialogView again(function);
    EXPECT_TRUE(part<QRadioButton>(again, "103")->isChecked());
    EXPECT_TRUE(part<QCheckBox>(again, "108")->isChecked());
}

TEST(OptionsView, TheIntegratorOfADifferentialEquationFollowsTheOtherOptions) {
    FunctionDef plain = makeFromTemplate("f", makeTemplate());
    // The temporary dialog lives until the end of the whole expression, so isEnabled still reads
    // an existing group box.
    EXPECT_FALSE(part<QGroupBox>(*std::make_unique<OptionsDialogView>(plain), "109")->isEnabled());

    FunctionDef function = makeFromTemplate("orbit", makeTemplate());
    // The nature is set before the dialog is built; it is what enables the integrator group here,
    // in contrast to the plain function above.
    function.nature = DiffEqOrder1;
    OptionsDialogView dialog(function);
    showDialog(dialog);
    QGroupBox* group = part<QGroupBox>(dialog, "109");
    EXPECT_EQ(group->title(), QStringLiteral("Integrator"));
    EXPECT_TRUE(group->isEnabled());
    auto* method = part<QComboBox>(dialog, "110");
    ASSERT_EQ(method->count(), 3);
    EXPECT_EQ(method->itemText(0), QStringLiteral("As drawn"));
    // The en dash is not a Latin-1 character, so this text is decoded from UTF-8 instead of using
    // QLatin1String.
    EXPECT_EQ(method->itemText(1), QString::fromUtf8("Runge\u2013Kutta 4"));
    EXPECT_EQ(method->itemText(2), QStringLiteral("Adaptive"));
    EXPECT_EQ(method->currentIndex(), 0);
    auto* tolerance = part<QLineEdit>(dialog, "112");
    EXPECT_EQ(tolerance->text(), QStringLiteral("1E-10"));
    // The tolerance can be edited with Adaptive chosen but not with "As drawn", the method the
    // dialog starts with.
    EXPECT_FALSE(tolerance->isEnabled());
    method->setCurrentIndex(2);
    EXPECT_TRUE(tolerance->isEnabled());
    // A tolerance out of range keeps the dialog open and the function as it was.
    tolerance->setText(QStringLiteral("0.5"));
    clickButton(dialog, "1");
    EXPECT_TRUE(dialog.isVisible());
    // The chosen method must not be stored either when the tolerance is refused, unlike the axes
    // dialog, which keeps the parts it stored first.
    EXPECT_TRUE(function.integrator.isDefault());
    tolerance->setText(QStringLiteral("1E-13"));
    clickButton(dialog, "1");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(function.integrator, (IntegratorChoice{IntegratorMethod::Adaptive, 1E-13L}));
}

TEST(PenColourView, PreviewFollowsTheBarsAndWidthAndOnlyOkStores) {
    // The dialog writes to this very pen on OK, so the pen has to outlive it.
    Pen slot{{10, 20, 30}, 2};
    const Brush background{{0, 0, 255}};
    PenColourDialogView dialog(slot, background);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("ID_COLORDIALOG"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pen color"));
    // In this dialog the bars 113 to 115 hold the pen's colour; in the axes dialog the same names
    // belong to the background.
    expectBar(dialog, "113", 10);
    expectBar(dialog, "114", 20);
    expectBar(dialog, "115", 30);
    EXPECT_EQ(part<QLineEdit>(dialog, "111")->text(), QStringLiteral("2"));
    EXPECT_EQ(part<QLineEdit>(dialog, "111")->maxLength(), 19);
    showDialog(dialog);
    ColourControlWidget& preview = dialog.preview();
    EXPECT_EQ(preview.control().brush(), background);
    EXPECT_EQ(preview.control().pen(), slot);
    const int width2 = countColour(preview.render(), {10, 20, 30});
    EXPECT_GT(width2, 0);

    part<QScrollBar>(dialog, "113")->setValue(255);
    // Only the colour changed, so the stroke covers as many pixels as before; the blue background
    // cannot be mistaken for it.
    EXPECT_EQ(countColour(preview.render(), {255, 20, 30}), width2);
    setText(dialog, "111", "6");
    EXPECT_GT(countColour(preview.render(), {255, 20, 30}), 2 * width2);
    EXPECT_EQ(slot, (Pen{{10, 20, 30}, 2}));

    clickButton(dialog, "2");
    EXPECT_EQ(slot, (Pen{{10, 20, 30}, 2}));

    // Built on the unchanged pen, so red starts at 10 again and not at the 255 that Cancel
    // dropped.
    PenColourDialogView accepted(slot, background);
    part<QScrollBar>(accepted, "115")->setValue(200);
    // Text that is no number does not keep this dialog open: OK stores a width of 0 together with
    // the new colour.
    setText(accepted, "111", "x");
    clickButton(accepted, "1");
    EXPECT_EQ(slot, (Pen{{10, 20, 200}, 0}));
}

TEST(ColourControlView, PaintsTheBrushOutlinedAndTheDiagonal) {
    ColourControlWidget widget;
    widget.resize(40, 20);
    widget.control().setColour({0, 0, 255});
    QImage image = widget.render();
    // The outline takes one pixel on each side of 40 by 20, which leaves 38 * 18 = 684 pixels of
    // brush and 800 - 684 = 116 of black. No pen is set yet, so there is no diagonal.
    EXPECT_EQ(countColour(image, {0, 0, 255}), 38 * 18);
    EXPECT_EQ(countColour(image, {0, 0, 0}), 40 * 20 - 38 * 18);

    widget.control().setPenFrom(Pen{{255, 0, 0}, 1});
    image = widget.render();
    // The diagonal is drawn over the outline, so the corner is red, while the left edge at row 10
    // stays black.
    EXPECT_EQ(pixelAt(image, 0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixelAt(image, 0, 10), (Rgb{0, 0, 0}));
    // At x = 5 the line runs near y = 2.5, so row 15 is well below it and shows the brush.
    EXPECT_EQ(pixelAt(image, 5, 15), (Rgb{0, 0, 255}));
    // One stroke from the top-left corner towards the bottom-right one: a red pixel in every
    // column, on the line y = x / 2.
    for (int x = 0; x < 39; ++x) {
        int reds = 0;
        for (int y = 0; y < 20; ++y) {
            if (pixelAt(image, x, y) != Rgb{255, 0, 0}) continue;
            ++reds;
            // Allows one pixel above or below the line: at x = 10, rows 4 to 6 pass, since 2 * 4 -
            // 10 = -2 and 2 * 6 - 10 = 2.
            EXPECT_LE(std::abs(2 * y - x), 2) << x << "," << y;
        }
        EXPECT_EQ(reds, 1) << x;
    }
}

TEST(ColourBars, TakeTheFocusAndShowTheirValue) {
    Pen pen{{10, 20, 30}, 2};
    PenColourDialogView dialog(pen, Brush{{0, 0, 0}});
    for (const auto& [id, value] : {std::pair{"113", 10}, std::pair{"114", 20}, std::pair{"115", 30}}) {
        auto* bar = dialog.findChild<QScrollBar*>(QLatin1String(id));
        // ASSERT here, since the next lines dereference the pointer and the test body may return
        // early.
        ASSERT_NE(bar, nullptr) << id;
        // A QScrollBar takes no focus by default; StrongFocus lets both Tab and a click give it
        // the keyboard.
        EXPECT_EQ(bar->focusPolicy(), Qt::StrongFocus) << id;
        // The label beside a bar is named after it, such as "113value".
        auto* shown = dialog.findChild<QLabel*>(QLatin1String(id) + QStringLiteral("value"));
        ASSERT_NE(shown, nullptr) << id;
        EXPECT_EQ(shown->text(), QString::number(value));
        bar->setValue(255);
        EXPECT_EQ(shown->text(), QStringLiteral("255"));
    }
    // This test has no fixture, so it builds the window itself. Services and host come first
    // because the window is constructed on them and must be destroyed before them.
    ScriptedServices services;
    ScriptedHost host;
    PlotWindow window{services, host};
    AxesDialogView axes(window);
    auto* bar = axes.findChild<QScrollBar*>(QStringLiteral("108"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(axes.findChild<QLabel*>(QStringLiteral("108value"))->text(), QString::number(bar->value()));
}

TEST_F(ZoomView, ARefusedOkSaysWhyNextToTheButtons) {
    ZoomDialogView dialog(window);
    showDialog(dialog);
    auto* reason = part<QLabel>(dialog, "reason");
    ASSERT_NE(reason, nullptr);
    // The dialog is already shown, so an invisible label means that the label itself is hidden
    // until a refusal.
    EXPECT_FALSE(reason->isVisible());
    setText(dialog, "102", "abc");
    clickButton(dialog, "1");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(reason->isVisible());
    EXPECT_EQ(reason->text(), QStringLiteral("Horizontal amplitude: \"abc\" is not a number"));
    // Zero is a valid number, so it gets past the parsing that stopped "abc" and is refused by the
    // range check; the new reason replaces the old one.
    setText(dialog, "102", "0");
    clickButton(dialog, "1");
    EXPECT_EQ(reason->text(), QStringLiteral("Amplitude must be positive"));
    // The field takes an expression, not only a plain number.
    setText(dialog, "102", "2*pi");
    clickButton(dialog, "1");
    EXPECT_FALSE(dialog.isVisible());
    // Compared exactly: doubling adds no rounding in binary, and the L suffix keeps the constant
    // at long double precision.
    EXPECT_EQ(window.view.amplitudeX, 2 * 3.14159265358979323851L);
}

TEST_F(AxesView, ARefusedOkSaysWhyNextToTheButtons) {
    AxesDialogView dialog(window);
    showDialog(dialog);
    // 106 is the vertical scale, and the message has to name that field and quote the text as
    // typed.
    setText(dialog, "106", "one");
    clickButton(dialog, "1");
    EXPECT_TRUE(dialog.isVisible());
    auto* reason = part<QLabel>(dialog, "reason");
    ASSERT_NE(reason, nullptr);
    EXPECT_TRUE(reason->isVisible());
    EXPECT_EQ(reason->text(), QStringLiteral("Vertical scale: \"one\" is not a number"));
}

TEST(DialogCaptions, EveryDialogIsWideEnoughForItsCaption) {
    ScriptedServices services;
    ScriptedHost host;
    PlotWindow window(services, host);
    FunctionDef function;
    Pen pen;
    // Declared after the window, function and pen that the dialogs are built on, so the dialogs
    // are destroyed first.
    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.push_back(std::make_unique<ZoomDialogView>(window));
    dialogs.push_back(std::make_unique<AxesDialogView>(window));
    dialogs.push_back(std::make_unique<OptionsDialogView>(function));
    dialogs.push_back(std::make_unique<PenColourDialogView>(pen, Brush{}));
    for (const auto& dialog : dialogs) {
        // Shown first, because the layout settles the dialog's width when it is shown.
        showDialog(*dialog);
        EXPECT_GE(dialog->width(), captionWidth(dialog->windowTitle()))
            << dialog->windowTitle().toStdString();
    }
}

} // namespace
} // namespace drovan
