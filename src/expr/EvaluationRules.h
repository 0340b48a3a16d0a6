// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of evaluation that the tree walk, the compiled steps and the batch evaluator
// share, so that the three cannot drift apart: which operands are admitted, and the value of
// each node type from admitted operands. Internal to the expression engine.
#pragma once

#include "expr/Evaluator.h"
#include "expr/ExprNode.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace drovan::evaluation {

// Admitted operands are 0 or between these bounds in magnitude (Evaluator.h).
constexpr long double FlushBelow = SmallestOperand;
constexpr long double RejectAbove = LargestOperand;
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

// The extended value nearest 10^n for the "E" operator (0 below 10^-4932), from a table
// built at the first use.
long double powerOfTen(long double exponent);

inline long double divide(long double l, long double r) {
    return r == 0 ? UndefinedValue : l / r;
}

// `raise` does the raising once the guards have passed, so that a square or a cube can be
// multiplied out where that gives the bits of the library's power function.
template <typename Raise>
[[gnu::always_inline]] inline long double power(long double l, long double r, Raise raise) {
    if (l == 0) return 0.0L;
    if (l < 0 && !isInteger(r)) return UndefinedValue;
    if (!logProductSmall(l, r) && std::log(std::fabs(l)) * r >= PowerLogLimit) return UndefinedValue;
    return raise(l, r);
}

inline long double libraryPower(long double base, long double exponent) {
    return std::pow(base, exponent);
}

// Index l, radicand r. The overflow test takes ln of the index times the radicand.
inline long double root(long double l, long double r) {
    if (l == 0) return UndefinedValue;
    if (!logProductSmall(l, r) && std::log(std::fabs(l)) * r < -PowerLogLimit) return UndefinedValue;
    if (r >= 0) return std::pow(r, 1.0L / l);
    return isOddInteger(l) ? -std::pow(-r, 1.0L / l) : UndefinedValue;
}

// The "E" operator: l times ten to the power of r truncated.
inline long double scaleByPowerOfTen(long double l, long double r) {
    return r >= Exp10Limit ? UndefinedValue : l * powerOfTen(r);
}

// The value of a node of that type from its admitted operands (a one-operand type takes R);
// NodeConst and NodeVar read the node itself. Inlined with a constant type, the switch folds
// away.
[[gnu::always_inline]] inline long double applyRule(int type, long double l, long double r) {
    switch (type) {
    case NodeAdd:
        return l + r;
    case NodeSub:
        return l - r;
    case NodeNeg:
        return -r;
    case NodeMul:
        return l * r;
    case NodeDiv:
        return divide(l, r);
    case NodePow:
        return power(l, r, libraryPower);
    case NodeSqrt:
        return r < 0 ? UndefinedValue : std::sqrt(r);
    case NodeRoot:
        return root(l, r);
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
        return scaleByPowerOfTen(l, r);
    default:
        return UndefinedValue;
    }
}

inline bool hasRule(int type) {
    return type >= NodeAdd && type <= NodeExp10;
}

// Whether a value in memory is a normal number whose binary exponent lies in [Lowest,
// Highest], told by the bits of the 80-bit format without a branch; false on other formats.
// Zeros, subnormal numbers, infinities, NaN and the encodings the FPU does not compute with
// (no integer bit: a cell can hold any bytes a file gave) never are.
template <int Lowest, int Highest>
[[gnu::always_inline]] inline bool storedExponentWithin(const long double* stored) {
    if constexpr (std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::endian::native == std::endian::little) {
        constexpr unsigned Bias = 16383;
        const auto* bytes = reinterpret_cast<const unsigned char*>(stored);
        std::uint64_t significand;
        std::uint16_t signAndExponent;
        std::memcpy(&significand, bytes, sizeof significand);
        std::memcpy(&signAndExponent, bytes + 8, sizeof signAndExponent);
        return ((signAndExponent & 0x7FFFu) - (Bias + Lowest) <= unsigned(Highest - Lowest)) &
               ((significand >> 63) != 0);
    } else {
        return false;
    }
}

// Whether a value in memory lies between the admission bounds by its exponent alone: 1e±2400
// are about 2^±7972.7.
[[gnu::always_inline]] inline bool storedInside(const long double* stored) {
    return storedExponentWithin<-7972, 7971>(stored);
}

// The admission of a value in memory: the bits tell most values, the others take admit.
[[gnu::always_inline]] inline bool admitStored(const long double* stored, long double& v) {
    v = *stored;
    if (storedInside(stored)) return true;
    return admit(v);
}

} // namespace drovan::evaluation
