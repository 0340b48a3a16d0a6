// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"

namespace drovan::testing {

/// A node of that type over the given children, built as is: no builder rule applies.
inline ExprTree binary(NodeType type, ExprTree left, ExprTree right) {
    auto node = std::make_unique<ExprNode>(type);
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
}
/// A one-operand node; the operand stands on the right.
inline ExprTree unary(NodeType type, ExprTree operand) {
    return binary(type, nullptr, std::move(operand));
}
inline ExprTree c(long double v) {
    return makeConstant(v);
}

} // namespace drovan::testing
