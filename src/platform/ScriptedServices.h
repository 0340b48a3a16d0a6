// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/UserServices.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace drovan {

/// UserServices without a display: dialogs are answered from queues, and everything the
/// program says to the user is recorded (and optionally reported as it happens).
/// With an empty queue a message box answers Ok (or Yes to a question), and input and file
/// dialogs are cancelled (an input dialog that offered its initial text again could ask for
/// ever, as the rename prompt of a merge does while the name is taken).
class ScriptedServices final : public UserServices {
  public:
    /// One line per beep or message, as drovan-cli prints them: "beep", "message: CAPTION: TEXT".
    std::vector<std::string> log;
    /// Called with each new log line.
    std::function<void(const std::string&)> onLog;

    void queueAnswer(MessageAnswer answer) { m_answers.push_back(answer); }
    /// nullopt queues a Cancel of the next input dialog.
    void queueInput(std::optional<std::string> text) { m_inputs.push_back(std::move(text)); }
    void queueFileName(std::optional<std::string> name) { m_fileNames.push_back(std::move(name)); }
    /// Forgets the file names no dialog took.
    void withdrawFileNames() { m_fileNames.clear(); }
    void queueRightButton(int count = 1) { m_rightPresses += count; }
    int pendingRightButtons() const { return m_rightPresses; }
    /// Forgets the queued presses that nothing took.
    void dropRightButtons() { m_rightPresses = 0; }
    /// The stop poll after `polls` more calls answers a request to stop (Esc) once.
    void queueStop(int polls) { m_stopAfter = polls; }
    /// How many times the stop poll was called so far.
    int stopPolls() const { return m_stopPolls; }
    int beeps() const { return m_beeps; }
    /// The prompts of the input dialogs shown so far, in order.
    const std::vector<std::string>& prompts() const { return m_prompts; }

    void beep() override;
    /// Recorded apart from the log: drovan-cli prints beeps and messages, not reasons.
    void showReason(const std::string& reason) override { m_reasons.push_back(reason); }
    /// The reasons of the refusals so far, in order.
    const std::vector<std::string>& reasons() const { return m_reasons; }
    void withdrawReason() override { ++m_withdrawals; }
    /// How many times a reason was taken back.
    int withdrawals() const { return m_withdrawals; }
    MessageAnswer messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                             MessageButtons buttons) override;
    std::optional<std::string> inputText(const std::string& caption, const std::string& prompt,
                                         const std::string& initial, int maxLength) override;
    std::optional<std::string> openFileName(const std::string& caption, const std::string& filter) override;
    std::optional<std::string> saveFileName(const std::string& caption, const std::string& filter) override;
    CursorShape cursor() const override { return m_cursor; }
    void setCursor(CursorShape shape) override { m_cursor = shape; }
    bool pollRightButton() override;
    bool pollStop() override {
        ++m_stopPolls;
        if (m_stopAfter < 0) return false;
        return m_stopAfter-- == 0;
    }

  private:
    void record(std::string line);
    std::optional<std::string> nextFileName();

    std::deque<MessageAnswer> m_answers;
    std::deque<std::optional<std::string>> m_inputs;
    std::deque<std::optional<std::string>> m_fileNames;
    std::vector<std::string> m_prompts;
    std::vector<std::string> m_reasons;
    int m_rightPresses = 0;
    int m_beeps = 0;
    int m_stopAfter = -1;
    int m_stopPolls = 0;
    int m_withdrawals = 0;
    CursorShape m_cursor = CursorShape::Arrow;
};

} // namespace drovan
