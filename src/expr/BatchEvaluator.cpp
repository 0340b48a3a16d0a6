// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/BatchEvaluator.h"

#include "expr/AccumulatorProgram.h"
#include "expr/CompiledProgram.h"

#include <algorithm>

namespace drovan {

using namespace evaluation;

// The operations split by whether their result depends on the swept cell. Links of `varying` hold
// addresses inside `fixedSlots`, so that vector must not be resized once `varying` is built.
struct BatchEvaluator::Programs {
    AccumulatorProgram fixed;   // the operations that do not read the swept cell, once per batch
    AccumulatorProgram varying; // the others, for each value
    std::vector<long double> fixedSlots;
    std::vector<long double> varyingSlots; // four lanes per slot, for each group (runAccumulator4)
};

namespace {
constexpr std::size_t Lanes = 4;
}

BatchEvaluator::BatchEvaluator(const CompiledExpression& compiled, const long double* sweptCell)
    : m_program(compiled.m_program), m_programs(std::make_unique<Programs>()) {
    // m_result keeps its initial Constant here, so evaluate fills every result with
    // UndefinedValue.
    if (!m_program || compiled.m_entryIndex < 0) {
        m_value = &UndefinedValue;
        return;
    }
    const FlatEntry& entry = m_program->flatEntries[static_cast<std::size_t>(compiled.m_entryIndex)];
    // An entry that is no operation needs no links: evaluate copies the swept values or repeats
    // what m_value points to.
    if (entry.result.kind != Kind::Step) {
        const bool swept = entry.result.kind == Kind::Cell && entry.result.value == sweptCell;
        m_result = entry.result.kind == Kind::Constant ? Result::Constant
                   : swept                             ? Result::SweptCell
                                                       : Result::FixedCell;
        m_value = entry.result.value;
        return;
    }
    // Which operations read the swept cell.
    const std::vector<FlatOp>& flat = m_program->flat;
    std::vector<bool> varies(flat.size(), false);
    const auto operandVaries = [&](const FlatOperand& o) {
        return (o.kind == Kind::Cell && o.value == sweptCell) || (o.kind == Kind::Step && varies[o.op]);
    };
    std::vector<std::uint32_t> fixedOps, varyingOps;
    std::vector<bool> readByVarying(flat.size(), false);
    // The operations come in evaluation order, so `varies` is already settled for an operand when
    // a later operation asks for it.
    for (const std::uint32_t i : entry.ops) {
        const FlatOp& f = flat[i];
        varies[i] =
            operandVaries(f.left) || operandVaries(f.right) || (f.rule == RuleOwnValue && f.own == sweptCell);
        (varies[i] ? varyingOps : fixedOps).push_back(i);
        // A fixed result that a varying operation reads must outlive its own program run, so it
        // gets a slot. With x swept, (a + b) · x marks a + b as kept, and only the product runs
        // for each value.
        if (varies[i])
            for (const FlatOperand& o : {f.left, f.right})
                if (o.kind == Kind::Step && !varies[o.op]) readByVarying[o.op] = true;
    }
    Programs& p = *m_programs;
    std::vector<std::int32_t> fixedSlot(flat.size(), -1);
    const auto cellOrConstant = [sweptCell](const FlatOperand& o) {
        if (o.kind == Kind::Cell)
            return o.value == sweptCell ? LinkSource{From::Lanes, true}
                                        : LinkSource{From::Fixed, false, 0, o.value};
        return LinkSource{From::Constant, false, 0, o.value};
    };
    p.fixed = buildAccumulatorProgram(flat, fixedOps, cellOrConstant, readByVarying, &fixedSlot);
    // Sized before `varying` is built, because `outside` takes addresses in this storage.
    p.fixedSlots.assign(std::max<std::size_t>(p.fixed.slots, 1), UndefinedValue);
    const auto outside = [&](const FlatOperand& o) {
        if (o.kind != Kind::Step) return cellOrConstant(o);
        return LinkSource{From::Fixed, false, 0, p.fixedSlots.data() + fixedSlot[o.op]};
    };
    p.varying = buildAccumulatorProgram(flat, varyingOps, outside, std::vector<bool>(flat.size(), false));
    static_assert(MaxBatch <= MaxGroups * Lanes);
    // A General link needs separate slots for each group: three slots then take 3 × 4 × 64 = 768
    // values, and otherwise 12.
    const std::size_t groups = p.varying.hasGeneral ? MaxBatch / Lanes : 1;
    p.varyingSlots.assign(std::max<std::size_t>(p.varying.slots, 1) * Lanes * groups, UndefinedValue);
    m_result = varies[entry.result.op] ? Result::Varying : Result::Fixed;
}

// Defined here, where Programs is complete, as the unique_ptr needs to delete it.
BatchEvaluator::~BatchEvaluator() = default;

// Each call may overwrite the scratch in m_programs, so calls on one object must not overlap.
void BatchEvaluator::evaluate(const long double* values, long double* results, std::size_t count) {
    switch (m_result) {
    case Result::Constant:
    case Result::FixedCell:
        std::fill_n(results, count, *m_value);
        return;
    case Result::SweptCell:
        std::copy_n(values, count, results);
        return;
    case Result::Fixed:
    case Result::Varying:
        break;
    }
    Programs& p = *m_programs;
    long double fixed = UndefinedValue;
    // Must run before the varying links, even when its return value goes unused: it refills the
    // slots they read, from the cells as they are now.
    if (!p.fixed.links.empty()) fixed = runAccumulator1(p.fixed, p.fixedSlots.data(), nullptr);
    if (m_result == Result::Fixed) {
        std::fill_n(results, count, fixed);
        return;
    }
    const std::size_t groups = count / Lanes;
    runAccumulator4(p.varying, results, p.varyingSlots.data(), values, groups);
    // The values left over run singly: with count 10, two groups cover 0 to 7, then 8 and 9
    // follow, reusing the scratch the groups have finished with.
    for (std::size_t i = groups * Lanes; i < count; ++i)
        results[i] = runAccumulator1(p.varying, p.varyingSlots.data(), values + i);
}

} // namespace drovan
