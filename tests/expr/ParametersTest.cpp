// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Parameters.h"

#include "Approx.h"
#include "expr/Cells.h"
#include "expr/CompiledTree.h"
#include "expr/Derivative.h"
#include "expr/Evaluator.h"
#include "expr/Parser.h"
#include "expr/Printer.h"
#include "expr/TreeShape.h"

#include <cmath>
#include <random>
#include <string>

namespace drovan {
namespace {

using testing::Cells;
using testing::closeTo;
using testing::shape;

TEST(ParameterNames, AcceptedAndRefusedWithTheirReason) {
    ParameterTable table;
    ASSERT_EQ(table.assign("ww", 1), "");
    struct Case {
        std::string_view name;
        std::string_view reason; // empty: accepted
    };
    const Case cases[] = {
        // Words the parser reads as nothing else; c, s, l, o, g and n hold letters of function
        // names, p and i begin pi and inf, and are still met only where no other name starts.
        {"k", ""},
        {"c", ""},
        {"s", ""},
        {"n", ""},
        {"p", ""},
        {"i", ""},
        {"mu", ""},
        {"omega", ""},
        {"lambda", ""},
        {"beta", ""},
        {"K", ""},
        {"A", ""},
        {"gamma", ""},
        {"", "A parameter needs a name."},
        {"abcdefghijklmnopqrstuvwxyzabcdefg", "A parameter name has at most 32 letters."},
        {"k2", "A parameter name is made of letters only."},
        {"k_1", "A parameter name is made of letters only."},
        {"b c", "A parameter name is made of letters only."},
        {"#", "# is the root operator."},
        {"E", "E is the exponent operator."},
        {"kE", "E is the exponent operator."},
        {"Error", "E is the exponent operator."},
        {"sin", "sin is a function name."},
        {"tg", "tg is a function name."},
        {"cosh", "The name begins with the function name cos, which is read first."},
        {"logk", "The name begins with the function name log, which is read first."},
        {"x", "x is a variable."},
        {"t", "t is a variable."},
        {"alpha", "The name begins with the variable a, which is read first."},
        {"rho", "The name begins with the variable r, which is read first."},
        {"pi", "pi is the constant pi."},
        {"PI", "PI is the constant pi."},
        {"Pi", "Pi is the constant pi."},
        {"pik", "The name begins with the constant pi, which is read first."},
        {"inf", "inf is the undefined constant."},
        {"infinity", "The name begins with the undefined constant, which is read first."},
        {"e", "e is Euler's number."},
        {"eta", "The name begins with e, Euler's number in the standard reading."},
        {"wwz", "The name begins with the parameter ww."},
        {"ww", ""}, // the one already defined: its value is set
    };
    for (const Case& c : cases) {
        const std::size_t before = table.size();
        const std::string answer = table.assign(c.name, 0.5L);
        EXPECT_EQ(answer, c.reason) << c.name;
        if (c.reason.empty()) {
            ASSERT_NE(table.find(c.name), nullptr) << c.name;
            EXPECT_EQ(table.find(c.name)->value, 0.5L);
        } else {
            EXPECT_EQ(table.size(), before) << "a refusal changes nothing: " << c.name;
        }
    }
    // A name that is the beginning of one defined already, which would stop reading it.
    EXPECT_EQ(table.assign("omeg", 1), "The parameter omega begins with that name.");
}

TEST(ParameterValues, RangesAndValuesAreChecked) {
    ParameterTable table;
    EXPECT_EQ(table.assign("k", 25), "");
    EXPECT_EQ(table.find("k")->range, (ParameterRange{-10, 25, 0.2L})) << "the default range holds the value";
    EXPECT_EQ(table.assign("k", 3, ParameterRange{0, 5, 0.5L}), "");
    EXPECT_EQ(table.assign("k", 7), "") << "a value outside the range is taken as it is";
    EXPECT_EQ(table.find("k")->range, (ParameterRange{0, 5, 0.5L})) << "setting a value keeps the range";
    struct Case {
        long double value;
        ParameterRange range;
        std::string_view reason;
    };
    const Case refused[] = {
        {UndefinedValue, {0, 1, 0.1L}, "A parameter's value is a number."},
        {std::nanl(""), {0, 1, 0.1L}, "A parameter's value is a number."},
        {0, {1, 1, 0.1L}, "A parameter's range runs from a number to a larger one."},
        {0, {2, 1, 0.1L}, "A parameter's range runs from a number to a larger one."},
        {0, {0, 1, 0}, "A parameter's step is above 0 and at most its range."},
        {0, {0, 1, 2}, "A parameter's step is above 0 and at most its range."},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(table.assign("k", c.value, c.range), c.reason);
        EXPECT_EQ(table.assign("m", c.value, c.range), c.reason);
    }
    EXPECT_EQ(table.find("k")->value, 7);
    EXPECT_EQ(table.find("m"), nullptr);
}

class ParameterFormulas : public ::testing::Test {
  protected:
    ParameterFormulas() {
        table.assign("k", 2);
        table.assign("c", 0.5L);
        table.assign("beta", 3);
        cells.x = 0.25L;
        cells.y = 1.5L;
    }
    ExprTree parse(std::string_view text, Reading reading = Reading::Classic) {
        return parseExpression(text, cells.all, {.reading = reading, .parameters = table.variables()});
    }
    Cells cells;
    ParameterTable table;
};

// A parameter reads wherever a number does; derivatives take it for a constant.
TEST_F(ParameterFormulas, ValueDerivativeAndPrintedText) {
    const long double k = 2, c = 0.5L, beta = 3, x = 0.25L, y = 1.5L;
    struct Case {
        std::string_view text;
        std::string_view printed;
        long double value;
        std::string_view derivativeX;
        long double derivativeXValue;
    };
    const Case cases[] = {
        {"k*y", "k*y", k * y, "0", 0},
        {"kx", "k*x", k * x, "k", k},
        {"2k x + c", "2*k*x+c", 2 * k * x + c, "2*k", 2 * k},
        {"c*cos x", "c*(cos x)", c * std::cos(x), "-c*(sin x)", -c * std::sin(x)},
        {"acos(c x)", "acos(c*x)", std::acos(c * x), "-c/(sqrt(1-(c*x)^2))",
         -c / std::sqrt(1 - c * x * c * x)},
        {"x^k", "x^k", std::pow(x, k), "k*x^(k-1)", k * std::pow(x, k - 1)},
        {"k^x", "k^x", std::pow(k, x), "k^x*(log k)", std::pow(k, x) * std::log(k)},
        {"beta x - c x y", "beta*x-c*x*y", beta * x - c * x * y, "beta-y*c", beta - y * c},
        {"sin(k x)", "sin(k*x)", std::sin(k * x), "k*(cos(k*x))", k * std::cos(k * x)},
        {"k#8", "k#8", std::sqrt(8.0L), "0", 0},
        {"k , c x", "k , c*x", UndefinedValue, "0 , c", UndefinedValue},
        {"-k", "-k", -k, "0", 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        const ExprTree tree = parse(row.text);
        ASSERT_FALSE(hasError(*tree));
        EXPECT_EQ(printExpression(*tree), row.printed);
        EXPECT_TRUE(closeTo(evaluate(*tree), row.value));
        const ExprTree d = derivative(*tree, cells.vx);
        EXPECT_EQ(printExpression(*d), row.derivativeX);
        EXPECT_TRUE(closeTo(evaluate(*d), row.derivativeXValue));
        // The printed text reads back to the same tree.
        EXPECT_EQ(shape(*parse(printExpression(*tree))), shape(*tree));
    }
}

// The trees read the parameters' cells: a new value is seen by the tree walk and by the
// compiled evaluators alike, and a name no parameter has reads as it always did.
TEST_F(ParameterFormulas, CompiledEvaluatorsReadTheCell) {
    const ExprTree tree = parse("k*exp(c*x)+beta");
    CompiledTree compiled(copyTree(*tree));
    for (const long double k : {2.0L, -1.5L, 0.0L, 1e300L}) {
        table.assign("k", k);
        const long double expected = k * std::exp(0.5L * 0.25L) + 3;
        EXPECT_TRUE(closeTo(evaluate(*tree), expected));
        EXPECT_EQ(compiled.evaluator().evaluate(), evaluate(*tree));
    }
    EXPECT_TRUE(hasError(*parse("q*x")));
    EXPECT_TRUE(hasError(*parseExpression("k*x", cells.all)));
}

TEST_F(ParameterFormulas, StandardReadingKeepsTheLettersOfAName) {
    // The e of beta is no Euler's number, while a lone e still is.
    const ExprTree tree = parse("beta*e x", Reading::Standard);
    ASSERT_FALSE(hasError(*tree));
    EXPECT_TRUE(closeTo(evaluate(*tree), 3 * std::exp(1.0L) * 0.25L));
    EXPECT_EQ(printExpression(*parse("k sin(x)/x", Reading::Standard)), "k*(sin x)/x");
}

// Defining a parameter changes nothing in the reading of a formula that does not use it: the
// name is only met where no other name starts, and in the text as it reads once its spaces
// are gone. Texts are pieces of names (the letters of function names, pi, inf, variables),
// spaces that join them, operators and the parameters' letters, in both readings, with the
// parser's shortcuts and without.
TEST(ParameterReading, FormulasWithoutThemReadAsBefore) {
    static constexpr std::string_view parts[] = {
        "x",   "y",   "t", "a",   "r",  "2", "0.5", ".",  "(",     ")",     "+",   "-", "*",    "/",   "^",
        "E",   ",",   " ", "sin", "c",  "o", "s",   "n",  "i",     "p",     "l",   "g", "acos", "sec", "tg",
        "atg", "exp", "e", "ln",  "pi", "f", "k",   "mu", "Error", "((x))", "inf", "b", "#",
    };
    const std::string_view names[][3] = {{"c", "", ""},   {"n", "s", ""},   {"i", "p", ""},
                                         {"o", "g", "l"}, {"k", "mu", "b"}, {"f", "", ""}};
    Cells cells;
    std::mt19937 random(20270103);
    std::uniform_int_distribution<std::size_t> part(0, std::size(parts) - 1);
    int failures = 0;
    for (int round = 0; round < 20000 && failures < 5; ++round) {
        std::string text;
        for (std::size_t i = 0, n = 1 + round % 12; i < n; ++i)
            text += parts[part(random)];
        ParameterTable table;
        for (const std::string_view name : names[round % std::size(names)])
            if (!name.empty()) {
                ASSERT_EQ(table.assign(name, 1.25L), "") << name;
            }
        for (const Reading reading : {Reading::Classic, Reading::Standard}) {
            const bool shortcuts = round % 2 == 0;
            const ExprTree before =
                parseExpression(text, cells.all, {.reading = reading, .shortcuts = shortcuts});
            const ExprTree after = parseExpression(
                text, cells.all,
                {.reading = reading, .shortcuts = shortcuts, .parameters = table.variables()});
            bool readsParameter = false;
            for (const Variable* p : table.variables())
                readsParameter = readsParameter || containsVariable(*after, *p);
            // A "#" drops the letters before it ("k#9" is the root of 9), which a parameter then reads.
            const bool dropsLetters = text.find('#') != std::string::npos;
            const bool same = treesEqual(*before, *after);
            // A text that reads either way reads the same unless it uses a parameter; one that
            // reads without them reads the same with them, unless a "#" dropped its letters.
            const bool readsBoth = !hasError(*before) && !hasError(*after);
            if ((!hasError(*before) && !dropsLetters && !same) || (readsBoth && !readsParameter && !same)) {
                ++failures;
                ADD_FAILURE() << "\"" << text << "\" with " << table.variables().front()->name
                              << (reading == Reading::Standard ? " (standard)" : "")
                              << "\n  without: " << shape(*before) << "\n  with:    " << shape(*after);
            }
        }
    }
}

} // namespace
} // namespace drovan
