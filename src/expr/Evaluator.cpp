// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Evaluator.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace drovan {

namespace {

// Admitted operands are 0 or between these bounds in magnitude, so that a product or a
// quotient of two of them stays inside the extended range.
constexpr long double FlushBelow = 1e-2400L;
constexpr long double RejectAbove = 1e2400L;
constexpr long double PowerLogLimit = 11000.0L;
constexpr long double TrigLimit = 1e18L;
constexpr long double Exp10Limit = 2000.0L;

// Operand admission: false when the operand makes the whole node undefined.
inline bool admit(long double& v) {
    const long double m = std::fabs(v);
    if (m < FlushBelow) {
        v = 0;
        return true;
    }
    // One comparison rejects the undefined value, NaN (every comparison with it is false),
    // −∞ and everything above the bound.
    return m <= RejectAbove;
}

// Whether ln|base| × exponent is certainly inside (−11000, 11000), so that the logarithm
// need not be taken: admitted bases are within 1e±2400, whose logarithm is below 5527 in
// magnitude, and bases within 1e±10 have one below 23.1. A product this far from the
// limit compares the same however it is rounded, so no result changes.
inline bool logProductSmall(long double base, long double exponent) {
    const long double e = std::fabs(exponent);
    if (e <= 1.99L) return true;
    const long double b = std::fabs(base);
    return e <= 476 && b >= 1e-10L && b <= 1e10L;
}

// For an admitted (finite) value, the same as fmod(v, 1) == 0 and much cheaper: below 2^63,
// adding and taking away 2^63 rounds to an integer (the extended mantissa has 64 bits).
inline bool isInteger(long double v) {
    constexpr long double TwoTo63 = 9223372036854775808.0L;
    const long double m = std::fabs(v);
    if (m >= TwoTo63) return true;
    return (m + TwoTo63) - TwoTo63 == m;
}

inline bool isOddInteger(long double v) {
    const long double rest = std::fmod(v, 2.0L);
    return rest == 1.0L || rest == -1.0L;
}

// The powers of ten of the "E" operator, each the extended value nearest 10^n, as the
// decimal conversion gives it: 2E-2 must be the 0.02 that the text 0.02 reads as, and the
// library's power function misses the nearest value by one unit in the last place for
// some exponents (-2, -3, -20, ...). The conversion is far too slow for the evaluator, so
// the table is built once, at the first use. Below 10^-4932 the factor is 0.
constexpr int LowestPowerOfTen = -4932;
constexpr int HighestPowerOfTen = 1999;

struct PowersOfTen {
    std::array<long double, HighestPowerOfTen - LowestPowerOfTen + 1> values;

    PowersOfTen() {
        // The C locale, so that the conversion never depends on the user's settings.
        const locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
        for (int n = LowestPowerOfTen; n <= HighestPowerOfTen; ++n) {
            char text[16];
            std::snprintf(text, sizeof text, "1E%d", n);
            values[static_cast<std::size_t>(n - LowestPowerOfTen)] =
                c != locale_t(0) ? strtold_l(text, nullptr, c) : std::strtold(text, nullptr);
        }
        if (c != locale_t(0)) freelocale(c);
    }
};

long double powerOfTen(long double exponent) {
    if (exponent <= LowestPowerOfTen - 1.0L) return 0.0L;
    static const PowersOfTen table;
    const int n = static_cast<int>(std::trunc(exponent));
    return table.values[static_cast<std::size_t>(n - LowestPowerOfTen)];
}

} // namespace

long double evaluate(const ExprNode& node) {
    long double l = UndefinedValue;
    long double r = UndefinedValue;
    if (node.left) {
        const ExprNode& child = *node.left;
        l = child.type == NodeConst ? child.value : child.type == NodeVar ? *child.cell : evaluate(child);
        if (!admit(l)) return UndefinedValue;
    }
    if (node.right) {
        const ExprNode& child = *node.right;
        r = child.type == NodeConst ? child.value : child.type == NodeVar ? *child.cell : evaluate(child);
        if (!admit(r)) return UndefinedValue;
    }
    switch (node.type) {
    case NodeConst:
        return node.value;
    case NodeVar:
        return *node.cell;
    case NodeAdd:
        return l + r;
    case NodeSub:
        return l - r;
    case NodeNeg:
        return -r;
    case NodeMul:
        return l * r;
    case NodeDiv:
        return r == 0 ? UndefinedValue : l / r;
    case NodePow:
        if (l == 0) return 0.0L;
        if (l < 0 && !isInteger(r)) return UndefinedValue;
        if (!logProductSmall(l, r) && std::log(std::fabs(l)) * r >= PowerLogLimit) return UndefinedValue;
        return std::pow(l, r);
    case NodeSqrt:
        return r < 0 ? UndefinedValue : std::sqrt(r);
    case NodeRoot:
        // The overflow test takes ln of the index times the radicand.
        if (l == 0) return UndefinedValue;
        if (!logProductSmall(l, r) && std::log(std::fabs(l)) * r < -PowerLogLimit) return UndefinedValue;
        if (r >= 0) return std::pow(r, 1.0L / l);
        return isOddInteger(l) ? -std::pow(-r, 1.0L / l) : UndefinedValue;
    case NodeAbs:
        return std::fabs(r);
    case NodeSin:
        return std::fabs(r) >= TrigLimit ? UndefinedValue : std::sin(r);
    case NodeCos:
        return std::fabs(r) >= TrigLimit ? UndefinedValue : std::cos(r);
    case NodeTan:
        return std::fabs(r) >= TrigLimit ? UndefinedValue : std::tan(r);
    case NodeLog:
        return r <= 0 ? UndefinedValue : std::log(r);
    case NodeExp:
        return r >= PowerLogLimit ? UndefinedValue : std::exp(r);
    case NodeAcos:
        return (r < -1 || r > 1) ? UndefinedValue : std::acos(r);
    case NodeAsin:
        return (r < -1 || r > 1) ? UndefinedValue : std::asin(r);
    case NodeAtan:
        return std::atan(r);
    case NodeExp10:
        return r >= Exp10Limit ? UndefinedValue : l * powerOfTen(r);
    default:
        return UndefinedValue;
    }
}

} // namespace drovan
