// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace drovan::testing {

// Compares long doubles for the tests and prints both values when they differ. The macros wrap
// closeTo in EXPECT_TRUE, so a mismatch is reported and the test goes on.
inline std::string showValue(long double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", v);
    return text;
}

/// Exact first, then infinity against infinity (UndefinedValue), then a relative tolerance.
inline ::testing::AssertionResult closeTo(long double actual, long double expected,
                                          long double relative = 1e-15L) {
    if (actual == expected) return ::testing::AssertionSuccess();
    if (std::isnan(actual) && std::isnan(expected)) return ::testing::AssertionSuccess();
    // Without this guard an infinity would match any finite number: inf - 5 is inf, and inf <=
    // 1e-15 * inf holds.
    if (!std::isinf(actual) && !std::isinf(expected) && !std::isnan(actual) && !std::isnan(expected)) {
        // Taking the larger magnitude makes the order of the arguments irrelevant. Against an
        // expected 0, a nonzero value fails at any tolerance below 1.
        const long double scale = std::fmax(std::fabs(expected), std::fabs(actual));
        if (std::fabs(actual - expected) <= relative * scale) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "actual " << showValue(actual) << ", expected " << showValue(expected);
}

} // namespace drovan::testing

#define EXPECT_CLOSE(actual, expected) EXPECT_TRUE(::drovan::testing::closeTo((actual), (expected)))
#define EXPECT_CLOSE_TOL(actual, expected, tol)                                                              \
    EXPECT_TRUE(::drovan::testing::closeTo((actual), (expected), (tol)))
