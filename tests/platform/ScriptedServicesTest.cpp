// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ScriptedServices.h"

#include <gtest/gtest.h>

namespace drovan {
namespace {

TEST(ScriptedServices, MessageBoxesAnswerFromTheQueueThenByDefault) {
    ScriptedServices services;
    std::vector<std::string> reported;
    services.onLog = [&reported](const std::string& line) { reported.push_back(line); };
    services.queueAnswer(MessageAnswer::No);
    services.queueAnswer(MessageAnswer::Cancel);
    EXPECT_EQ(services.messageBox("Delete", "Sure?", MessageIcon::Question, MessageButtons::YesNo),
              MessageAnswer::No);
    // A queued answer is returned even if the box has no such button: Cancel comes back from a box
    // that offers only Ok.
    EXPECT_EQ(services.messageBox("Open", "Invalid file.", MessageIcon::Information, MessageButtons::Ok),
              MessageAnswer::Cancel);
    // Both queued answers are used up, so the default now follows the button set: Yes for YesNo,
    // Ok for OkCancel.
    EXPECT_EQ(services.messageBox("Delete", "Sure?", MessageIcon::Question, MessageButtons::YesNo),
              MessageAnswer::Yes);
    EXPECT_EQ(services.messageBox("Save", "Replace?", MessageIcon::Warning, MessageButtons::OkCancel),
              MessageAnswer::Ok);
    services.beep();
    const std::vector<std::string> expected = {"message: Delete: Sure?", "message: Open: Invalid file.",
                                               "message: Delete: Sure?", "message: Save: Replace?", "beep"};
    EXPECT_EQ(services.log, expected);
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(services.beeps(), 1);
}

TEST(ScriptedServices, InputDialogsAnswerQueuedTextOrCancel) {
    ScriptedServices services;
    services.queueInput("abcdef");
    services.queueInput(std::nullopt);
    // The last argument caps the length of the reply: six queued characters are cut to four.
    EXPECT_EQ(services.inputText("New function", "Name", "f", 4), "abcd");
    EXPECT_EQ(services.inputText("New function", "Name", "f", 4), std::nullopt);
    services.queueInput("longname");
    EXPECT_EQ(services.inputText("Rename a function", "New name", "g1", 3), "lon");
    // With nothing queued the dialog counts as cancelled; the initial text "g1" is not returned.
    EXPECT_EQ(services.inputText("Rename a function", "New name", "g1", 10), std::nullopt);
    EXPECT_EQ(services.prompts(), (std::vector<std::string>{"Name", "Name", "New name", "New name"}));
    EXPECT_TRUE(services.log.empty());
}

TEST(ScriptedServices, FileDialogsShareOneQueueAndCancelWhenItIsEmpty) {
    ScriptedServices services;
    services.queueFileName("a.fct");
    services.queueFileName(std::nullopt);
    services.queueFileName("b.bmp");
    EXPECT_EQ(services.openFileName("Open", "*.fct"), "a.fct");
    // A queued nullopt cancels just this one dialog, and the next call still gets "b.bmp".
    EXPECT_EQ(services.saveFileName("Save", "*.fct"), std::nullopt);
    EXPECT_EQ(services.saveFileName("Save as bitmap", "*.bmp"), "b.bmp");
    EXPECT_EQ(services.openFileName("Open", "*.fct"), std::nullopt);
}

TEST(ScriptedServices, RightButtonPressesAreConsumedOneAtATime) {
    ScriptedServices services;
    EXPECT_FALSE(services.pollRightButton());
    services.queueRightButton();
    // The argument is a number of presses added to those pending: 1 + 2 = 3.
    services.queueRightButton(2);
    EXPECT_EQ(services.pendingRightButtons(), 3);
    EXPECT_TRUE(services.pollRightButton());
    EXPECT_TRUE(services.pollRightButton());
    EXPECT_TRUE(services.pollRightButton());
    EXPECT_FALSE(services.pollRightButton());
    EXPECT_EQ(services.pendingRightButtons(), 0);
}

TEST(ScriptedServices, NestedWaitCursorsRestoreTheirPredecessor) {
    ScriptedServices services;
    EXPECT_EQ(services.cursor(), CursorShape::Arrow);
    {
        WaitCursor outer(services);
        EXPECT_EQ(services.cursor(), CursorShape::Hourglass);
        {
            WaitCursor inner(services);
            EXPECT_EQ(services.cursor(), CursorShape::Hourglass);
        }
        // The inner guard puts back the shape it found, the hourglass, so ending it must not bring
        // back the arrow early.
        EXPECT_EQ(services.cursor(), CursorShape::Hourglass);
    }
    EXPECT_EQ(services.cursor(), CursorShape::Arrow);
}

} // namespace
} // namespace drovan
