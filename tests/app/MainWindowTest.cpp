// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include "app/AxesDialogView.h"
#include "app/FunctionsDialogView.h"
#include "app/ZoomDialogView.h"
#include "dialogs/ZoomNavigation.h"
#include "files/FunctionFile.h"
#include "window/ClickDispatcher.h"
#include "window/FileCommands.h"
#include "window/MenuCommands.h"

#include "Approx.h"
#include "ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace drovan {
namespace {

using testing::onNextModal;

// Exercises the complete main window, from menus, panel, mouse and keys to dialogs, files and
// settings, together with the core it holds. Input goes to the client area or through
// runCommand(), and results are read back from the core's state, from labels found by object name
// and from copies of the window image. A modal dialog blocks the call that opens it, so its
// handler is registered with onNextModal() beforehand. Each test gets its own window, but the
// settings are shared, so the tests that depend on a key remove it before and after.
constexpr const char* StartHint = "Go to Function Define, New function to define a function to draw";
// The status line shows this text once a function that can be drawn from a clicked point is
// selected; StartHint is its text before that.
constexpr const char* ClickHint = "Click on screen to draw a curve of the selected function";

// Holds a fresh window for each test, so function lists, views and trace mode do not carry over
// from one test to the next.
class MainWindowTest : public ::testing::Test {
  protected:
    MainWindow window;

    // Waiting for exposure lets the sizes settle before a test turns world coordinates into
    // pixels. EXPECT is used because ASSERT cannot leave a constructor.
    MainWindowTest() {
        window.resize(800, 600);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    PlotWindow& core() { return window.core(); }
    QWidget* client() { return window.clientArea(); }

    // Looks at direct children of the client area alone, so a widget of the same name deeper down
    // is not taken by mistake. The numeric names used in dialogs make that possible.
    template <typename Widget> Widget* child(const char* name) {
        auto* widget = client()->findChild<Widget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Gives an empty text when the label is not found. child() has recorded the failure by then,
    // and the test can go on without touching a null pointer.
    QString labelText(const char* name) {
        QLabel* label = child<QLabel>(name);
        return label ? label->text() : QString();
    }
    QComboBox* combo() { return child<QComboBox>("201"); }

    /// A user function with one stored horizontal curve y = 1 from x = -2 to 2, listed in the
    /// panel when its nature can be drawn from a point.
    FunctionDef& addFunctionWithCurve(const std::string& name, Nature nature) {
        auto function = std::make_unique<FunctionDef>(makeFromTemplate(name, core().functions[0]));
        function->nature = nature;
        auto curve = std::make_unique<CurveRecord>();
        // Nine points, from x = -2 to 2 in steps of 0.5, with a third value that rises from -4 to
        // 4. Halves are exact in binary, so tests can compare a highlighted x with ==.
        for (int i = -4; i <= 4; ++i)
            curve->appendPoint(i * 0.5L, 1, i);
        function->curves.append(std::move(curve));
        // The reference is taken before the pointer is moved into the list. The object itself
        // stays where it is, so the reference remains valid for the caller.
        FunctionDef& added = *function;
        core().functions.append(std::move(function));
        // Tells the window about the new entry; the panel's list is rebuilt from this call, not
        // from the append.
        core().functionsChanged();
        return added;
    }

    // Gives client-area coordinates, which is what the QTest mouse functions expect when they are
    // sent to client().
    QPoint screenPoint(long double x, long double y) {
        return {core().view.screenX(x), core().view.screenY(y)};
    }

    // copy() makes a picture with its own pixels, so later drawing in the window cannot change a
    // "before" image that a test has kept.
    QImage shown() const { return window.windowImage().image().copy(); }
};

TEST_F(MainWindowTest, StartsAsANewWindow) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Drovan 1.1"));
    EXPECT_EQ(window.objectName(), QStringLiteral("VeltraFenetre"));
    EXPECT_EQ(labelText("statusLine"), QLatin1String(StartHint));
    for (const char* line : {"xLine", "yLine", "rLine", "aLine", "paramValue"})
        EXPECT_EQ(labelText(line), QString()) << line;
    EXPECT_EQ(child<QLineEdit>("fromXEdit")->text(), QStringLiteral("mouse"));
    EXPECT_EQ(child<QLineEdit>("fromYEdit")->text(), QStringLiteral("mouse"));
    EXPECT_EQ(child<QLineEdit>("valueEdit")->text(), QString());
    EXPECT_EQ(combo()->count(), 0);
    EXPECT_EQ(combo()->currentIndex(), -1);
    EXPECT_FALSE(combo()->isEditable());

    // These commands need a selected function or a curve under the cursor, and a new window has
    // neither. The next loop covers commands that work from the start.
    for (Command command : {CmdFamily, CmdDeleteCurve, CmdSearchLevel, CmdLimitCurves, CmdOverview,
                            CmdCrossing, CmdDeleteFunctionCurves, CmdInflection})
        EXPECT_FALSE(window.commandAction(command)->isEnabled()) << command;
    for (Command command :
         {CmdTrace, CmdZoom, CmdAxes, CmdDefine, CmdRedraw, CmdOpen, CmdSaveAs, CmdMerge, CmdSaveBitmap})
        EXPECT_TRUE(window.commandAction(command)->isEnabled()) << command;
    EXPECT_FALSE(window.commandAction(CmdTrace)->isChecked());

    // The client area lies below the menu bar, and its size is the core's client size.
    EXPECT_GE(client()->y(), window.menuBar()->height());
    EXPECT_EQ(core().clientWidth, client()->width());
    EXPECT_EQ(core().clientHeight, client()->height());
    EXPECT_EQ(window.windowImage().image().size(), client()->size());
    // A place on the horizontal axis, 40 pixels right of the origin. Its yellow shows that the
    // picture has been painted and not merely allocated.
    EXPECT_EQ(window.windowImage().pixel(core().view.originX + 40, core().view.originY), (Rgb{255, 255, 0}));
}

// The picture, the status line, the number of functions (1, the template) and the click mode must
// come through the click unchanged.
TEST_F(MainWindowTest, AClickWithNoFunctionSelectedDoesNothing) {
    const QImage before = shown();
    QTest::mouseClick(client(), Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(labelText("statusLine"), QLatin1String(StartHint));
    EXPECT_EQ(core().functions.count(), 1);
    EXPECT_EQ(core().clickMode, DrawCurve);
}

TEST_F(MainWindowTest, AClickWithAFunctionSelectedTracesFromThePoint) {
    FunctionDef& slope = addFunctionWithCurve("slope", DiffEqOrder1);
    // The helper's curve is removed so that the count of 1 further down can come from the click
    // alone.
    slope.curves.clear();
    // A false result is the success case: compileExpression() reports an error by a value that
    // tests true.
    ASSERT_FALSE(compileExpression(slope, "0", core().cells));
    slope.pen = Pen{{255, 0, 255}, 1};
    // Qt sends activated() for a user's choice and not for setCurrentIndex(), so the test emits
    // it. Row 0 is "slope", because the template is not in the panel's list.
    emit combo()->activated(0);
    ASSERT_EQ(core().currentFunction(), &slope);

    // y' = 0 from (1, 2): the horizontal line y = 2 across the view, drawn at once.
    QTest::mouseClick(client(), Qt::LeftButton, {}, screenPoint(1, 2));
    ASSERT_EQ(slope.curves.count(), 1);
    EXPECT_EQ(labelText("statusLine"), QLatin1String(ClickHint));
    EXPECT_FALSE(window.services().actionRunning());
    const int row = core().view.screenY(2);
    // The start is x = 1, so these places lie on both sides of it: the tracing has to run left as
    // well as right.
    for (long double x : {-3.0L, -1.0L, 0.5L, 3.0L})
        EXPECT_EQ(window.windowImage().pixel(core().view.screenX(x), row), (Rgb{255, 0, 255}))
            << static_cast<double>(x);
}

// The same line is drawn on the window's surface and on a plain image surface. The exact pictures
// must be equal, while the smooth picture is judged by counting full and blended pixels near the
// line.
TEST_F(MainWindowTest, LiveSegmentsAreDrawnSmoothAndExactAtOnce) {
    // What a tracing draws as it goes reaches both pictures: the exact window image, pixel for
    // pixel as always, and the smooth one, anti-aliased at the place of each point.
    ASSERT_FALSE(core().exactPixels);
    const PlotView& view = core().view;
    DrawingSurface& surface = window.windowSurface();
    EXPECT_TRUE(surface.smooth());
    ImageSurface expected;
    // The comparison starts from the window's present picture, so after the drawing a difference
    // could come only from the line.
    expected.copyPixelsFrom(window.windowImage());
    for (DrawingSurface* drawn : {&surface, static_cast<DrawingSurface*>(&expected)}) {
        drawn->setPen({{255, 0, 255}, 1});
        // A line of slope 1/3: its smooth pixels are shared between neighbouring rows.
        drawn->moveTo(view.screenX(-3), view.screenY(-1));
        view.lineToWorld(*drawn, 3, 1);
    }
    EXPECT_EQ(window.windowImage().image(), expected.image());
    SmoothSurface& smooth = window.smoothImage();
    smooth.flush();
    const QImage& image = smooth.image();
    // smoothPlace() gives a position in window pixels. The smooth image can hold several pixels
    // for each of them, so positions are multiplied by the ratio before they are used as indices.
    const double ratio = smooth.ratio();
    int full = 0;
    int partial = 0;
    // About a hundred columns along y = x/3. In each, seven rows around the expected place are
    // read, which leaves room for rounding and for the width of the pen.
    for (long double x = -2.5L; x <= 2.5L; x += 0.05L) {
        const CanvasPoint p = smoothPlace(view, x, x / 3);
        const int column = static_cast<int>(p.x * ratio);
        for (int row = static_cast<int>(p.y * ratio) - 3; row <= static_cast<int>(p.y * ratio) + 3; ++row) {
            const QRgb c = image.pixel(column, row);
            // Pure magenta counts as full. Equal red and blue between 21 and 234 with less green
            // is magenta mixed with the dark background; grey and white have as much green as red
            // and are left out.
            if (qRed(c) == 255 && qBlue(c) == 255 && qGreen(c) == 0)
                ++full;
            else if (qRed(c) == qBlue(c) && qRed(c) > 20 && qRed(c) < 235 && qGreen(c) < qRed(c))
                ++partial;
        }
    }
    // Drawing without anti-aliasing would give magenta of full strength and no blends, so this
    // count is what shows the smoothing.
    EXPECT_GT(partial, 20);
    EXPECT_GT(full + partial, 100);
    // With "Exact pixels" the window draws on its image alone.
    window.runCommand(CmdExactPixels);
    EXPECT_TRUE(core().exactPixels);
    EXPECT_FALSE(window.windowSurface().smooth());
    EXPECT_TRUE(window.commandAction(CmdExactPixels)->isChecked());
    // Switching to exact pixels leaves the legend alone; its check mark is on from the start.
    EXPECT_TRUE(window.commandAction(CmdLegend)->isChecked());
}

// The system has the nullclines y = 0 and y = -4 sin(x), the latter from -sin(x) - 0.25*y = 0.
// They must appear in the smooth picture while they are drawn and again after a redraw from the
// stored curves.
TEST_F(MainWindowTest, NullclinesShowInTheSmoothViewAsTheyAreDrawnAndAfter) {
    FunctionDef& f = addFunctionWithCurve("damped", DiffEqOrder1);
    f.kind = 2;
    f.curves.clear();
    ASSERT_FALSE(compileExpression(f, "y , -sin(x) - 0.25*y", core().cells));
    f.pen = {{86, 180, 233}, 1};
    selectFunction(core(), std::string("damped"));
    // Counts pixels near the pen's colour. The pen has blue 233 and red 86 and passes; the yellow
    // axes fail on blue and white fails on red.
    const auto blue = [&] {
        const QImage& image = window.smoothImage().image();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qBlue(image.pixel(x, y)) > 150 && qRed(image.pixel(x, y)) < 120;
        return count;
    };
    // Nothing in the empty plot passes the filter, so the later counts belong to the nullclines.
    EXPECT_EQ(blue(), 0);
    window.runCommand(CmdNullclines);
    ASSERT_FALSE(f.curves.empty());
    EXPECT_GT(blue(), 100);
    // Dashed once drawn: along the nullcline y = -4 sin(x) some places are background.
    const PlotView& view = core().view;
    int gaps = 0;
    // About 120 samples near the origin, where the curve stays in view: at x = 0.6 it is at -4
    // sin(0.6), about -2.26. Each pixel that is pure black adds 1, and more than 10 of them mean a
    // dashed line.
    for (long double x = -0.6L; x <= 0.6L; x += 0.01L) {
        const CanvasPoint p = smoothPlace(view, x, -4 * std::sin(x));
        gaps += window.smoothImage().pixel(static_cast<int>(p.x), static_cast<int>(p.y)) == Rgb{0, 0, 0};
    }
    EXPECT_GT(gaps, 10);
    // A redraw rebuilds the picture from what is stored, so the count stays high only if the
    // nullclines were kept as curves of the function.
    core().redraw();
    EXPECT_GT(blue(), 100);
}

TEST_F(MainWindowTest, PanelControlsSitAtTheirPixelsInCreationOrder) {
    // One control of the panel. A geometry of height 0 marks the drop-down list, whose real height
    // is not fixed here.
    struct Case {
        const char* name;
        QRect geometry;
        QString text;
    };
    const Case cases[] = {
        {"panel", {0, 0, 180, 8192}, {}},
        {"statusLine", {180, 0, 2048, 20}, QLatin1String(StartHint)},
        {"xLine", {5, 0, 175, 25}, {}},
        {"yLine", {5, 25, 175, 25}, {}},
        {"rLine", {5, 50, 175, 25}, {}},
        {"aLine", {5, 75, 175, 25}, {}},
        {"functionCaption", {5, 100, 175, 25}, QStringLiteral("Function to draw :")},
        {"201", {5, 125, 170, 0}, {}},
        {"valueCaption", {5, 155, 175, 25}, QStringLiteral("Value :")},
        {"valueEdit", {5, 180, 175, 25}, {}},
        {"drawFromCaption", {5, 205, 175, 25}, QStringLiteral("Draw from :")},
        {"xCaption", {5, 235, 20, 25}, QStringLiteral("x=")},
        {"yCaption", {5, 265, 20, 25}, QStringLiteral("y=")},
        {"fromXEdit", {25, 230, 150, 30}, QStringLiteral("mouse")},
        {"fromYEdit", {25, 260, 150, 30}, QStringLiteral("mouse")},
        {"paramCaption", {5, 300, 175, 25}, QStringLiteral("Curv. absc. or time :")},
        {"paramValue", {5, 325, 175, 25}, {}},
        // After the panel's own controls: shown only while a long operation runs.
        {"stopButton", {5, 355, 170, 28}, {}},
    };
    QStringList order;
    // children() lists objects in the order they were created, as long as none is raised or
    // lowered. Objects that are not widgets are passed over.
    for (QObject* object : client()->children())
        if (object->isWidgetType()) order << object->objectName();
    QStringList expectedOrder;
    for (const Case& c : cases)
        expectedOrder << QLatin1String(c.name);
    EXPECT_EQ(order, expectedOrder);

    for (const Case& c : cases) {
        auto* widget = child<QWidget>(c.name);
        // child() has already recorded the failure, so the loop goes on and checks the remaining
        // controls.
        if (!widget) continue;
        if (c.geometry.height() == 0) {
            // The drop-down list: its closed height is the toolkit's, above the next caption.
            EXPECT_EQ(widget->pos(), c.geometry.topLeft());
            EXPECT_EQ(widget->width(), c.geometry.width());
            // The list starts at y = 125 and bottom() is top + height - 1, so it may be at most 31
            // pixels high before it runs into the caption at 155.
            EXPECT_LE(widget->geometry().bottom(), 155);
            continue;
        }
        EXPECT_EQ(widget->geometry(), c.geometry) << c.name;
        // The text is compared where the control is a label or an edit. For the panel, the list
        // and the Stop button the text in the table is not used.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(label->text(), c.text) << c.name;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_EQ(edit->text(), c.text) << c.name;
        }
    }
    EXPECT_EQ(child<QLineEdit>("valueEdit")->maxLength(), 50);
    EXPECT_FALSE(child<QLineEdit>("valueEdit")->hasFrame());
    EXPECT_EQ(child<QLineEdit>("fromXEdit")->maxLength(), 30);
    EXPECT_EQ(child<QLineEdit>("fromYEdit")->maxLength(), 30);
}

TEST_F(MainWindowTest, MenuHoldsTheCommandsWithTheirTexts) {
    // The number serves twice: converted to Command it finds the action, and as decimal text it is
    // the action's object name.
    struct Entry {
        int command;
        const char* text;
    };
    struct Menu {
        const char* title;
        std::vector<Entry> entries;
    };
    const Menu menus[] = {
        {"&File",
         {{110, "&Open..."}, {111, "&Save as..."}, {112, "Open and &merge..."}, {113, "Save as &Bitmap..."}}},
        {"F&unctions",
         {{105, "&Define..."},
          {117, "&Overview..."},
          {116, "Draw &limit curves"},
          {108, "Draw a &family..."},
          {115, "&Search for a level curve..."},
          {118, "Search for a crossing"},
          {120, "Points of inflection"}}},
        {"&Graphic",
         {{101, "&Trace"},
          {106, "&Redraw"},
          {102, "&Zoom parameters..."},
          {104, "&Axes parameters..."},
          {109, "&Delete curve under cursor\tCtrl+Suppr"},
          {119, "Delete curves of &selected function"}}},
    };
    QMenuBar* bar = window.menuBar();
    EXPECT_EQ(bar->objectName(), QStringLiteral("MENU_1"));
    const QList<QAction*> titles = bar->actions();
    // The Edit menu follows them (see EditMenuUndoesAndRedoes).
    ASSERT_GE(titles.size(), 4);
    EXPECT_EQ(titles[3]->text(), QStringLiteral("&Edit"));
    // The first three menus are compared entry by entry; the fourth, Edit, has had its title
    // checked above and has a test of its own.
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(titles[m]->text(), QLatin1String(menus[m].title));
        QMenu* menu = titles[m]->menu();
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        // Entries added later come after these.
        ASSERT_GE(actions.size(), static_cast<qsizetype>(menus[m].entries.size())) << menus[m].title;
        for (std::size_t i = 0; i < menus[m].entries.size(); ++i) {
            const Entry& entry = menus[m].entries[i];
            EXPECT_EQ(actions[static_cast<qsizetype>(i)]->text(), QLatin1String(entry.text));
            // The menu must hold the very action that commandAction() returns, so enabling or
            // checking a command is seen in the menu at once.
            EXPECT_EQ(actions[static_cast<qsizetype>(i)],
                      window.commandAction(static_cast<Command>(entry.command)))
                << entry.command;
            EXPECT_EQ(actions[static_cast<qsizetype>(i)]->objectName(), QString::number(entry.command));
        }
    }
    EXPECT_TRUE(window.commandAction(CmdTrace)->isCheckable());
    // The part of the menu text after the tab is only displayed. The key that works is the one set
    // as the action's shortcut.
    EXPECT_EQ(window.commandAction(CmdDeleteCurve)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
}

TEST_F(MainWindowTest, TraceChecksItselfEnablesDeletionAndLeavesNoCross) {
    addFunctionWithCurve("slope", DiffEqOrder1);
    // The redraw puts the stored curve into the picture before it is copied; the later comparison
    // is then about the trace cross alone.
    core().redraw();
    const QImage before = shown();

    window.runCommand(CmdTrace);
    EXPECT_TRUE(window.commandAction(CmdTrace)->isChecked());
    EXPECT_TRUE(window.commandAction(CmdDeleteCurve)->isEnabled());
    // The mouse is near the curve but not on it. Of the stored points, (0.5, 1) is closer to (0.4,
    // 1.3) than (0, 1), with squared distances 0.1 and 0.25, and the highlight goes to that point
    // exactly.
    QTest::mouseMove(client(), screenPoint(0.4L, 1.3L));
    ASSERT_EQ(core().highlight.x, 0.5L);
    EXPECT_NE(shown(), before);
    // isVisibleTo() asks whether the label would be seen when the client area is, so the answer
    // does not depend on the window's own state.
    EXPECT_TRUE(child<QLabel>("paramValue")->isVisibleTo(client()));
    EXPECT_EQ(labelText("paramValue"), QString::fromStdString(core().panel.paramValue));

    // The same command switches the mode off. It has to take the cross away, clear the highlight
    // and turn the deletion grey again.
    window.runCommand(CmdTrace);
    EXPECT_FALSE(window.commandAction(CmdTrace)->isChecked());
    EXPECT_FALSE(window.commandAction(CmdDeleteCurve)->isEnabled());
    EXPECT_EQ(core().highlight.x, UndefinedValue);
    EXPECT_EQ(shown(), before);
}

TEST_F(MainWindowTest, CtrlDeleteSendsDeletionOnlyWhileItIsEnabled) {
    FunctionDef& slope = addFunctionWithCurve("slope", DiffEqOrder1);
    // Shortcuts are delivered in the active window, so the key press would mean nothing before the
    // window is active.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* fromX = child<QLineEdit>("fromXEdit");
    fromX->setFocus();
    // Ctrl+Delete in a line edit normally removes text to the right of the cursor. From position 0
    // it would eat the word "mouse", so the unchanged text at the end shows that the edit did not
    // get the key.
    fromX->setCursorPosition(0);

    // Trace mode off: 109 is grey and the accelerator sends nothing (nor does the edit take it).
    QTest::mouseMove(client(), screenPoint(0, 1));
    QTest::keyClick(fromX, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(slope.curves.count(), 1);

    window.runCommand(CmdTrace);
    // The nearest stored point is (0, 1) on the only curve, which has index 0. The deletion acts
    // on this highlighted curve.
    QTest::mouseMove(client(), screenPoint(0.1L, 1.2L));
    ASSERT_EQ(core().highlight.curveIndex, 0);
    fromX->setFocus();
    QTest::keyClick(fromX, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(slope.curves.count(), 0);
    // The highlight pointed at the deleted curve, so it has to be reset together with the
    // deletion; otherwise it would name a curve that is gone.
    EXPECT_EQ(core().highlight.curveIndex, -1);
    EXPECT_EQ(core().highlight.x, UndefinedValue);
    EXPECT_EQ(fromX->text(), QStringLiteral("mouse"));
}

TEST_F(MainWindowTest, MouseMovesFillThePanelFromTheCore) {
    QTest::mouseMove(client(), screenPoint(1, -1));
    ASSERT_FALSE(core().panel.coordLines[0].empty());
    EXPECT_EQ(labelText("xLine"), QString::fromStdString(core().panel.coordLines[0]));
    // The four lines are kept in the order x, y, r, a, so index 3 belongs to "aLine".
    EXPECT_EQ(labelText("aLine"), QString::fromStdString(core().panel.coordLines[3]));
    // Outside trace mode there is no highlighted point, so no parameter.
    EXPECT_FALSE(child<QLabel>("paramCaption")->isVisibleTo(client()));
    EXPECT_FALSE(child<QLabel>("paramValue")->isVisibleTo(client()));

    // Over the panel the texts keep their last values.
    const QString shownX = labelText("xLine");
    // The panel is 180 pixels wide, so x = 100 is over it and not over the plot.
    QTest::mouseMove(client(), QPoint(100, 400));
    EXPECT_EQ(labelText("xLine"), shownX);
}

TEST_F(MainWindowTest, FunctionListFollowsTheCoreAndSelects) {
    addFunctionWithCurve("slope", DiffEqOrder1);
    addFunctionWithCurve("graph", Function);
    addFunctionWithCurve("level", LevelCurve);
    // Three functions were added but two are listed: "graph" has the nature Function, which cannot
    // be drawn from a point.
    ASSERT_EQ(combo()->count(), 2);
    EXPECT_EQ(combo()->itemText(0), QStringLiteral("slope"));
    EXPECT_EQ(combo()->itemText(1), QStringLiteral("level"));
    EXPECT_EQ(combo()->currentIndex(), -1);

    combo()->setCurrentIndex(1);
    // setCurrentIndex() does not send activated(), the signal on which the window selects the
    // function in the core.
    emit combo()->activated(1);
    EXPECT_EQ(core().currentFunction()->name, "level");
    EXPECT_TRUE(window.commandAction(CmdSearchLevel)->isEnabled());
    EXPECT_TRUE(window.commandAction(CmdFamily)->isEnabled());
    EXPECT_EQ(labelText("statusLine"), QLatin1String(ClickHint));

    // A merge appends names: the selection stays on its name.
    addFunctionWithCurve("field", LevelGradient);
    EXPECT_EQ(combo()->count(), 3);
    // Compared by text and not by row, because the list is rebuilt when a function is added and
    // the selection has to follow the name.
    EXPECT_EQ(combo()->currentText(), QStringLiteral("level"));

    // Opening the list is a notification without a selection.
    core().setStatus("busy");
    combo()->showPopup();
    // The text "busy" set before the list was opened has been replaced, so the notification
    // refreshes the status line although nothing was chosen.
    EXPECT_EQ(labelText("statusLine"), QLatin1String(ClickHint));
    combo()->hidePopup();
    EXPECT_EQ(core().currentFunction()->name, "level");

    // With the template current again (as after Open), a new list shows no selection.
    core().select(nullptr);
    EXPECT_FALSE(window.commandAction(CmdSearchLevel)->isEnabled());
    addFunctionWithCurve("more", LevelCurve);
    EXPECT_EQ(combo()->currentIndex(), -1);
}

TEST_F(MainWindowTest, DefineOpensOneFunctionsDialogThatFileCommandsClose) {
    window.commandAction(CmdDefine)->trigger();
    auto dialogs = window.findChildren<FunctionsDialogView*>();
    ASSERT_EQ(dialogs.size(), 1);
    FunctionsDialogView* dialog = dialogs.front();
    EXPECT_TRUE(dialog->isVisible());
    // A second Define while the dialog is minimized must bring the same dialog back instead of
    // creating another.
    dialog->showMinimized();
    window.commandAction(CmdDefine)->trigger();
    EXPECT_EQ(window.findChildren<FunctionsDialogView*>().size(), 1);
    EXPECT_FALSE(dialog->isMinimized());

    // A level curve confirmed in the dialog becomes current and is selected in the panel.
    FunctionsDialog& model = dialog->model();
    // Answers the prompt for the new function's name. It is registered first because button 104
    // opens the prompt and waits for it.
    onNextModal([](QDialog& input) {
        input.findChild<QLineEdit*>(QStringLiteral("edit"))->setText(QStringLiteral("circle"));
        input.accept();
    });
    model.pressButton(104);
    model.clickNature(LevelCurve);
    model.typeText(121, "x^2+y^2");
    model.pressButton(1);
    // The steps above go to the model and pass the widgets by, so the view has to be told to show
    // the new state.
    dialog->refresh();
    EXPECT_EQ(core().currentFunction()->name, "circle");
    EXPECT_EQ(combo()->currentText(), QStringLiteral("circle"));

    // Closing the dialog from the core (as Open and merge do) deletes it.
    QPointer<FunctionsDialogView> watched(dialog);
    core().host().closeFunctionsDialog();
    // The dialog is deleted by a posted event, which is delivered here by hand because no event
    // loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(MainWindowTest, StartEditsForceLowerCaseAndFeedThePanel) {
    auto* fromX = child<QLineEdit>("fromXEdit");
    fromX->selectAll();
    QTest::keyClicks(fromX, QStringLiteral("AbC1.5E"));
    // Capitals become small letters as they are typed, digits and the point stay, and the core's
    // panel receives the converted text.
    EXPECT_EQ(fromX->text(), QStringLiteral("abc1.5e"));
    EXPECT_EQ(core().panel.fromX, "abc1.5e");

    core().panel.fromY = "2";
    // Writing to the panel in the core does not touch the edit by itself; panelChanged() carries
    // the value over.
    window.host().panelChanged();
    EXPECT_EQ(child<QLineEdit>("fromYEdit")->text(), QStringLiteral("2"));
}

TEST_F(MainWindowTest, ZoomCommandAppliesTheDialogAndRedraws) {
    const QImage before = shown();
    // Button "1" accepts the dialog. The handler runs inside runCommand(), which returns once the
    // dialog has closed.
    onNextModal([](QDialog& dialog) {
        EXPECT_NE(qobject_cast<ZoomDialogView*>(&dialog), nullptr);
        dialog.findChild<QLineEdit*>(QStringLiteral("102"))->setText(QStringLiteral("8"));
        dialog.findChild<QLineEdit*>(QStringLiteral("104"))->setText(QStringLiteral("8"));
        dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    window.runCommand(CmdZoom);
    EXPECT_EQ(core().view.amplitudeX, 8);
    EXPECT_EQ(core().view.scaleX, 2);
    // The ticks keep their places on the screen, so only a redraw that happened shows here:
    // the picture equals the rebuilt back buffer.
    EXPECT_EQ(shown(), core().backBuffer.image());
    EXPECT_EQ(shown().size(), before.size());
}

TEST_F(MainWindowTest, AxesCommandRedrawsWithTheNewPenAndCancelKeepsThePicture) {
    const QImage before = shown();
    // Button "2" cancels. The picture must be the same afterwards, so a cancelled dialog leaves
    // the pen alone.
    onNextModal([](QDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("2"))->click(); });
    window.runCommand(CmdAxes);
    EXPECT_EQ(shown(), before);

    onNextModal([](QDialog& dialog) {
        EXPECT_NE(qobject_cast<AxesDialogView*>(&dialog), nullptr);
        // The scroll bar holds the red part of the colour: at 0 the yellow axes (255, 255, 0)
        // become green (0, 255, 0).
        dialog.findChild<QScrollBar*>(QStringLiteral("108"))->setValue(0);
        dialog.findChild<QLineEdit*>(QStringLiteral("111"))->setText(QStringLiteral("3"));
        dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    window.runCommand(CmdAxes);
    EXPECT_EQ(core().view.axesPen, (Pen{{0, 255, 0}, 3}));
    const PlotView& view = core().view;
    // A pen 3 wide covers the axis row and one row on either side, so dy runs over -1, 0 and 1.
    for (int dy : {-1, 0, 1})
        EXPECT_EQ(window.windowImage().pixel(view.originX + 37, view.originY + dy), (Rgb{0, 255, 0})) << dy;
}

TEST_F(MainWindowTest, RedrawAndRepaintRestoreWhatWasDrawnDirectly) {
    const QImage before = shown();
    // The pixel is set on the window's surface and the core knows nothing of it, so it must vanish
    // when the picture is built again.
    window.host().windowSurface().setPixel(400, 100, Rgb{255, 0, 0});
    window.host().flushWindow();
    EXPECT_NE(shown(), before);
    window.runCommand(CmdRedraw);
    EXPECT_EQ(shown(), before);
}

TEST_F(MainWindowTest, ResizeRebuildsThePictureAtTheClientSize) {
    window.resize(1000, 700);
    // The window system may apply a new size later, so the loop lets events through for up to 100
    // times 10 ms and ends as soon as the width has arrived.
    for (int i = 0; i < 100 && client()->width() != 1000; ++i)
        QTest::qWait(10);
    ASSERT_EQ(client()->width(), 1000);
    EXPECT_EQ(core().clientWidth, client()->width());
    EXPECT_EQ(core().clientHeight, client()->height());
    // The origin is in the middle of the space to the right of the panel: P + (W - P)/2 = W/2 +
    // P/2. With W = 1000 and a panel of 180 that is 590.
    EXPECT_EQ(core().view.originX, client()->width() / 2 + PANEL_WIDTH / 2);
    EXPECT_EQ(window.windowImage().image().size(), client()->size());
}

// A highlighted curve is set by hand while trace mode is off. The command is grey, so runCommand()
// has to refuse it even though there is something to delete.
TEST_F(MainWindowTest, GreyCommandsDoNothingWhenRunDirectly) {
    FunctionDef& slope = addFunctionWithCurve("slope", DiffEqOrder1);
    core().highlight.function = &slope;
    core().highlight.curveIndex = 0;
    window.runCommand(CmdDeleteCurve);
    EXPECT_EQ(slope.curves.count(), 1);
}

TEST_F(MainWindowTest, AFileNamedOnTheCommandLineOpensAsOpenWould) {
    const QString dir = QDir::tempPath() + QStringLiteral("/drovan-start");
    QDir().mkpath(dir);
    const QString good = dir + QStringLiteral("/good.fct");
    const QString bad = dir + QStringLiteral("/bad.fct");
    {
        MainWindow other;
        other.core().view.centreX = 2.5L;
        const std::optional<std::string> bytes =
            writeFunctionFile(other.core().view, other.core().functions, other.core().cells);
        ASSERT_TRUE(bytes);
        // Both files are closed when this block ends, which writes out their buffers, so they are
        // complete before a window opens them.
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes->data(), static_cast<qint64>(bytes->size()));
        QFile garbage(bad);
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a function file");
    }
    // The first argument is the program's own name. With nothing after it no file is opened and
    // the view stays at centre 0.
    window.openAtStart({"drovan"});
    EXPECT_EQ(core().view.centreX, 0);
    window.openAtStart({"drovan", QFile::encodeName(good).toStdString()});
    EXPECT_EQ(core().view.centreX, 2.5L);

    for (const QString& unreadable : {bad, dir + QStringLiteral("/missing.fct")}) {
        // Each unreadable file gets a new window, so the checks below see the start-up state and
        // not the result of the good file.
        MainWindow fresh;
        QString text;
        onNextModal([&](QDialog& box) {
            // Qt gives the text label of a message box this object name. The text has to be read
            // here, while the box still exists.
            text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            box.accept();
        });
        fresh.openAtStart({"drovan", QFile::encodeName(unreadable).toStdString()});
        EXPECT_EQ(text, QStringLiteral("Invalid file.")) << unreadable.toStdString();
        // A failed open must leave the start-up state whole: the view is centred on 0 and the
        // template is the one function.
        EXPECT_EQ(fresh.core().view.centreX, 0);
        EXPECT_EQ(fresh.core().functions.count(), 1);
    }
    QDir(dir).removeRecursively();
}

// Delivers a wheel event at once, without the event queue. The angle is in eighths of a degree, so
// 120 is one notch of 15 degrees on a common mouse; a positive value turns away from the user.
void sendWheel(QWidget* widget, QPoint at, int angle) {
    QWheelEvent event(at, widget->mapToGlobal(at), {}, {0, angle}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// A second window of the same size gets one zoom of two steps, and the first has to end in the
// same state after two single notches. The exact comparison holds if the notches are added up and
// applied in one go.
TEST_F(MainWindowTest, WheelNotchesInAQuickSeriesZoomOnceAboutTheCursor) {
    MainWindow twin;
    twin.resize(800, 600);
    twin.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&twin));
    const QPoint at(520, 140);
    sendWheel(client(), at, 120);
    sendWheel(client(), at, 120);
    EXPECT_EQ(core().view.amplitudeX, 4); // waits for the pause after the series
    // Three times the pause gives the delayed zoom time to run while events are processed.
    QTest::qWait(MainWindow::WheelPause * 3);
    ASSERT_TRUE(zoomAboutPixel(twin.core(), at.x(), at.y(), 2));
    EXPECT_EQ(core().view.amplitudeX, twin.core().view.amplitudeX);
    EXPECT_EQ(core().view.centreX, twin.core().view.centreX);
    EXPECT_EQ(core().view.centreY, twin.core().view.centreY);
    EXPECT_EQ(shown(), twin.windowImage().image());
    // Over the panel the wheel does nothing.
    sendWheel(client(), {50, 300}, -120);
    QTest::qWait(MainWindow::WheelPause * 3);
    EXPECT_EQ(core().view.amplitudeX, twin.core().view.amplitudeX);
}

TEST_F(MainWindowTest, DragsPanTheViewAndAPlainClickStillDraws) {
    addFunctionWithCurve("slope", DiffEqOrder1);
    selectFunction(core(), std::string("slope"));
    const QPoint from(400, 300);
    // Two ways of panning are tried in turn: the middle button alone, and the left button with
    // Shift.
    for (const auto& [button, modifiers] :
         {std::pair{Qt::MiddleButton, Qt::KeyboardModifiers{}},
          std::pair{Qt::LeftButton, Qt::KeyboardModifiers{Qt::ShiftModifier}}}) {
        // The world point under the button at the press. After the drag by (30, -20) the same
        // point must lie under the pointer, apart from a rounding of 1e-15.
        const long double x = core().view.worldX(from.x());
        const long double y = core().view.worldY(from.y());
        const int curves = core().currentFunction()->curves.count();
        QTest::mousePress(client(), button, modifiers, from);
        QTest::mouseMove(client(), from + QPoint(30, -20));
        QTest::mouseRelease(client(), button, modifiers, from + QPoint(30, -20));
        EXPECT_NEAR(static_cast<double>(core().view.worldX(from.x() + 30)), static_cast<double>(x), 1e-15);
        EXPECT_NEAR(static_cast<double>(core().view.worldY(from.y() - 20)), static_cast<double>(y), 1e-15);
        EXPECT_EQ(core().currentFunction()->curves.count(), curves); // no curve started
        // Goes back to the start view, so the second way of dragging begins from the same place as
        // the first.
        zoomHome(core());
    }
    const int curves = core().currentFunction()->curves.count();
    // Without Shift and without movement the left button keeps its usual task and adds exactly one
    // curve.
    QTest::mouseClick(client(), Qt::LeftButton, {}, from);
    EXPECT_EQ(core().currentFunction()->curves.count(), curves + 1);
}

TEST_F(MainWindowTest, NavigationKeysOfThePlotArea) {
    struct Case {
        Qt::Key key;
        long double centreX, centreY, amplitude;
    };
    // The rows build on each other. Plus takes the amplitude from 4 to 3.2 and Minus divides by
    // the same 0.8 to return to 4; an arrow moves the centre by 1, a quarter of the amplitude. The
    // last Minus gives 4/0.8 = 5, and Home restores 4.
    const Case cases[] = {
        {Qt::Key_Plus, 0, 0, 3.2L}, {Qt::Key_Minus, 0, 0, 4}, {Qt::Key_Right, 1, 0, 4},
        {Qt::Key_Up, 1, 1, 4},      {Qt::Key_Left, 0, 1, 4},  {Qt::Key_Down, 0, 0, 4},
        {Qt::Key_Minus, 0, 0, 5},   {Qt::Key_Home, 0, 0, 4},
    };
    for (const Case& c : cases) {
        QTest::keyClick(client(), c.key);
        EXPECT_EQ(core().view.centreX, c.centreX) << c.key;
        EXPECT_EQ(core().view.centreY, c.centreY) << c.key;
        // 3.2 has no exact binary form, so the amplitude is compared with a tolerance while the
        // centres are compared exactly.
        EXPECT_CLOSE(core().view.amplitudeX, c.amplitude);
    }
}

TEST_F(MainWindowTest, RecentFilesListTheLastFiveUsedAndOpenThem) {
    // The tests keep their settings apart from the user's.
    EXPECT_NE(QSettings(QStringLiteral("Drovan"), QStringLiteral("Drovan"))
                  .fileName()
                  .indexOf(QStringLiteral("qttest")),
              -1);
    QSettings(QStringLiteral("Drovan"), QStringLiteral("Drovan")).remove(QStringLiteral("recentFiles"));
    // A folder of this run's own: test runs side by side share the temporary folder.
    const QTemporaryDir folder;
    const QString dir = folder.path();
    // Seven files for a list of five. Each has its own number as the centre of the view, so the
    // centre tells later which file was opened.
    for (int i = 0; i < 7; ++i) {
        PlotView view;
        view.centreX = i;
        const std::optional<std::string> bytes = writeFunctionFile(view, core().functions, core().cells);
        ASSERT_TRUE(bytes);
        const QString path = dir + QStringLiteral("/f%1.fct").arg(i);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes->data(), static_cast<qint64>(bytes->size()));
        // Closing writes the buffer to disk; the open in the next statement reads the complete
        // file.
        file.close();
        openNamedFile(core(), path.toStdString());
    }
    MainWindow later; // a new start reads them from the settings
    const QList<QAction*> entries = later.recentFilesMenu()->actions();
    ASSERT_EQ(entries.size(), MainWindow::RecentFileCount);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("&1 ") + dir + QStringLiteral("/f6.fct"));
    EXPECT_EQ(entries[4]->text(), QStringLiteral("&5 ") + dir + QStringLiteral("/f2.fct"));
    // The newest file comes first, so the entries are f6, f5, f4, f3, f2. Entry 2 is f4, with its
    // centre at 4.
    entries[2]->trigger();
    EXPECT_EQ(later.core().view.centreX, 4);
    QSettings(QStringLiteral("Drovan"), QStringLiteral("Drovan")).remove(QStringLiteral("recentFiles"));
}

// Checks the window type, which ties the dialog to the main window, and then that the list of
// types keeps its size and shows its six entries without scrolling or cutting.
TEST_F(MainWindowTest, TheFunctionsDialogIsAToolWindowOfTheMainWindowAndKeepsItsTypeListWhole) {
    addFunctionWithCurve("graph", Function);
    window.runCommand(CmdDefine);
    auto* dialog = window.findChild<FunctionsDialogView*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // A tool window transient for the main window: the window manager keeps it above it.
    ASSERT_NE(dialog->windowHandle(), nullptr);
    EXPECT_EQ(dialog->windowType(), Qt::Tool);
    EXPECT_EQ(dialog->windowHandle()->transientParent(), window.windowHandle());
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowMinimizeButtonHint);

    auto* types = dialog->findChild<QListWidget*>(QString::number(TypeList));
    ASSERT_NE(types, nullptr);
    // The size is noted before a function is loaded, to show that filling the list does not change
    // the layout.
    const QSize empty = types->size();
    auto* names = dialog->findChild<QListWidget*>(QString::number(NameList));
    names->setCurrentRow(names->count() - 1); // load "graph": six types
    // Lets pending layout events run, so that a change of size would have happened before it is
    // measured.
    QTest::qWait(10);
    EXPECT_EQ(types->count(), 6);
    EXPECT_EQ(types->size(), empty);
    EXPECT_FALSE(types->verticalScrollBar()->isVisible());
    for (int row = 0; row < types->count(); ++row)
        EXPECT_LE(types->fontMetrics().horizontalAdvance(types->item(row)->text()),
                  types->viewport()->width())
            << types->item(row)->text().toStdString();
}

TEST_F(MainWindowTest, TheStatusLineSaysWhyAnInputWasRefused) {
    onNextModal([](QDialog& dialog) {
        // An amplitude of 0 is the refused input. The reason has to reach the main window's status
        // line.
        dialog.findChild<QLineEdit*>(QStringLiteral("102"))->setText(QStringLiteral("0"));
        dialog.findChild<QPushButton*>(QStringLiteral("1"))->click(); // refused: the dialog stays
    });
    window.runCommand(CmdZoom);
    EXPECT_EQ(labelText("statusLine"), QStringLiteral("Amplitude must be positive"));
    // The status line's own text comes back with its next change.
    addFunctionWithCurve("slope", DiffEqOrder1);
    selectFunction(core(), std::string("slope"));
    EXPECT_EQ(labelText("statusLine"), QLatin1String(ClickHint));
}

// The desktop reads typed formulas standard unless the check mark, kept for the next start,
// asks for the reading of function files.
TEST_F(MainWindowTest, ClassicFormulaSyntaxIsACheckMarkKeptInTheSettings) {
    // Without the stored key the new window starts with the default, whatever an earlier run has
    // left behind.
    QSettings(QStringLiteral("Drovan"), QStringLiteral("Drovan"))
        .remove(QStringLiteral("classicFormulaSyntax"));
    MainWindow fresh;
    QAction* classic = fresh.commandAction(CmdClassicSyntax);
    ASSERT_NE(classic, nullptr);
    const QList<QAction*> entries = fresh.menuBar()->actions()[1]->menu()->actions();
    EXPECT_EQ(entries.back(), classic);
    // The entry comes directly after the nullclines and, by the check before, at the end of the
    // Functions menu.
    EXPECT_EQ(entries.indexOf(classic), entries.indexOf(fresh.commandAction(CmdNullclines)) + 1);
    EXPECT_EQ(classic->text(), QStringLiteral("Classic formula syntax"));
    EXPECT_TRUE(classic->isCheckable());
    EXPECT_FALSE(classic->isChecked());
    EXPECT_EQ(fresh.core().formulaReading, Reading::Standard);

    classic->trigger();
    EXPECT_TRUE(classic->isChecked());
    EXPECT_EQ(fresh.core().formulaReading, Reading::Classic);
    {
        // This window is built while the first is still open, so the setting must be written when
        // the mark changes and not when a window closes.
        MainWindow later;
        EXPECT_EQ(later.core().formulaReading, Reading::Classic);
        EXPECT_TRUE(later.commandAction(CmdClassicSyntax)->isChecked());
    }
    classic->trigger();
    EXPECT_FALSE(classic->isChecked());
    // The second trigger has to be stored as well, or this window would start with the classic
    // reading.
    MainWindow again;
    EXPECT_EQ(again.core().formulaReading, Reading::Standard);
    QSettings(QStringLiteral("Drovan"), QStringLiteral("Drovan"))
        .remove(QStringLiteral("classicFormulaSyntax"));
}

TEST_F(MainWindowTest, PhasePlaneEntriesCloseTheirMenus) {
    const QList<QAction*> titles = window.menuBar()->actions();
    ASSERT_GE(titles.size(), 4);
    QAction* nullclines = window.commandAction(CmdNullclines);
    QAction* field = window.commandAction(CmdDirectionField);
    ASSERT_TRUE(nullclines && field);
    const QList<QAction*> functionEntries = titles[1]->menu()->actions();
    EXPECT_EQ(functionEntries.indexOf(nullclines),
              functionEntries.indexOf(window.commandAction(CmdInflection)) + 1);
    EXPECT_EQ(nullclines->text(), QStringLiteral("Draw nullclines"));
    // The Graphic menu's later entries follow the direction field: the time plot, then
    // "Exact pixels" and "Legend" at its end.
    const QList<QAction*> graphic = titles[2]->menu()->actions();
    EXPECT_EQ(graphic[graphic.indexOf(window.commandAction(CmdScaleLabels)) + 1], field);
    ASSERT_GE(graphic.size(), 3);
    EXPECT_EQ(graphic[graphic.size() - 3], window.commandAction(CmdTimePlot));
    EXPECT_EQ(graphic[graphic.size() - 2], window.commandAction(CmdExactPixels));
    EXPECT_EQ(graphic.back(), window.commandAction(CmdLegend));
    EXPECT_EQ(field->text(), QStringLiteral("Direction field"));
    EXPECT_FALSE(nullclines->isEnabled());
    EXPECT_TRUE(field->isCheckable());
    EXPECT_FALSE(field->isChecked());

    // The field and the nullclines need an equation to work from. The entry for nullclines was
    // grey before and becomes available when the function is selected.
    compileExpression(addFunctionWithCurve("slope", DiffEqOrder1), "x", core().cells);
    selectFunction(core(), std::string("slope"));
    EXPECT_TRUE(nullclines->isEnabled());
    core().redraw();
    const QImage before = shown();
    field->trigger();
    EXPECT_TRUE(core().directionFieldShown);
    EXPECT_TRUE(field->isChecked());
    EXPECT_NE(shown(), before);
    field->trigger();
    EXPECT_FALSE(field->isChecked());
    // Switching the field off has to give back the picture pixel for pixel.
    EXPECT_EQ(shown(), before);
}

/// Fails the test when a modal dialog shows where none should: it would wait for ever.
void expectNoModal() {
    // The timer fires when events are next processed. If a dialog has opened, its own event loop
    // does that, and rejecting it lets the blocked call return.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "unexpected dialog " << modal->windowTitle().toStdString();
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        }
    });
}

/// Answers the next "Save changes?" box with that button and says what it asked.
void answerSaveChanges(QMessageBox::StandardButton button, QString* caption = nullptr) {
    // The captures are copies because the handler runs after this function has returned. The text
    // that caption points to must still exist when the box appears.
    onNextModal([button, caption](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->objectName(), QStringLiteral("saveChanges"));
        EXPECT_EQ(box->text(), QStringLiteral("Save changes?"));
        EXPECT_EQ(box->standardButtons(), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        if (caption) *caption = box->windowTitle();
        // Pressing the box's real button ends it with that button's result, which accept() or
        // reject() would not give.
        box->button(button)->click();
    });
}

// Adds what the tests of unsaved changes need: a temporary folder of their own, removed after the
// test, and an answer for the file dialog.
class UnsavedWork : public MainWindowTest {
  protected:
    QTemporaryDir folder;

    QString file(const char* name) const { return folder.filePath(QLatin1String(name)); }
    // Registers the answer and returns at once; the path is chosen when the next modal dialog
    // opens. It is therefore called just before the step that opens the file dialog.
    void chooseFile(const QString& path) {
        onNextModal([path](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr);
            files->selectFile(path);
            // The call goes through QDialog, where accept() is public; QFileDialog declares its
            // own version protected. Being virtual, the call still reaches that version.
            dialog.accept();
        });
    }
};

TEST_F(UnsavedWork, ClosingAsksFirstAndCancelKeepsTheWindow) {
    expectNoModal();
    EXPECT_TRUE(window.close()); // nothing changed: nothing is asked
    // The close succeeded and hid the window, so it is shown again for the cases that follow.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    addFunctionWithCurve("slope", DiffEqOrder1);
    // Marks the state as changed, which is what makes the next close ask.
    core().noteChange();
    QString caption;
    answerSaveChanges(QMessageBox::Cancel, &caption);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(caption, QStringLiteral("Drovan 1.1"));
    EXPECT_EQ(core().functions.count(), 2);

    // Save with the file dialog cancelled keeps the window too.
    onNextModal([](QDialog& dialog) {
        // The handler for the file dialog is registered inside the handler for the box, because
        // that dialog opens only after Save has been pressed.
        onNextModal([](QDialog& files) { files.reject(); });
        qobject_cast<QMessageBox*>(&dialog)->button(QMessageBox::Save)->click();
    });
    EXPECT_FALSE(window.close());

    // The same two steps with a real file name: once the save has succeeded, the close goes
    // through and no change remains noted.
    onNextModal([this](QDialog& dialog) {
        chooseFile(file("kept.fct"));
        qobject_cast<QMessageBox*>(&dialog)->button(QMessageBox::Save)->click();
    });
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(QFile::exists(file("kept.fct")));
    EXPECT_FALSE(core().changes().any());
}

TEST_F(UnsavedWork, DiscardClosesAndTheFunctionsDialogGoesWithTheWindow) {
    window.runCommand(CmdDefine);
    // Watches the dialog, so its deletion together with the window can be seen without touching
    // freed memory.
    QPointer<FunctionsDialogView> dialog = window.findChild<FunctionsDialogView*>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    core().noteChange();
    answerSaveChanges(QMessageBox::Discard);
    EXPECT_TRUE(window.close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    // Nothing of the program is left on the screen to keep it running.
    for (QWindow* shown : QGuiApplication::topLevelWindows())
        EXPECT_FALSE(shown->isVisible()) << shown->objectName().toStdString();
}

TEST_F(UnsavedWork, OpenAsksFirstAndCancelOpensNothing) {
    core().noteChange();
    QString caption;
    answerSaveChanges(QMessageBox::Cancel, &caption);
    window.runCommand(CmdOpen); // no file dialog follows
    // The box carries the name of the command that asks; on closing it carries the window's title
    // instead.
    EXPECT_EQ(caption, QStringLiteral("Open"));
    EXPECT_TRUE(core().changes().any());

    // Discard lets the command go on to the file dialog. Rejecting that one ends the command
    // without opening a file.
    onNextModal([](QDialog& dialog) {
        onNextModal([](QDialog& files) {
            EXPECT_NE(qobject_cast<QFileDialog*>(&files), nullptr);
            files.reject();
        });
        qobject_cast<QMessageBox*>(&dialog)->button(QMessageBox::Discard)->click();
    });
    window.runCommand(CmdOpen);
}

TEST_F(UnsavedWork, TheTitleNamesTheFileAndMarksUnsavedChanges) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Drovan 1.1"));
    addFunctionWithCurve("slope", DiffEqOrder1);
    core().noteChange();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Untitled* \u2014 Drovan 1.1"));
    chooseFile(file("name.fct"));
    window.runCommand(CmdSaveAs);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("name.fct \u2014 Drovan 1.1"));
    // A change of the view counts as an unsaved change too, so the star comes back after the file
    // name.
    zoomAboutCentre(core(), 1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("name.fct* \u2014 Drovan 1.1"));
    // A file named at start replaces the start-up state without a question.
    window.openAtStart({"drovan", QFile::encodeName(file("name.fct")).toStdString()});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("name.fct \u2014 Drovan 1.1"));
}

TEST_F(MainWindowTest, ThePlotAreaHasTheKeyboardFocusAfterStartAndAfterEveryDialog) {
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.focusWidget(), client());
    // The keys work at once: no click is needed.
    QTest::keyClick(window.windowHandle(), Qt::Key_Plus);
    // The key was sent to the native window, which passes it to the widget in focus. One Plus
    // takes the amplitude from 4 to 4 * 0.8 = 3.2, so the plot area received it.
    EXPECT_CLOSE(core().view.amplitudeX, 3.2L);

    // The focus is moved to an edit first; otherwise the check after the dialog would pass even if
    // nothing gave the focus back.
    child<QLineEdit>("fromXEdit")->setFocus();
    onNextModal([](QDialog& dialog) { dialog.reject(); });
    window.runCommand(CmdZoom);
    EXPECT_EQ(window.focusWidget(), client());

    child<QLineEdit>("fromXEdit")->setFocus();
    window.runCommand(CmdDefine);
    auto* dialog = window.findChild<FunctionsDialogView*>();
    ASSERT_NE(dialog, nullptr);
    child<QLineEdit>("fromXEdit")->setFocus();
    dialog->close();
    EXPECT_EQ(window.focusWidget(), client());
}

TEST_F(MainWindowTest, InvalidFileSaysTheSystemsReasonInTheStatusLine) {
    // Accepts the message about the invalid file. The status line must still hold the system's
    // reason after the box has closed.
    onNextModal([](QDialog& box) { box.accept(); });
    window.openAtStart({"drovan", "/nonexistent/folder/x.fct"});
    EXPECT_EQ(labelText("statusLine"), QStringLiteral("No such file or directory"));
}

TEST_F(MainWindowTest, RecentFilesKeepNamesAsBytesAndDropFilesThatNoLongerOpen) {
    QSettings(QStringLiteral("Drovan"), QStringLiteral("Drovan")).remove(QStringLiteral("recentFiles"));
    QTemporaryDir folder;
    // "café.fct" in Latin-1: no UTF-8 text names it.
    const std::string latin1 = QFile::encodeName(folder.path()).toStdString() + "/caf\xe9.fct";
    const std::string gone = QFile::encodeName(folder.path()).toStdString() + "/gone.fct";
    PlotView view;
    view.centreX = 2.5L;
    const std::optional<std::string> bytes = writeFunctionFile(view, core().functions, core().cells);
    ASSERT_TRUE(bytes);
    for (const std::string& name : {gone, latin1}) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when the next line opens it for reading.
        std::ofstream(name, std::ios::binary) << *bytes;
        ASSERT_TRUE(std::ifstream(name).good());
    }
    window.openAtStart({"drovan", gone});
    window.openAtStart({"drovan", latin1});
    EXPECT_EQ(core().view.centreX, 2.5L);
    EXPECT_EQ(core().changes().file(), latin1);
    // The file opened last comes first: entry 0 is the Latin-1 name and entry 1 the file that is
    // deleted below.
    ASSERT_EQ(window.recentFilesMenu()->actions().size(), 2);

    // The entry opens the same bytes again.
    core().view.centreX = 0;
    window.recentFilesMenu()->actions()[0]->trigger();
    EXPECT_EQ(core().view.centreX, 2.5L);

    // A file that no longer opens says so and leaves the list.
    std::remove(gone.c_str());
    onNextModal([](QDialog& box) { box.accept(); });
    // The file is gone by now, so the entry leads to the message box accepted above and is then
    // taken off the list.
    window.recentFilesMenu()->actions()[1]->trigger();
    ASSERT_EQ(window.recentFilesMenu()->actions().size(), 1);
    EXPECT_TRUE(window.recentFilesMenu()->actions()[0]->text().endsWith(QStringLiteral(".fct")));
    // A new window reads the list from the settings, which shows that the removal was stored too.
    MainWindow later;
    EXPECT_EQ(later.recentFilesMenu()->actions().size(), 1);
    QSettings(QStringLiteral("Drovan"), QStringLiteral("Drovan")).remove(QStringLiteral("recentFiles"));
    std::remove(latin1.c_str()); // a name QTemporaryDir cannot spell
}

TEST_F(MainWindowTest, PromptsOfTheFunctionsDialogComeBackToIt) {
    window.runCommand(CmdDefine);
    auto* dialog = window.findChild<FunctionsDialogView*>();
    ASSERT_NE(dialog, nullptr);
    QWidget* parent = nullptr;
    onNextModal([&](QDialog& input) {
        // The parent is noted before the prompt is rejected, while the prompt still exists.
        parent = input.parentWidget();
        input.reject();
    });
    dialog->findChild<QPushButton*>(QString::number(NewFunctionButton))->click();
    EXPECT_EQ(parent, dialog);
    // Prompts of the main window's own commands stay over it.
    onNextModal([&](QDialog& input) {
        parent = input.parentWidget();
        input.reject();
    });
    // A function that can be drawn has to be current, since the command for families is grey
    // without one.
    core().select(&addFunctionWithCurve("slope", DiffEqOrder1));
    window.runCommand(CmdFamily);
    EXPECT_EQ(parent, &window);
}

} // namespace
} // namespace drovan

namespace drovan {
namespace {

TEST_F(MainWindowTest, EditMenuUndoesAndRedoes) {
    QAction* undo = window.commandAction(CmdUndo);
    QAction* redo = window.commandAction(CmdRedo);
    ASSERT_TRUE(undo && redo);
    const QList<QAction*> titles = window.menuBar()->actions();
    // The Edit menu follows the Graphic menu (the Help menu comes after it).
    ASSERT_GE(titles.size(), 4);
    // The whole list is compared, so the Edit menu holds these two entries and nothing else.
    EXPECT_EQ(titles[3]->menu()->actions(), (QList<QAction*>{undo, redo}));
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo\tCtrl+Z"));
    EXPECT_EQ(redo->text(), QStringLiteral("&Redo\tCtrl+Shift+Z"));
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(redo->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                      QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    addFunctionWithCurve("slope", DiffEqOrder1);
    selectFunction(core(), std::string("slope"));
    // Deleting the curves is the step to be undone; it is what enables Undo.
    window.runCommand(CmdDeleteFunctionCurves);
    EXPECT_TRUE(core().functions[1].curves.empty());
    EXPECT_TRUE(undo->isEnabled());

    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(core().functions[1].curves.count(), 1);
    // There was a single step, so one Undo uses it up and makes Redo available.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(core().functions[1].curves.empty());
    // Undoes once more so that the second shortcut for Redo, Ctrl+Shift+Z, has something to do
    // after Ctrl+Y was tried.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(core().functions[1].curves.empty());
}

TEST_F(MainWindowTest, ALongTracingShowsItsProgressAndStopsAtEsc) {
    auto function = std::make_unique<FunctionDef>(makeFromTemplate("slow", core().functions[0]));
    compileExpression(*function, "sin(x)", core().cells);
    // The tiny step makes the tracing long: at one point per step, a stretch of 6 units takes 6 /
    // 1E-7 = 60 million points, three times the limit checked at the end.
    function->step = 1E-7L;
    // Taken before the pointer is moved into the list; the object stays in place, so the points
    // can be counted through this reference afterwards.
    FunctionDef& slow = *function;
    core().functions.append(std::move(function));
    QPushButton* stop = window.stopButton();
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->isVisible());

    // Meanwhile, as events are let through by the tracing's polls: the Stop button and the
    // progress are shown, then Esc comes as the window system delivers it.
    bool stopShown = false;
    QString progress;
    // The timer can fire during the tracing because the tracing lets events through. What it sees
    // is kept in local variables and checked after afterZoom() has returned.
    QTimer::singleShot(300, &window, [&] {
        stopShown = stop->isVisible();
        progress = labelText("statusLine");
        QWindow* handle = window.windowHandle();
        qt_handleKeyEvent(handle, QEvent::KeyPress, Qt::Key_Escape, {});
        qt_handleKeyEvent(handle, QEvent::KeyRelease, Qt::Key_Escape, {});
    });
    QElapsedTimer timer;
    timer.start();
    // Traces the functions again and returns when they are finished or when Esc has stopped the
    // work.
    afterZoom(core());
    EXPECT_LT(timer.elapsed(), 5000) << "a whole tracing at this step takes far longer";
    EXPECT_TRUE(stopShown);
    EXPECT_TRUE(progress.startsWith(QStringLiteral("Re-tracing slow: "))) << progress.toStdString();
    EXPECT_FALSE(stop->isVisible());
    std::size_t points = 0;
    for (const auto& curve : slow.curves)
        points += curve->size();
    // Stopping keeps the part traced so far: there are some points, but far fewer than a complete
    // tracing would leave.
    EXPECT_GT(points, 0u);
    EXPECT_LT(points, 20'000'000u);
}

} // namespace
} // namespace drovan
