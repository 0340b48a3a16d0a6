// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Evaluator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <locale.h>
#include <vector>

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

// The rules of the node types, applied to admitted operands. The tree walk and the compiled
// steps both apply them, so the two cannot drift apart.
namespace {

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
    default:
        return applyRule(node.type, l, r);
    }
}

bool smallPowersAsProducts() {
    // Sampled over every binary exponent that an admitted base passing the overflow test can
    // have (about 2^-7973 to 2^7935), more densely near 1, and where a cube falls among the
    // subnormal numbers, where the rounding of two products could differ from one rounding.
    static const bool holds = [] {
        // Read through a volatile, so that the compiler cannot work the whole check out with
        // its own correctly rounded power function: what counts is the library's at run time.
        volatile std::uint64_t seed = 0x9E3779B97F4A7C15u;
        std::uint64_t state = seed;
        const auto next = [&state] {
            state += 0x9E3779B97F4A7C15u;
            std::uint64_t z = state;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
            return z ^ (z >> 31);
        };
        const auto same = [](long double a, long double b) {
            return a == b && std::signbit(a) == std::signbit(b);
        };
        const auto check = [&](int lowExponent, int highExponent, int count) {
            for (int i = 0; i < count; ++i) {
                const long double mantissa =
                    static_cast<long double>(next() | (std::uint64_t{1} << 63)) * 0x1p-64L;
                const int exponent =
                    lowExponent + static_cast<int>(next() % (highExponent - lowExponent + 1));
                const long double x = std::ldexp(next() % 2 ? -mantissa : mantissa, exponent);
                if (!same(std::pow(x, 2.0L), x * x) || !same(std::pow(x, 3.0L), x * x * x)) return false;
            }
            return true;
        };
        return check(-7973, 7935, 4096) && check(-4, 4, 1024) && check(-5483, -5454, 512);
    }();
    return holds;
}

// The compiled form. A step computes one node: it fetches its operands (a constant admitted
// when compiling, a cell or another step, admitted as the tree walk admits them) and applies
// the node's rule. The operand kinds are template arguments, so a step does only the work its
// operands need, and results pass in registers from step to step.

namespace {

enum class Kind : std::uint8_t { Constant, Cell, Step };
constexpr int KindCount = 3;

// The result of a subtree found more than once in a tree, valid during the evaluation
// numbered `stamp`: evaluation is pure, so computing it once per evaluation keeps every bit.
struct SharedResult {
    long double value = UndefinedValue;
    std::uint64_t stamp = 0;
    const std::uint64_t* evaluations = nullptr;
};

} // namespace

struct CompiledExpression::Step {
    union Operand {
        const Step* step;
        const long double* value; // a cell, or a constant already admitted
    };
    long double (*run)(const Step&) = nullptr;
    Operand left{nullptr};
    Operand right{nullptr};
    union {
        SharedResult* shared = nullptr; // runShared
        const long double* own;         // the value or the cell of a NodeConst or NodeVar with operands
        std::uint64_t* evaluations;     // runFresh: counts the evaluations of the program
    };
};

struct CompiledExpression::Program {
    // Steps point at one another, at the constants and at the shared results: none of the
    // three vectors grows once the program is built.
    std::vector<Step> steps;
    std::vector<long double> constants;
    std::vector<SharedResult> shared;
    const Step* root = nullptr;
    const Step* first = nullptr;
    const Step* second = nullptr;
    std::uint64_t evaluations = 0;
};

namespace {

using Step = CompiledExpression::Step;
using Run = long double (*)(const Step&);

// The admission of a value in memory. A normal number whose binary exponent is within ±7971
// lies between the bounds (1e±2400 are about 2^±7972.7), which the bits of the 80-bit format
// tell without loading the bounds; zeros, tiny and huge values, infinities, NaN and the
// encodings the FPU does not compute with (no integer bit: a cell can hold any bytes a file
// gave) take admit.
[[gnu::always_inline]] inline bool admitStored(const long double* stored, long double& v) {
    v = *stored;
    if constexpr (std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::endian::native == std::endian::little) {
        constexpr unsigned Bias = 16383;
        constexpr unsigned Lowest = Bias - 7972;
        constexpr unsigned Highest = Bias + 7971;
        const auto* bytes = reinterpret_cast<const unsigned char*>(stored);
        std::uint64_t significand;
        std::uint16_t signAndExponent;
        std::memcpy(&significand, bytes, sizeof significand);
        std::memcpy(&signAndExponent, bytes + 8, sizeof signAndExponent);
        if ((signAndExponent & 0x7FFFu) - Lowest <= Highest - Lowest && (significand >> 63) != 0) return true;
    }
    return admit(v);
}

template <Kind K> [[gnu::always_inline]] inline bool fetch(Step::Operand operand, long double& v) {
    if constexpr (K == Kind::Constant) {
        v = *operand.value;
        return true;
    } else if constexpr (K == Kind::Cell) {
        return admitStored(operand.value, v);
    } else {
        v = operand.step->run(*operand.step);
        return admit(v);
    }
}

template <typename Rule, Kind L, Kind R> long double runStep(const Step& s) {
    long double l, r;
    if (!fetch<L>(s.left, l)) return UndefinedValue;
    if (!fetch<R>(s.right, r)) return UndefinedValue;
    return Rule::apply(s, l, r);
}

template <int Type> struct TypeRule {
    static long double apply(const Step&, long double l, long double r) { return applyRule(Type, l, r); }
};

// A NodeConst or NodeVar given operands: they are admitted, then the node's own value is read.
struct OwnValueRule {
    static long double apply(const Step& s, long double, long double) { return *s.own; }
};

// Used only where smallPowersAsProducts() holds, or where a caller vouches for it.
struct SquareRule {
    static long double apply(const Step&, long double l, long double) {
        return power(l, 2.0L, [](long double b, long double) { return b * b; });
    }
};

struct CubeRule {
    static long double apply(const Step&, long double l, long double) {
        return power(l, 3.0L, [](long double b, long double) { return b * b * b; });
    }
};

template <typename Rule, Kind L> constexpr std::array<Run, KindCount> stepRow() {
    return {runStep<Rule, L, Kind::Constant>, runStep<Rule, L, Kind::Cell>, runStep<Rule, L, Kind::Step>};
}

template <typename Rule> Run stepFor(Kind l, Kind r) {
    static constexpr std::array<std::array<Run, KindCount>, KindCount> table{
        stepRow<Rule, Kind::Constant>(), stepRow<Rule, Kind::Cell>(), stepRow<Rule, Kind::Step>()};
    return table[static_cast<int>(l)][static_cast<int>(r)];
}

template <int Type = NodeAdd> Run typeStepFor(int type, Kind l, Kind r) {
    if constexpr (Type > NodeExp10)
        return nullptr;
    else
        return type == Type ? stepFor<TypeRule<Type>>(l, r) : typeStepFor<Type + 1>(type, l, r);
}

// An entry that is a constant or the unchecked content of a cell (a tree that is a variable).
long double readValue(const Step& s) {
    return *s.left.value;
}

long double runShared(const Step& s) {
    SharedResult& result = *s.shared;
    if (result.stamp != *result.evaluations) {
        result.value = s.left.step->run(*s.left.step);
        result.stamp = *result.evaluations;
    }
    return result.value;
}

// The entry of a program with shared results: a new evaluation makes every one stale.
long double runFresh(const Step& s) {
    ++*s.evaluations;
    return s.left.step->run(*s.left.step);
}

const Step undefinedStep{readValue, {.value = &UndefinedValue}, {nullptr}, {}};

// Builds the program of one tree. Distinct subtrees are numbered by hashing each node with
// the numbers of its operands; every distinct subtree that reads a cell becomes a step, and
// every other one is folded to the value the tree walk gives for it.
class ProgramBuilder {
  public:
    ProgramBuilder(const ExprNode& tree, bool productsForSmallPowers)
        : m_products(productsForSmallPowers), m_program(std::make_shared<CompiledExpression::Program>()) {
        const ExprNode* first = &listItem(tree, 1);
        const ExprNode* second = &listItem(tree, 2);
        number(tree, {&tree, first, second});
        for (Distinct& d : m_distinct)
            decide(d);
        for (const Distinct& d : m_distinct)
            if (d.outcome == Outcome::Step) {
                for (int operand : {d.left, d.right})
                    if (operand >= 0 && plan(operand).kind == Kind::Step) ++m_distinct[operand].references;
            }
        build();
        m_program->root = entry(m_entries[0], tree);
        m_program->first = entry(m_entries[1], *first);
        m_program->second = entry(m_entries[2], *second);
    }

    std::shared_ptr<const CompiledExpression::Program> program() { return m_program; }

  private:
    enum class Outcome : std::uint8_t { Folded, Constant, Cell, Step };

    struct Distinct {
        const ExprNode* node;
        int left;
        int right;
        bool readsCells = false;
        bool folded = false;
        Outcome outcome = Outcome::Folded;
        int references = 0;
        long double constant = UndefinedValue; // the folded value, or the constant outcome
        const Step* step = nullptr;            // the step that parents call (shared where shared)
    };

    // How a node reads one operand, as the tree walk does.
    struct Plan {
        Kind kind = Kind::Constant;
        bool present = false;
        long double constant = UndefinedValue;
        const long double* cell = nullptr;
        int distinct = -1;
    };

    static bool sameConstant(long double a, long double b) {
        return a == b && std::signbit(a) == std::signbit(b);
    }

    bool sameNode(const Distinct& d, const ExprNode& node, int left, int right) const {
        const ExprNode& other = *d.node;
        return other.type == node.type && d.left == left && d.right == right &&
               (node.type != NodeConst || sameConstant(other.value, node.value)) &&
               (node.type != NodeVar || other.cell == node.cell);
    }

    static std::size_t hashOf(const ExprNode& node, int left, int right) {
        std::size_t h = static_cast<std::size_t>(node.type) * 0x9E3779B97F4A7C15u;
        h = (h ^ static_cast<std::size_t>(left + 1)) * 0xBF58476D1CE4E5B9u;
        h = (h ^ static_cast<std::size_t>(right + 1)) * 0x94D049BB133111EBu;
        if (node.type == NodeConst) h ^= std::hash<long double>{}(node.value);
        if (node.type == NodeVar) h ^= std::hash<const long double*>{}(node.cell);
        return h ^ (h >> 29);
    }

    // Numbers every node, children first, without recursion (trees can be tens of thousands of
    // nodes deep), and notes the numbers of the entry nodes.
    void number(const ExprNode& tree, std::array<const ExprNode*, 3> entryNodes) {
        std::vector<const ExprNode*> order;
        for (std::vector<const ExprNode*> pending{&tree}; !pending.empty();) {
            const ExprNode* node = pending.back();
            pending.pop_back();
            order.push_back(node);
            if (node->left) pending.push_back(node->left.get());
            if (node->right) pending.push_back(node->right.get());
        }
        std::reverse(order.begin(), order.end());
        std::size_t capacity = 16;
        while (capacity < 2 * order.size())
            capacity *= 2;
        std::vector<int> table(capacity, -1);
        std::vector<int> numbers;
        for (const ExprNode* node : order) {
            const int right = node->right ? numbers.back() : -1;
            if (node->right) numbers.pop_back();
            const int left = node->left ? numbers.back() : -1;
            if (node->left) numbers.pop_back();
            std::size_t slot = hashOf(*node, left, right) & (capacity - 1);
            while (table[slot] >= 0 && !sameNode(m_distinct[table[slot]], *node, left, right))
                slot = (slot + 1) & (capacity - 1);
            if (table[slot] < 0) {
                table[slot] = static_cast<int>(m_distinct.size());
                m_distinct.push_back({node, left, right});
            }
            const int n = table[slot];
            numbers.push_back(n);
            for (std::size_t e = 0; e < entryNodes.size(); ++e)
                if (entryNodes[e] == node) m_entries[e] = n;
        }
    }

    long double foldedValue(Distinct& d) {
        if (!d.folded) {
            d.constant = evaluate(*d.node);
            d.folded = true;
        }
        return d.constant;
    }

    Plan plan(int operand) {
        Distinct& d = m_distinct[operand];
        const ExprNode& child = *d.node;
        Plan p;
        p.present = true;
        if (child.type == NodeConst) {
            p.constant = child.value;
        } else if (child.type == NodeVar) {
            p.kind = Kind::Cell;
            p.cell = child.cell;
        } else if (!d.readsCells) {
            p.constant = foldedValue(d);
        } else if (d.outcome == Outcome::Constant) {
            p.constant = d.constant;
        } else {
            p.kind = Kind::Step;
            p.distinct = operand;
        }
        return p;
    }

    // A constant operand is admitted now; false when it makes the node undefined.
    static bool admitNow(Plan& p) { return !p.present || p.kind != Kind::Constant || admit(p.constant); }

    Plan planLeft(const Distinct& d) { return d.left >= 0 ? plan(d.left) : Plan{}; }
    Plan planRight(const Distinct& d) { return d.right >= 0 ? plan(d.right) : Plan{}; }

    // Children come before their parents, so the operands are decided already.
    void decide(Distinct& d) {
        const ExprNode& node = *d.node;
        const auto reads = [this](int operand) {
            return operand >= 0 && m_distinct[operand].node->type != NodeConst &&
                   m_distinct[operand].readsCells;
        };
        d.readsCells = node.type == NodeVar || reads(d.left) || reads(d.right);
        if (!d.readsCells) return;
        if (node.type == NodeVar && d.left < 0 && d.right < 0) {
            d.outcome = Outcome::Cell;
            return;
        }
        Plan l = planLeft(d);
        Plan r = planRight(d);
        if (!admitNow(l) || !admitNow(r) ||
            !(hasRule(node.type) || node.type == NodeConst || node.type == NodeVar)) {
            d.outcome = Outcome::Constant;
            d.constant = UndefinedValue;
            return;
        }
        d.outcome = Outcome::Step;
    }

    Run runFor(const ExprNode& node, const Plan& l, const Plan& r) const {
        if (node.type == NodeConst || node.type == NodeVar) return stepFor<OwnValueRule>(l.kind, r.kind);
        if (node.type == NodePow && m_products && r.kind == Kind::Constant) {
            if (r.constant == 2) return stepFor<SquareRule>(l.kind, r.kind);
            if (r.constant == 3) return stepFor<CubeRule>(l.kind, r.kind);
        }
        return typeStepFor(node.type, l.kind, r.kind);
    }

    const long double* constant(long double value) { return &m_program->constants.emplace_back(value); }

    Step::Operand operand(const Plan& p) {
        switch (p.kind) {
        case Kind::Constant:
            return {.value = constant(p.constant)};
        case Kind::Cell:
            return {.value = p.cell};
        case Kind::Step:
            break;
        }
        return {.step = m_distinct[p.distinct].step};
    }

    void build() {
        std::size_t steps = 0, shared = 0;
        for (const Distinct& d : m_distinct) {
            if (d.outcome != Outcome::Step) continue;
            ++steps;
            if (d.references > 1) ++shared;
        }
        CompiledExpression::Program& program = *m_program;
        program.steps.reserve(steps + shared + 2 * m_entries.size());
        program.constants.reserve(3 * steps + m_entries.size());
        program.shared.reserve(shared);
        for (Distinct& d : m_distinct) {
            if (d.outcome != Outcome::Step) continue;
            Plan l = planLeft(d);
            Plan r = planRight(d);
            admitNow(l);
            admitNow(r);
            Step& step = program.steps.emplace_back();
            step.run = runFor(*d.node, l, r);
            step.left = operand(l);
            step.right = operand(r);
            if (d.node->type == NodeConst) step.own = constant(d.node->value);
            if (d.node->type == NodeVar) step.own = d.node->cell;
            d.step = &step;
            if (d.references > 1) {
                SharedResult& result = program.shared.emplace_back();
                result.evaluations = &program.evaluations;
                Step& memo = program.steps.emplace_back();
                memo.run = runShared;
                memo.left.step = &step;
                memo.shared = &result;
                d.step = &memo;
            }
        }
    }

    // The step that evaluate(node) is; `node` is the entry node numbered `n`, or the missing
    // element of listItem (numbered -1), which is not in the tree.
    const Step* entry(int n, const ExprNode& node) {
        CompiledExpression::Program& program = *m_program;
        if (n < 0 || !m_distinct[n].readsCells || m_distinct[n].outcome == Outcome::Constant) {
            const long double value = n < 0                      ? evaluate(node)
                                      : m_distinct[n].readsCells ? m_distinct[n].constant
                                                                 : foldedValue(m_distinct[n]);
            Step& step = program.steps.emplace_back();
            step.run = readValue;
            step.left.value = constant(value);
            return &step;
        }
        const Distinct& d = m_distinct[n];
        if (d.outcome == Outcome::Cell) {
            Step& step = program.steps.emplace_back();
            step.run = readValue;
            step.left.value = d.node->cell;
            return &step;
        }
        if (program.shared.empty()) return d.step;
        Step& fresh = program.steps.emplace_back();
        fresh.run = runFresh;
        fresh.left.step = d.step;
        fresh.evaluations = &program.evaluations;
        return &fresh;
    }

    const bool m_products;
    std::shared_ptr<CompiledExpression::Program> m_program;
    std::vector<Distinct> m_distinct;
    std::array<int, 3> m_entries{-1, -1, -1};
};

} // namespace

CompiledExpression::CompiledExpression() : m_run(undefinedStep.run), m_entry(&undefinedStep) {}

CompiledExpression::CompiledExpression(const ExprNode& tree, bool productsForSmallPowers)
    : CompiledExpression() {
    // The empty node every function starts with needs no program.
    if (tree.type == NodeError && !tree.left && !tree.right) return;
    ProgramBuilder builder(tree, productsForSmallPowers);
    m_program = builder.program();
    m_entry = m_program->root;
    m_run = m_entry->run;
}

CompiledExpression::CompiledExpression(std::shared_ptr<const Program> program, const Step* entry)
    : m_program(std::move(program)), m_run(entry->run), m_entry(entry) {}

CompiledExpression CompiledExpression::item(int k) const {
    if (!m_program || (k != 1 && k != 2)) return {};
    return {m_program, k == 1 ? m_program->first : m_program->second};
}

} // namespace drovan
