// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/Evaluator.h"
#include "expr/ExprNode.h"

namespace drovan {

/// A tree kept together with its compiled evaluators. The tree can be read but not changed
/// in place: it is only ever replaced whole, and every replacement compiles it again, so an
/// evaluation never goes through the compiled form of an older tree. The evaluators are
/// members: a reference to one follows the tree through its replacements.
class CompiledTree {
  public:
    CompiledTree(ExprTree tree = nullptr);
    /// Copies the tree and shares the compiled form, which depends on the cells alone.
    CompiledTree(const CompiledTree& other);
    CompiledTree& operator=(const CompiledTree& other);
    /// The moved-from tree is left empty.
    CompiledTree(CompiledTree&& other) noexcept;
    CompiledTree& operator=(CompiledTree&& other) noexcept;
    CompiledTree& operator=(ExprTree tree);

    void reset() { *this = ExprTree(); }

    const ExprNode* get() const { return m_tree.get(); }
    const ExprNode& operator*() const { return *m_tree; }
    const ExprNode* operator->() const { return m_tree.get(); }
    explicit operator bool() const { return m_tree != nullptr; }

    /// The evaluator of the whole tree; UndefinedValue while there is no tree.
    const CompiledExpression& evaluator() const { return m_evaluator; }
    /// The evaluator of listItem(tree, k) for k = 1 or 2; UndefinedValue for any other k.
    const CompiledExpression& item(int k) const;

  private:
    ExprTree m_tree;
    CompiledExpression m_evaluator;
    CompiledExpression m_first;
    CompiledExpression m_second;
};

} // namespace drovan
