// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/AccumulatorProgram.h"

#include "expr/EvaluationRules.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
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
    return admit(v) && v == *s.value && std::signbit(v) == std::signbit(*s.value);
}

// The fast codes check an accumulator they cannot bound, and every cell they read, to lie
// within 2^±TightExponent in magnitude (a cell may be 0 where that changes nothing), and the
// swept values to lie within 2^±SweptExponent before a group of lanes runs. From there the
// bounds of each result follow from its operands', and an accumulator bounded within
// 2^±AdmittedExponent (inside 1e±2400), +0 included, is what its admission would give.
constexpr int TightExponent = 1000;
constexpr int SweptExponent = 64;
constexpr int AdmittedExponent = 7971;

struct Bound {
    bool known = false;
    int high = 0;           // |v| <= 2^high
    int low = 0;            // |v| >= 2^-low unless v is +0
    bool mayBeZero = false; // +0; never -0
};

// The bound of a constant from its value.
Bound constantBound(long double c) {
    if (c == 0) return {true, 0, 0, true};
    const int e = std::ilogb(c);
    return {true, e + 1, -e, false};
}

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

// Whether a value of bound `b` is what its admission gives, and fit for `code`.
bool fits(const Bound& b, LinkCode code) {
    return b.known && b.high <= AdmittedExponent && b.low <= AdmittedExponent &&
           !(b.mayBeZero && needsNonzero(code));
}

// Decides for every link which checks the accumulator and a slot it reads need, from the
// bounds of the results before it, exactly as runHeld checks them. The bounds of a slot hold
// while every link before its reader ran with its lanes held.
void boundLinks(AccumulatorProgram& program) {
    constexpr Bound tight{true, TightExponent, TightExponent, false};
    std::vector<Bound> slots(program.slots);
    Bound held;
    for (Link& link : program.links) {
        if (link.code == LinkCode::General) {
            held = {};
            if (link.store >= 0) slots[static_cast<std::size_t>(link.store)] = {};
            continue;
        }
        // The bound of an operand read from outside the accumulator, and whether it needs
        // its check.
        const auto boundOf = [&](const LinkSource& o, LinkCode code, bool& check) {
            switch (o.from) {
            case From::Lanes: {
                const Bound b = o.swept ? Bound{true, SweptExponent, SweptExponent, false} : slots[o.slot];
                check = !fits(b, code);
                return check ? tight : b;
            }
            case From::Constant:
                return constantBound(*o.value);
            default: {
                Bound b = tight;
                b.mayBeZero = !needsNonzero(code);
                return b;
            }
            }
        };
        if (link.loads) held = boundOf(link.load, LinkCode::Add, link.checkLoad);
        Bound other;
        if (link.code <= LinkCode::ReverseDiv)
            other = boundOf(isAccumulator(link.left) ? link.right : link.left, link.code, link.checkOther);
        const bool powers = link.code == LinkCode::Square || link.code == LinkCode::Cube;
        if (!held.known || held.high > AdmittedExponent || held.low > AdmittedExponent ||
            (powers && held.high > TightExponent)) {
            link.checkHeld = HeldCheck::Range;
            held = tight;
        } else if (held.mayBeZero && needsNonzero(link.code)) {
            link.checkHeld = HeldCheck::Zero;
            held.mayBeZero = false;
        } else {
            link.checkHeld = HeldCheck::None;
        }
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
        case LinkCode::MulHeld:
            held = {true, 2 * held.high, 2 * held.low, held.mayBeZero};
            break;
        case LinkCode::Cube:
            held = {true, 3 * held.high, 3 * held.low, false};
            break;
        default: // Neg, Abs
            break;
        }
        if (link.store >= 0) slots[static_cast<std::size_t>(link.store)] = held;
    }
}

bool outsideSlots(const LinkSource& s) {
    return s.from != From::Lanes || s.swept;
}

// Whether a link computes its result from values that are not in slots, with no exact rule.
bool recomputable(const Link& link) {
    if (link.code == LinkCode::General || !link.loads || !outsideSlots(link.load)) return false;
    return link.code > LinkCode::ReverseDiv ||
           outsideSlots(isAccumulator(link.left) ? link.right : link.left);
}

// A result that one such link computes is computed again where a later link would load it
// from its slot: two operations cost less than a store and a load of the 80-bit format. Its
// slot goes when nothing reads it any more.
void recomputeLoads(AccumulatorProgram& program, const std::vector<bool>& keptSlots) {
    std::vector<std::int32_t> producer(program.slots, -1);
    std::vector<Link> links;
    links.reserve(program.links.size());
    for (const Link& link : program.links) {
        if (link.loads && !outsideSlots(link.load) && producer[link.load.slot] >= 0) {
            Link again = links[static_cast<std::size_t>(producer[link.load.slot])];
            again.store = -1;
            links.push_back(again);
            links.push_back(link);
            links.back().loads = false;
        } else {
            links.push_back(link);
        }
        if (link.store >= 0)
            producer[static_cast<std::size_t>(link.store)] =
                recomputable(links.back()) ? static_cast<std::int32_t>(links.size() - 1) : -1;
    }
    std::vector<bool> read = keptSlots;
    for (const Link& link : links)
        for (const LinkSource* s : {&link.left, &link.right, &link.own, link.loads ? &link.load : nullptr})
            if (s && !outsideSlots(*s)) read[s->slot] = true;
    for (Link& link : links)
        if (link.store >= 0 && !read[static_cast<std::size_t>(link.store)]) link.store = -1;
    program.links = std::move(links);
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
            link.loads = true;
            link.load = s;
        };
        const bool arithmetic =
            f.rule == NodeAdd || f.rule == NodeSub || f.rule == NodeMul || f.rule == NodeDiv;
        const bool constantsAdmitted = admittedConstant(l) && admittedConstant(r);
        const bool sameOperands =
            l.from == r.from && l.swept == r.swept && l.slot == r.slot && l.value == r.value;
        if (f.rule == NodeMul && sameOperands && l.from != From::Constant) {
            // x·x: the operand is read once.
            if (!isAccumulator(l)) load(l);
            link.code = LinkCode::MulHeld;
            link.left = {From::Accumulator};
            link.right = {From::Accumulator};
        } else if (arithmetic && !(isAccumulator(l) && isAccumulator(r)) && constantsAdmitted) {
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
        // A factor or divisor 0 leaves the bounds: the exact rules take it.
        if (link.code <= LinkCode::ReverseDiv && needsNonzero(link.code)) {
            const LinkSource& other = isAccumulator(link.left) ? link.right : link.left;
            if (other.from == From::Constant && *other.value == 0) link.code = LinkCode::General;
        }
        link.store = slot[p];
        program.links.push_back(link);
    }
    std::vector<bool> keptSlots(program.slots, false);
    for (std::size_t p = 0; p < ops.size(); ++p)
        if (keep[ops[p]]) keptSlots[static_cast<std::size_t>(slot[p])] = true;
    recomputeLoads(program, keptSlots);
    boundLinks(program);
    for (const Link& link : program.links)
        if (link.code != LinkCode::General)
            for (const LinkSource* s : {&link.left, &link.right, link.loads ? &link.load : nullptr})
                if (s && s->from == From::Fixed &&
                    std::find(program.fixedValues.begin(), program.fixedValues.end(), s->value) ==
                        program.fixedValues.end())
                    program.fixedValues.push_back(s->value);
    program.hasGeneral = std::any_of(program.links.begin(), program.links.end(),
                                     [](const Link& link) { return link.code == LinkCode::General; });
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
        return admitStored(held, v);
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

// The value of a flat rule from admitted operands; with a constant rule the switch folds away.
[[gnu::always_inline]] inline long double applyFlatRule(int rule, long double l, long double r) {
    switch (rule) {
    case RuleSquare:
        return power(l, 2.0L, [](long double b, long double) { return b * b; });
    case RuleCube:
        return power(l, 3.0L, [](long double b, long double) { return b * b * b; });
    default:
        return applyRule(rule, l, r);
    }
}

// A link of rule `Rule`, lane by lane, the accumulator in memory.
template <std::size_t W, int Rule>
void runGeneralRule(const Link& link, long double* accumulator, long double* slots,
                    const long double* swept) {
    for (std::size_t k = 0; k < W; ++k) {
        long double l, r;
        if (link.loads)
            accumulator[k] =
                fetchLane(link.load, accumulator + k, k, W, slots, swept, l) ? l : UndefinedValue;
        if (!fetchLane(link.left, accumulator + k, k, W, slots, swept, l) ||
            !fetchLane(link.right, accumulator + k, k, W, slots, swept, r))
            accumulator[k] = UndefinedValue;
        else if constexpr (Rule == RuleOwnValue)
            accumulator[k] =
                link.own.from == From::Lanes ? lanesOf(link.own, W, slots, swept)[k] : *link.own.value;
        else
            accumulator[k] = applyFlatRule(Rule, l, r);
    }
    if (link.store >= 0)
        for (std::size_t k = 0; k < W; ++k)
            slots[static_cast<std::size_t>(link.store) * W + k] = accumulator[k];
}

using GeneralRun = void (*)(const Link&, long double*, long double*, const long double*);

template <std::size_t W, int... Rules>
constexpr std::array<GeneralRun, sizeof...(Rules)> generalRuns(std::integer_sequence<int, Rules...>) {
    return {runGeneralRule<W, Rules>...};
}

// A link of any rule: the rules from NodeAdd to NodeExp10, then the flat rules of their own.
template <std::size_t W>
void runGeneral(const Link& link, long double* accumulator, long double* slots, const long double* swept) {
    static_assert(RuleSquare == 64 && RuleCube == 65 && RuleOwnValue == 66);
    static constexpr auto typeRuns = generalRuns<W>(std::make_integer_sequence<int, NodeExp10 + 1>());
    static constexpr std::array<GeneralRun, 3> flatRuns{
        runGeneralRule<W, RuleSquare>, runGeneralRule<W, RuleCube>, runGeneralRule<W, RuleOwnValue>};
    const GeneralRun run = link.rule >= RuleSquare ? flatRuns[link.rule - RuleSquare] : typeRuns[link.rule];
    run(link, accumulator, slots, swept);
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
// [-E, E - 1] has a magnitude in [2^-E, 2^E).
template <int E = TightExponent> [[gnu::always_inline]] inline bool storedWithin(const long double* stored) {
    return storedExponentWithin<-E, E - 1>(stored);
}

// The links from `i` on with every lane's accumulator in a register, while every lane's
// operands are inside the bounds that need no exact check; returns the index of the first
// link that must run as General (its rule has no code here, or a lane needs the exact
// rules), or the end. Bounded: the slots hold the bounds boundLinks found, and the swept
// values are tight; otherwise every slot and swept value read is checked. FixedInside: every
// value of program.fixedValues lay within 2^±TightExponent when the program started.
template <std::size_t W, bool Bounded, bool FixedInside>
[[gnu::always_inline]] inline std::size_t runHeld(const Link* links, std::size_t i, std::size_t end,
                                                  long double* accumulator, long double* slots,
                                                  const long double* swept) {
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
        if (link.loads) {
            // The accumulator becomes the operand `load`, admitted.
            const LinkSource& load = link.load;
            if (load.from == From::Lanes) {
                const long double* values = lanesOf(load, W, slots, swept);
                if (!Bounded || link.checkLoad)
                    lanes([&](std::size_t k) [[gnu::always_inline]] { inside &= storedWithin(values + k); });
                if (!inside) break;
                lanes([&](std::size_t k) [[gnu::always_inline]] { a[k] = values[k]; });
            } else {
                long double fixed = *load.value;
                if (!FixedInside && load.from == From::Fixed)
                    inside &= admitStored(load.value, fixed) && (heldInside(fixed) || fixed == 0);
                if (!inside) break;
                lanes([&](std::size_t k) [[gnu::always_inline]] { a[k] = fixed; });
            }
        }
        const HeldCheck check = Bounded && (!unbounded || link.loads) ? link.checkHeld : HeldCheck::Range;
        if (check == HeldCheck::Range)
            lanes([&](std::size_t k) [[gnu::always_inline]] { inside &= heldInside(a[k]); });
        else if (check == HeldCheck::Zero)
            lanes([&](std::size_t k) [[gnu::always_inline]] { inside &= a[k] != 0; });
        if (link.code <= LinkCode::ReverseDiv) {
            // The other operand of a two-operand code: the same for
            // every lane, or one for each.
            const LinkSource& other = isAccumulator(link.left) ? link.right : link.left;
            // Applies the code to each lane with `operand(k)` as its other operand.
            const auto binary = [&](auto operand) [[gnu::always_inline]] {
                const auto apply = [&](auto op) [[gnu::always_inline]] {
                    lanes([&](std::size_t k) [[gnu::always_inline]] { a[k] = op(a[k], operand(k)); });
                };
                switch (link.code) {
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
            };
            if (other.from == From::Lanes) {
                const long double* values = lanesOf(other, W, slots, swept);
                if (!Bounded || link.checkOther)
                    lanes([&](std::size_t k) [[gnu::always_inline]] { inside &= storedWithin(values + k); });
                if (!inside) break;
                binary([values](std::size_t k) [[gnu::always_inline]] { return values[k]; });
            } else {
                long double fixed = *other.value;
                if (!FixedInside && other.from == From::Fixed)
                    inside &= admitStored(other.value, fixed) &&
                              (heldInside(fixed) || (!needsNonzero(link.code) && fixed == 0));
                if (!inside) break;
                binary([fixed](std::size_t) [[gnu::always_inline]] { return fixed; });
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
            case LinkCode::MulHeld:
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

// Runs links [begin, end) of one group of W lanes up to `end`, each link that leaves its
// lanes (a rule without a code here, or lanes outside the bounds) lane by lane. `bounded`:
// whether the slots and the accumulator still hold the bounds boundLinks found.
template <std::size_t W, bool FixedInside>
[[gnu::noinline]] void runGroup(const Link* links, std::size_t begin, std::size_t end,
                                long double* accumulator, long double* slots, const long double* swept,
                                bool& bounded) {
    for (std::size_t i = begin; i < end;) {
        i = bounded ? runHeld<W, true, FixedInside>(links, i, end, accumulator, slots, swept)
                    : runHeld<W, false, FixedInside>(links, i, end, accumulator, slots, swept);
        if (i == end) break;
        // A link that had to leave its lanes wrote what no bound holds.
        if (links[i].code != LinkCode::General) bounded = false;
        runGeneral<W>(links[i], accumulator, slots, swept);
        ++i;
    }
}

template <std::size_t W> bool sweptBounded(const long double* swept) {
    bool bounded = true;
    if (swept)
        for (std::size_t k = 0; k < W; ++k)
            bounded &= storedWithin<SweptExponent>(swept + k);
    return bounded;
}

// Runs the program for `groups` groups of W lanes. Without General links each group runs
// through the whole program in turn, reusing one set of slots. With them every group runs up
// to the next General link before that link runs for all of them, each group in slots of its
// own: the values it reads were written long before, not just now (reading 80-bit values
// straight after their store waits for the store to finish).
template <std::size_t W, bool FixedInside>
void run(const AccumulatorProgram& program, long double* accumulator, long double* slots,
         const long double* swept, std::size_t groups) {
    const Link* links = program.links.data();
    const std::size_t end = program.links.size();
    if (!program.hasGeneral || groups == 1) {
        for (std::size_t g = 0; g < groups; ++g, accumulator += W, swept = swept ? swept + W : nullptr) {
            bool bounded = sweptBounded<W>(swept);
            runGroup<W, FixedInside>(links, 0, end, accumulator, slots, swept, bounded);
        }
        return;
    }
    std::array<bool, MaxGroups> bounded;
    for (std::size_t g = 0; g < groups; ++g)
        bounded[g] = sweptBounded<W>(swept ? swept + g * W : nullptr);
    const std::size_t groupSlots = program.slots * W;
    for (std::size_t begin = 0; begin < end;) {
        std::size_t general = begin;
        while (general < end && links[general].code != LinkCode::General)
            ++general;
        for (std::size_t g = 0; g < groups; ++g)
            runGroup<W, FixedInside>(links, begin, general, accumulator + g * W, slots + g * groupSlots,
                                     swept ? swept + g * W : nullptr, bounded[g]);
        if (general == end) break;
        for (std::size_t g = 0; g < groups; ++g)
            runGeneral<W>(links[general], accumulator + g * W, slots + g * groupSlots,
                          swept ? swept + g * W : nullptr);
        begin = general + 1;
    }
}

// A fixed value of normal magnitude within 2^±TightExponent is admitted unchanged and lies
// inside the bounds of every code, divisors included: the check of each read would pass.
template <std::size_t W>
void run(const AccumulatorProgram& program, long double* accumulator, long double* slots,
         const long double* swept, std::size_t groups) {
    const bool fixedInside = std::all_of(program.fixedValues.begin(), program.fixedValues.end(),
                                         [](const long double* v) { return storedWithin(v); });
    if (fixedInside)
        run<W, true>(program, accumulator, slots, swept, groups);
    else
        run<W, false>(program, accumulator, slots, swept, groups);
}

} // namespace

long double runAccumulator1(const AccumulatorProgram& program, long double* slots, const long double* swept) {
    long double result;
    run<1>(program, &result, slots, swept, 1);
    return result;
}

void runAccumulator4(const AccumulatorProgram& program, long double* accumulator, long double* slots,
                     const long double* swept, std::size_t groups) {
    assert(groups <= MaxGroups);
    run<4>(program, accumulator, slots, swept, groups);
}

} // namespace drovan::evaluation
