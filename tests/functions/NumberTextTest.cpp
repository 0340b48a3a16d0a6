// SPDX-License-Identifier: GPL-3.0-or-later
#include "functions/NumberText.h"

#include "functions/DecimalText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace drovan {
namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;

TEST(NumberText, APlainNumberReadsExactlyAsTheDecimalConversion) {
    // Each of these holds a number and nothing else; the value is the conversion's, bit for bit
    // (a formula of "1E-3" would be 1 times ten to the -3, rounded twice).
    for (const char* text : {"2", "-1.5", ".5", "5.", "+3", "1E-3", "1e-3", "  0.1  ", "\t7", "1e5000",
                             "0.30000000000000000001", "-0"}) {
        EXPECT_TRUE(isPlainNumber(text)) << text;
        const std::optional<long double> value = readNumberField(text);
        ASSERT_TRUE(value) << text;
        EXPECT_EQ(std::signbit(*value), std::signbit(readDecimal(text))) << text;
        EXPECT_EQ(*value, readDecimal(text)) << text;
    }
    for (const char* text : {"", " ", "1.5abc", "1e", "1e+", ".", "-", "2*pi", "1 2", "inf", "nan", "0x10"})
        EXPECT_FALSE(isPlainNumber(text)) << text;
}

TEST(NumberText, AnyOtherTextIsAFormulaWithoutVariables) {
    struct Case {
        const char* text;
        LetterCase letters;
        long double value;
    };
    const Case cases[] = {
        {"pi", LetterCase::AsTyped, Pi},
        {"2*pi", LetterCase::AsTyped, 2 * Pi},
        {"1/3", LetterCase::AsTyped, 1.0L / 3},
        {"sqrt(2)", LetterCase::AsTyped, std::sqrt(2.0L)},
        {"-(1+2)", LetterCase::AsTyped, -3},
        // An interval field turns letters to upper case: 2*pi arrives as 2*PI, a function name
        // as SQRT, and the exponent stays an exponent.
        {"2*PI", LetterCase::Upper, 2 * Pi},
        {"PI/2", LetterCase::Upper, Pi / 2},
        {"SQRT(4)+1E1", LetterCase::Upper, 12},
        {"EXP(0)", LetterCase::Upper, 1},
        // A "Draw from" field turns them to lower case: the exponent of 1e1 comes back.
        {"1e1*pi", LetterCase::Lower, 10 * Pi},
        {"exp(0)", LetterCase::Lower, 1},
    };
    for (const Case& c : cases) {
        const std::optional<long double> value = readNumberField(c.text, c.letters);
        ASSERT_TRUE(value) << c.text;
        EXPECT_NEAR(static_cast<double>(*value), static_cast<double>(c.value), 1e-15) << c.text;
    }
}

TEST(NumberText, ATextThatIsNeitherIsRefusedWithItsField) {
    // Unreadable, with variables, or without a value (a pole, a pair, outside the domain).
    for (const char* text : {"", "abc", "1.5abc", "x", "2*x", "exp(", "1/0", "1,2", "sqrt(-1)", "log(0)"})
        EXPECT_EQ(readNumberField(text), std::nullopt) << text;
    EXPECT_EQ(notANumber("Horizontal amplitude", "abc"), "Horizontal amplitude: \"abc\" is not a number");
}

// A field reads its formula as the window reads formulas.
TEST(NumberText, FormulasReadInTheWindowsReading) {
    struct Case {
        const char* text;
        LetterCase letters;
        std::optional<long double> classic, standard;
    };
    const Case cases[] = {
        {"sqrt(4)/2", LetterCase::AsTyped, std::sqrt(2.0L), 1},
        {"2*sin(pi/6)^2", LetterCase::AsTyped, 2 * std::sin(Pi * Pi / 36), 0.5L},
        {"e", LetterCase::AsTyped, std::nullopt, std::exp(1.0L)},
        {"2*PI", LetterCase::Upper, 2 * Pi, 2 * Pi},
        {"1e-3", LetterCase::AsTyped, 1e-3L, 1e-3L}, // a plain number either way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<long double> classic = readNumberField(c.text, c.letters);
        const std::optional<long double> standard = readNumberField(c.text, c.letters, Reading::Standard);
        ASSERT_EQ(classic.has_value(), c.classic.has_value());
        ASSERT_EQ(standard.has_value(), c.standard.has_value());
        if (classic) {
            EXPECT_NEAR(double(*classic), double(*c.classic), 1e-15);
        }
        if (standard) {
            EXPECT_NEAR(double(*standard), double(*c.standard), 1e-15);
        }
    }
}

} // namespace
} // namespace drovan
