// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace drovan {

enum class MessageIcon { None, Information, Question, Warning, Error };
enum class MessageButtons { Ok, YesNo, OkCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };
enum class CursorShape { Arrow, Hourglass };

/// What the program asks of the windowing system besides drawing: dialogs, the beep,
/// cursors and the right-button poll of long actions. The desktop window implements it on
/// Qt; a scripted implementation answers from a queue for tests and drovan-cli.
class UserServices {
  public:
    virtual ~UserServices() = default;

    virtual void beep() = 0;
    /// Says in one short line why an input was refused ("Amplitude must be positive"); the
    /// desktop program shows it in the status line for a while.
    virtual void showReason(const std::string& reason) = 0;
    /// A refusal: the beep, and why.
    void refuse(const std::string& reason) {
        beep();
        showReason(reason);
    }
    /// Takes back the reason shown last: the input it was about has been put right.
    virtual void withdrawReason() {}
    virtual MessageAnswer messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                                     MessageButtons buttons) = 0;
    /// One-line input dialog; nullopt when cancelled. The answer holds at most maxLength characters.
    virtual std::optional<std::string> inputText(const std::string& caption, const std::string& prompt,
                                                 const std::string& initial, int maxLength) = 0;
    /// File dialogs with an initial file pattern such as "*.fct"; nullopt when cancelled.
    virtual std::optional<std::string> openFileName(const std::string& caption,
                                                    const std::string& filter) = 0;
    virtual std::optional<std::string> saveFileName(const std::string& caption,
                                                    const std::string& filter) = 0;

    virtual CursorShape cursor() const = 0;
    virtual void setCursor(CursorShape shape) = 0;

    /// Called once per step by long actions: lets paints through, holds back other input,
    /// and reports (consuming it) one right-button press if one is pending.
    virtual bool pollRightButton() = 0;
    /// Called once per step by long actions, beside the right-button poll or in its place
    /// when a press would end nothing: lets paints through, holds back other input, and
    /// reports (consuming it) a request to stop the whole operation (Esc, the "Stop" button),
    /// whatever the stop options say.
    virtual bool pollStop() { return false; }
};

/// Shows the hourglass for the lifetime of the object and then restores the cursor that was
/// there before, so nested long actions restore correctly.
class WaitCursor {
  public:
    explicit WaitCursor(UserServices& services) : m_services(services), m_previous(services.cursor()) {
        services.setCursor(CursorShape::Hourglass);
    }
    ~WaitCursor() { m_services.setCursor(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    UserServices& m_services;
    CursorShape m_previous;
};

} // namespace drovan
