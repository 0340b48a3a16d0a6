// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/UserServices.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace drovan {

/// A text of the core (marked with DROVAN_TEXT) in the user's language: its translation by
/// the installed translators, the text itself when there is none. The core's texts are
/// marked at namespace scope, where the translation tools put them in the context "drovan",
/// "drovan::text" or (after a declaration of a std:: type) "std".
QString translatedText(const std::string& text);

/// UserServices on Qt Widgets: message boxes, a one-line input dialog, file dialogs, the
/// application's override cursor and the right-button poll of long actions.
///
/// Long actions. The core runs a tracing inside the handler of the event that started it and
/// says neither when it starts nor when it ends, so an action is what runs from the first
/// pollRightButton to the return into an event loop:
/// - the first poll installs an application-wide event filter and arms a zero-delay timer;
/// - while the filter is installed, right-button presses reaching a window are counted and
///   taken out of the queue (their releases too); Esc, and a left press on the stop button
///   (setStopButton), are taken as a request to stop; every other user input reaching a window
///   (mouse presses and moves, wheel, keys, touch, tablet, close requests) is dropped, and no
///   shortcut fires. Left and middle button releases go through, so that the widget that got
///   the press (often the one that started the action) is released. Paints, timers and posted
///   events go through;
/// - the action ends when the timer fires outside a poll (control is back in an event loop),
///   when the outermost WaitCursor puts the arrow back, or before a dialog is shown (a dialog
///   needs its input). Right presses not consumed by then are forgotten. Events processed
///   by anyone else during the action count as that return (nothing in the program does so;
///   QTest's input helpers do).
/// Dropped input is not replayed later: a click or a key typed during a tracing would act on
/// whatever state the tracing left, possibly under a dialog that opened meanwhile.
///
/// Cost. A poll reads a monotonic clock and processes events at most every PollInterval
/// milliseconds, so once per traced point is affordable; a right press that the filter already
/// counted is returned at once.
class QtServices final : public QObject, public UserServices {
    Q_OBJECT

  public:
    static constexpr int PollInterval = 10;

    /// Dialogs are shown over dialogParent (which may be null and may change).
    explicit QtServices(QWidget* dialogParent = nullptr);
    ~QtServices() override;
    QtServices(const QtServices&) = delete;
    QtServices& operator=(const QtServices&) = delete;

    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }
    QWidget* dialogParent() const { return m_dialogParent; }

    /// Shows the dialogs of the services (when there are any) over another window while it
    /// lives: the prompts and boxes of a tool window come back to it when they close.
    class DialogParentScope {
      public:
        DialogParentScope(QtServices* services, QWidget* parent)
            : m_services(services), m_previous(services ? services->m_dialogParent : nullptr) {
            if (services) services->m_dialogParent = parent;
        }
        ~DialogParentScope() {
            if (m_services) m_services->m_dialogParent = m_previous;
        }
        DialogParentScope(const DialogParentScope&) = delete;
        DialogParentScope& operator=(const DialogParentScope&) = delete;

      private:
        QtServices* m_services;
        QPointer<QWidget> m_previous;
    };

    void beep() override;
    /// Hands the reason to onReason (the main window's status line); withdrawReason hands it
    /// an empty text.
    void showReason(const std::string& reason) override;
    void withdrawReason() override;
    std::function<void(const QString&)> onReason;
    MessageAnswer messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                             MessageButtons buttons) override;
    /// The answer's UTF-8 form holds at most maxLength bytes; whole characters are cut.
    std::optional<std::string> inputText(const std::string& caption, const std::string& prompt,
                                         const std::string& initial, int maxLength) override;
    /// filter is a pattern such as "*.fct".
    std::optional<std::string> openFileName(const std::string& caption, const std::string& filter) override;
    /// As openFileName; a name typed without an extension gets the filter's ("*.bmp" gives
    /// ".bmp"), and an existing file is only replaced after the user confirms.
    std::optional<std::string> saveFileName(const std::string& caption, const std::string& filter) override;

    CursorShape cursor() const override { return m_cursor; }
    /// Hourglass pushes Qt's wait cursor as the application's override cursor, Arrow removes it.
    void setCursor(CursorShape shape) override;

    bool pollRightButton() override;
    /// Processes pending events as pollRightButton does, without taking a right press.
    bool pollStop() override;
    /// The button whose left press asks a long action to stop (shown by its window while one
    /// runs); null for none.
    void setStopButton(QWidget* button) { m_stopButton = button; }

    /// A long action is running: its first poll has come, its end not yet.
    bool actionRunning() const { return m_actionRunning; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class DialogScope;

    void beginAction();
    void endAction();
    void timerFired();
    void processPendingEvents();
    /// Whether the mouse press is a left press on the visible stop button.
    bool onStopButton(const QEvent* event) const;

    QPointer<QWidget> m_dialogParent;
    CursorShape m_cursor = CursorShape::Arrow;
    bool m_actionRunning = false;
    bool m_polling = false;
    int m_rightPresses = 0;
    bool m_stopAsked = false;
    QPointer<QWidget> m_stopButton;
    QElapsedTimer m_sinceProcessed;
    QTimer m_endTimer;
};

} // namespace drovan
