// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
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
class ScriptReader {
  public:
    enum class Status { Command, End, UnclosedQuote };

    explicit ScriptReader(std::istream& in) : m_in(in) {}

    /// The next command line; its words are then in words() and its number in lineNumber().
    Status next();
    /// 1-based number of the line last returned.
    int lineNumber() const { return m_lineNumber; }
    std::span<const ScriptWord> words() const { return std::span(m_words).first(m_count); }

  private:
    std::istream& m_in;
    std::string m_line;
    std::vector<ScriptWord> m_words;
    std::size_t m_count = 0;
    int m_lineNumber = 0;
};

} // namespace drovan::cli
