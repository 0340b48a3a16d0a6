// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ScriptReader.h"

#include <gtest/gtest.h>

#include <sstream>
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

} // namespace
} // namespace drovan::cli
