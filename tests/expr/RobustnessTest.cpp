// SPDX-License-Identifier: GPL-3.0-or-later
#include "Approx.h"
#include "expr/Cells.h"
#include "expr/Evaluator.h"
#include "expr/Parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace drovan {
namespace {

using testing::Cells;

// The longest formula a function file can hold.
constexpr std::size_t LongestText = 65535;

// Counts the nodes on the longest path, so a leaf has depth 1. It recurses itself and therefore
// relies on the parser having bounded the tree.
std::size_t depthOf(const ExprNode& n) {
    return 1 + std::max(n.left ? depthOf(*n.left) : 0, n.right ? depthOf(*n.right) : 0);
}

// Zero repetitions give an empty string. The space is reserved up front, as the results run to
// 65535 characters.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string s;
    s.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        s += piece;
    return s;
}

// piece repeated as often as fits before tail within the longest text.
std::string longText(std::string_view piece, std::string_view tail = "") {
    // The division rounds down, so the result may fall short of the limit: "sin" with tail "x"
    // fits 21844 times and gives 65533 characters. The piece must not be empty and the tail no
    // longer than the limit.
    return repeated(piece, (LongestText - tail.size()) / piece.size()) + std::string(tail);
}

// 520 levels of open around a filling of groups, numbers and calls, then 520 of close: every
// level of the parse holds almost the whole text.
std::string nestedAround(std::string_view open, std::string_view close) {
    constexpr std::string_view filling = "()(x)2*^sin";
    const std::string outside = repeated(open, 520), after = repeated(close, 520);
    // For "x^((" and "))" the outside takes 2080 characters and the closings 1040. The
    // 11-character filling then fits 5674 times, for a total of 65534.
    return outside + repeated(filling, (LongestText - outside.size() - after.size()) / filling.size()) +
           after;
}

// Invariants of every parse, whatever the text: the recursion stopped at its limit, every
// node carries the list length, and constants are never negative.
::testing::AssertionResult sound(const ExprNode& tree, int count) {
    // One more than the limit is allowed for the error leaf that stands below the deepest
    // permitted level.
    if (depthOf(tree) > std::size_t(MaxParseDepth) + 1)
        return ::testing::AssertionFailure() << "depth " << depthOf(tree);
    // A lambda cannot refer to itself by name, so it is passed to itself as the first argument.
    const auto check = [count](const auto& self, const ExprNode& n) -> bool {
        // Written as !(value >= 0) so that NaN fails as well, which value < 0 would let through.
        // Infinity passes, as a constant too large for the type is stored that way.
        if (n.varCount != count || (n.type == NodeConst && !(n.value >= 0))) return false;
        return (!n.left || self(self, *n.left)) && (!n.right || self(self, *n.right));
    };
    if (!check(check, tree)) return ::testing::AssertionFailure() << "a node breaks the invariants";
    return ::testing::AssertionSuccess();
}

struct NestedCase {
    const char* what;
    std::string text;
};

TEST(ParserRobustness, NestingBeyondTheLimitBecomesAnError) {
    Cells cells;
    // Each text nests 600 levels by a different route through the parser, and each route has to
    // stop at the limit by itself.
    const NestedCase cases[] = {
        {"prefix minus", repeated("-", 600) + "x"},
        {"function names", repeated("sin", 600) + "x"},
        {"groups", repeated("(x+", 600) + "x" + repeated(")", 600)},
        {"powers", repeated("x^", 600) + "x"},
        {"signed groups", repeated("-(", 600) + "x" + repeated(")", 600)},
    };
    for (const NestedCase& c : cases) {
        const ExprTree tree = parseExpression(c.text, cells.all);
        EXPECT_TRUE(hasError(*tree)) << c.what;
        // 5 is the number of variables in cells.all.
        EXPECT_TRUE(sound(*tree, 5)) << c.what;
    }
}

TEST(ParserRobustness, TooDeepPieceIsAnErrorInItsPlace) {
    Cells cells;
    const ExprTree tree = parseExpression(repeated("-", 600) + "x", cells.all);
    const ExprNode* n = tree.get();
    int negations = 0;
    // Goes down the right side, where a unary node keeps its operand.
    for (; n->type == NodeNeg; n = n->right.get())
        ++negations;
    EXPECT_EQ(negations, MaxParseDepth);
    // The levels above the limit survive intact, and only the piece below them is replaced, by an
    // error node without children.
    EXPECT_EQ(n->type, NodeError);
    EXPECT_FALSE(n->left || n->right);
}

TEST(ParserRobustness, DeepestTypedFormulasParse) {
    // 249 characters, as many as the formula field takes.
    struct Case {
        const char* what;
        std::string text;
        std::size_t depth;
        long double value;
    };
    Cells cells;
    cells.x = 2;
    // The depths count nodes, not characters: 62 groups make 62 sums over one leaf, so 63 levels,
    // and 63 times 2 is 126. The 248 minus signs cancel out, and the tower of twos overflows to
    // the undefined value.
    const Case cases[] = {
        {"prefix minus", repeated("-", 248) + "x", 249, 2},
        {"function names", repeated("abs", 82) + "x", 83, 2},
        {"groups", repeated("(x+", 62) + "x" + repeated(")", 62), 63, 126},
        {"powers", repeated("x^", 124) + "x", 125, UndefinedValue},
        {"sums", repeated("x+", 124) + "x", 125, 250},
    };
    for (const Case& c : cases) {
        ASSERT_LE(c.text.size(), 249u);
        const ExprTree tree = parseExpression(c.text, cells.all);
        EXPECT_FALSE(hasError(*tree)) << c.what;
        EXPECT_EQ(depthOf(*tree), c.depth) << c.what;
        EXPECT_EQ(evaluate(*tree), c.value) << c.what;
    }
}

// Long chains just within the limit, checked by value against their closed form at x = 1.01.
TEST(ParserRobustness, LongChainsWithinTheLimit) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t depth;
        long double value;
    };
    Cells cells;
    cells.x = 1.01L;
    const long double x = cells.x;
    const std::string sum100 = repeated("x+", 99) + "x";
    // The values also fix the grouping. The difference is x minus 499 further x, hence -498x, and
    // the quotient is x divided by x^499, hence x^-498. In the nested cases 400 levels surround a
    // sum of depth 100, which makes 500 again.
    const Case cases[] = {
        {"sum", repeated("x+", 499) + "x", 500, 500 * x},
        {"difference", repeated("x-", 499) + "x", 500, -498 * x},
        {"implicit product", repeated("x", 500), 500, std::pow(x, 500.0L)},
        {"quotient", repeated("x/", 499) + "x", 500, std::pow(x, -498.0L)},
        {"powers of 1", repeated("1^", 499) + "x", 500, 1},
        {"calls", repeated("abs", 499) + "x", 500, x},
        {"prefix minus", repeated("-", 499) + "x", 500, -x},
        {"nested sums", repeated("(x+", 499) + "x" + repeated(")", 499), 500, 500 * x},
        {"nested products around a sum", repeated("x*(", 400) + sum100 + repeated(")", 400), 500,
         std::pow(x, 400.0L) * (100 * x)},
        {"nested calls around a sum", repeated("abs(", 400) + sum100 + repeated(")", 400), 500, 100 * x},
        // The last call takes everything after its name: sin(x x).
        {"products of calls", repeated("sin x ", 499) + "x", 500,
         std::pow(std::sin(x), 498.0L) * std::sin(x * x)},
    };
    for (const Case& c : cases) {
        const ExprTree tree = parseExpression(c.text, cells.all);
        EXPECT_FALSE(hasError(*tree)) << c.what;
        EXPECT_TRUE(sound(*tree, 5)) << c.what;
        EXPECT_EQ(depthOf(*tree), c.depth) << c.what;
        EXPECT_TRUE(::drovan::testing::closeTo(evaluate(*tree), c.value, 1e-14L)) << c.what;
    }
}

TEST(ParserRobustness, LongestTexts) {
    struct Case {
        const char* what;
        std::string text;
        bool error;
        std::string_view root; // the root's shape, when it is a leaf
    };
    Cells cells;
    // Redundant parentheses cost no depth: 32767 layers around x still give a plain leaf, while
    // far fewer nested operations end in an error. A number too large for the type is no error
    // either, but a constant holding infinity.
    const Case cases[] = {
        {"long sum", longText("x+", "x"), true, ""},
        {"long implicit product", longText("x"), true, ""},
        {"long product of groups", longText("(x)"), true, ""},
        {"open parentheses", longText("("), true, "Err"},
        {"function names", longText("sin", "x"), true, ""},
        {"points and digits", longText("1."), false, "1.1"},
        {"unmatched closings", longText("x)"), true, "Err"},
        {"balanced layers", repeated("(", 32767) + "x" + repeated(")", 32767), false, "x"},
        {"trailing spaces", "x" + repeated(" ", LongestText - 1), false, "x"},
        {"digits", longText("9"), false, "inf"},
        {"long alternation", longText("x-(", "x"), true, ""},
        {"powers nested around a long inside", nestedAround("x^((", "))"), true, ""},
    };
    for (const Case& c : cases) {
        ASSERT_LE(c.text.size(), LongestText);
        const ExprTree tree = parseExpression(c.text, cells.all);
        EXPECT_EQ(hasError(*tree), c.error) << c.what;
        EXPECT_TRUE(sound(*tree, 5)) << c.what;
        // An empty root means that only the error flag and the general invariants are checked.
        if (c.root == "Err") {
            EXPECT_TRUE(tree->type == NodeError && !tree->left && !tree->right) << c.what;
        } else if (c.root == "x") {
            EXPECT_EQ(tree->variable, &cells.vx) << c.what;
        } else if (c.root == "1.1") {
            EXPECT_EQ(tree->value, 1.1L) << c.what;
        } else if (c.root == "inf") {
            EXPECT_EQ(tree->type, NodeConst) << c.what;
            EXPECT_EQ(tree->value, UndefinedValue) << c.what;
        }
    }
}

TEST(ParserRobustness, RandomTexts) {
    Cells cells;
    std::mt19937 random(20240611);
    // Bytes 1 to 255: the text is 8-bit, ends at its first NUL, and high-bit bytes are
    // negative chars on this platform.
    std::uniform_int_distribution<int> byte(1, 255);
    // Parentheses are listed twice, so they are drawn twice as often as any other piece and groups
    // form more frequently.
    constexpr std::string_view pieces[] = {"x", "y", "a", "t", "sin", "atg", "ln", "pi", "(", ")", "(", ")",
                                           "+", "-", "*", "/", "^",   "#",   ",",  "E",  " ", "1", ".", "2"};
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    for (int round = 0; round < 4; ++round) {
        std::string bytes(LongestText, ' ');
        for (char& c : bytes)
            c = static_cast<char>(byte(random));
        std::string formula;
        // The longest piece has 3 characters, so leaving room for 3 keeps the text within the
        // limit whichever piece comes next.
        while (formula.size() + 3 <= LongestText)
            formula += pieces[piece(random)];
        for (const std::string* text : {&bytes, &formula}) {
            const ExprTree tree = parseExpression(*text, cells.all);
            // Asserted because the next line dereferences the tree.
            ASSERT_TRUE(tree);
            EXPECT_TRUE(sound(*tree, 5));
        }
    }
    // Short texts of 1 to 30 pieces, small enough to be shown in full when one fails; the long
    // ones above are not printed.
    for (int round = 0; round < 2000; ++round) {
        std::string formula;
        for (int n = std::uniform_int_distribution<int>(1, 30)(random); n > 0; --n)
            formula += pieces[piece(random)];
        const ExprTree tree = parseExpression(formula, cells.all);
        EXPECT_TRUE(sound(*tree, 5)) << formula;
    }
}

} // namespace
} // namespace drovan
