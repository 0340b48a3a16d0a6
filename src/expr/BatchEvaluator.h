// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/Evaluator.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace drovan {

/// Evaluates a compiled expression for many values of one cell at a time: results[i] is bit
/// for bit what CompiledExpression::evaluate gives with the cell holding values[i]. The
/// program runs as a flat list, each operation over the whole batch in one loop, and an
/// operation that does not read the swept cell is computed once per batch. The other cells
/// are read at each call; the swept cell itself is neither read nor written. Building one
/// allocates its scratch memory; evaluating allocates nothing.
class BatchEvaluator {
  public:
    static constexpr std::size_t MaxBatch = 256;

    BatchEvaluator(const CompiledExpression& compiled, const long double* sweptCell);
    ~BatchEvaluator();
    // Its operations point into its own scratch memory.
    BatchEvaluator(const BatchEvaluator&) = delete;
    BatchEvaluator& operator=(const BatchEvaluator&) = delete;

    /// For count values, at most MaxBatch.
    void evaluate(const long double* values, long double* results, std::size_t count);

    struct Op;

  private:
    std::shared_ptr<const CompiledExpression::Program> m_program; // kept alive for the pointers below
    std::vector<Op> m_ops;
    std::vector<long double> m_scratch; // the results of each operation
    std::vector<long double> m_swept;   // the values of the swept cell in this batch
    enum class Result : std::uint8_t { Constant, FixedCell, SweptCell, Op } m_result = Result::Constant;
    const long double* m_value = nullptr; // the constant, the cell, or the result operation's output
    bool m_resultVaries = false;
};

} // namespace drovan
