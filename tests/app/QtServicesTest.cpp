// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtServices.h"

#include "ModalDriver.h"
#include "platform/qt/DialogCaption.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace drovan {
namespace {

using testing::onNextModal;

/// Counts the input and paints that reach it.
class InputCounter final : public QWidget {
  public:
    // These are plain public counters that tests read directly and may reset; the handlers only
    // add to them.
    int leftPresses = 0;
    int rightPresses = 0;
    int keys = 0;
    int paints = 0;

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Other buttons are ignored, and releases are not counted, so one click adds one.
        if (event->button() == Qt::LeftButton) ++leftPresses;
        if (event->button() == Qt::RightButton) ++rightPresses;
    }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Each test gets a fresh widget and service object, with no action running until its first poll
// starts one.
class QtServicesTest : public ::testing::Test {
  protected:
    InputCounter target;
    // Declared after target because it is given the widget's address: members are built in this
    // order and destroyed in reverse, so the widget outlives the services.
    QtServices services{&target};

    QtServicesTest() {
        target.setFocusPolicy(Qt::StrongFocus);
        target.resize(200, 100);
        target.show();
        // The input helpers need the native window behind windowHandle(), which exists only once
        // the widget has been shown.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&target));
    }
    // The body runs before the members are destroyed, so an action that a test left running ends
    // while the widget and the services still exist.
    ~QtServicesTest() override { endAction(); }

    QWindow* window() { return target.windowHandle(); }

    // Input as the window system delivers it, through the widget's window and at once. QTest's
    // own helpers process events afterwards, which is a return to the event loop and would end
    // the action before its next poll.
    void click(Qt::MouseButton button) {
        const QPointF at(10, 10);
        m_time += 1000; // far apart, so never a double click
        // The first button argument is the set held after the event, the second the button that
        // changed. A press therefore passes the button twice, and the release below passes an
        // empty set. Both carry the same time stamp.
        qt_handleMouseEvent(window(), at, window()->mapToGlobal(at), button, button, QEvent::MouseButtonPress,
                            {}, m_time);
        qt_handleMouseEvent(window(), at, window()->mapToGlobal(at), {}, button, QEvent::MouseButtonRelease,
                            {}, m_time);
    }
    void rightClick() { click(Qt::RightButton); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // An unmodified Key_A carries the text "a", as typing it would; with a modifier such as
        // Ctrl the text stays empty.
        const QString text = modifiers == Qt::NoModifier ? QKeySequence(key).toString().toLower() : QString();
        qt_handleKeyEvent(window(), QEvent::KeyPress, key, modifiers, text);
        qt_handleKeyEvent(window(), QEvent::KeyRelease, key, modifiers, text);
    }
    /// Back in an event loop, as after the handler that ran the action returned.
    void endAction() {
        // The limit of 100 rounds keeps a stuck action from hanging the run. The loop then gives
        // up silently, so a test that depends on the end checks actionRunning() itself.
        for (int i = 0; i < 100 && services.actionRunning(); ++i)
            QCoreApplication::processEvents();
    }

  private:
    int m_time = 0;
};

TEST_F(QtServicesTest, RightPressesDuringAnActionAreCountedAndConsumedOneAPoll) {
    // The first poll finds nothing and starts the action; from here on presses are taken from the
    // widget.
    EXPECT_FALSE(services.pollRightButton());
    EXPECT_TRUE(services.actionRunning());
    rightClick();
    rightClick();
    // Two presses were counted and each poll takes one, so the third poll finds none.
    EXPECT_TRUE(services.pollRightButton());
    EXPECT_TRUE(services.pollRightButton());
    EXPECT_FALSE(services.pollRightButton());
    EXPECT_EQ(target.rightPresses, 0);

    // A press left over when the action ends is forgotten.
    rightClick();
    endAction();
    EXPECT_FALSE(services.actionRunning());
    // This poll already belongs to a new action, which must start with a count of zero.
    EXPECT_FALSE(services.pollRightButton());
}

TEST_F(QtServicesTest, EscAndTheStopButtonAskToStopOnceWithoutTakingARightPress) {
    // A child of the target, so clicks sent to the target's window land on it wherever it covers
    // the point.
    QPushButton stop(QStringLiteral("Stop"), &target);
    stop.setGeometry(0, 0, 40, 30); // under the clicks at (10, 10)
    stop.show();
    services.setStopButton(&stop);
    // pollStop() starts an action just as pollRightButton() does.
    EXPECT_FALSE(services.pollStop());
    EXPECT_TRUE(services.actionRunning());

    key(Qt::Key_Escape);
    EXPECT_TRUE(services.pollStop());
    EXPECT_FALSE(services.pollStop());
    // The left click hits the button and leaves a stop request, the right click adds a counted
    // press. The two are kept apart: pollStop() takes the request and the right press is still
    // there for pollRightButton().
    click(Qt::LeftButton);
    rightClick();
    EXPECT_TRUE(services.pollStop());
    EXPECT_TRUE(services.pollRightButton());
    EXPECT_FALSE(services.pollStop());
    // Neither reached the window nor the button.
    EXPECT_EQ(target.keys, 0);
    EXPECT_EQ(target.leftPresses, 0);

    // A hidden button, and a left press beside it, ask nothing.
    stop.hide();
    // The button still has its old geometry around (10, 10), so only its being hidden makes this
    // click count for nothing.
    click(Qt::LeftButton);
    EXPECT_FALSE(services.pollStop());
    // Now visible again, but starting at (100, 50), so the click at (10, 10) misses it.
    stop.setGeometry(100, 50, 40, 30);
    stop.show();
    click(Qt::LeftButton);
    EXPECT_FALSE(services.pollStop());
    // A request left over when the action ends is forgotten.
    key(Qt::Key_Escape);
    endAction();
    EXPECT_FALSE(services.pollStop());
}

TEST_F(QtServicesTest, OtherInputIsDroppedUntilTheActionEnds) {
    // Called only to start the action; without it the input below would reach the widget.
    services.pollRightButton();
    click(Qt::LeftButton);
    key(Qt::Key_A);
    EXPECT_EQ(target.leftPresses, 0);
    EXPECT_EQ(target.keys, 0);
    EXPECT_FALSE(services.pollRightButton());

    endAction();
    click(Qt::LeftButton);
    key(Qt::Key_A);
    rightClick();
    // The counts are 1 and not 2: the input sent during the action was discarded, not held back
    // and delivered after its end.
    EXPECT_EQ(target.leftPresses, 1);
    EXPECT_EQ(target.keys, 1);
    EXPECT_EQ(target.rightPresses, 1);
    // A press from before the action is not one to stop it.
    EXPECT_FALSE(services.pollRightButton());
}

TEST_F(QtServicesTest, ShortcutsDoNotFireDuringAnAction) {
    QAction action;
    action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    target.addAction(&action);
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    // A window shortcut fires only in the active window. Without this the first check would pass
    // for the wrong reason and the last one would fail.
    QApplication::setActiveWindow(&target);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&target));

    services.pollRightButton();
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(triggered, 0);
    endAction();
    // The same key sequence as before, now outside an action: it shows that the shortcut works and
    // that the action was what held it back.
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1);
}

TEST_F(QtServicesTest, APollLetsPaintsThrough) {
    // Showing the widget has painted it already, so the count starts afresh.
    target.paints = 0;
    // update() only schedules a paint; nothing is drawn until events are processed, which here
    // only the poll can do.
    target.update();
    services.pollRightButton(); // the first poll of an action processes what is pending
    EXPECT_GE(target.paints, 1);
}

TEST_F(QtServicesTest, TheOutermostWaitCursorEndsTheAction) {
    {
        WaitCursor outer(services);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        services.pollRightButton();
        {
            WaitCursor inner(services);
            EXPECT_EQ(services.cursor(), CursorShape::Hourglass);
        }
        // The inner object is gone, yet both the hourglass and the action stay, because the outer
        // one still exists.
        EXPECT_EQ(services.cursor(), CursorShape::Hourglass);
        EXPECT_TRUE(services.actionRunning());
    }
    // No events were processed since the closing brace, so the destructor itself ended the action
    // rather than a return to the event loop.
    EXPECT_FALSE(services.actionRunning());
    EXPECT_EQ(services.cursor(), CursorShape::Arrow);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtServicesTest, ADialogDuringAnActionEndsItAndGetsItsInput) {
    WaitCursor wait(services);
    services.pollRightButton();
    // Set up before inputText(), which does not return until its dialog closes; the checks run
    // inside the dialog's own event loop.
    onNextModal([this](QDialog& dialog) {
        EXPECT_FALSE(services.actionRunning());
        // The arrow shows over the dialog while the hourglass is up.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        QTest::keyClick(dialog.windowHandle(), Qt::Key_X);
        dialog.accept();
    });
    // The field opens with "abc" and one typed x gives "x", so the initial text must be selected
    // when the dialog appears and typing replaces it.
    EXPECT_EQ(services.inputText("Caption", "Prompt :", "abc", 10), std::optional<std::string>("x"));
    // The WaitCursor object still exists, so its hourglass comes back once the dialog has closed.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The next poll starts a new action.
    services.pollRightButton();
    EXPECT_TRUE(services.actionRunning());
}

TEST_F(QtServicesTest, InputTextShowsItsTextsAndKeepsItsLimit) {
    onNextModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Draw a family"));
        auto* prompt = dialog.findChild<QLabel*>(QStringLiteral("prompt"));
        // A failed ASSERT leaves only this lambda, not the test; the driver then rejects the open
        // dialog and inputText() can return.
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->text(), QStringLiteral("Spacing (1=screen width) :"));
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edit"));
        ASSERT_NE(edit, nullptr);
        // The field limits characters, while the answer is limited in bytes. The eight letters of
        // "abcdefgh" are cut to five here.
        EXPECT_EQ(edit->maxLength(), 5);
        EXPECT_EQ(edit->text(), QStringLiteral("abcde"));
        // Five characters, six bytes: the answer loses the last character.
        edit->setText(QString::fromUtf8("\xc3\xa9"
                                        "1234"));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(services.inputText("Draw a family", "Spacing (1=screen width) :", "abcdefgh", 5),
              std::optional<std::string>("\xc3\xa9"
                                         "123"));

    onNextModal([](QDialog& dialog) {
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    // Cancel gives no value at all, neither an empty text nor the initial "0.1".
    EXPECT_EQ(services.inputText("Draw a family", "Spacing :", "0.1", 40), std::nullopt);
}

TEST_F(QtServicesTest, MessageBoxesAnswerWithTheButtonPressed) {
    struct Case {
        MessageButtons buttons;
        MessageIcon icon;
        // With NoButton the action leaves the box open and the driver rejects it, as if the user
        // had closed it. The expected answer is then No for YesNo and Cancel for OkCancel.
        QMessageBox::StandardButton press; // NoButton: closed without a button
        MessageAnswer answer;
        QMessageBox::Icon shownIcon;
    };
    const Case cases[] = {
        {MessageButtons::Ok, MessageIcon::Information, QMessageBox::Ok, MessageAnswer::Ok,
         QMessageBox::Information},
        {MessageButtons::YesNo, MessageIcon::Question, QMessageBox::Yes, MessageAnswer::Yes,
         QMessageBox::Question},
        {MessageButtons::YesNo, MessageIcon::Question, QMessageBox::No, MessageAnswer::No,
         QMessageBox::Question},
        {MessageButtons::YesNo, MessageIcon::Warning, QMessageBox::NoButton, MessageAnswer::No,
         QMessageBox::Warning},
        {MessageButtons::OkCancel, MessageIcon::Error, QMessageBox::Cancel, MessageAnswer::Cancel,
         QMessageBox::Critical},
        {MessageButtons::OkCancel, MessageIcon::None, QMessageBox::NoButton, MessageAnswer::Cancel,
         QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        // Holding the case by reference is fine because the lambda runs inside messageBox(),
        // before the loop moves on.
        onNextModal([&c](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Open"));
            EXPECT_EQ(box->text(), QStringLiteral("Invalid file."));
            EXPECT_EQ(box->icon(), c.shownIcon);
            if (c.press != QMessageBox::NoButton) box->button(c.press)->click();
        });
        EXPECT_EQ(services.messageBox("Open", "Invalid file.", c.icon, c.buttons), c.answer)
            << static_cast<int>(c.press);
    }
}

TEST_F(QtServicesTest, FileDialogsFilterAndSaveAddsTheExtension) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto chooseFile = [](const QString& path) {
        // The path is copied into the returned lambda, which runs after the caller's temporary
        // string is gone.
        return [path](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr);
            // The expected filter follows from the dialog's mode, so this helper fits only saving
            // with *.bmp and opening with *.fct.
            EXPECT_EQ(files->nameFilters(),
                      QStringList{files->acceptMode() == QFileDialog::AcceptSave ? QStringLiteral("*.bmp")
                                                                                 : QStringLiteral("*.fct")});
            files->selectFile(path);
            // Called through the QDialog reference because QFileDialog makes its own accept()
            // protected.
            dialog.accept();
        };
    };
    // The name is given without an extension; the answer must have .bmp added, taken from the
    // filter.
    onNextModal(chooseFile(dir.filePath(QStringLiteral("picture"))));
    EXPECT_EQ(services.saveFileName("Save as bitmap", "*.bmp"),
              QFile::encodeName(dir.filePath(QStringLiteral("picture.bmp"))).toStdString());

    // Created empty beforehand, so the open dialog is given a file that exists.
    QFile existing(dir.filePath(QStringLiteral("curves.fct")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    onNextModal(chooseFile(existing.fileName()));
    EXPECT_EQ(services.openFileName("Open", "*.fct"), QFile::encodeName(existing.fileName()).toStdString());

    onNextModal([](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(services.saveFileName("Save as", "*.fct"), std::nullopt);
}

TEST_F(QtServicesTest, InputAndMessageBoxesAreWideEnoughForTheirCaptions) {
    int width = 0;
    int needed = 0;
    // Both variables are captured by reference, so the copies handed to onNextModal() below still
    // write to them.
    const auto measure = [&](QDialog& dialog) {
        width = dialog.width();
        needed = captionWidth(dialog.windowTitle());
        dialog.reject();
    };
    onNextModal(measure);
    services.inputText("Search for a level curve", "Value to search :", "0", 40);
    EXPECT_GE(width, needed);
    onNextModal(measure);
    services.messageBox("Open and merge", "Invalid file.", MessageIcon::Information, MessageButtons::Ok);
    EXPECT_GE(width, needed);
    // Guards the comparison above, which any width would pass if the measured caption were zero
    // wide.
    EXPECT_GT(needed, 0);
}

} // namespace
} // namespace drovan
