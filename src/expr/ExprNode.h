// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace drovan {

/// The single value that stands for "no value here": positive infinity, tested by equality.
inline constexpr long double UndefinedValue = std::numeric_limits<long double>::infinity();

/// A named extended-real cell that tree leaves read when evaluated. The cell belongs to
/// whoever made the record (the main window makes x, y, r, a, t).
struct Variable {
    std::string name;
    long double* cell = nullptr;
};

enum NodeType : std::int16_t {
    NodeError = 0,
    NodeList = 1,
    NodeConst = 2,
    NodeVar = 3,
    NodeAdd = 4,
    NodeSub = 5,
    NodeNeg = 6,
    NodeMul = 7,
    NodeDiv = 8,
    NodePow = 9,
    NodeSqrt = 10,
    NodeRoot = 11,
    NodeAbs = 12,
    NodeSin = 13,
    NodeCos = 14,
    NodeTan = 15,
    NodeLog = 16,
    NodeExp = 17,
    NodeAcos = 18,
    NodeAsin = 19,
    NodeAtan = 20,
    NodeExp10 = 21,
};

struct ExprNode;
/// A tree is owned through its root; every node owns its children.
using ExprTree = std::unique_ptr<ExprNode>;

/// One node of a formula tree. One-operand nodes hold their operand in `right`.
struct ExprNode {
    NodeType type = NodeError;
    std::int16_t varCount = 0;
    ExprTree left;
    ExprTree right;
    long double value = UndefinedValue;
    const Variable* variable = nullptr;
    long double* cell = nullptr;

    ExprNode() = default;
    explicit ExprNode(NodeType t, std::int16_t count = 0) : type(t), varCount(count) {}
    ~ExprNode();
    ExprNode(const ExprNode&) = delete;
    ExprNode& operator=(const ExprNode&) = delete;
};

/// True for the one-operand function types (NodeNeg, NodeSqrt and NodeAbs to NodeAtan).
bool isOneOperandFunction(int type);

/// A fresh NodeError node: the "empty node" of a function definition.
ExprTree makeErrorNode();
/// A constant; a negative value becomes NodeNeg over its magnitude.
ExprTree makeConstant(long double x);
ExprTree makeVariable(const Variable& v);

// Raw builders: they copy their arguments and simplify nothing.
ExprTree makeList(const ExprNode& a, const ExprNode& b);
ExprTree makeSqrt(const ExprNode& a);
ExprTree makeAbs(const ExprNode& a);
ExprTree makeSin(const ExprNode& a);
ExprTree makeCos(const ExprNode& a);
ExprTree makeTan(const ExprNode& a);
ExprTree makeLog(const ExprNode& a);
ExprTree makeExp(const ExprNode& a);
ExprTree makeAcos(const ExprNode& a);
ExprTree makeAsin(const ExprNode& a);
ExprTree makeAtan(const ExprNode& a);

ExprTree copyTree(const ExprNode& node);
/// Releases the whole tree and leaves `tree` empty.
void destroyTree(ExprTree& tree);
/// Gives `target` the contents of `source`; `source` may be a subtree of `target`.
void assignTree(ExprNode& target, const ExprNode& source);
bool treesEqual(const ExprNode& a, const ExprNode& b);
bool containsVariable(const ExprNode& tree, const Variable& v);
bool hasError(const ExprNode& tree);
/// The k-th element (k = 1 or 2) of a pair, borrowed from it; a shared undefined constant when absent.
const ExprNode& listItem(const ExprNode& tree, int k);
/// Number of nodes in the tree.
std::size_t treeSize(const ExprNode& tree);

} // namespace drovan
