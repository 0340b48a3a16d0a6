// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ScriptReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ios>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace drovan::cli {
namespace {

/// The words of a line, a quoted one marked by a leading '@'.
std::vector<std::string> marked(std::span<const ScriptWord> words) {
    std::vector<std::string> result;
    for (const ScriptWord& w : words)
        result.push_back((w.quoted ? "@" : "") + w.text);
    return result;
}

TEST(ScriptReader, SplitsWordsAndQuotes) {
    struct Case {
        std::string_view line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"zoom 0 0 4 4", {"zoom", "0", "0", "4", "4"}},
        {"  move\t1   2  ", {"move", "1", "2"}},
        {R"(answer "two words")", {"answer", "@two words"}},
        {R"(answer "")", {"answer", "@"}},
        {R"(a "say \"hi\"")", {"a", "@say \"hi\""}},
        {R"(a "back\\slash")", {"a", R"(@back\slash)"}},
        // Only \" and \\ are escapes; any other backslash stays as written.
        {R"(a "x\ny\z")", {"a", R"(@x\ny\z)"}},
        // A backslash before a quote outside quotes is an ordinary character, and the quote
        // then opens a quoted part.
        {R"(a b\"c d")", {"a", R"(@b\c d)"}},
        {R"(open C:\dir\f.fct)", {"open", R"(C:\dir\f.fct)"}},
        // Parts that touch form one word.
        {R"("a b"c)", {"@a bc"}},
        {R"(key="x y" z)", {"@key=x y", "z"}},
        {R"("a""b")", {"@ab"}},
        {"#not-a-comment-here", {"#not-a-comment-here"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<ScriptWord> words;
        std::size_t count = 99;
        EXPECT_TRUE(splitWords(c.line, words, count));
        EXPECT_EQ(marked(std::span(words).first(count)), c.words);
    }
}

TEST(ScriptReader, UnclosedQuotesAreReported) {
    for (std::string_view line : {R"(answer "abc)", R"(a "b\")", R"(")", R"(a "b" "c)"}) {
        SCOPED_TRACE(line);
        std::vector<ScriptWord> words;
        std::size_t count = 0;
        EXPECT_FALSE(splitWords(line, words, count));
    }
}

// The word storage is reused from line to line: a shorter line leaves no stale word or text
// of the longer one before it.
TEST(ScriptReader, ReusedWordsCarryNothingOver) {
    std::vector<ScriptWord> words;
    std::size_t count = 0;
    ASSERT_TRUE(splitWords(R"(one "two three" four)", words, count));
    ASSERT_EQ(count, 3u);
    ASSERT_TRUE(splitWords("x", words, count));
    EXPECT_EQ(marked(std::span(words).first(count)), std::vector<std::string>{"x"});
    ASSERT_TRUE(splitWords("   ", words, count));
    EXPECT_EQ(count, 0u);
}

TEST(ScriptReader, SkipsBlankAndCommentLinesAndCountsEveryLine) {
    std::istringstream script(
        "# heading\n\nshow\r\n   \t\n  # indented comment\nmove 1 \"2\"\r\nbad \"quote\nlast");
    ScriptReader reader(script);
    std::vector<std::pair<int, std::vector<std::string>>> commands;
    std::vector<int> unclosed;
    while (true) {
        const ScriptReader::Status status = reader.next();
        if (status == ScriptReader::Status::End) break;
        if (status == ScriptReader::Status::UnclosedQuote)
            unclosed.push_back(reader.lineNumber());
        else
            commands.emplace_back(reader.lineNumber(), marked(reader.words()));
    }
    const std::vector<std::pair<int, std::vector<std::string>>> expected = {
        {3, {"show"}}, {6, {"move", "1", "@2"}}, {8, {"last"}}};
    EXPECT_EQ(commands, expected);
    EXPECT_EQ(unclosed, std::vector<int>{7});
}

/// A stream of `lines` short command lines followed by `fill` bytes without a newline (a
/// device that gives no line end, as /dev/zero gives), then, when `fails`, a read error of
/// the device. Counts the bytes taken.
class DeviceBuffer final : public std::streambuf {
  public:
    DeviceBuffer(int lines, std::size_t fill, bool fails) : m_lines(lines), m_fill(fill), m_fails(fails) {}
    std::size_t taken = 0;

  protected:
    int_type underflow() override {
        if (m_lines > 0) {
            --m_lines;
            m_chunk = "show\n";
        } else if (m_fill > 0) {
            m_chunk.assign(std::min<std::size_t>(m_fill, 4096), 'a');
            m_fill -= m_chunk.size();
        } else if (m_fails) {
            throw std::ios_base::failure("device error");
        } else {
            return traits_type::eof();
        }
        taken += m_chunk.size();
        setg(m_chunk.data(), m_chunk.data(), m_chunk.data() + m_chunk.size());
        return traits_type::to_int_type(m_chunk[0]);
    }

  private:
    int m_lines;
    std::size_t m_fill;
    bool m_fails;
    std::string m_chunk;
};

TEST(ScriptReader, LinesAreBoundedAndReadErrorsReported) {
    constexpr std::size_t Max = ScriptReader::MaxLineLength;
    struct Case {
        const char* what;
        int lines;
        std::size_t fill;
        bool fails;
        ScriptReader::Status last;
    };
    const Case cases[] = {
        {"a line of the longest length", 2, Max, false, ScriptReader::Status::Command},
        {"one byte more", 2, Max + 1, false, ScriptReader::Status::LineTooLong},
        // Far more than the bound: reading stops just past it.
        {"a line without end", 2, 64 * Max, false, ScriptReader::Status::LineTooLong},
        {"a device error after two lines", 2, 0, true, ScriptReader::Status::ReadError},
        {"a device error within a line", 2, 10, true, ScriptReader::Status::ReadError},
        {"a device error at once", 0, 0, true, ScriptReader::Status::ReadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceBuffer device(c.lines, c.fill, c.fails);
        std::istream in(&device);
        ScriptReader reader(in);
        for (int i = 1; i <= c.lines; ++i) {
            ASSERT_EQ(reader.next(), ScriptReader::Status::Command);
            EXPECT_EQ(marked(reader.words()), std::vector<std::string>{"show"});
        }
        EXPECT_EQ(reader.next(), c.last);
        // The line that could not be read is the one named.
        EXPECT_EQ(reader.lineNumber(), c.lines + 1);
        if (c.last == ScriptReader::Status::Command) {
            ASSERT_EQ(reader.words().size(), 1u);
            EXPECT_EQ(reader.words()[0].text.size(), Max);
            EXPECT_EQ(reader.next(), ScriptReader::Status::End);
        }
        EXPECT_LE(device.taken, 5 * static_cast<std::size_t>(c.lines) + Max + 4096);
    }
}

} // namespace
} // namespace drovan::cli
