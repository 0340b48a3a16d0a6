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
/// operations that do not read the swept cell are computed once per batch; the others run
/// four values at a time, each kept in a register from one operation to the next. The other
/// cells are read at each call; the swept cell itself is neither read nor written. Building
/// one allocates its scratch memory; evaluating allocates nothing.
class BatchEvaluator {
  public:
    static constexpr std::size_t MaxBatch = 256;

    BatchEvaluator(const CompiledExpression& compiled, const long double* sweptCell);
    ~BatchEvaluator();
    // Its programs point into its own scratch memory.
    BatchEvaluator(const BatchEvaluator&) = delete;
    BatchEvaluator& operator=(const BatchEvaluator&) = delete;

    /// For count values, at most MaxBatch.
    void evaluate(const long double* values, long double* results, std::size_t count);

    struct Programs;

  private:
    std::shared_ptr<const CompiledExpression::Program> m_program; // kept alive for the pointers below
    std::unique_ptr<Programs> m_programs;
    enum class Result : std::uint8_t {
        Constant,
        FixedCell,
        SweptCell,
        Fixed,
        Varying
    } m_result = Result::Constant;
    const long double* m_value = nullptr; // the constant or the cell
};

} // namespace drovan
