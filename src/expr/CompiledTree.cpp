// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/CompiledTree.h"

#include <utility>

namespace drovan {

// Every constructor hands over to the matching assignment, so the rules for keeping tree and
// evaluators together are written once.
CompiledTree::CompiledTree(ExprTree tree) {
    *this = std::move(tree);
}

CompiledTree::CompiledTree(const CompiledTree& other) {
    *this = other;
}

CompiledTree& CompiledTree::operator=(const CompiledTree& other) {
    if (this == &other) return *this;
    m_tree = other.m_tree ? copyTree(*other.m_tree) : nullptr;
    m_evaluator = other.m_evaluator;
    m_first = other.m_first;
    m_second = other.m_second;
    return *this;
}

CompiledTree::CompiledTree(CompiledTree&& other) noexcept {
    *this = std::move(other);
}

CompiledTree& CompiledTree::operator=(CompiledTree&& other) noexcept {
    if (this == &other) return *this;
    m_tree = std::move(other.m_tree);
    // Moving the tree empties only the pointer; the exchanges also reset the source's evaluators,
    // so it cannot go on evaluating the expression it gave away.
    m_evaluator = std::exchange(other.m_evaluator, CompiledExpression());
    m_first = std::exchange(other.m_first, CompiledExpression());
    m_second = std::exchange(other.m_second, CompiledExpression());
    return *this;
}

CompiledTree& CompiledTree::operator=(ExprTree tree) {
    // The order matters: the evaluator is compiled from the new m_tree, and both items are then
    // taken from that evaluator.
    m_tree = std::move(tree);
    m_evaluator = m_tree ? CompiledExpression(*m_tree) : CompiledExpression();
    m_first = m_evaluator.item(1);
    m_second = m_evaluator.item(2);
    return *this;
}

const CompiledExpression& CompiledTree::item(int k) const {
    // A static object lets the reference returned for other k outlive this tree.
    static const CompiledExpression undefined;
    return k == 1 ? m_first : k == 2 ? m_second : undefined;
}

} // namespace drovan
