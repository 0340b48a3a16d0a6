// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Builders.h"

#include <cmath>

namespace drovan {

namespace {

// Zero and one are recognised only as NodeConst nodes; a NodeNeg over a constant is not a
// constant, so makeAdd(2, -3) goes through the negation rule and not through folding.
bool isConst(const ExprNode& n) {
    return n.type == NodeConst;
}
bool isZero(const ExprNode& n) {
    return n.type == NodeConst && n.value == 0;
}
bool isOne(const ExprNode& n) {
    return n.type == NodeConst && n.value == 1;
}
// A NodeNeg without an operand never comes from the parser; it is kept as an opaque operand.
bool isNeg(const ExprNode& n) {
    return n.type == NodeNeg && n.right;
}

ExprTree node(NodeType type, ExprTree left, ExprTree right) {
    auto n = std::make_unique<ExprNode>(type);
    n->left = std::move(left);
    n->right = std::move(right);
    return n;
}

// A fold of two constants can meet 0 × ∞ or ∞ − ∞ (a constant holding UndefinedValue comes
// from a zero divisor); the NaN it gives would pass every test for UndefinedValue, so it is
// folded to UndefinedValue itself.
ExprTree folded(long double value) {
    return makeConstant(std::isnan(value) ? UndefinedValue : value);
}

} // namespace

ExprTree makeNeg(ExprTree a) {
    if (isConst(*a)) return makeConstant(-a->value); // -(0) is the constant -0
    if (isNeg(*a)) return std::move(a->right);
    return node(NodeNeg, nullptr, std::move(a));
}

ExprTree makeAdd(ExprTree a, ExprTree b) {
    if (isConst(*a) && isConst(*b)) return folded(a->value + b->value);
    if (isZero(*a)) return b;
    if (isZero(*b)) return a;
    if (isNeg(*a)) return makeSub(std::move(b), std::move(a->right));
    if (isNeg(*b)) return makeSub(std::move(a), std::move(b->right));
    return node(NodeAdd, std::move(a), std::move(b));
}

ExprTree makeSub(ExprTree a, ExprTree b) {
    if (isConst(*a) && isConst(*b)) return folded(a->value - b->value);
    if (isZero(*a)) return makeNeg(std::move(b));
    if (isZero(*b)) return a;
    if (isNeg(*a)) return makeNeg(makeAdd(std::move(b), std::move(a->right)));
    if (isNeg(*b)) return makeAdd(std::move(a), std::move(b->right));
    return node(NodeSub, std::move(a), std::move(b));
}

ExprTree makeMul(ExprTree a, ExprTree b) {
    if (isConst(*a) && isConst(*b)) return folded(a->value * b->value);
    if (isZero(*a) || isZero(*b)) return makeConstant(0);
    if (isOne(*a)) return b;
    if (isOne(*b)) return a;
    if (isNeg(*a)) return makeNeg(makeMul(std::move(a->right), std::move(b)));
    if (isNeg(*b)) return makeNeg(makeMul(std::move(a), std::move(b->right)));
    return node(NodeMul, std::move(a), std::move(b));
}

ExprTree makeDiv(ExprTree a, ExprTree b) {
    if (isConst(*a) && isConst(*b)) return folded(b->value == 0 ? UndefinedValue : a->value / b->value);
    if (isZero(*a)) return makeConstant(0);
    if (isOne(*b)) return a;
    if (isZero(*b)) return makeConstant(UndefinedValue);
    if (isNeg(*a)) return makeNeg(makeDiv(std::move(a->right), std::move(b)));
    if (isNeg(*b)) return makeNeg(makeDiv(std::move(a), std::move(b->right)));
    return node(NodeDiv, std::move(a), std::move(b));
}

ExprTree makePow(ExprTree a, ExprTree b) {
    // No folding and no sign rule: the evaluator's domain guards decide what a power means.
    if (isZero(*a)) return makeConstant(0);
    if (isZero(*b)) return makeConstant(1);
    if (isOne(*b)) return a;
    return node(NodePow, std::move(a), std::move(b));
}

ExprTree makeNeg(const ExprNode& a) {
    return makeNeg(copyTree(a));
}
ExprTree makeAdd(const ExprNode& a, const ExprNode& b) {
    return makeAdd(copyTree(a), copyTree(b));
}
ExprTree makeSub(const ExprNode& a, const ExprNode& b) {
    return makeSub(copyTree(a), copyTree(b));
}
ExprTree makeMul(const ExprNode& a, const ExprNode& b) {
    return makeMul(copyTree(a), copyTree(b));
}
ExprTree makeDiv(const ExprNode& a, const ExprNode& b) {
    return makeDiv(copyTree(a), copyTree(b));
}
ExprTree makePow(const ExprNode& a, const ExprNode& b) {
    return makePow(copyTree(a), copyTree(b));
}

} // namespace drovan
