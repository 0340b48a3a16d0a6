// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Evaluator.h"

#include "expr/AccumulatorProgram.h"
#include "expr/CompiledProgram.h"
#include "expr/EvaluationRules.h"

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

} // namespace

long double evaluation::powerOfTen(long double exponent) {
    if (exponent <= LowestPowerOfTen - 1.0L) return 0.0L;
    static const PowersOfTen table;
    const int n = static_cast<int>(std::trunc(exponent));
    return table.values[static_cast<std::size_t>(n - LowestPowerOfTen)];
}

using namespace evaluation;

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

using Step = CompiledExpression::Step;
using Run = long double (*)(const Step&);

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

long double runAccumulated(const Step& s) {
    AccumulatorEntry& entry = *s.accumulated;
    return runAccumulator1(entry.program, entry.slots.data(), nullptr);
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
        m_program->root = entry(0, tree);
        m_program->first = entry(1, *first);
        m_program->second = entry(2, *second);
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
        const Step* step = nullptr;            // the step that parents call
        std::uint32_t flatOp = 0;              // its operation in the flat program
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

    // The rule a node's step applies: its type's, or a square or cube multiplied out.
    std::uint8_t ruleFor(const ExprNode& node, const Plan& r) const {
        if (node.type == NodeConst || node.type == NodeVar) return RuleOwnValue;
        if (node.type == NodePow && m_products && r.kind == Kind::Constant) {
            if (r.constant == 2) return RuleSquare;
            if (r.constant == 3) return RuleCube;
        }
        return static_cast<std::uint8_t>(node.type);
    }

    static Run runFor(std::uint8_t rule, const Plan& l, const Plan& r) {
        switch (rule) {
        case RuleOwnValue:
            return stepFor<OwnValueRule>(l.kind, r.kind);
        case RuleSquare:
            return stepFor<SquareRule>(l.kind, r.kind);
        case RuleCube:
            return stepFor<CubeRule>(l.kind, r.kind);
        default:
            return typeStepFor(rule, l.kind, r.kind);
        }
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
        std::size_t steps = 0;
        for (const Distinct& d : m_distinct) {
            if (d.outcome != Outcome::Step) continue;
            ++steps;
            if (d.references > 1) m_shared = true;
        }
        CompiledExpression::Program& program = *m_program;
        program.steps.reserve(steps + m_entries.size());
        program.constants.reserve(3 * steps + m_entries.size());
        program.flat.reserve(steps);
        for (Distinct& d : m_distinct) {
            if (d.outcome != Outcome::Step) continue;
            Plan l = planLeft(d);
            Plan r = planRight(d);
            admitNow(l);
            admitNow(r);
            Step& step = program.steps.emplace_back();
            const std::uint8_t rule = ruleFor(*d.node, r);
            step.run = runFor(rule, l, r);
            step.left = operand(l);
            step.right = operand(r);
            if (d.node->type == NodeConst) step.own = constant(d.node->value);
            if (d.node->type == NodeVar) step.own = d.node->cell;
            d.flatOp = static_cast<std::uint32_t>(program.flat.size());
            program.flat.push_back({rule, flatOperand(l, step.left), flatOperand(r, step.right),
                                    rule == RuleOwnValue ? step.own : nullptr});
            d.step = &step;
        }
    }

    FlatOperand flatOperand(const Plan& p, Step::Operand stepOperand) const {
        if (p.kind == Kind::Step) return {Kind::Step, nullptr, m_distinct[p.distinct].flatOp};
        return {p.kind, stepOperand.value, 0};
    }

    // The flat entry of a distinct subtree that is a step: its operation and every operation
    // it reads, directly or not, in evaluation order.
    FlatEntry flatEntry(const Distinct& d) const {
        const std::vector<FlatOp>& flat = m_program->flat;
        std::vector<bool> needed(d.flatOp + 1, false);
        needed[d.flatOp] = true;
        for (std::uint32_t i = d.flatOp + 1; i-- > 0;) {
            if (!needed[i]) continue;
            for (const FlatOperand& o : {flat[i].left, flat[i].right})
                if (o.kind == Kind::Step) needed[o.op] = true;
        }
        FlatEntry e{{Kind::Step, nullptr, d.flatOp}, {}};
        for (std::uint32_t i = 0; i <= d.flatOp; ++i)
            if (needed[i]) e.ops.push_back(i);
        return e;
    }

    // The step that evaluate(node) is, for entry `e` (0 the tree, 1 and 2 its elements);
    // `node` is the entry node numbered m_entries[e], or the missing element of listItem
    // (numbered -1), which is not in the tree.
    const Step* entry(int e, const ExprNode& node) {
        CompiledExpression::Program& program = *m_program;
        const int n = m_entries[static_cast<std::size_t>(e)];
        FlatEntry& flat = program.flatEntries[static_cast<std::size_t>(e)];
        if (n < 0 || !m_distinct[n].readsCells || m_distinct[n].outcome == Outcome::Constant) {
            const long double value = n < 0                      ? evaluate(node)
                                      : m_distinct[n].readsCells ? m_distinct[n].constant
                                                                 : foldedValue(m_distinct[n]);
            Step& step = program.steps.emplace_back();
            step.run = readValue;
            step.left.value = constant(value);
            flat.result = {Kind::Constant, step.left.value, 0};
            return &step;
        }
        const Distinct& d = m_distinct[n];
        if (d.outcome == Outcome::Cell) {
            Step& step = program.steps.emplace_back();
            step.run = readValue;
            step.left.value = d.node->cell;
            flat.result = {Kind::Cell, d.node->cell, 0};
            return &step;
        }
        flat = flatEntry(d);
        // Small programs that share no result run as nested steps, which pass every value in
        // a register; the others run as accumulator links, which need no call per operation
        // and compute a shared result once.
        if (!m_shared && flat.ops.size() < AccumulatorFrom) return d.step;
        auto accumulated = std::make_unique<AccumulatorEntry>();
        accumulated->program = buildAccumulatorProgram(
            program.flat, flat.ops,
            [](const FlatOperand& o) {
                return LinkSource{o.kind == Kind::Cell ? From::Fixed : From::Constant, false, 0, o.value};
            },
            std::vector<bool>(program.flat.size(), false));
        accumulated->slots.assign(std::max<std::size_t>(accumulated->program.slots, 1), UndefinedValue);
        Step& step = program.steps.emplace_back();
        step.run = runAccumulated;
        step.accumulated = accumulated.get();
        program.accumulated[static_cast<std::size_t>(e)] = std::move(accumulated);
        return &step;
    }

    static constexpr std::size_t AccumulatorFrom = 8;

    const bool m_products;
    bool m_shared = false; // whether a result is read by more than one step
    std::shared_ptr<CompiledExpression::Program> m_program;
    std::vector<Distinct> m_distinct;
    std::array<int, 3> m_entries{-1, -1, -1};
};

} // namespace

CompiledExpression::Program::Program() = default;
CompiledExpression::Program::~Program() = default;

CompiledExpression::CompiledExpression() : m_run(undefinedStep.run), m_entry(&undefinedStep) {}

CompiledExpression::CompiledExpression(const ExprNode& tree, bool productsForSmallPowers)
    : CompiledExpression() {
    // The empty node every function starts with needs no program.
    if (tree.type == NodeError && !tree.left && !tree.right) return;
    ProgramBuilder builder(tree, productsForSmallPowers);
    m_program = builder.program();
    m_entry = m_program->root;
    m_run = m_entry->run;
    m_entryIndex = 0;
}

CompiledExpression::CompiledExpression(std::shared_ptr<const Program> program, const Step* entry,
                                       int entryIndex)
    : m_program(std::move(program)), m_run(entry->run), m_entry(entry), m_entryIndex(entryIndex) {}

CompiledExpression CompiledExpression::item(int k) const {
    if (!m_program || (k != 1 && k != 2)) return {};
    return {m_program, k == 1 ? m_program->first : m_program->second, k};
}

} // namespace drovan
