// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/ExprNode.h"

namespace drovan {

// Children are released through their owning pointers, one nested destructor call per level, so
// stack use grows with the depth of the tree.
ExprNode::~ExprNode() = default;

bool isOneOperandFunction(int type) {
    // The range test relies on NodeAbs to NodeAtan staying consecutive in the enum (12 to 20);
    // NodeRoot (11) and NodeExp10 (21) fall just outside it.
    return type == NodeNeg || type == NodeSqrt || (type >= NodeAbs && type <= NodeAtan);
}

ExprTree makeErrorNode() {
    return std::make_unique<ExprNode>(NodeError);
}

ExprTree makeConstant(long double x) {
    // For -3 this gives a NodeNeg whose right child is a constant 3. Negative zero and NaN fail
    // the test and are stored as they are.
    if (x < 0) {
        auto neg = std::make_unique<ExprNode>(NodeNeg);
        neg->right = std::make_unique<ExprNode>(NodeConst);
        neg->right->value = -x;
        return neg;
    }
    auto node = std::make_unique<ExprNode>(NodeConst);
    node->value = x;
    return node;
}

ExprTree makeVariable(const Variable& v) {
    auto node = std::make_unique<ExprNode>(NodeVar, 1);
    // The record is borrowed, so `v` must outlive the tree and its copies. The cell pointer is
    // taken now; pointing `v.cell` elsewhere later does not reach this node.
    node->variable = &v;
    node->cell = v.cell;
    return node;
}

ExprTree makeList(const ExprNode& a, const ExprNode& b) {
    auto node = std::make_unique<ExprNode>(NodeList);
    node->left = copyTree(a);
    node->right = copyTree(b);
    return node;
}

namespace {
ExprTree makeUnary(NodeType type, const ExprNode& a) {
    auto node = std::make_unique<ExprNode>(type);
    node->right = copyTree(a);
    return node;
}
} // namespace

ExprTree makeSqrt(const ExprNode& a) {
    return makeUnary(NodeSqrt, a);
}
ExprTree makeAbs(const ExprNode& a) {
    return makeUnary(NodeAbs, a);
}
ExprTree makeSin(const ExprNode& a) {
    return makeUnary(NodeSin, a);
}
ExprTree makeCos(const ExprNode& a) {
    return makeUnary(NodeCos, a);
}
ExprTree makeTan(const ExprNode& a) {
    return makeUnary(NodeTan, a);
}
ExprTree makeLog(const ExprNode& a) {
    return makeUnary(NodeLog, a);
}
ExprTree makeExp(const ExprNode& a) {
    return makeUnary(NodeExp, a);
}
ExprTree makeAcos(const ExprNode& a) {
    return makeUnary(NodeAcos, a);
}
ExprTree makeAsin(const ExprNode& a) {
    return makeUnary(NodeAsin, a);
}
ExprTree makeAtan(const ExprNode& a) {
    return makeUnary(NodeAtan, a);
}

ExprTree copyTree(const ExprNode& node) {
    auto copy = std::make_unique<ExprNode>(node.type, node.varCount);
    copy->value = node.value;
    // Only nodes are duplicated: the copy refers to the same variable record and reads the same
    // cell.
    copy->variable = node.variable;
    copy->cell = node.cell;
    if (node.left) copy->left = copyTree(*node.left);
    if (node.right) copy->right = copyTree(*node.right);
    return copy;
}

void destroyTree(ExprTree& tree) {
    tree.reset();
}

void assignTree(ExprNode& target, const ExprNode& source) {
    // Copy first: source may live inside target's children.
    ExprTree left = source.left ? copyTree(*source.left) : nullptr;
    ExprTree right = source.right ? copyTree(*source.right) : nullptr;
    // The plain fields are saved as well, because replacing the children below may destroy
    // `source`. When Neg(x) is given its own operand, `source` is target.right and is gone once
    // that pointer is reassigned.
    NodeType type = source.type;
    std::int16_t varCount = source.varCount;
    long double value = source.value;
    const Variable* variable = source.variable;
    long double* cell = source.cell;
    target.left = std::move(left);
    target.right = std::move(right);
    target.type = type;
    target.varCount = varCount;
    target.value = value;
    target.variable = variable;
    target.cell = cell;
}

namespace {
bool sameVariable(const Variable* a, const Variable* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    // Separate records count as one variable when both name and cell agree.
    return a->cell == b->cell && a->name == b->name;
}
} // namespace

bool treesEqual(const ExprNode& a, const ExprNode& b) {
    if (a.type != b.type) return false;
    if (a.type == NodeVar) return sameVariable(a.variable, b.variable);
    // Two undefined constants are equal, since infinity equals itself; a NaN would differ even
    // from its own copy.
    if (a.type == NodeConst) return a.value == b.value;
    // Once the shapes agree, testing only a's children below is enough before dereferencing b's.
    if (bool(a.left) != bool(b.left) || bool(a.right) != bool(b.right)) return false;
    if (a.left && !treesEqual(*a.left, *b.left)) return false;
    return !a.right || treesEqual(*a.right, *b.right);
}

bool containsVariable(const ExprNode& tree, const Variable& v) {
    // The cell compared is the one stored in the node, not the one its record holds now.
    if (tree.type == NodeVar && tree.variable && tree.variable->name == v.name && tree.cell == v.cell)
        return true;
    return (tree.left && containsVariable(*tree.left, v)) || (tree.right && containsVariable(*tree.right, v));
}

bool hasError(const ExprNode& tree) {
    if (tree.type == NodeError) return true;
    return (tree.left && hasError(*tree.left)) || (tree.right && hasError(*tree.right));
}

const ExprNode& listItem(const ExprNode& tree, int k) {
    // A fresh ExprNode already holds UndefinedValue; only its type needs setting.
    static const ExprNode missing(NodeConst);
    const ExprNode* node = &tree;
    // Lists nest to the right: in List(a, List(b, c)), k = 2 steps into the inner list with k = 1
    // and returns b, while k = 3 ends at c.
    while (true) {
        if (k == 1 && node->type != NodeList) return *node;
        if (node->type != NodeList) return missing;
        if (k == 1) return node->left ? *node->left : missing;
        if (k < 1 || !node->right) return missing;
        node = node->right.get();
        --k;
    }
}

std::size_t treeSize(const ExprNode& tree) {
    return 1 + (tree.left ? treeSize(*tree.left) : 0) + (tree.right ? treeSize(*tree.right) : 0);
}

} // namespace drovan
