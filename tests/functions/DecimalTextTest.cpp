// SPDX-License-Identifier: GPL-3.0-or-later
#include "functions/DecimalText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace drovan {
namespace {

// Checks that numbers are read from the longest usable start of a text, as a real or as an int,
// and that reals print in a short form.
TEST(DecimalText, LongestNumericPrefix) {
    struct Case {
        const char* text;
        long double value;
    };
    // An exponent without digits, as in 2e+, is dropped and the 2 stays.
    const Case cases[] = {
        {"1.5", 1.5L}, {"  -2", -2}, {"+3x", 3},  {"1e3", 1000},   {"1E-2", 0.01L}, {"2e", 2},
        {"2e+", 2},    {".5", 0.5L}, {"5.", 5},   {".", 0},        {"", 0},         {"abc", 0},
        {"inf", 0},    {"nan", 0},   {"0x10", 0}, {"1.2.3", 1.2L}, {"-", 0},        {"1e99999", HUGE_VALL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readDecimal(c.text), c.value) << c.text;
    // The second argument limits how many characters are read.
    EXPECT_EQ(readDecimal("12345", 3), 123);
}

// Reading stops at the point without rounding, and a value beyond int ends at INT_MAX or INT_MIN
// instead of wrapping.
TEST(DecimalText, Integers) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {{"3", 3},
                          {" -12", -12},
                          {"+7px", 7},
                          {"x", 0},
                          {"", 0},
                          {"2.9", 2},
                          {"99999999999", INT_MAX},
                          {"-99999999999", INT_MIN}};
    for (const Case& c : cases)
        EXPECT_EQ(readDecimalInteger(c.text), c.value) << c.text;
}

TEST(DecimalText, FormatLg) {
    EXPECT_EQ(formatLg(0.1L), "0.1");
    EXPECT_EQ(formatLg(4), "4");
    EXPECT_EQ(formatLg(1e12L), "1e+12");
}

} // namespace
} // namespace drovan
