// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <ios>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drovan::cli {

/// One word of a script line.
struct ScriptWord {
    std::string text;
    /// True when any part of the word was written in double quotes: `answer "cancel"` types
    /// the text cancel, where `answer cancel` presses Cancel.
    bool quoted = false;
};

/// Splits one line into words. Words are separated by spaces or tabs. A double quote opens a
/// quoted part that runs to the next unescaped double quote and may hold blanks; inside it
/// `\"` stands for a quote and `\\` for a backslash, any other backslash is kept as written.
/// Quoted and plain parts that touch form one word, so `"a b"c` is the word `a bc` and `""`
/// is an empty word. Outside quotes a backslash is an ordinary character.
/// `words` is reused: its first `count` entries are the words, the rest keep their storage
/// for the next line, so a script of short lines allocates nothing after its first lines.
/// Returns false, with the words so far, when a quote is not closed.
bool splitWords(std::string_view line, std::vector<ScriptWord>& words, std::size_t& count);

/// Reads a script one command line at a time: blank lines and lines whose first non-blank
/// character is `#` are skipped, and a carriage return ending a line is dropped.
/// A line longer than MaxLineLength bytes is refused as soon as it passes the bound, so a
/// line without end (from /dev/zero, say) costs no more memory than that.
class ScriptReader {
  public:
    /// LineTooLong and ReadError end the script: the rest of it cannot be read.
    enum class Status { Command, End, UnclosedQuote, LineTooLong, ReadError };
    static constexpr std::size_t MaxLineLength = std::size_t{1} << 20;

    explicit ScriptReader(std::istream& in) : m_in(in) {}

    /// The next command line; its words are then in words() and its number in lineNumber().
    /// Reading never throws: a stream that fails (an error of the device, no memory left)
    /// gives ReadError.
    Status next();
    /// 1-based number of the line last returned (for LineTooLong and ReadError, of the line
    /// that could not be read).
    int lineNumber() const { return m_lineNumber; }
    std::span<const ScriptWord> words() const { return std::span(m_words).first(m_count); }

  private:
    /// One line into m_line, without its newline: Command, End, LineTooLong or ReadError.
    Status readLine();
    /// Sets the stream's state without throwing.
    void addState(std::ios::iostate state);

    std::istream& m_in;
    std::string m_line;
    std::vector<ScriptWord> m_words;
    std::size_t m_count = 0;
    int m_lineNumber = 0;
};

} // namespace drovan::cli
