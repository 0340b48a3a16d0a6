// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"

#include <memory>

namespace drovan {

/// The value of the tree for the current contents of its variable cells; every failure is
/// UndefinedValue. Allocates nothing.
long double evaluate(const ExprNode& node);

/// The magnitudes an operand of a node may have, so that a product or a quotient of two of
/// them stays inside the extended range: a smaller one counts as 0, a larger one makes the
/// node undefined.
inline constexpr long double SmallestOperand = 1e-2400L;
inline constexpr long double LargestOperand = 1e2400L;

/// Whether x^2 and x^3 may be multiplied out: true when the library's power function was
/// found to give the bits of x·x and x·x·x on values of every magnitude that reach it.
/// Decided once, at the first call.
bool smallPowersAsProducts();

/// A tree compiled once for evaluation: constant subtrees are folded, identical subtrees are
/// evaluated once per call; a small tree runs as steps specialised on their operand kinds
/// (constant, variable, subtree) that call one another, a larger one, or one that repeats a
/// subtree, as a flat list of operations whose results pass in a register. Every result is
/// bit for bit that of evaluate(tree); evaluating allocates nothing and reads the variable
/// cells the tree reads. The compiled form keeps nothing of the tree, so it stays valid when
/// the tree goes, and it never follows changes made to the tree after compiling (CompiledTree
/// keeps the two together).
class CompiledExpression {
  public:
    struct Step;
    struct Program;

    /// The evaluator of a missing tree: always UndefinedValue.
    CompiledExpression();
    /// `productsForSmallPowers` lets x^2 and x^3 be multiplied out; pass true only where
    /// smallPowersAsProducts() is.
    explicit CompiledExpression(const ExprNode& tree, bool productsForSmallPowers = smallPowersAsProducts());

    long double evaluate() const { return m_run(*m_entry); }

    /// The evaluator of listItem(tree, k) for k = 1 or 2 (the elements of a pair), sharing
    /// this one's compiled form; the undefined evaluator for any other k.
    CompiledExpression item(int k) const;

  private:
    friend class BatchEvaluator;

    CompiledExpression(std::shared_ptr<const Program> program, const Step* entry, int entryIndex);

    std::shared_ptr<const Program> m_program;
    long double (*m_run)(const Step&);
    const Step* m_entry;
    int m_entryIndex = -1; // 0 the whole tree, 1 and 2 its elements, -1 the undefined evaluator
};

inline long double evaluate(const CompiledExpression& compiled) {
    return compiled.evaluate();
}

} // namespace drovan
