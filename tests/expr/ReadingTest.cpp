// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Reading.h"

#include "expr/Cells.h"
#include "expr/Evaluator.h"
#include "expr/Parser.h"
#include "expr/TreeShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace drovan {
namespace {

using testing::Cells;
using testing::shape;

ExprTree read(std::string_view text, const Cells& cells, Reading reading) {
    return parseExpression(text, cells.all, {.reading = reading});
}

TEST(Reading, TypedTextsInEachReading) {
    struct Case {
        std::string_view text;
        std::string_view classic, standard;
    };
    // Euler's number shows as 2.71828 in the notation of shape().
    const Case cases[] = {
        // A call on a parenthesised group applies to the group alone.
        {"sin(x)/x", "Sin(Div(x,x))", "Div(Sin(x),x)"},
        {"sin(x)^2", "Sin(Pow(x,2))", "Pow(Sin(x),2)"},
        {"sin(x)*2", "Sin(Mul(x,2))", "Mul(Sin(x),2)"},
        {"sin (x)/x", "Sin(Div(x,x))", "Div(Sin(x),x)"},
        {"2*sin(x)*cos(x)", "Mul(Mul(2,Sin(x)),Cos(x))", "Mul(Mul(2,Sin(x)),Cos(x))"},
        {"2sin(x)/x", "Mul(2,Sin(Div(x,x)))", "Mul(2,Div(Sin(x),x))"},
        {"2sin(x)", "Mul(2,Sin(x))", "Mul(2,Sin(x))"},
        {"sin(cos(x)/x)/x", "Sin(Div(Cos(Div(x,x)),x))", "Div(Sin(Div(Cos(x),x)),x)"},
        {"-sin(x)^2", "Neg(Sin(Pow(x,2)))", "Neg(Pow(Sin(x),2))"},
        {"ln(x)", "Log(x)", "Log(x)"},
        // A name followed by anything else reads as it always has.
        {"sin x*2", "Sin(Mul(x,2))", "Sin(Mul(x,2))"},
        {"sin(x", "Error", "Error"},
        // e alone, next to E and exp.
        {"e", "Error", "2.71828"},
        {"e^x", "Pow(Error,x)", "Pow(2.71828,x)"},
        {"2e", "Error", "Mul(2,2.71828)"},
        {"xe", "Error", "Mul(x,2.71828)"},
        {"exp(e)", "Exp(Error)", "Exp(2.71828)"},
        {"exp(x)", "Exp(x)", "Exp(x)"},
        {"exp", "Error", "Error"},
        {"E", "Exp10(Error,Error)", "Exp10(Error,Error)"},
        {"1E3", "Exp10(1,3)", "Exp10(1,3)"},
        // What looks like a decimal exponent is not Euler's number.
        {"1e3", "Error", "Error"},
        {"2.5e-3", "Error", "Error"},
        // The undefined value's printed text.
        {"inf", "Undef", "Undef"},
        {"x*inf", "Mul(x,Undef)", "Mul(x,Undef)"},
    };
    Cells cells;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shape(*read(c.text, cells, Reading::Classic)), c.classic);
        const ExprTree standard = read(c.text, cells, Reading::Standard);
        EXPECT_EQ(shape(*standard), c.standard);
        // The parser's shortcuts change nothing in the standard reading either.
        EXPECT_TRUE(
            treesEqual(*standard, *parseExpression(c.text, cells.all,
                                                   {.reading = Reading::Standard, .shortcuts = false})));
    }
}

TEST(Reading, EulerNumberIsTheNearestExtendedValue) {
    Cells cells;
    const ExprTree e = read("e", cells, Reading::Standard);
    ASSERT_EQ(e->type, NodeConst);
    EXPECT_EQ(e->value, std::exp(1.0L));
    EXPECT_EQ(e->value, EulerNumber);
}

TEST(Reading, WhereReadingFails) {
    struct Case {
        std::string_view text;
        Reading reading;
        std::size_t readable;
    };
    const Case cases[] = {
        {"sin(x)/x", Reading::Standard, 8},
        {"sin(", Reading::Standard, 4}, // an argument and a ")" would
                                        // complete it
        {"(x", Reading::Classic, 2},
        {"x+", Reading::Classic, 2},
        {"2*q+x", Reading::Standard, 2},
        {"x)", Reading::Classic, 1},
        {"x+y)*2", Reading::Classic, 3},
        {"+x", Reading::Classic, 0},
        {"", Reading::Classic, 0},
        {"e^x", Reading::Classic, 0},
        {"e^x", Reading::Standard, 3},
        {"1e3", Reading::Standard, 2},     // "1e" is 1 times Euler's number
        {"sinq(x)", Reading::Standard, 3}, // "sin" takes an argument
    };
    Cells cells;
    for (const Case& c : cases)
        EXPECT_EQ(readableLength(c.text, cells.all, c.reading), c.readable)
            << c.text << (c.reading == Reading::Standard ? " standard" : " classic");
}

} // namespace
} // namespace drovan
