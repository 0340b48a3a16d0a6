// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/BatchEvaluator.h"

#include "expr/CompiledProgram.h"
#include "expr/EvaluationRules.h"

#include <algorithm>
#include <array>

namespace drovan {

using namespace evaluation;

namespace {

// Where an operand of a batch operation comes from: a constant (admitted when compiling,
// or the missing operand, which is never admitted), one value in memory for the whole batch
// (a cell other than the swept one, or an operation that does not read it), or one value for
// each element of the batch.
enum class Source : std::uint8_t { Constant, Fixed, Varying };
constexpr int SourceCount = 3;

} // namespace

struct BatchEvaluator::Op {
    void (*run)(const Op&, std::size_t) = nullptr;
    const long double* left = nullptr;
    const long double* right = nullptr;
    const long double* own = nullptr; // RuleOwnValue
    long double* out = nullptr;
    bool varies = false;    // reads the swept cell: one result per element, else one per batch
    bool ownVaries = false; // `own` is the swept values
};

namespace {

using Op = BatchEvaluator::Op;
using BatchRun = void (*)(const Op&, std::size_t);

template <int Type> struct TypeRule {
    static long double apply(const Op&, std::size_t, long double l, long double r) {
        return applyRule(Type, l, r);
    }
};

struct OwnValueRule {
    static long double apply(const Op& op, std::size_t i, long double, long double) {
        return op.own[op.ownVaries ? i : 0];
    }
};

struct SquareRule {
    static long double apply(const Op&, std::size_t, long double l, long double) {
        return power(l, 2.0L, [](long double b, long double) { return b * b; });
    }
};

struct CubeRule {
    static long double apply(const Op&, std::size_t, long double l, long double) {
        return power(l, 3.0L, [](long double b, long double) { return b * b * b; });
    }
};

// The operand of element i, admitted as the steps admit it. A constant or fixed operand is
// the same for every element, so it is fetched once, before the loop (`first`).
template <Source S> struct Fetch {
    long double v = 0;
    bool admitted = true;

    explicit Fetch(const long double* source) {
        if constexpr (S == Source::Constant)
            v = *source;
        else if constexpr (S == Source::Fixed)
            admitted = admitStored(source, v);
    }
    [[gnu::always_inline]] bool at(const long double* source, std::size_t i, long double& value) const {
        if constexpr (S == Source::Varying) return admitStored(source + i, value);
        value = v;
        return true;
    }
};

template <typename Rule, Source L, Source R> void runBatch(const Op& op, std::size_t n) {
    const Fetch<L> left(op.left);
    const Fetch<R> right(op.right);
    if (!left.admitted || !right.admitted) {
        std::fill_n(op.out, n, UndefinedValue);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        long double l, r;
        if (!left.at(op.left, i, l) || !right.at(op.right, i, r))
            op.out[i] = UndefinedValue;
        else
            op.out[i] = Rule::apply(op, i, l, r);
    }
}

template <typename Rule, Source L> constexpr std::array<BatchRun, SourceCount> batchRow() {
    return {runBatch<Rule, L, Source::Constant>, runBatch<Rule, L, Source::Fixed>,
            runBatch<Rule, L, Source::Varying>};
}

template <typename Rule> BatchRun batchFor(Source l, Source r) {
    static constexpr std::array<std::array<BatchRun, SourceCount>, SourceCount> table{
        batchRow<Rule, Source::Constant>(), batchRow<Rule, Source::Fixed>(),
        batchRow<Rule, Source::Varying>()};
    return table[static_cast<int>(l)][static_cast<int>(r)];
}

template <int Type = NodeAdd> BatchRun typeBatchFor(int type, Source l, Source r) {
    if constexpr (Type > NodeExp10)
        return nullptr;
    else
        return type == Type ? batchFor<TypeRule<Type>>(l, r) : typeBatchFor<Type + 1>(type, l, r);
}

BatchRun batchRunFor(std::uint8_t rule, Source l, Source r) {
    switch (rule) {
    case RuleOwnValue:
        return batchFor<OwnValueRule>(l, r);
    case RuleSquare:
        return batchFor<SquareRule>(l, r);
    case RuleCube:
        return batchFor<CubeRule>(l, r);
    default:
        return typeBatchFor(rule, l, r);
    }
}

} // namespace

BatchEvaluator::BatchEvaluator(const CompiledExpression& compiled, const long double* sweptCell)
    : m_program(compiled.m_program) {
    if (!m_program || compiled.m_entryIndex < 0) {
        m_value = &UndefinedValue;
        return;
    }
    const FlatEntry& entry = m_program->flatEntries[static_cast<std::size_t>(compiled.m_entryIndex)];
    if (entry.result.kind != Kind::Step) {
        const bool swept = entry.result.kind == Kind::Cell && entry.result.value == sweptCell;
        m_result = entry.result.kind == Kind::Constant ? Result::Constant
                   : swept                             ? Result::SweptCell
                                                       : Result::FixedCell;
        m_value = entry.result.value;
        return;
    }
    // Which operations read the swept cell, and where each one's results go.
    const std::vector<FlatOp>& flat = m_program->flat;
    std::vector<int> slot(flat.size(), -1);
    std::vector<bool> varies(flat.size(), false);
    std::size_t scratch = 0;
    const auto operandVaries = [&](const FlatOperand& o) {
        return (o.kind == Kind::Cell && o.value == sweptCell) || (o.kind == Kind::Step && varies[o.op]);
    };
    for (const std::uint32_t i : entry.ops) {
        const FlatOp& f = flat[i];
        varies[i] =
            operandVaries(f.left) || operandVaries(f.right) || (f.rule == RuleOwnValue && f.own == sweptCell);
        slot[i] = static_cast<int>(scratch);
        scratch += varies[i] ? MaxBatch : 1;
    }
    m_scratch.assign(scratch, UndefinedValue);
    m_ops.reserve(entry.ops.size());
    std::vector<long double*> out(flat.size(), nullptr);
    const auto source = [&](const FlatOperand& o, const long double* swept) {
        switch (o.kind) {
        case Kind::Constant:
            return std::pair{Source::Constant, o.value};
        case Kind::Cell:
            return o.value == sweptCell ? std::pair{Source::Varying, swept}
                                        : std::pair{Source::Fixed, o.value};
        case Kind::Step:
            break;
        }
        return std::pair{varies[o.op] ? Source::Varying : Source::Fixed,
                         static_cast<const long double*>(out[o.op])};
    };
    // Operands that read the swept cell read m_swept, which evaluate() fills.
    m_swept.assign(MaxBatch, 0);
    for (const std::uint32_t i : entry.ops) {
        const FlatOp& f = flat[i];
        out[i] = m_scratch.data() + slot[i];
        const auto [leftSource, left] = source(f.left, m_swept.data());
        const auto [rightSource, right] = source(f.right, m_swept.data());
        Op op;
        op.run = batchRunFor(f.rule, leftSource, rightSource);
        op.left = left;
        op.right = right;
        op.out = out[i];
        op.varies = varies[i];
        if (f.rule == RuleOwnValue) {
            op.ownVaries = f.own == sweptCell;
            op.own = op.ownVaries ? m_swept.data() : f.own;
        }
        m_ops.push_back(op);
    }
    m_result = Result::Op;
    m_value = m_ops.back().out;
    m_resultVaries = m_ops.back().varies;
}

BatchEvaluator::~BatchEvaluator() = default;

void BatchEvaluator::evaluate(const long double* values, long double* results, std::size_t count) {
    switch (m_result) {
    case Result::Constant:
    case Result::FixedCell:
        std::fill_n(results, count, *m_value);
        return;
    case Result::SweptCell:
        std::copy_n(values, count, results);
        return;
    case Result::Op:
        break;
    }
    std::copy_n(values, count, m_swept.data());
    for (const Op& op : m_ops)
        op.run(op, op.varies ? count : 1);
    if (m_resultVaries)
        std::copy_n(m_value, count, results);
    else
        std::fill_n(results, count, *m_value);
}

} // namespace drovan
