// SPDX-License-Identifier: GPL-3.0-or-later
// The entries every desktop program has, after the menus' own: Save, Examples and Quit in the
// File menu, the Help menu with the manual and the About box, and their shortcuts.
#include "app/MainWindow.h"

#include "files/FunctionFile.h"

#include "ModalDriver.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace drovan {
namespace {

using testing::onNextModal;

// Each test builds its own main window, so settings such as the current file or the examples
// folder do not carry over from one test to the next.
class StandardEntries : public ::testing::Test {
  protected:
    MainWindow window;

    StandardEntries() {
        window.resize(800, 600);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The index counts the menu bar's entries from the left; 0 is the File menu.
    QMenu* menu(int index) { return window.menuBar()->actions().at(index)->menu(); }
    QAction* entry(QMenu* menu, const char* name) {
        // findChild() sees only actions owned by the menu. An action that was added to the menu
        // but belongs to another object is found by the loop over the menu's entries instead.
        auto* action = menu->findChild<QAction*>(QLatin1String(name));
        if (!action)
            for (QAction* a : menu->actions())
                if (a->objectName() == QLatin1String(name)) action = a;
        // A miss is recorded as a failure and the caller gets null.
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    /// The pixels of the plot area that are not the background.
    int drawnPixels() {
        const QImage image = window.windowImage().image();
        // The bottom right pixel stands for the background, so nothing may be drawn in that
        // corner. Axes and anything else right of the panel are counted too, which is why callers
        // compare two counts instead of reading one alone.
        const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = PANEL_WIDTH; x < image.width(); ++x)
                count += image.pixel(x, y) != background;
        return count;
    }
};

TEST_F(StandardEntries, FollowTheExistingEntriesWithTheirShortcuts) {
    QMenu* file = menu(0);
    const QList<QAction*> entries = file->actions();
    const qsizetype recent = entries.indexOf(window.recentFilesMenu()->menuAction());
    // indexOf() gives -1 for a missing entry, and the loop below would then start at the top of
    // the menu.
    ASSERT_GE(recent, 0);
    const QStringList after = [&] {
        QStringList texts;
        // Starts behind the recent files entry and skips separators, so the comparison fixes the
        // texts and their order but not the grouping.
        for (qsizetype i = recent + 1; i < entries.size(); ++i)
            if (!entries[i]->isSeparator()) texts << entries[i]->text();
        return texts;
    }();
    EXPECT_EQ(after,
              (QStringList{QStringLiteral("Save"), QStringLiteral("Examples"), QStringLiteral("Quit")}));
    EXPECT_EQ(window.commandAction(CmdOpen)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(window.commandAction(CmdSave)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(entry(file, "quit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    const QList<QAction*> menus = window.menuBar()->actions();
    EXPECT_EQ(menus.back()->text(), QStringLiteral("&Help"));
    QMenu* help = menus.back()->menu();
    // Fatal on a mismatch, because the lines below index both entries.
    ASSERT_EQ(help->actions().size(), 2);
    EXPECT_EQ(help->actions()[0]->text(), QStringLiteral("&Manual"));
    EXPECT_EQ(help->actions()[0]->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(help->actions()[1]->text(), QStringLiteral("&About Drovan"));
}

TEST_F(StandardEntries, F1ShowsOneManualAndAboutNamesTheVersion) {
    QTest::keyClick(&window, Qt::Key_F1);
    auto* manual = window.findChild<QWidget*>(QStringLiteral("manual"));
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(manual->isVisible());
    const QString text = manual->findChild<QTextBrowser*>(QStringLiteral("text"))->toPlainText();
    for (const char* part : {"Functions", "Ctrl+S", "drovan-cli"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part;
    // The second press must reuse the window of the first; creating another would make the count
    // below 2.
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(window.findChildren<QWidget*>(QStringLiteral("manual")).size(), 1);

    QString about;
    onNextModal([&](QDialog& box) {
        // The bar between title and text lets the check for "About Drovan|" match the whole title,
        // not just its beginning. The box is left open here, and the driver closes it.
        about = box.windowTitle() + QLatin1Char('|') + qobject_cast<QMessageBox*>(&box)->text();
    });
    window.showAbout();
    EXPECT_TRUE(about.startsWith(QStringLiteral("About Drovan|"))) << about.toStdString();
    EXPECT_TRUE(about.contains(QStringLiteral("Drovan " DROVAN_VERSION))) << about.toStdString();
    EXPECT_TRUE(about.contains(QStringLiteral("General Public License"))) << about.toStdString();
}

TEST_F(StandardEntries, CtrlSSavesIntoTheCurrentFileAndCtrlQCloses) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("current.fct"));
    // Makes the path the current file without writing it. The folder is new, so the file can exist
    // below only if Ctrl+S saved it.
    window.core().noteSettled(path.toStdString());
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFileInfo::exists(path));
    // Reading the file back shows that it holds a valid function file and not merely that
    // something was created.
    ASSERT_TRUE(readFunctionFile(*readWholeFile(path.toStdString()), window.core().cells));

    // Without a current file Ctrl+S is "Save as": its file dialog asks for the name.
    window.core().noteSettled(std::string());
    QString caption;
    // Only the caption is taken; the driver then rejects the dialog, so no file name is chosen.
    onNextModal([&](QDialog& dialog) { caption = dialog.windowTitle(); });
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(caption, QStringLiteral("Save as"));

    // The file dialog took the activation, and the shortcut needs the main window to be active
    // again.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(StandardEntries, EachExampleOpensFromTheFileMenuAndDraws) {
    window.setExamplesFolder(QStringLiteral(DROVAN_EXAMPLES_FOLDER));
    QMenu* examples = window.examplesMenu();
    ASSERT_TRUE(examples->isEnabled());
    const QList<QAction*> entries = examples->actions();
    ASSERT_EQ(entries.size(), 4);
    // Measured before any example is opened, as the baseline for the picture of each one.
    const int axesOnly = drawnPixels();
    for (QAction* example : entries) {
        SCOPED_TRACE(example->objectName().toStdString());
        example->trigger();
        // Entry 0 is left out of the curve count below, so an example must bring at least one
        // function besides it.
        ASSERT_GE(window.core().functions.count(), 2);
        int curves = 0;
        for (int i = 1; i < window.core().functions.count(); ++i)
            curves += window.core().functions[i].curves.count();
        EXPECT_GT(curves, 0);
        // The margin of 500 pixels keeps small differences, such as a few changed axis pixels,
        // from passing as drawn curves.
        EXPECT_GT(drawnPixels(), axesOnly + 500);
        // An example does not become the current file, so Ctrl+S afterwards asks for a name
        // instead of writing over the example. Opening it does not count as a change either.
        EXPECT_TRUE(window.core().changes().file().empty());
        EXPECT_FALSE(window.core().changes().any());
    }

    // The same menu object is updated in place: a folder that does not exist disables it.
    window.setExamplesFolder(QStringLiteral("/nonexistent"));
    EXPECT_FALSE(examples->isEnabled());
}

} // namespace
} // namespace drovan
