// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/AccumulatorProgram.h"

#include "expr/EvaluationRules.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace drovan::evaluation {

namespace {

bool isAccumulator(const LinkSource& s) {
    return s.from == From::Accumulator;
}

// A constant that the fast codes may read as it is: one admitted when compiling. The missing
// operand (UndefinedValue, never admitted) makes arithmetic give what admission would not.
bool admittedConstant(const LinkSource& s) {
    if (s.from != From::Constant) return true;
    long double v = *s.value;
    return admit(v) && v == *s.value;
}

// The fast codes check the values they load, and an accumulator they cannot bound, to lie
// within 2^±TightExponent in magnitude (zero allowed only where it changes nothing). From
// there the bounds of each result follow from its operands' as long as no code that
// needs a value other than zero meets one that may be zero; an accumulator bounded within
// 2^±AdmittedExponent (inside 1e±2400) is what its admission would give, +0 included.
constexpr int TightExponent = 1000;
constexpr int AdmittedExponent = 7971;

struct Bound {
    bool known = false;
    int high = 0;           // |v| <= 2^high
    int low = 0;            // |v| >= 2^-low unless v is +0
    bool mayBeZero = false; // +0; never -0
};

bool needsNonzero(LinkCode code) {
    switch (code) {
    case LinkCode::Mul:
    case LinkCode::Div:
    case LinkCode::ReverseDiv:
    case LinkCode::Neg:
    case LinkCode::Square:
    case LinkCode::Cube:
        return true;
    default:
        return false;
    }
}

// Decides for every link whether the accumulator needs its check, from the bounds of the
// results before it, exactly as runHeld checks them.
void boundLinks(std::vector<Link>& links) {
    constexpr Bound tight{true, TightExponent, TightExponent, false};
    Bound held;
    for (Link& link : links) {
        if (link.code == LinkCode::General) {
            held = {};
            continue;
        }
        const bool twoOperands = link.code <= LinkCode::ReverseDiv;
        Bound other;
        if (twoOperands) {
            const LinkSource& o =
                link.code == LinkCode::Load || isAccumulator(link.left) ? link.right : link.left;
            other = tight;
            other.mayBeZero = o.from != From::Lanes && !needsNonzero(link.code);
        }
        if (link.code == LinkCode::Load) {
            link.checkHeld = false;
            held = other;
            continue;
        }
        const bool powers = link.code == LinkCode::Square || link.code == LinkCode::Cube;
        link.checkHeld = !held.known || held.high > AdmittedExponent || held.low > AdmittedExponent ||
                         (held.mayBeZero && needsNonzero(link.code)) || (powers && held.high > TightExponent);
        if (link.checkHeld) held = tight;
        switch (link.code) {
        case LinkCode::Add:
        case LinkCode::Sub:
        case LinkCode::ReverseSub:
            // A sum of multiples of 2^-(low+63) that is not 0 is at least that; exact
            // cancellation gives +0.
            held = {true, std::max(held.high, other.high) + 1, std::max(held.low, other.low) + 64, true};
            break;
        case LinkCode::Mul:
            held = {true, held.high + other.high, held.low + other.low, false};
            break;
        case LinkCode::Div:
            held = {true, held.high + other.low, held.low + other.high, false};
            break;
        case LinkCode::ReverseDiv:
            held = {true, other.high + held.low, other.low + held.high, false};
            break;
        case LinkCode::Square:
            held = {true, 2 * held.high, 2 * held.low, false};
            break;
        case LinkCode::Cube:
            held = {true, 3 * held.high, 3 * held.low, false};
            break;
        default: // Neg, Abs
            break;
        }
    }
}

} // namespace

AccumulatorProgram buildAccumulatorProgram(const std::vector<FlatOp>& flat,
                                           const std::vector<std::uint32_t>& ops,
                                           const OutsideSource& outside, const std::vector<bool>& keep,
                                           std::vector<std::int32_t>* slotOf) {
    std::vector<std::int32_t> position(flat.size(), -1);
    for (std::size_t p = 0; p < ops.size(); ++p)
        position[ops[p]] = static_cast<std::int32_t>(p);
    // A result is the accumulator of the operation right after it; every other reader finds
    // it in a slot.
    const auto isLocal = [&](const FlatOperand& o) { return o.kind == Kind::Step && position[o.op] >= 0; };
    std::vector<bool> stored(ops.size(), false);
    for (std::size_t p = 0; p < ops.size(); ++p) {
        if (keep[ops[p]]) stored[p] = true;
        for (const FlatOperand& o : {flat[ops[p]].left, flat[ops[p]].right})
            if (isLocal(o) && position[o.op] != static_cast<std::int32_t>(p) - 1)
                stored[position[o.op]] = true;
    }
    AccumulatorProgram program;
    std::vector<std::int32_t> slot(ops.size(), -1);
    for (std::size_t p = 0; p < ops.size(); ++p)
        if (stored[p]) {
            slot[p] = static_cast<std::int32_t>(program.slots++);
            if (slotOf) (*slotOf)[ops[p]] = slot[p];
        }
    for (std::size_t p = 0; p < ops.size(); ++p) {
        const FlatOp& f = flat[ops[p]];
        const auto source = [&](const FlatOperand& o) {
            if (!isLocal(o)) return outside(o);
            const std::int32_t at = position[o.op];
            if (at == static_cast<std::int32_t>(p) - 1) return LinkSource{From::Accumulator};
            return LinkSource{From::Lanes, false, static_cast<std::uint32_t>(slot[at])};
        };
        LinkSource l = source(f.left);
        LinkSource r = source(f.right);
        Link link;
        link.rule = f.rule;
        const auto load = [&](const LinkSource& s) {
            Link first;
            first.code = LinkCode::Load;
            first.right = s;
            program.links.push_back(first);
        };
        const bool arithmetic =
            f.rule == NodeAdd || f.rule == NodeSub || f.rule == NodeMul || f.rule == NodeDiv;
        const bool constantsAdmitted = admittedConstant(l) && admittedConstant(r);
        if (arithmetic && !(isAccumulator(l) && isAccumulator(r)) && constantsAdmitted) {
            if (!isAccumulator(l) && !isAccumulator(r)) {
                load(l);
                l = {From::Accumulator};
            }
            const bool reversed = !isAccumulator(l);
            switch (f.rule) {
            case NodeAdd:
                link.code = LinkCode::Add;
                break;
            case NodeSub:
                link.code = reversed ? LinkCode::ReverseSub : LinkCode::Sub;
                break;
            case NodeMul:
                link.code = LinkCode::Mul;
                break;
            default:
                link.code = reversed ? LinkCode::ReverseDiv : LinkCode::Div;
                break;
            }
            link.left = l;
            link.right = r;
        } else if ((f.rule == NodeNeg || f.rule == NodeAbs) && l.from == From::Constant &&
                   constantsAdmitted) {
            // The left operand of a one-operand rule, when present at all, is an admitted
            // constant that changes nothing.
            if (!isAccumulator(r)) load(r);
            link.code = f.rule == NodeNeg ? LinkCode::Neg : LinkCode::Abs;
            link.left = l;
            link.right = {From::Accumulator};
        } else if ((f.rule == RuleSquare || f.rule == RuleCube) && r.from == From::Constant &&
                   constantsAdmitted) {
            if (!isAccumulator(l)) load(l);
            link.code = f.rule == RuleSquare ? LinkCode::Square : LinkCode::Cube;
            link.left = {From::Accumulator};
            link.right = r;
        } else {
            link.code = LinkCode::General;
            link.left = l;
            link.right = r;
            if (f.rule == RuleOwnValue) link.own = outside({Kind::Cell, f.own, 0});
        }
        link.store = slot[p];
        program.links.push_back(link);
    }
    boundLinks(program.links);
    return program;
}

namespace {

[[gnu::always_inline]] inline const long double* lanesOf(const LinkSource& s, std::size_t width,
                                                         long double* slots, const long double* swept) {
    return s.swept ? swept : slots + s.slot * width;
}

// One operand of one lane, admitted; `held` is the lane's accumulator.
[[gnu::always_inline]] inline bool fetchLane(const LinkSource& s, const long double* held, std::size_t lane,
                                             std::size_t width, long double* slots, const long double* swept,
                                             long double& v) {
    switch (s.from) {
    case From::Accumulator:
        v = *held;
        return admit(v);
    case From::Constant:
        v = *s.value;
        return true;
    case From::Fixed:
        return admitStored(s.value, v);
    case From::Lanes:
        break;
    }
    return admitStored(lanesOf(s, width, slots, swept) + lane, v);
}

long double applyFlatRule(std::uint8_t rule, long double l, long double r) {
    switch (rule) {
    case RuleSquare:
        return power(l, 2.0L, [](long double b, long double) { return b * b; });
    case RuleCube:
        return power(l, 3.0L, [](long double b, long double) { return b * b * b; });
    default:
        return applyRule(rule, l, r);
    }
}

// A link of any rule, lane by lane, the accumulator in memory.
template <std::size_t W>
void runGeneral(const Link& link, long double* accumulator, long double* slots, const long double* swept) {
    for (std::size_t k = 0; k < W; ++k) {
        long double l, r;
        if (link.code == LinkCode::Load)
            accumulator[k] =
                fetchLane(link.right, accumulator + k, k, W, slots, swept, r) ? r : UndefinedValue;
        else if (!fetchLane(link.left, accumulator + k, k, W, slots, swept, l) ||
                 !fetchLane(link.right, accumulator + k, k, W, slots, swept, r))
            accumulator[k] = UndefinedValue;
        else if (link.rule == RuleOwnValue)
            accumulator[k] =
                link.own.from == From::Lanes ? lanesOf(link.own, W, slots, swept)[k] : *link.own.value;
        else
            accumulator[k] = applyFlatRule(link.rule, l, r);
    }
    if (link.store >= 0)
        for (std::size_t k = 0; k < W; ++k)
            slots[static_cast<std::size_t>(link.store) * W + k] = accumulator[k];
}

template <typename F, std::size_t... K>
[[gnu::always_inline]] inline void eachLane(F&& f, std::index_sequence<K...>) {
    (f(K), ...);
}

// Whether a value held in a register lies within 2^±TightExponent in magnitude, which two
// comparisons with double constants tell: such a value is admitted unchanged, its square and
// cube are the power's values (ln|x| × 3 is far below the limit of 11000), and it is no
// divisor 0. Computed without a branch.
[[gnu::always_inline]] inline bool heldInside(long double v) {
    static_assert(TightExponent == 1000);
    const long double m = std::fabs(v);
    return (m >= 0x1p-1000) & (m <= 0x1p+1000);
}

// The same for a value in memory, from its bits: a normal number of exponent within
// [-1000, 999] has a magnitude in [2^-1000, 2^1000).
[[gnu::always_inline]] inline bool storedTight(const long double* stored) {
    if constexpr (std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::endian::native == std::endian::little) {
        constexpr unsigned Bias = 16383;
        constexpr unsigned Lowest = Bias - TightExponent;
        constexpr unsigned Highest = Bias + TightExponent - 1;
        const auto* bytes = reinterpret_cast<const unsigned char*>(stored);
        std::uint64_t significand;
        std::uint16_t signAndExponent;
        std::memcpy(&significand, bytes, sizeof significand);
        std::memcpy(&signAndExponent, bytes + 8, sizeof signAndExponent);
        return ((signAndExponent & 0x7FFFu) - Lowest <= Highest - Lowest) & ((significand >> 63) != 0);
    } else {
        return heldInside(*stored);
    }
}

// The links from `i` on with every lane's accumulator in a register, while every lane's
// operands are inside the bounds that need no exact check; returns the index of the first
// link that must run as General (its rule has no code here, or a lane needs the exact
// rules), or the end.
template <std::size_t W>
std::size_t runHeld(const Link* links, std::size_t i, std::size_t end, long double* accumulator,
                    long double* slots, const long double* swept) {
    long double a[W];
    const auto lanes = [](auto&& f) [[gnu::always_inline]] { eachLane(f, std::make_index_sequence<W>()); };
    // The first link reads no accumulator.
    lanes([&](std::size_t k) [[gnu::always_inline]] { a[k] = i == 0 ? 0.0L : accumulator[k]; });
    // What a General link left is not bounded.
    bool unbounded = true;
    for (; i < end; ++i) {
        const Link& link = links[i];
        if (link.code == LinkCode::General) break;
        bool inside = true;
        if (link.code != LinkCode::Load && (link.checkHeld || unbounded))
            lanes([&](std::size_t k) [[gnu::always_inline]] { inside &= heldInside(a[k]); });
        if (link.code <= LinkCode::ReverseDiv) {
            // The other operand of a two-operand code (the operand of Load): the same for
            // every lane, or one for each.
            long double v[W];
            const LinkSource& other =
                link.code == LinkCode::Load || isAccumulator(link.left) ? link.right : link.left;
            if (other.from == From::Lanes) {
                const long double* values = lanesOf(other, W, slots, swept);
                lanes([&](std::size_t k) [[gnu::always_inline]] {
                    inside &= storedTight(values + k);
                    v[k] = values[k];
                });
            } else {
                long double fixed = *other.value;
                if (other.from == From::Fixed) inside &= admitStored(other.value, fixed);
                inside &=
                    heldInside(fixed) || (!needsNonzero(link.code) && fixed == 0 && !std::signbit(fixed));
                lanes([&](std::size_t k) [[gnu::always_inline]] { v[k] = fixed; });
            }
            if (!inside) break;
            const auto apply = [&](auto op) [[gnu::always_inline]] {
                lanes([&](std::size_t k) [[gnu::always_inline]] { a[k] = op(a[k], v[k]); });
            };
            switch (link.code) {
            case LinkCode::Load:
                apply([](long double, long double y) { return y; });
                break;
            case LinkCode::Add:
                apply([](long double x, long double y) { return x + y; });
                break;
            case LinkCode::Sub:
                apply([](long double x, long double y) { return x - y; });
                break;
            case LinkCode::ReverseSub:
                apply([](long double x, long double y) { return y - x; });
                break;
            case LinkCode::Mul:
                apply([](long double x, long double y) { return x * y; });
                break;
            case LinkCode::Div:
                apply([](long double x, long double y) { return x / y; });
                break;
            default:
                apply([](long double x, long double y) { return y / x; });
                break;
            }
        } else {
            if (!inside) break;
            switch (link.code) {
            case LinkCode::Neg:
                lanes([&](std::size_t k) [[gnu::always_inline]] { a[k] = -a[k]; });
                break;
            case LinkCode::Abs:
                lanes([&](std::size_t k) [[gnu::always_inline]] { a[k] = std::fabs(a[k]); });
                break;
            case LinkCode::Square:
                lanes([&](std::size_t k) [[gnu::always_inline]] { a[k] = a[k] * a[k]; });
                break;
            default:
                lanes([&](std::size_t k) [[gnu::always_inline]] { a[k] = a[k] * a[k] * a[k]; });
                break;
            }
        }
        if (link.store >= 0) {
            long double* slot = slots + static_cast<std::size_t>(link.store) * W;
            lanes([&](std::size_t k) [[gnu::always_inline]] { slot[k] = a[k]; });
        }
        unbounded = false;
    }
    lanes([&](std::size_t k) [[gnu::always_inline]] { accumulator[k] = a[k]; });
    return i;
}

template <std::size_t W>
void run(const AccumulatorProgram& program, long double* accumulator, long double* slots,
         const long double* swept) {
    const Link* links = program.links.data();
    const std::size_t end = program.links.size();
    for (std::size_t i = 0; i < end;) {
        i = runHeld<W>(links, i, end, accumulator, slots, swept);
        if (i == end) break;
        runGeneral<W>(links[i], accumulator, slots, swept);
        ++i;
    }
}

} // namespace

void runAccumulator1(const AccumulatorProgram& program, long double* accumulator, long double* slots,
                     const long double* swept) {
    run<1>(program, accumulator, slots, swept);
}

void runAccumulator4(const AccumulatorProgram& program, long double* accumulator, long double* slots,
                     const long double* swept) {
    run<4>(program, accumulator, slots, swept);
}

} // namespace drovan::evaluation
