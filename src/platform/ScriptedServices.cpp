// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ScriptedServices.h"

namespace drovan {

// Plays the user from queues: each dialog takes the oldest queued reply, and beeps and message
// boxes pass through record(), which stores the line before onLog sees it. Replies must therefore
// be queued before the dialog that takes them opens.
void ScriptedServices::record(std::string line) {
    log.push_back(std::move(line));
    if (onLog) onLog(log.back());
}

void ScriptedServices::beep() {
    ++m_beeps;
    record("beep");
}

MessageAnswer ScriptedServices::messageBox(const std::string& caption, const std::string& text, MessageIcon,
                                           MessageButtons buttons) {
    record("message: " + caption + ": " + text);
    // A queued answer is returned whatever buttons the box offers; only the fallback looks at
    // them.
    if (!m_answers.empty()) {
        MessageAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

std::optional<std::string> ScriptedServices::inputText(const std::string&, const std::string& prompt,
                                                       const std::string&, int maxLength) {
    m_prompts.push_back(prompt);
    std::optional<std::string> answer;
    if (!m_inputs.empty()) {
        answer = std::move(m_inputs.front());
        m_inputs.pop_front();
    }
    // A negative maxLength means no limit; with 3, "abcde" comes back as "abc".
    if (answer && maxLength >= 0 && answer->size() > static_cast<std::size_t>(maxLength))
        answer->resize(maxLength);
    return answer;
}

// Open and save dialogs share this queue, so names must be queued in the order the dialogs appear;
// a queued nullopt cancels just one.
std::optional<std::string> ScriptedServices::nextFileName() {
    if (m_fileNames.empty()) return std::nullopt;
    std::optional<std::string> name = std::move(m_fileNames.front());
    m_fileNames.pop_front();
    return name;
}

std::optional<std::string> ScriptedServices::openFileName(const std::string&, const std::string&) {
    return nextFileName();
}

std::optional<std::string> ScriptedServices::saveFileName(const std::string&, const std::string&) {
    return nextFileName();
}

bool ScriptedServices::pollRightButton() {
    // Two queued presses give true, true, then false.
    if (m_rightPresses <= 0) return false;
    --m_rightPresses;
    return true;
}

} // namespace drovan
