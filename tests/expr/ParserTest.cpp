// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Parser.h"

#include "Approx.h"
#include "expr/Cells.h"
#include "expr/Evaluator.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <span>
#include <string>

namespace drovan {
namespace {

using testing::Cells;

// Checks the parser by turning text into a tree and the tree into a short string that can be
// compared with a literal. The shape tables also run wellFormed on each tree and parse the text
// again with shortcuts off, expecting an equal tree. Other tests evaluate trees against numbers,
// vary the variable list, or compare the two parsing modes on random and very long texts. Trees
// refer to variables and cells through pointers, so those objects must outlive them.
constexpr long double Pi = 3.14159265358979323851L;

// Compact picture of a tree: "Mul(2,Pow(x,2))"; "Err" for NodeError, "pi" for the constant pi.
std::string shape(const ExprNode& n) {
    // Indexed by the numeric node type, so the order must follow the NodeType enumeration up to
    // NodeExp10. A type inserted there needs its name at the same position here.
    static constexpr const char* names[] = {"Err", "List", "Const", "Var",  "Add",  "Sub",  "Neg", "Mul",
                                            "Div", "Pow",  "Sqrt",  "Root", "Abs",  "Sin",  "Cos", "Tan",
                                            "Log", "Exp",  "Acos",  "Asin", "Atan", "Exp10"};
    if (n.type == NodeConst) {
        // The match is exact: a constant that differs from Pi in its last bit is printed as
        // digits.
        if (n.value == Pi) return "pi";
        char text[40];
        // The g format drops trailing zeros, so 7 prints as "7" and 1.2 as "1.2". Eighteen digits
        // with sign, point and exponent fit in the buffer.
        std::snprintf(text, sizeof text, "%.18Lg", n.value);
        return text;
    }
    if (n.type == NodeVar) return n.variable ? n.variable->name : "?";
    std::string s = n.type >= 0 && n.type <= NodeExp10 ? names[n.type] : "?";
    if (!n.left && !n.right) return s;
    s += '(';
    // Absent children leave no mark, so a one-operand node reads "Sin(x)". A missing operand shows
    // up only because the parser puts an error node in its place.
    if (n.left) s += shape(*n.left) + (n.right ? "," : "");
    if (n.right) s += shape(*n.right);
    return s + ')';
}

// Every node the parser makes carries the length of its variable list, and only a NodeVar
// points at a variable and its cell.
::testing::AssertionResult wellFormed(const ExprNode& n, int count) {
    if (n.varCount != count) return ::testing::AssertionFailure() << "varCount " << n.varCount;
    // A variable node needs a variable and that variable's own cell; other nodes must have both
    // pointers null.
    if (n.type == NodeVar ? (!n.variable || n.cell != n.variable->cell) : (n.variable || n.cell))
        return ::testing::AssertionFailure() << "variable fields of a type " << n.type << " node";
    // Only constants carry a number, so an operator or error node with a leftover value fails
    // here.
    if (n.type != NodeConst && n.value != UndefinedValue)
        return ::testing::AssertionFailure() << "value in a type " << n.type << " node";
    // The same count is passed down unchanged, and the first failure found in a subtree is
    // returned with its message.
    for (const ExprNode* child : {n.left.get(), n.right.get()}) {
        if (!child) continue;
        if (auto sub = wellFormed(*child, count); !sub) return sub;
    }
    return ::testing::AssertionSuccess();
}

struct ShapeCase {
    std::string_view text;
    std::string_view shape;
};

class ParseTest : public ::testing::Test {
  protected:
    ExprTree parse(std::string_view text) { return parseExpression(text, cells.all); }

    void expectShapes(std::span<const ShapeCase> cases) {
        for (const ShapeCase& c : cases) {
            const ExprTree tree = parse(c.text);
            // A failed ASSERT leaves this helper, skipping the remaining cases, but does not end
            // the test that called it.
            ASSERT_TRUE(tree) << c.text;
            EXPECT_EQ(shape(*tree), c.shape) << "text \"" << c.text << '"';
            // Five is the length of cells.all, which each node has to carry in varCount.
            EXPECT_TRUE(wellFormed(*tree, 5)) << c.text;
            // The second parse takes the long way, so each table entry also checks that the
            // shortcuts do not change the tree.
            EXPECT_TRUE(treesEqual(*tree, *parseExpression(c.text, cells.all, {.shortcuts = false})))
                << c.text;
        }
    }

    Cells cells;
};

TEST_F(ParseTest, EdgeCases) {
    // A missing operand becomes an error node in place, as in "x+", while an unknown name such as
    // "z" is an error itself. A function takes the whole product after it, even past a closing
    // parenthesis: "sin(x)*2" is the sine of x*2, and "(sin x)^2" needs its outer parentheses. A
    // capital E builds a power of ten; "1e3" is an error.
    const ShapeCase cases[] = {
        {"", "Err"},
        {"   ", "Err"},
        {"()", "Err"},
        {"Error", "Err"},
        {"x+", "Add(x,Err)"},
        {"+x", "Add(Err,x)"},
        {"z", "Err"},
        {"sin", "Err"},
        {"007", "7"},
        {"1.2.3", "1.2"},
        {".", "0"},
        {"2x^2", "Mul(2,Pow(x,2))"},
        {"x2", "Mul(x,2)"},
        {"xy", "Mul(x,y)"},
        {"rat", "Mul(Mul(r,a),t)"},
        {"atg x", "Atan(x)"},
        {"a sin x", "Mul(a,Sin(x))"},
        {"asin x", "Asin(x)"},
        {"sinx", "Sin(x)"},
        {"sin(x)", "Sin(x)"},
        {"sin2x", "Sin(Mul(2,x))"},
        {"tgx", "Tan(x)"},
        {"lnx", "Log(x)"},
        {"sin(x)*2", "Sin(Mul(x,2))"},
        {"2*sin(x)", "Mul(2,Sin(x))"},
        {"sin(x)^2", "Sin(Pow(x,2))"},
        {"(sin x)^2", "Pow(Sin(x),2)"},
        {"sin(x)/x", "Sin(Div(x,x))"},
        {"-x^2", "Neg(Pow(x,2))"},
        {"x^-1", "Pow(x,Neg(1))"},
        {"x--y", "Sub(x,Neg(y))"},
        {"2*-3", "Mul(2,Neg(3))"},
        {"2^3^2", "Pow(Pow(2,3),2)"},
        {"2^3#8", "Pow(2,Root(3,8))"},
        {"#9", "Sqrt(9)"},
        {"3#8", "Root(3,8)"},
        {"1.5E3", "Exp10(1.5,3)"},
        {"2E-2", "Exp10(2,Neg(2))"},
        {"1e3", "Err"},
        {"pi/2", "Div(pi,2)"},
        {"PI/2", "Div(pi,2)"},
        {"2pi", "Mul(2,pi)"},
        {"2PI", "Err"},
        {"x,y", "List(x,y)"},
        {"x,y,t", "List(List(x,y),t)"},
        {"(x", "Err"},
        {"x)", "Err"},
    };
    expectShapes(cases);
}

TEST_F(ParseTest, PrecedenceAndAssociativity) {
    // Subtraction binds tighter than addition, and division tighter than multiplication: "a+y-t"
    // is a+(y-t), and "a*y/t" is a*(y/t). Powers group to the left. The root sign binds tighter
    // than the power, and E tighter still, so "2#x E 3" takes the root of x E 3.
    const ShapeCase cases[] = {
        {"a-y+t", "Add(Sub(a,y),t)"},
        {"a+y-t", "Add(a,Sub(y,t))"},
        {"-2*x", "Neg(Mul(2,x))"},
        {"-x-1", "Sub(Neg(x),1)"},
        {"sin x*2", "Sin(Mul(x,2))"},
        {"sin x cos x", "Mul(Sin(x),Cos(x))"},
        {"sin x + 1", "Add(Sin(x),1)"},
        {"sinsin x", "Sin(Sin(x))"},
        {"2 sin x", "Mul(2,Sin(x))"},
        {"a*y/t", "Mul(a,Div(y,t))"},
        {"a/y*t", "Mul(Div(a,y),t)"},
        {"a^y^t", "Pow(Pow(a,y),t)"},
        {"a/y/t", "Div(Div(a,y),t)"},
        {"x y", "Mul(x,y)"},
        {"2(x+1)", "Mul(2,Add(x,1))"},
        {"(x+1)(x-1)", "Mul(Add(x,1),Sub(x,1))"},
        {"x^2#y", "Pow(x,Root(2,y))"},
        {"2#x E 3", "Root(2,Exp10(x,3))"},
        {"((x))", "x"},
        {" ( x + 1 ) ", "Add(x,1)"},
        {"sqrt(abs(x))", "Sqrt(Abs(x))"},
        {"arcsin x+arccos y", "Add(Asin(x),Acos(y))"},
        {"x#", "Root(x,Err)"},
        {"y#9", "Root(y,9)"},
        {"z#9", "Sqrt(9)"}, // text before a "#" that no group ends is dropped
        {"x,", "List(x,Err)"},
    };
    expectShapes(cases);
}

// Texts where the rewriting takes turns that a reading by precedence would not: spaces
// removed after the names are wrapped, a call that restructures the parentheses, unbalanced
// parentheses.
TEST_F(ParseTest, RewritingDetails) {
    // The two unbalanced sums end differently: "(x+y" still splits at the plus and leaves an error
    // on the left, while "x+y)" is an error as a whole.
    const ShapeCase cases[] = {
        {"s in x", "Sin(x)"},
        {"2p i+x+x", "Add(Add(Mul(2,pi),x),x)"},
        {"sin((x)*cos(y))", "Sin(Mul(x,Cos(y)))"},
        {"sin*(tpi1.5atgln2)", "Sin(Mul(Mul(Mul(Err,Mul(t,pi)),1.5),Atan(Log(2))))"},
        {"(+sin-pi*^+(  zx-pipi)xsin)-",
         "Sub(Add(Add(Err,Mul(Sin(Neg(pi)),Pow(Err,Err))),Mul(Sub(Err,Mul(pi,pi)),Err)),Err)"},
        {"x^-y^-t", "Pow(Pow(x,Neg(y)),Neg(t))"},
        {"xx+yy-tt", "Add(Mul(x,x),Sub(Mul(y,y),Mul(t,t)))"},
        {"((x))((y))", "Mul(x,y)"},
        {"(x+y", "Add(Err,y)"},
        {"x*(y", "Mul(x,Err)"},
        {"x+y)", "Err"},
        // The word the printer writes for an error node inside a formula is that node again.
        {"x+Error", "Add(x,Err)"},
        {"Error*r", "Mul(Err,r)"},
        {"sin(Error)", "Sin(Err)"},
        {"r^(Error)", "Pow(r,Err)"},
    };
    expectShapes(cases);
}

TEST_F(ParseTest, Values) {
    struct Case {
        std::string_view text;
        long double expected;
    };
    // Evaluation reads these cells, so they are set before the loop and stay fixed for all cases.
    cells.x = 0.7L;
    cells.y = 1.9L;
    cells.t = 3.1L;
    // The left operand of "#" is the degree: "3#8" is the cube root of 8, so "2^3#8" is 2^2 = 4.
    // "2^3^2" groups to the left, giving 8^2 = 64 rather than 2^9 = 512.
    const Case cases[] = {
        {"007", 7},
        {"1.2.3", 1.2L},
        {".", 0},
        {".5", 0.5L},
        {"2^3^2", 64},
        {"2^3#8", 4},
        {"#9", 3},
        {"3#8", 2},
        {"1.5E3", 1500},
        {"2E-2", 0.02L},
        {"pi/2", Pi / 2},
        {"PI/2", Pi / 2},
        {"Pi", Pi},
        {"2pi", 2 * Pi},
        {"2x^2", 2 * (0.7L * 0.7L)},
        {"x--y", 0.7L + 1.9L},
        {"2*-3", -6},
        {"-x-1", -0.7L - 1},
        {"x y t", 0.7L * 1.9L * 3.1L},
        {"sin2x", std::sin(1.4L)},
        {"(sin x)^2", std::sin(0.7L) * std::sin(0.7L)},
        {"1 2", 2}, // two numbers side by side multiply
        {"123456789012345678901234567890", 123456789012345678901234567890.0L},
    };
    for (const Case& c : cases) {
        const ExprTree tree = parse(c.text);
        EXPECT_CLOSE(evaluate(*tree), c.expected) << c.text;
    }
    // The constant is the extended value nearest pi, not a widened double.
    EXPECT_EQ(parse("pi")->value, Pi);
    // Holds only where long double has more precision than double; otherwise both literals would
    // round to the same value.
    EXPECT_NE(parse("pi")->value, static_cast<long double>(3.14159265358979323846));
}

TEST_F(ParseTest, VariableNodesUseTheListedCells) {
    const ExprTree tree = parse("x-t");
    // Stops the test before the child pointers are followed if the tree has another form.
    ASSERT_EQ(shape(*tree), "Sub(x,t)");
    EXPECT_EQ(tree->left->variable, &cells.vx);
    EXPECT_EQ(tree->left->cell, &cells.x);
    EXPECT_EQ(tree->right->variable, &cells.vt);
    EXPECT_EQ(tree->right->cell, &cells.t);
    // Written after parsing: the tree holds cell addresses, not values, so 5-2 gives 3.
    cells.x = 5;
    cells.t = 2;
    EXPECT_EQ(evaluate(*tree), 3);
}

TEST(ParseWithShortList, UnlistedNamesAreErrors) {
    Cells cells;
    // With one listed variable, each node must carry a varCount of 1.
    const Variable* onlyT[] = {&cells.vt};
    // One unlisted letter spoils a whole run of letters: "xt" is a single error, not a product of
    // an error and t.
    const ShapeCase cases[] = {
        {"x", "Err"}, {"t", "t"}, {"2t+1", "Add(Mul(2,t),1)"}, {"xt", "Err"}, {"tx", "Err"},
    };
    for (const ShapeCase& c : cases) {
        const ExprTree tree = parseExpression(c.text, onlyT);
        EXPECT_EQ(shape(*tree), c.shape) << c.text;
        EXPECT_TRUE(wellFormed(*tree, 1)) << c.text;
        // hasError must agree with the printed shape, where an error node at any depth appears as
        // "Err".
        EXPECT_EQ(hasError(*tree), c.shape.find("Err") != std::string_view::npos) << c.text;
    }
}

TEST(ParseWithShortList, FirstListedNameWins) {
    long double first = 0, second = 0;
    // uv and v share a cell, so only the names in the shape tell the two readings apart.
    const Variable u{"u", &first}, uv{"uv", &second}, v{"v", &second};
    const Variable* shortFirst[] = {&u, &uv, &v};
    const Variable* longFirst[] = {&uv, &u, &v};
    // At each position the list order decides: with u first the text reads u, v, u; with uv first
    // it reads uv, u.
    EXPECT_EQ(shape(*parseExpression("uvu", shortFirst)), "Mul(Mul(u,v),u)");
    EXPECT_EQ(shape(*parseExpression("uvu", longFirst)), "Mul(uv,u)");
    // A whole text that is a name is that variable, whatever comes first in the list.
    EXPECT_EQ(shape(*parseExpression("uv", shortFirst)), "uv");
}

// The parser skips steps it knows would change nothing, keeps the matches of long groups
// for the pieces it cuts, and splits chains of products from their operators alone. Each
// shortcut must give the tree that taking every step over every piece gives.
class ParserShortcuts : public ::testing::Test {
  protected:
    void expectAgreement(const std::string& text, std::span<const Variable* const> list) {
        const ExprTree fast = parseExpression(text, list);
        const ExprTree plain = parseExpression(text, list, {.shortcuts = false});
        // Failures are counted as well as reported, so a caller can stop early. Texts and shapes
        // are cut short because the inputs can run to thousands of characters.
        if (!treesEqual(*fast, *plain)) {
            ++m_disagreements;
            ADD_FAILURE() << "text \"" << text.substr(0, 200)
                          << "\"\n  with shortcuts: " << shape(*fast).substr(0, 300)
                          << "\n  without:        " << shape(*plain).substr(0, 300);
        }
    }

    std::string randomText(std::mt19937& random, std::size_t pieces) {
        // Names of one letter (the product chains), groups, calls, prefix minus signs, spaces
        // that join letters into names once removed, and long groups (whose matches are kept).
        static constexpr std::string_view parts[] = {
            "x",   "y",   "t",  "a",  "r", "2", "0.5", ".",     "(",     ")",     "(",
            ")",   "+",   "-",  "-",  "*", "/", "^",   "#",     "E",     ",",     " ",
            "sin", "atg", "ln", "pi", "p", "i", "s",   "Error", "((x))", "(x+y)", "xxxxxxxx"};
        // Both bounds are inclusive, hence the minus one. Repeated entries make parentheses and
        // minus signs more likely, and nothing keeps the parentheses balanced.
        std::uniform_int_distribution<std::size_t> part(0, std::size(parts) - 1);
        std::string text;
        for (std::size_t i = 0; i < pieces; ++i)
            text += parts[part(random)];
        return text;
    }

    // The framework builds a new fixture for each test, so the count starts at zero every time.
    int m_disagreements = 0;
    Cells cells;
};

TEST_F(ParserShortcuts, AgreeWithThePlainParseOnRandomTexts) {
    long double u = 0, v = 0;
    const Variable vu{"u", &u}, vuv{"uv", &v}, vv{"v", &v};
    const Variable* onlyT[] = {&cells.vt};
    // The longer name stands before its own prefix u, so "uvu" can be read as uv followed by u.
    const Variable* longNames[] = {&vuv, &vu, &vv, &cells.vx};
    const std::span<const Variable* const> lists[] = {cells.all, onlyT, longNames};
    // The fixed seed makes a run repeatable with the same standard library; how the distribution
    // maps the generator's numbers is left to the library.
    std::mt19937 random(20261222);
    for (int round = 0; round < 6000 && m_disagreements < 5; ++round) {
        // Every tenth round is long, from 60 to 450 pieces; the others have 2 to 30. Round 10
        // gives 70 pieces, round 29 gives 30.
        const std::size_t pieces = round % 10 == 0 ? 60 + round % 400 : 1 + round % 30;
        std::string text = randomText(random, pieces);
        // These rounds use longNames, the list that declares u, v and uv.
        if (round % 3 == 2) text += " u v uvu";
        expectAgreement(text, lists[round % 3]);
    }
}

// Chains and nestings long enough for every shortcut: groups beyond the length whose match
// is kept, chains of hundreds of products and sums, and nestings near the depth limit.
TEST_F(ParserShortcuts, AgreeWithThePlainParseOnLongChains) {
    const auto repeated = [](std::string_view piece, int times) {
        std::string s;
        for (int i = 0; i < times; ++i)
            s += piece;
        return s;
    };
    // Some texts are deliberately incomplete: "xy+" repeated before a closing parenthesis leaves
    // the last plus without an operand, and both modes must place that error alike. The pieces "p
    // i" and "s in x" form names only once their spaces are gone.
    const std::string texts[] = {
        repeated("x", 600),
        repeated("x*y^-t/", 150) + "x",
        repeated("(x)(y)", 200),
        repeated("x+", 300) + repeated("y-", 300) + "t",
        repeated("x^(", 300) + "y" + repeated(")", 300),
        repeated("-(", 300) + "x*y" + repeated(")", 300),
        repeated("sin(", 200) + "x y" + repeated(")", 200),
        repeated("(", 100) + repeated("xy+", 40) + repeated(")", 100) + "*" + repeated("(t-x)", 40),
        "sin " + repeated("(x+y)*", 60) + "cos(" + repeated("t/", 80) + "a)",
        repeated("(xxxxxxxxxx+y)E2#", 30) + "pi",
        repeated("p i", 50) + repeated("s in x", 40),
    };
    for (const std::string& text : texts)
        expectAgreement(text, cells.all);
}

TEST_F(ParseTest, TextEndsAtItsTerminator) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the characters after the null; a view made from a plain literal would
    // end there and hide the plus from the parser. Reading on would give Add(x,Err).
    EXPECT_EQ(shape(*parse("x\0+"sv)), "x");
    // A leading terminator makes the text empty, which is an error like "".
    EXPECT_EQ(shape(*parse("\0x"sv)), "Err");
}

} // namespace
} // namespace drovan
