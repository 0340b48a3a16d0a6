// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/core/ExprCommand.h"

#include "cli/core/CliArguments.h"
#include "expr/ExprNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace drovan::cli {
namespace {

// Runs the expr command in-process and checks its exit status, standard output and error text. The
// tests are mostly tables: a row's arguments go through runExpr, which returns all three results
// in a CommandResult, and a loop compares them with what the row expects. The expected output is
// compared as exact text, so spacing, line order and the digits of a number are all pinned. Runs
// share nothing on the test's side, since each gets its own streams. The last test skips the
// command and calls the number readers it includes directly.
struct CommandResult {
    int status;
    std::string out;
    std::string err;
};

// The arguments are views and are not copied, so the text behind them must live until the command
// returns; the tables pass string literals, which do.
CommandResult runExpr(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    const int status = runExprCommand(args, out, err);
    return {status, out.str(), err.str()};
}

// Brackets keep empty arguments and stray blanks visible in a failure's trace: the row with "x=1 "
// reads [--set][x=1 ][x], and an empty name reads [].
std::string joined(const std::vector<std::string_view>& args) {
    std::string text;
    for (std::string_view a : args)
        text += "[" + std::string(a) + "]";
    return text;
}

struct OutputCase {
    std::vector<std::string_view> args;
    std::string out;
};

// The order of the lines is fixed by their kind, not by the options: the fourth row gives --total
// and --sweep first and still gets value, derivative, totals, sweep. Only several --derive options
// keep the order they were given in, as the second row shows with y before x.
TEST(ExprCommand, PrintsTheLinesInOrder) {
    // Two sweeps worked out: x=1:2:2 visits 1 and 1.5, so x*2 gives 2 and 3 with sum 5, and TO
    // itself is not visited. x=-1:1:4 visits -1, -0.5, 0 and 0.5; 1/x is undefined at 0, which
    // leaves -1, -2 and 2, so defined=3 and sum=-1. After "--" a formula may begin with a minus.
    const OutputCase cases[] = {
        {{"x^2", "--derive", "x", "--set", "x=3"},
         "printed: x^2\nerror: no\nvalue: 9\nd/dx: 2*x\nd/dx value: 6\n"},
        {{"--set", "x=2", "--set", "y=5", "--derive", "y", "--derive", "x", "x*y"},
         "printed: x*y\nerror: no\nvalue: 10\nd/dy: x\nd/dy value: 2\nd/dx: y\nd/dx value: 5\n"},
        {{"--set", "x=3", "--set", "y=4", "--set", "r=5", "--total", "r"},
         "printed: r\nerror: no\nvalue: 5\n"
         "total d/dx: x/r\ntotal d/dx value: 0.6\ntotal d/dy: y/r\ntotal d/dy value: 0.8\n"},
        {{"--total", "--derive", "x", "--sweep", "x=1:2:2", "--set", "x=3", "x*2"},
         "printed: x*2\nerror: no\nvalue: 6\nd/dx: 2\nd/dx value: 2\n"
         "total d/dx: 2\ntotal d/dx value: 2\ntotal d/dy: 0\ntotal d/dy value: 0\n"
         "sweep: count=2 defined=2 sum=5 min=2 max=3\n"},
        {{"--sweep", "x=-1:1:4", "1/x"},
         "printed: 1/x\nerror: no\nvalue: undefined\nsweep: count=4 defined=3 sum=-1 min=-2 max=2\n"},
        {{"--set", "x=2", "--", "-x^2"}, "printed: -x^2\nerror: no\nvalue: -4\n"},
        {{"--set", "x=2", "--", "--x"}, "printed: --x\nerror: no\nvalue: 2\n"},
        {{"x", "--set", "x=1.5"}, "printed: x\nerror: no\nvalue: 1.5\n"},
        {{"2x sin x"}, "printed: 2*x*(sin x)\nerror: no\nvalue: 0\n"},
        {{"1/3"}, "printed: 1/3\nerror: no\nvalue: 0.333333333333333333\n"},
        {{"x,y", "--set", "y=1"}, "printed: x , y\nerror: no\nvalue: undefined\n"},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const CommandResult run = runExpr(c.args);
        EXPECT_EQ(run.status, ExitSuccess);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

// Classic unless told: the answers scripts rely on stay as they were. Values to 18 digits
// from a multiple-precision evaluation.
TEST(ExprCommand, SyntaxChoosesTheReading) {
    // At x=2 the classic reading takes the whole of (x)/x as the argument, giving sin 1 =
    // 0.841..., while the standard one divides afterwards, giving sin(2)/2 = 0.454.... The name e
    // is a number only in the standard reading, and 1e3 is an error there although --set accepts
    // exponents.
    const OutputCase cases[] = {
        {{"--set", "x=2", "sin(x)/x"}, "printed: sin(x/x)\nerror: no\nvalue: 0.841470984807896507\n"},
        {{"--syntax", "classic", "--set", "x=2", "sin(x)/x"},
         "printed: sin(x/x)\nerror: no\nvalue: 0.841470984807896507\n"},
        {{"--syntax", "standard", "--set", "x=2", "sin(x)/x"},
         "printed: (sin x)/x\nerror: no\nvalue: 0.454648713412840848\n"},
        {{"--set", "x=2", "--syntax", "standard", "sin(x)^2", "--derive", "x"},
         "printed: (sin x)^2\nerror: no\nvalue: 0.826821810431805957\n"
         "d/dx: 2*(cos x)*(sin x)\nd/dx value: -0.756802495307928251\n"},
        {{"--syntax", "standard", "e^x", "--set", "x=1"},
         "printed: 2.71828182845904524^x\nerror: no\nvalue: 2.71828182845904524\n"},
        {{"e^x"}, "printed: (Error)^x\nerror: yes\nvalue: undefined\n"},
        {{"--syntax", "standard", "1e3"}, "printed: Error\nerror: yes\nvalue: undefined\n"},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const CommandResult run = runExpr(c.args);
        EXPECT_EQ(run.status, ExitSuccess);
        EXPECT_EQ(run.out, c.out);
    }
    EXPECT_EQ(runExpr({"--syntax", "modern", "x"}).err,
              "drovan-cli: --syntax: expected standard or classic, got 'modern'\n");
    // A second --syntax is refused instead of overriding the first, unlike a repeated --set, where
    // the last value counts.
    EXPECT_EQ(runExpr({"--syntax", "standard", "--syntax", "classic", "x"}).status, ExitUsage);
}

// A formula with a mistake still exits with success, so a caller has to read the "error:" line to
// learn of it; the exit status speaks only for the command line.
TEST(ExprCommand, FormulasThatDoNotParseAreNotUsageErrors) {
    // An Error part counts as 0 when derived: x+Error has the derivative 1, and a formula that is
    // Error as a whole has 0. The --vars row fails because x is not in the list, not because of
    // its form.
    const OutputCase cases[] = {
        {{"x+"}, "printed: x+Error\nerror: yes\nvalue: undefined\n"},
        {{""}, "printed: Error\nerror: yes\nvalue: undefined\n"},
        {{"-"}, "printed: -Error\nerror: yes\nvalue: undefined\n"},
        {{"--vars", "t", "x"}, "printed: Error\nerror: yes\nvalue: undefined\n"},
        {{"(x", "--derive", "x"}, "printed: Error\nerror: yes\nvalue: undefined\nd/dx: 0\nd/dx value: 0\n"},
        {{"--derive", "x", "x+"}, "printed: x+Error\nerror: yes\nvalue: undefined\nd/dx: 1\nd/dx value: 1\n"},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const CommandResult run = runExpr(c.args);
        EXPECT_EQ(run.status, ExitSuccess);
        EXPECT_EQ(run.out, c.out);
    }
}

// The list decides which names the parser knows, and the first listed name wins.
TEST(ExprCommand, VariableListAndCells) {
    // Positive infinity is the mark for undefined, so inf and the overflowing 1e99999 print as
    // undefined while -inf prints as itself. A nan survives only when the variable is printed
    // alone; x+1 turns it into undefined. A variable that was not set is 0. Leaving a out of
    // --vars makes it unknown, hence x*Error.
    const OutputCase cases[] = {
        {{"--vars", "t", "--set", "t=2", "t^3"}, "printed: t^3\nerror: no\nvalue: 8\n"},
        {{"--vars", "y,x", "--set", "x=2", "--set", "y=3", "x-y"}, "printed: x-y\nerror: no\nvalue: -1\n"},
        {{"--vars", "x,t", "--set", "x=2", "x*a"}, "printed: x*Error\nerror: yes\nvalue: undefined\n"},
        {{"--set", "a=2", "--set", "a=7", "a"}, "printed: a\nerror: no\nvalue: 7\n"},
        {{"--set", "x=inf", "x"}, "printed: x\nerror: no\nvalue: undefined\n"},
        {{"--set", "x=-inf", "x"}, "printed: x\nerror: no\nvalue: -inf\n"},
        {{"--set", "x=nan", "x"}, "printed: x\nerror: no\nvalue: nan\n"},
        {{"--set", "x=nan", "x+1"}, "printed: x+1\nerror: no\nvalue: undefined\n"},
        {{"--set", "x=1e99999", "x"}, "printed: x\nerror: no\nvalue: undefined\n"},
        {{"--set", "y=0x1p-2", "y"}, "printed: y\nerror: no\nvalue: 0.25\n"},
        {{"y"}, "printed: y\nerror: no\nvalue: 0\n"},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const CommandResult run = runExpr(c.args);
        EXPECT_EQ(run.status, ExitSuccess);
        EXPECT_EQ(run.out, c.out);
    }
}

// Formats the expected numbers with formatValue, so a sum computed here in long double can be
// compared as text to the last printed digit. The literal sweep lines in the first test check the
// format itself.
std::string sweepLine(int count, int defined, long double sum, long double min, long double max) {
    return "sweep: count=" + std::to_string(count) + " defined=" + std::to_string(defined) +
           " sum=" + formatValue(sum) + " min=" + formatValue(min) + " max=" + formatValue(max) + "\n";
}

// The search starts before the closing newline, so it finds the one that ends the line before: for
// "a\nb\n" it starts at index 2, finds index 1 and returns "b\n". With a single line nothing is
// found, and npos + 1 wraps to 0, which returns the whole text.
std::string lastLine(const std::string& text) {
    const std::size_t end = text.size() - 1;
    return text.substr(text.rfind('\n', end - 1) + 1);
}

TEST(ExprCommand, SweepSummaries) {
    struct SweepCase {
        std::vector<std::string_view> args;
        std::string line;
    };
    // Each point is FROM + (i·(TO − FROM))/COUNT afresh, never a running sum of steps.
    long double sevenths = 0;
    // Adds the points from the first to the last with the same expression as the comment above,
    // because another order or grouping could round differently and change the last digits.
    for (int i = 0; i < 7; ++i)
        sevenths += 0.1L + (i * (0.8L - 0.1L)) / 7;
    // With a count of 0, or with no defined point, the sum is 0 and min and max are undefined. log
    // x over -2, -1, 0, 1 is defined only at 1, where it is 0. A sweep may run downwards: 4:0:4
    // visits 4, 3, 2, 1. Its numbers are read as prefixes, so 0abc is 0 and 3junk is 3. Sweeping y
    // leaves x at its cell value, so the formula x gives 0 four times.
    const SweepCase cases[] = {
        {{"--sweep", "x=0.1:0.8:7", "x"}, sweepLine(7, 7, sevenths, 0.1L, 0.1L + (6 * (0.8L - 0.1L)) / 7)},
        {{"--sweep", "x=0:1:0", "x"}, sweepLine(0, 0, 0, UndefinedValue, UndefinedValue)},
        {{"--sweep", "x=-2:2:4", "log x"}, sweepLine(4, 1, 0, 0, 0)},
        {{"--sweep", "x=-2:2:4", "sqrt(x-5)"}, sweepLine(4, 0, 0, UndefinedValue, UndefinedValue)},
        {{"--sweep", "t=4:0:4", "t"}, sweepLine(4, 4, 10, 1, 4)},
        {{"--sweep", "x=0abc:1.5e0xyz:2", "x"}, sweepLine(2, 2, 0.75L, 0, 0.75L)},
        {{"--sweep", "x=0:1:1e1", "1"}, sweepLine(10, 10, 10, 1, 1)},
        {{"--sweep", "x=0:1:3junk", "1"}, sweepLine(3, 3, 3, 1, 1)},
        {{"--sweep", "x=nan:1:2", "x+1"}, sweepLine(2, 0, 0, UndefinedValue, UndefinedValue)},
        {{"--sweep", "y=0:1:4", "x"}, sweepLine(4, 4, 0, 0, 0)},
        {{"--set", "x=5", "--sweep", "x=0:1:2", "x"}, sweepLine(2, 2, 0.5L, 0, 0.5L)},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const CommandResult run = runExpr(c.args);
        EXPECT_EQ(run.status, ExitSuccess);
        // The sweep summary comes last in the output, so the lines before it need no expected text
        // here.
        EXPECT_EQ(lastLine(run.out), c.line);
    }
    // The value line sees the cells as --set left them, not as the sweep leaves them.
    EXPECT_NE(runExpr({"--set", "x=5", "--sweep", "x=0:1:2", "x"}).out.find("value: 5\n"), std::string::npos);
}

struct UsageCase {
    std::vector<std::string_view> args;
    std::string_view named; // a piece of the message that shows which mistake was found
};

TEST(ExprCommand, UsageErrorsPrintOneLineAndNothingOnStandardOutput) {
    // Values of --set must be numbers to their last character, so "3abc" and "1 " fail, although a
    // sweep's ends may have trailing text. COUNT has to be a whole number that is neither negative
    // nor huge. After "--" a further word is an extra formula, even if it looks like an option.
    // Names are case-sensitive, and "xy" is one unknown name, not two known ones.
    const UsageCase cases[] = {
        {{}, "missing FORMULA"},
        {{"--set", "x=1"}, "missing FORMULA"},
        {{"x", "y"}, "'y'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--", "-x", "--total"}, "'--total'"},
        {{"--frob", "x"}, "'--frob'"},
        {{"--set=x=1", "x"}, "'--set=x=1'"},
        {{"x", "--set"}, "missing argument for --set"},
        {{"x", "--vars"}, "missing argument for --vars"},
        {{"x", "--derive"}, "missing argument for --derive"},
        {{"x", "--sweep"}, "missing argument for --sweep"},
        {{"--set", "x", "x"}, "NAME=VALUE"},
        {{"--set", "z=1", "x"}, "'z'"},
        {{"--set", "X=1", "x"}, "'X'"},
        {{"--set", "x=3abc", "x"}, "'3abc'"},
        {{"--set", "x=", "x"}, "malformed number ''"},
        {{"--set", "x=1 ", "x"}, "'1 '"},
        {{"--vars", "", "x"}, "unknown variable ''"},
        {{"--vars", "x,,y", "x"}, "unknown variable ''"},
        {{"--vars", "x,", "x"}, "unknown variable ''"},
        {{"--vars", "x,z", "x"}, "'z'"},
        {{"--vars", "xy", "x"}, "'xy'"},
        {{"--vars", "x", "--vars", "y", "x"}, "--vars given twice"},
        {{"--derive", "z", "x"}, "'z'"},
        {{"--sweep", "x=0:1", "x"}, "NAME=FROM:TO:COUNT"},
        {{"--sweep", "x=0:1:2:3", "x"}, "NAME=FROM:TO:COUNT"},
        {{"--sweep", "0:1:2", "x"}, "NAME=FROM:TO:COUNT"},
        {{"--sweep", "q=0:1:2", "x"}, "'q'"},
        {{"--sweep", "x=a:1:2", "x"}, "FROM 'a'"},
        {{"--sweep", "x=0::2", "x"}, "TO ''"},
        {{"--sweep", "x=0:1:", "x"}, "COUNT"},
        {{"--sweep", "x=0:1:-1", "x"}, "'-1'"},
        {{"--sweep", "x=0:1:2.5", "x"}, "'2.5'"},
        {{"--sweep", "x=0:1:nan", "x"}, "'nan'"},
        {{"--sweep", "x=0:1:inf", "x"}, "'inf'"},
        {{"--sweep", "x=0:1:abc", "x"}, "'abc'"},
        {{"--sweep", "x=0:1:1e30", "x"}, "'1e30'"},
        {{"--sweep", "x=0:1:2", "--sweep", "y=0:1:2", "x"}, "--sweep given twice"},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const CommandResult run = runExpr(c.args);
        EXPECT_EQ(run.status, ExitUsage);
        EXPECT_EQ(run.out, "");
        // With position 0, rfind can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(run.err.rfind("drovan-cli: ", 0), 0u) << run.err;
        // The first newline must also be the last character, so the message is exactly one line.
        // For an empty message both sides would be npos; the prefix test above is what rules that
        // out.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

TEST(CliArguments, NumberReading) {
    EXPECT_EQ(readWholeNumber("2.5"), 2.5L);
    EXPECT_EQ(readWholeNumber("-inf"), -UndefinedValue);
    // A nan is unequal even to itself, so it takes isnan instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(*readWholeNumber("nan")));
    EXPECT_EQ(readWholeNumber("2.5x"), std::nullopt);
    EXPECT_EQ(readWholeNumber(""), std::nullopt);
    EXPECT_EQ(readNumberPrefix("2.5x"), 2.5L);
    // An exponent mark without digits is not part of the number, so reading stops after the 1.
    EXPECT_EQ(readNumberPrefix("1e"), 1.0L);
    EXPECT_EQ(readNumberPrefix("x2"), std::nullopt);
    EXPECT_EQ(readNumberPrefix(""), std::nullopt);
    // The conversion stops at the end of the argument even when more text follows it.
    const std::string_view field = std::string_view("12:34").substr(0, 2);
    EXPECT_EQ(readNumberPrefix(field), 12.0L);
    // The end of the view counts as the end of the number; if the colon behind it were seen, this
    // would be nullopt like "2.5x".
    EXPECT_EQ(readWholeNumber(field), 12.0L);
}

} // namespace
} // namespace drovan::cli
