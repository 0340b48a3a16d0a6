// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ScriptReader.h"

namespace drovan::cli {

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

bool splitWords(std::string_view line, std::vector<ScriptWord>& words, std::size_t& count) {
    count = 0;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        if (i == line.size()) return true;
        if (count == words.size()) words.emplace_back();
        ScriptWord& word = words[count++];
        word.text.clear();
        word.quoted = false;
        while (i < line.size() && !isBlank(line[i])) {
            if (line[i] != '"') {
                word.text += line[i++];
                continue;
            }
            word.quoted = true;
            ++i;
            while (true) {
                if (i == line.size()) return false;
                const char c = line[i++];
                if (c == '"') break;
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word.text += line[i++];
                    continue;
                }
                word.text += c;
            }
        }
    }
}

ScriptReader::Status ScriptReader::next() {
    while (std::getline(m_in, m_line)) {
        ++m_lineNumber;
        if (!m_line.empty() && m_line.back() == '\r') m_line.pop_back();
        const std::size_t first = m_line.find_first_not_of(" \t");
        if (first == std::string::npos || m_line[first] == '#') continue;
        return splitWords(m_line, m_words, m_count) ? Status::Command : Status::UnclosedQuote;
    }
    return Status::End;
}

} // namespace drovan::cli
