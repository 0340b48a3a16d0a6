// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CommandDispatcher.h"

#include "window/MenuCommands.h"
#include "window/WindowFixture.h"

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace drovan {
namespace {

// Records which dialog a command opened and answers OK or Cancel as told.
class RecordingDialogs final : public CommandDialogs {
  public:
    // Names are added in the order of the calls, so a test can check the sequence as well as the
    // choice.
    std::vector<std::string> opened;
    // The answer given by both the zoom and the axes dialog until a test changes it.
    bool answerOk = true;

    // The window is left untouched, so a redraw after this call is due to the answer alone.
    bool zoomDialog(PlotWindow&) override {
        opened.push_back("zoom");
        return answerOk;
    }
    bool axesDialog(PlotWindow&) override {
        opened.push_back("axes");
        return answerOk;
    }
    // Returns no answer, so answerOk has no influence on this dialog.
    void functionsDialog(PlotWindow&) override { opened.push_back("functions"); }
};

class CommandDispatch : public testing::WindowFixture {
  protected:
    RecordingDialogs dialogs;
};

TEST_F(CommandDispatch, EachDialogCommandOpensItsDialog) {
    runCommand(window, dialogs, CmdZoom);
    runCommand(window, dialogs, CmdAxes);
    runCommand(window, dialogs, CmdDefine);
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"zoom", "axes", "functions"}));
}

TEST_F(CommandDispatch, OkRedrawsAndCancelDoesNot) {
    for (Command command : {CmdZoom, CmdAxes}) {
        dialogs.answerOk = false;
        // Taken before the Cancel and used again for the OK, which works because the Cancel must
        // leave the count where it was.
        const int before = host.repaints;
        runCommand(window, dialogs, command);
        EXPECT_EQ(host.repaints, before) << command;
        dialogs.answerOk = true;
        runCommand(window, dialogs, command);
        // The number of repaints is left open; an OK must cause at least one.
        EXPECT_GT(host.repaints, before) << command;
    }
}

TEST_F(CommandDispatch, AGreyCommandDoesNothing) {
    // The command is greyed directly, and runCommand has to check this itself before it opens the
    // dialog.
    window.enableCommand(CmdZoom, false);
    runCommand(window, dialogs, CmdZoom);
    EXPECT_TRUE(dialogs.opened.empty());
    // 109 is grey outside trace mode; 101 switches trace mode on and makes it available.
    ASSERT_FALSE(window.commandEnabled(CmdDeleteCurve));
    runCommand(window, dialogs, CmdTrace);
    EXPECT_TRUE(window.traceChecked());
    EXPECT_TRUE(window.commandEnabled(CmdDeleteCurve));
}

TEST_F(CommandDispatch, FileCommandsTakeTheNameOfTheirDialog) {
    // The process number in the name keeps test runs that share the temporary directory from
    // writing to the same file.
    const std::string path = ::testing::TempDir() + "dispatch-" + std::to_string(::getpid()) + ".fct";
    // A leftover file of that name would make the check after saving pass without a save.
    std::filesystem::remove(path);
    // The queued name stands for the user's choice in the next file dialog.
    services.queueFileName(path);
    runCommand(window, dialogs, CmdSaveAs);
    EXPECT_TRUE(std::filesystem::exists(path));
    services.queueFileName(path + ".missing");
    runCommand(window, dialogs, CmdOpen);
    // Reading the last entry of an empty log is undefined, so the test stops here if there is
    // none.
    ASSERT_FALSE(services.log.empty());
    EXPECT_EQ(services.log.back(), "message: Open: Invalid file.");
    // File names come through the services, so neither file command may touch the dialogs recorded
    // here.
    EXPECT_TRUE(dialogs.opened.empty());
    std::filesystem::remove(path);
}

} // namespace
} // namespace drovan
