// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Evaluator.h"

#include "Approx.h"
#include "expr/Cells.h"
#include "expr/HandBuiltTrees.h"
#include "expr/Parser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace drovan {
namespace {

using testing::Cells;

using testing::binary;
using testing::c;
using testing::unary;

// build receives the Cells of the running case because a variable node refers to a cell, not to a
// value. The test writes x into that same cell before it evaluates; cases without a variable
// ignore it.
struct Case {
    const char* what;
    std::function<ExprTree(Cells&)> build;
    long double x;
    long double expected;
};

// The tests compare results against this with ==, so it has to be an ordinary comparable value and
// not a NaN.
constexpr long double U = UndefinedValue;

// Limits are mostly tested from both sides, one case that passes and one that does not. The range
// check on operands belongs to the operator that takes them: an undefined x makes x+1 undefined,
// while a bare x is returned unchecked.
TEST(Evaluate, DomainGuardsAndAdmission) {
    // The power limit is ln|L|*R < 11000: 10^4777 gives about 10999.4 and passes, 10^4778 gives
    // about 11001.8 and does not. Roots multiply the logarithm of the index by the radicand and
    // refuse results below -11000, so 3#(-20000), at about -21972, is undefined although a cube
    // root exists, while 3#(-10000), at about -10986, is computed. The exponent of E is cut toward
    // zero: 1.5E2.9 is 1.5 * 10^2 = 150, and 1E(-2.9) is 10^-2.
    const Case cases[] = {
        {"1/x at 0", [](Cells& k) { return binary(NodeDiv, c(1), makeVariable(k.vx)); }, 0, U},
        {"1/x flushes 1e-2401", [](Cells& k) { return binary(NodeDiv, c(1), makeVariable(k.vx)); }, 1e-2401L,
         U},
        {"1/x at 1e-2400 passes", [](Cells& k) { return binary(NodeDiv, c(1), makeVariable(k.vx)); },
         1e-2399L, 1 / 1e-2399L},
        {"x+1 at 1e2400", [](Cells& k) { return binary(NodeAdd, makeVariable(k.vx), c(1)); }, 1e2400L,
         1e2400L + 1},
        {"x+1 above 1e2400", [](Cells& k) { return binary(NodeAdd, makeVariable(k.vx), c(1)); },
         1.0000001e2400L, U},
        {"x+1 at NaN", [](Cells& k) { return binary(NodeAdd, makeVariable(k.vx), c(1)); }, NAN, U},
        {"x+1 at -inf", [](Cells& k) { return binary(NodeAdd, makeVariable(k.vx), c(1)); }, -INFINITY, U},
        {"x+1 at undefined", [](Cells& k) { return binary(NodeAdd, makeVariable(k.vx), c(1)); }, U, U},
        {"bare x at undefined is unchecked", [](Cells& k) { return makeVariable(k.vx); }, U, U},
        {"0^0", [](Cells&) { return binary(NodePow, c(0), c(0)); }, 0, 0},
        {"0^-1", [](Cells&) { return binary(NodePow, c(0), c(-1)); }, 0, 0},
        {"(-2)^3", [](Cells&) { return binary(NodePow, c(-2), c(3)); }, 0, -8},
        {"(-2)^2", [](Cells&) { return binary(NodePow, c(-2), c(2)); }, 0, 4},
        {"(-8)^(1/3)", [](Cells&) { return binary(NodePow, c(-8), binary(NodeDiv, c(1), c(3))); }, 0, U},
        {"10^4778 overflows", [](Cells&) { return binary(NodePow, c(10), c(4778)); }, 0, U},
        {"10^4777 does not", [](Cells&) { return binary(NodePow, c(10), c(4777)); }, 0,
         std::pow(10.0L, 4777.0L)},
        {"2^-20000 is below the limit", [](Cells&) { return binary(NodePow, c(2), c(-20000)); }, 0,
         std::pow(2.0L, -20000.0L)},
        {"3#(-8)", [](Cells&) { return binary(NodeRoot, c(3), c(-8)); }, 0, -2},
        {"3#8", [](Cells&) { return binary(NodeRoot, c(3), c(8)); }, 0, 2},
        {"2#(-4)", [](Cells&) { return binary(NodeRoot, c(2), c(-4)); }, 0, U},
        {"0#5", [](Cells&) { return binary(NodeRoot, c(0), c(5)); }, 0, U},
        {"3#(-20000)", [](Cells&) { return binary(NodeRoot, c(3), c(-20000)); }, 0, U},
        {"3#(-10000)", [](Cells&) { return binary(NodeRoot, c(3), c(-10000)); }, 0,
         -std::pow(10000.0L, 1.0L / 3.0L)},
        {"0.5#20000", [](Cells&) { return binary(NodeRoot, c(0.5), c(20000)); }, 0, U},
        {"sqrt -1", [](Cells&) { return unary(NodeSqrt, c(-1)); }, 0, U},
        {"sqrt 0", [](Cells&) { return unary(NodeSqrt, c(0)); }, 0, 0},
        {"abs -3", [](Cells&) { return unary(NodeAbs, c(-3)); }, 0, 3},
        {"sin 1e18", [](Cells&) { return unary(NodeSin, c(1e18L)); }, 0, U},
        {"cos -1e18", [](Cells&) { return unary(NodeCos, c(-1e18L)); }, 0, U},
        {"sin 9.9e17", [](Cells&) { return unary(NodeSin, c(9.9e17L)); }, 0, std::sin(9.9e17L)},
        {"tan 1", [](Cells&) { return unary(NodeTan, c(1)); }, 0, std::tan(1.0L)},
        {"log 0", [](Cells&) { return unary(NodeLog, c(0)); }, 0, U},
        {"log -1", [](Cells&) { return unary(NodeLog, c(-1)); }, 0, U},
        {"exp 11000", [](Cells&) { return unary(NodeExp, c(11000)); }, 0, U},
        {"exp 10999", [](Cells&) { return unary(NodeExp, c(10999)); }, 0, std::exp(10999.0L)},
        {"exp -20000 underflows to 0", [](Cells&) { return unary(NodeExp, c(-20000)); }, 0, 0},
        {"acos 1", [](Cells&) { return unary(NodeAcos, c(1)); }, 0, 0},
        {"acos 1.0000001", [](Cells&) { return unary(NodeAcos, c(1.0000001L)); }, 0, U},
        {"asin -1.0000001", [](Cells&) { return unary(NodeAsin, c(-1.0000001L)); }, 0, U},
        {"atan 1e2000", [](Cells&) { return unary(NodeAtan, c(1e2000L)); }, 0, std::atan(1e2000L)},
        {"1.5E2.9", [](Cells&) { return binary(NodeExp10, c(1.5), c(2.9L)); }, 0, 150},
        {"1E(-2.9)", [](Cells&) { return binary(NodeExp10, c(1), c(-2.9L)); }, 0, 0.01L},
        {"1E2000", [](Cells&) { return binary(NodeExp10, c(1), c(2000)); }, 0, U},
        {"1E1999", [](Cells&) { return binary(NodeExp10, c(1), c(1999)); }, 0, 1e1999L},
        {"1E(-5000)", [](Cells&) { return binary(NodeExp10, c(1), c(-5000)); }, 0, 0},
        {"1E(-1e2400) keeps its exponent in range",
         [](Cells&) { return binary(NodeExp10, c(1), c(-1e2400L)); }, 0, 0},
        {"a list", [](Cells& k) { return binary(NodeList, makeVariable(k.vx), c(1)); }, 0, U},
        {"an error node", [](Cells&) { return makeErrorNode(); }, 0, U},
        {"an unknown type", [](Cells&) { return std::make_unique<ExprNode>(static_cast<NodeType>(99)); }, 0,
         U},
    };
    for (const Case& test : cases) {
        // Fresh cells for each case keep one case's x from reaching the next.
        Cells cells;
        cells.x = test.x;
        ExprTree tree = test.build(cells);
        EXPECT_TRUE(testing::closeTo(evaluate(*tree), test.expected, 1e-18L)) << test.what;
    }
}

// Exact unsigned integers, just enough to decide whether an extended value is the one
// nearest a power of ten.
class BigUnsigned {
  public:
    // Splits v into 32-bit limbs, lowest first. Zero ends up with no limbs at all.
    explicit BigUnsigned(std::uint64_t v = 0) {
        for (; v != 0; v >>= 32)
            m_limbs.push_back(static_cast<std::uint32_t>(v));
    }
    // Works in place. The sum cannot overflow 64 bits: the largest product plus the largest carry
    // is (2^32 - 1)^2 + (2^32 - 1) = 2^64 - 2^32. A factor of 0 leaves limbs that are zero, not an
    // empty number.
    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : m_limbs) {
            const std::uint64_t p = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry != 0) m_limbs.push_back(static_cast<std::uint32_t>(carry));
    }
    // multiply() takes 32 bits at a time, so the factor is split into halves, and the product with
    // the upper half is moved up one limb before adding. A factor of 2^32 + 5 becomes 5 times the
    // number plus the number shifted by 32.
    BigUnsigned times(std::uint64_t factor) const {
        BigUnsigned low = *this;
        low.multiply(static_cast<std::uint32_t>(factor));
        BigUnsigned high = *this;
        high.multiply(static_cast<std::uint32_t>(factor >> 32));
        return low.plus(high.shifted(32));
    }
    // Multiplies by 2^bits; bits must not be negative. Whole limbs become zeros at the low end and
    // the rest is shifted through carry: 40 bits are one zero limb and a shift by 8.
    BigUnsigned shifted(int bits) const {
        BigUnsigned r;
        if (m_limbs.empty()) return r;
        r.m_limbs.assign(static_cast<std::size_t>(bits / 32), 0);
        const int rest = bits % 32;
        std::uint32_t carry = 0;
        for (std::uint32_t limb : m_limbs) {
            // A remainder of 0 is handled apart because the carry would otherwise need a shift by
            // 32, which is undefined for a 32-bit value.
            r.m_limbs.push_back(rest == 0 ? limb : (limb << rest) | carry);
            carry = rest == 0 ? 0 : limb >> (32 - rest);
        }
        if (carry != 0) r.m_limbs.push_back(carry);
        return r;
    }
    BigUnsigned plus(const BigUnsigned& other) const {
        BigUnsigned r;
        std::uint64_t carry = 0;
        // Runs over the longer operand; limb() supplies zeros for the shorter one.
        for (std::size_t i = 0; i < std::max(m_limbs.size(), other.m_limbs.size()); ++i) {
            const std::uint64_t sum = carry + limb(i) + other.limb(i);
            r.m_limbs.push_back(static_cast<std::uint32_t>(sum));
            carry = sum >> 32;
        }
        if (carry != 0) r.m_limbs.push_back(static_cast<std::uint32_t>(carry));
        return r;
    }
    /// |this − other|.
    BigUnsigned distance(const BigUnsigned& other) const {
        // Taking the larger number first means no borrow is left after the top limb. These are
        // references, so neither operand is copied.
        const BigUnsigned& big = compare(other) >= 0 ? *this : other;
        const BigUnsigned& small = compare(other) >= 0 ? other : *this;
        BigUnsigned r;
        std::int64_t borrow = 0;
        // The loop may stop at the larger number's length. Should the smaller one hold more limbs,
        // the extra ones are zeros, or it would not be the smaller.
        for (std::size_t i = 0; i < big.m_limbs.size(); ++i) {
            std::int64_t d = std::int64_t{big.limb(i)} - small.limb(i) - borrow;
            borrow = d < 0;
            // A negative difference borrows 2^32 from the next limb: 0 - 1 becomes 4294967295 with
            // a borrow of 1. Zero limbs this leaves at the top stay in the result.
            if (d < 0) d += std::int64_t{1} << 32;
            r.m_limbs.push_back(static_cast<std::uint32_t>(d));
        }
        return r;
    }
    int compare(const BigUnsigned& other) const {
        // Goes from the highest limb down, so the first difference decides. Missing limbs read as
        // zero, and numbers that differ only in zero limbs at the top compare equal.
        for (std::size_t i = std::max(m_limbs.size(), other.m_limbs.size()); i-- > 0;)
            if (limb(i) != other.limb(i)) return limb(i) < other.limb(i) ? -1 : 1;
        return 0;
    }

  private:
    // Reading zero past the end lets plus(), distance() and compare() mix operands of different
    // lengths.
    std::uint32_t limb(std::size_t i) const { return i < m_limbs.size() ? m_limbs[i] : 0; }
    // Lowest limb first. Zero limbs at the top are allowed, so the number of limbs says nothing
    // certain about size; use compare().
    std::vector<std::uint32_t> m_limbs;
};

/// Whether v lies within half a unit in the last place of 10^n, where tenToAbsN is 10^|n|.
/// There are no ties: 10^n is never halfway between two extended values.
bool isNearestPowerOfTen(long double v, int n, const BigUnsigned& tenToAbsN) {
    // Written as !(v > 0) so that a NaN is turned away together with zero and negative values,
    // before anything is converted to an integer.
    if (!(v > 0) || !std::isfinite(v)) return false;
    int exponent = 0;
    // The fraction lies in [0.5, 1), so scaling it by 2^64 gives an m from 2^63 up to just below
    // 2^64, which fits the unsigned type with no bits lost.
    const long double fraction = std::frexp(v, &exponent);
    // v = m · 2^e with a 64-bit integer m; a unit in the last place is 2^e, or the spacing of
    // the subnormals, 2^-16445, where v is one.
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    const int e = exponent - 64;
    // The exponent of half a unit in the last place. The floor at -16445 matters for subnormals,
    // whose spacing stops shrinking with the value.
    const int half = std::max(e, -16445) - 1;
    // Everything times 2^s · 10^t is an integer: |m·2^e − 10^n| < 2^half.
    const int s = std::max(0, -std::min(e, half));
    const bool negative = n < 0;
    const BigUnsigned one(1);
    // For negative n all three terms are also multiplied by 10^|n|, which removes the fraction:
    // with n = -2 the test compares 100 * m * 2^e with 1, and the bound grows by the same 100.
    const BigUnsigned value = negative ? tenToAbsN.times(m).shifted(e + s) : BigUnsigned(m).shifted(e + s);
    const BigUnsigned power = negative ? one.shifted(s) : tenToAbsN.shifted(s);
    const BigUnsigned bound = negative ? tenToAbsN.shifted(half + s) : one.shifted(half + s);
    return value.distance(power).compare(bound) < 0;
}

TEST(Evaluate, ExponentOperatorUsesTheNearestPowerOfTen) {
    // The check itself catches what the library's power function gives for 1E-2 (at run
    // time: the compiler folds a constant call exactly).
    BigUnsigned hundred(100);
    volatile long double minusTwo = -2;
    EXPECT_FALSE(isNearestPowerOfTen(std::pow(10.0L, minusTwo), -2, hundred));
    EXPECT_TRUE(isNearestPowerOfTen(0.01L, -2, hundred));

    // Every integer exponent the operator takes, from 10^-4932 (subnormal) to 10^1999: the
    // factor is the nearest extended value, proved with exact integers, and the value that
    // the decimal conversion of 1En gives.
    ExprTree tree = binary(NodeExp10, c(1), c(0));
    int wrong = 0;
    for (const int sign : {1, -1}) {
        BigUnsigned tenToAbsN(1);
        // tenToAbsN is multiplied in the loop step, so it equals 10^k whenever the body runs. It
        // has to start again from 1 for each sign.
        for (int k = 0; sign > 0 ? k <= 1999 : k <= 4932; ++k, tenToAbsN.multiply(10)) {
            const int n = sign * k;
            // One tree serves all exponents; only its right constant changes. The left operand
            // stays 1, so the result is the power of ten itself.
            tree->right->value = n;
            const long double factor = evaluate(*tree);
            const std::string text = "1E" + std::to_string(n);
            if (!isNearestPowerOfTen(factor, n, tenToAbsN) || factor != std::strtold(text.c_str(), nullptr)) {
                // Only the first ten failures are printed, while the count goes on, so a general
                // breakage does not produce thousands of messages.
                if (++wrong <= 10) ADD_FAILURE() << text << " gives " << testing::showValue(factor);
            }
        }
    }
    EXPECT_EQ(wrong, 0);

    // As typed: the power of ten makes the number the decimal text stands for.
    Cells cells;
    struct Typed {
        const char* text;
        long double value;
    };
    // These hold only if the operator and the decimal literal round to the same value.
    // acos(100*1E-2) is the most sensitive: a product slightly above 1 would be undefined and one
    // slightly below would give a small angle, so only exactly 1 gives 0.
    for (const Typed& t : {Typed{"2E-2-0.02", 0}, Typed{"acos(100*1E-2)", 0}, Typed{"1E-3-0.001", 0},
                           Typed{"1E-20-0.00000000000000000001", 0}, Typed{"3E-100*1E100", 3}}) {
        ExprTree typed = parseExpression(t.text, cells.all);
        // A text that fails to parse ends the whole test here, because the tree must not be
        // evaluated as a formula.
        ASSERT_FALSE(hasError(*typed)) << t.text;
        EXPECT_EQ(evaluate(*typed), t.value) << t.text;
    }
}

TEST(Evaluate, RootOfZeroWithNegativeIndexStaysOutOfRange) {
    // 0 raised to a negative power: whatever the library gives must make every enclosing
    // operator undefined.
    ExprTree tree = binary(NodeAdd, binary(NodeRoot, c(-2), c(0)), c(1));
    // Only the enclosing sum is checked. The root's own result is left to the library, and it is
    // the sum's check of its operands that must reject it.
    EXPECT_EQ(evaluate(*tree), UndefinedValue);
}

TEST(Evaluate, ReadsTheCellAtEveryCall) {
    Cells cells;
    ExprTree tree = binary(NodeMul, makeVariable(cells.vx), makeVariable(cells.vy));
    cells.x = 3;
    cells.y = 4;
    EXPECT_EQ(evaluate(*tree), 12);
    // Only the cell changes and the tree stays the same, so a value remembered from the first call
    // would give 12 again instead of 3 * -0.5 = -1.5.
    cells.y = -0.5;
    EXPECT_EQ(evaluate(*tree), -1.5);
}

TEST(Evaluate, LeftOperandIsCheckedBeforeTheRight) {
    // An undefined left operand ends the node even when the right would be fine; the
    // result is the same either way, but a NaN left must not slip through as a number.
    Cells cells;
    // Comparisons with NaN are false, so a guard that only asks whether an operand is too large
    // would let it pass. The right operand 0 is valid and cannot be what makes the node undefined.
    cells.x = NAN;
    ExprTree tree = binary(NodeMul, makeVariable(cells.vx), c(0));
    EXPECT_EQ(evaluate(*tree), UndefinedValue);
}

TEST(Evaluate, PowerNearTheOverflowLimitMatchesTheLogarithmTest) {
    // Around ln|L|·R = 11000 the result must follow the logarithm test exactly, whichever
    // shortcut decides ordinary cases.
    for (long double r : {4777.0L, 4777.1L, 4776.0L, 4777.3L, -4777.3L}) {
        ExprTree tree = binary(NodePow, c(10), c(r));
        const bool over = std::log(10.0L) * r >= 11000.0L;
        // Compares two truth values, so refusing too early fails just as refusing too late does.
        EXPECT_EQ(evaluate(*tree) == UndefinedValue, over) << testing::showValue(r);
    }
}

TEST(Evaluate, PowerAndRootShortcutsMatchThePlainRules) {
    // The evaluator decides integer exponents and the overflow test without fmod and, mostly,
    // without the logarithm; every result must be the one the plain rules give.
    const auto plainPow = [](long double l, long double r) -> long double {
        if (l == 0) return 0;
        if (l < 0 && std::fmod(r, 1.0L) != 0) return UndefinedValue;
        if (std::log(std::fabs(l)) * r >= 11000) return UndefinedValue;
        return std::pow(l, r);
    };
    // l is the index and r the radicand, so the logarithm is that of the index.
    const auto plainRoot = [](long double l, long double r) -> long double {
        if (l == 0) return UndefinedValue;
        if (std::log(std::fabs(l)) * r < -11000) return UndefinedValue;
        if (r >= 0) return std::pow(r, 1 / l);
        // fmod keeps the sign of l, so an odd index leaves 1 or -1: 3 gives 1 and -3 gives -1. An
        // even index leaves 0 and 2.5 leaves 0.5; both have no real root of a negative radicand
        // here. For 3#(-8) the result is -(8^(1/3)).
        const long double rest = std::fmod(l, 2.0L);
        return rest == 1 || rest == -1 ? -std::pow(-r, 1 / l) : UndefinedValue;
    };
    // Besides everyday numbers, the list holds values where an integer test tends to go wrong:
    // -2^63 and 2^63 - 1, the ends of the signed 64-bit range, values far beyond it, and -(2^62 +
    // 0.5), which a 64-bit mantissa can still tell from an integer. The outermost entries are the
    // largest operands that the operators admit.
    const long double values[] = {-1e2400L,
                                  -4e18L,
                                  -9223372036854775808.0L,
                                  -4611686018427387904.5L,
                                  -1e10L,
                                  -476.5L,
                                  -3,
                                  -2.5L,
                                  -1.99L,
                                  -1,
                                  -0.5L,
                                  -1e-10L,
                                  1e-11L,
                                  1e-10L,
                                  0.3L,
                                  1,
                                  1.99L,
                                  2,
                                  2.0000001L,
                                  3,
                                  476,
                                  477,
                                  1e10L,
                                  1.0000001e10L,
                                  4777.3L,
                                  9223372036854775807.0L,
                                  1e300L,
                                  1e2400L};
    // Every value is used on both sides, so each also serves as base, exponent, index and
    // radicand.
    for (long double l : values) {
        for (long double r : values) {
            const ExprTree power = binary(NodePow, c(l), c(r));
            const ExprTree root = binary(NodeRoot, c(l), c(r));
            // A tolerance of 0 asks for the very result of the plain rule, so a shortcut may save
            // time but must not change the last bit.
            EXPECT_TRUE(testing::closeTo(evaluate(*power), plainPow(l, r), 0))
                << testing::showValue(l) << " ^ " << testing::showValue(r);
            EXPECT_TRUE(testing::closeTo(evaluate(*root), plainRoot(l, r), 0))
                << testing::showValue(l) << " # " << testing::showValue(r);
        }
    }
}

} // namespace
} // namespace drovan
