// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ScriptReader.h"
#include "cli/core/CliArguments.h"
#include "platform/ForwardingServices.h"
#include "platform/ScriptedServices.h"
#include "platform/UserServices.h"
#include "window/CommandDispatcher.h"
#include "window/PlotWindow.h"
#include "window/ScriptedHost.h"

#include <deque>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace drovan::cli {

/// A script line that cannot be run (unknown command, wrong arguments), or a command whose
/// own operation failed (a PNG file that cannot be written: status 1).
class ScriptError : public std::runtime_error {
  public:
    explicit ScriptError(const std::string& what, int status = ExitUsage)
        : std::runtime_error(what), m_status(status) {}
    int status() const { return m_status; }

  private:
    int m_status;
};

/// The user services of a script run: ScriptedServices for everything, with one queue of the
/// answers that `answer` gave, taken in script order by the next input dialog or question.
/// - An input dialog takes the next answer: its text, or Cancel. With none queued it is
///   cancelled, so a prompt that repeats until the name is new (Open and merge) cannot loop.
/// - A Yes/No question takes the next answer: the text "yes" is Yes, any other text and
///   Cancel are No; with none queued it is answered Yes. An OK/Cancel box maps "cancel" or
///   Cancel to Cancel and any other text to OK. A box with the OK button alone takes no answer.
class ScriptAnswers final : public ForwardingServices {
  public:
    explicit ScriptAnswers(ScriptedServices& scripted) : ForwardingServices(scripted), m_scripted(scripted) {}

    /// nullopt queues a Cancel.
    void queue(std::optional<std::string> answer) { m_answers.push_back(std::move(answer)); }
    std::size_t pending() const { return m_answers.size(); }
    /// Runs `action` with `answer` ahead of every queued answer, for a dialog that the command
    /// itself answers (the name of a new function, the delete question); when no dialog took
    /// it, it is withdrawn.
    template <typename Action> void answerFirst(std::optional<std::string> answer, Action action) {
        m_answers.push_front(std::move(answer));
        const std::size_t queued = m_answers.size();
        action();
        if (m_answers.size() == queued) m_answers.pop_front();
    }

    MessageAnswer messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                             MessageButtons buttons) override;
    std::optional<std::string> inputText(const std::string& caption, const std::string& prompt,
                                         const std::string& initial, int maxLength) override;
    void setCursor(CursorShape shape) override {
        if (shape == CursorShape::Hourglass) m_waited = true;
        m_scripted.setCursor(shape);
    }
    bool pollRightButton() override {
        m_polled = true;
        return m_scripted.pollRightButton();
    }

    /// Starts watching one command: whether it polls the right button and whether it shows
    /// the hourglass (the mark of a long action).
    void beginCommand() { m_polled = m_waited = false; }
    bool polled() const { return m_polled; }
    bool waited() const { return m_waited; }

  private:
    ScriptedServices& m_scripted;
    std::deque<std::optional<std::string>> m_answers;
    bool m_polled = false;
    bool m_waited = false;
};

/// The dialogs of the menu commands in a script run: the command that opens one sets what
/// fills it, then runs; a dialog that the command did not fill is cancelled.
class ScriptDialogs final : public CommandDialogs {
  public:
    std::function<bool(PlotWindow&)> zoom;
    std::function<bool(PlotWindow&)> axes;
    std::function<void(PlotWindow&)> functions;

    bool zoomDialog(PlotWindow& window) override { return zoom && zoom(window); }
    bool axesDialog(PlotWindow& window) override { return axes && axes(window); }
    void functionsDialog(PlotWindow& window) override {
        if (functions) functions(window);
    }
};

/// The main window of a script run, started as the desktop program starts it (client area
/// 580 x 440), printing on `out`, one line each as it happens, every beep ("beep"), message
/// box ("message: CAPTION: TEXT") and change of the status line ("status: TEXT").
class ScriptSession {
  public:
    explicit ScriptSession(std::ostream& out);
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;

    /// Runs one command line (words()[0] is the command). Throws ScriptError when the line
    /// cannot be run; what the commands did before stays done.
    void run(std::span<const ScriptWord> words);

    PlotWindow& window() { return m_window; }
    ScriptedServices& scripted() { return m_scripted; }
    ScriptAnswers& answers() { return m_answers; }
    ScriptedHost& host() { return m_host; }
    ScriptDialogs& dialogs() { return m_dialogs; }
    /// The menu command with that number, through the window's command dispatcher; the
    /// dialogs the command filled are forgotten afterwards.
    void runCommand(Command command);
    std::ostream& out() { return m_out; }

  private:
    void say(std::string_view line);

    std::ostream& m_out;
    ScriptedServices m_scripted;
    ScriptAnswers m_answers{m_scripted};
    ScriptedHost m_host;
    StillClock m_clock;
    PlotWindow m_window{m_answers, m_host};
    ScriptDialogs m_dialogs;
    std::string m_lastStatus;
};

/// Runs every command line of the script in the session. A line that cannot be run prints
/// "NAME:LINE: error: ..." on `err` and ends the run with its status (2, or 1 when the
/// command's own operation failed); otherwise 0.
int runScript(ScriptSession& session, std::istream& script, std::string_view name, std::ostream& err);
/// The same in a fresh session printing on `out`.
int runScript(std::istream& script, std::string_view name, std::ostream& out, std::ostream& err);

/// drovan-cli run SCRIPT|-, given the arguments after "run".
int runRunCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace drovan::cli
