// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ScriptReader.h"

#include <new>
#include <streambuf>
#include <string>

namespace drovan::cli {

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

// Makes one pass with a single index: each outer turn skips blanks and builds one word, and a
// closing quote returns to the word's loop rather than ending it. For `a"b c"d` the plain a, the
// quoted `b c` and the plain d all go into one word, `ab cd`.
bool splitWords(std::string_view line, std::vector<ScriptWord>& words, std::size_t& count) {
    count = 0;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        if (i == line.size()) return true;
        // Grows only when every stored entry is in use; a reused entry still holds an earlier
        // line's word, hence the two resets below.
        if (count == words.size()) words.emplace_back();
        ScriptWord& word = words[count++];
        word.text.clear();
        word.quoted = false;
        while (i < line.size() && !isBlank(line[i])) {
            if (line[i] != '"') {
                word.text += line[i++];
                continue;
            }
            // Set at the opening quote, so `""` counts as quoted although it adds no text.
            word.quoted = true;
            ++i;
            while (true) {
                if (i == line.size()) return false;
                const char c = line[i++];
                if (c == '"') break;
                // The bounds check comes before the look at the next character: a backslash that
                // ends the line is kept as text, and the next turn reports the unclosed quote.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word.text += line[i++];
                    continue;
                }
                word.text += c;
            }
        }
    }
}

ScriptReader::Status ScriptReader::readLine() {
    using Traits = std::char_traits<char>;
    m_line.clear();
    std::streambuf* buffer = m_in.rdbuf();
    // Nothing can be read here, but the number still moves on so that the error names the line
    // that failed.
    if (buffer == nullptr || m_in.bad()) {
        ++m_lineNumber;
        return Status::ReadError;
    }
    // A last line without a newline was already returned as a Command with eofbit set, so the
    // following call ends here.
    if (m_in.eof()) return Status::End;
    // std::getline would grow the line without bound and, when that fails, report the end of
    // the script: the rest of it would be skipped as if it were not there.
    bool started = false;
    try {
        Traits::int_type c = buffer->sbumpc();
        // End of input before any character is no line: a script ending in a newline gets no extra
        // empty line, and the number stays.
        if (Traits::eq_int_type(c, Traits::eof())) {
            addState(std::ios::eofbit);
            return Status::End;
        }
        started = true;
        ++m_lineNumber;
        for (; !Traits::eq_int_type(c, Traits::eof()); c = buffer->sbumpc()) {
            const char ch = Traits::to_char_type(c);
            if (ch == '\n') return Status::Command;
            // Tested after the newline and before storing, so a line of exactly MaxLineLength
            // bytes passes and one more byte is refused.
            if (m_line.size() == MaxLineLength) return Status::LineTooLong;
            m_line.push_back(ch);
        }
        addState(std::ios::eofbit);
        return Status::Command;
    } catch (...) {
        // A device error, or no memory for the line.
        if (!started) ++m_lineNumber;
        addState(std::ios::badbit);
        return Status::ReadError;
    }
}

void ScriptReader::addState(std::ios::iostate state) {
    try {
        m_in.setstate(state);
    } catch (...) {
        // A stream told to throw on that state has it all the same.
    }
}

ScriptReader::Status ScriptReader::next() {
    while (true) {
        const Status read = readLine();
        if (read != Status::Command) return read;
        // Must come before the blank test, which does not count a carriage return as blank;
        // otherwise an empty line ending in one would pass as a command.
        if (!m_line.empty() && m_line.back() == '\r') m_line.pop_back();
        const std::size_t first = m_line.find_first_not_of(" \t");
        if (first == std::string::npos || m_line[first] == '#') continue;
        // The split runs outside readLine's own handler, so running out of memory for the words
        // has to be caught here to keep next() from throwing.
        try {
            return splitWords(m_line, m_words, m_count) ? Status::Command : Status::UnclosedQuote;
        } catch (const std::bad_alloc&) {
            return Status::ReadError;
        }
    }
}

} // namespace drovan::cli
