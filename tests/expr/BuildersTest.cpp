// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Builders.h"

#include "TreeShape.h"

#include <cmath>
#include <set>

namespace drovan {
namespace {

using testing::Cells;
using testing::shape;
using testing::tree;

enum class Op { Neg, Add, Sub, Mul, Div, Pow };

ExprTree build(Op op, const ExprNode& a, const ExprNode& b) {
    switch (op) {
    case Op::Neg:
        return makeNeg(a);
    case Op::Add:
        return makeAdd(a, b);
    case Op::Sub:
        return makeSub(a, b);
    case Op::Mul:
        return makeMul(a, b);
    case Op::Div:
        return makeDiv(a, b);
    case Op::Pow:
        return makePow(a, b);
    }
    return nullptr;
}

void collect(const ExprNode& n, std::set<const ExprNode*>& nodes) {
    nodes.insert(&n);
    if (n.left) collect(*n.left, nodes);
    if (n.right) collect(*n.right, nodes);
}

struct Case {
    Op op;
    const char* a;
    const char* b; // unused by Neg
    const char* expected;
};

// The rules in their order: each row is decided by the first rule that applies, so several rows
// exist only to show that an earlier rule wins (folding before the zero rules, zero before one).
const Case Cases[] = {
    {Op::Neg, "3", "", "Neg(3)"},
    {Op::Neg, "0", "", "-0"},
    {Op::Neg, "Neg(3)", "", "3"},
    {Op::Neg, "Neg(x)", "", "x"},
    {Op::Neg, "Add(x,1)", "", "Neg(Add(x,1))"},

    {Op::Add, "2", "3.5", "5.5"},
    {Op::Add, "0", "x", "x"},
    {Op::Add, "-0", "x", "x"},
    {Op::Add, "x", "0", "x"},
    {Op::Add, "0", "Neg(3)", "Neg(3)"},
    {Op::Add, "2", "Neg(3)", "Neg(1)"}, // not folded: Neg(3) is no constant, so it becomes 2 - 3
    {Op::Add, "Neg(x)", "y", "Sub(y,x)"},
    {Op::Add, "x", "Neg(y)", "Sub(x,y)"},
    {Op::Add, "Neg(x)", "Neg(y)", "Neg(Add(x,y))"},
    {Op::Add, "x", "y", "Add(x,y)"},

    {Op::Sub, "2", "3", "Neg(1)"},
    {Op::Sub, "3", "3", "0"},
    {Op::Sub, "0", "x", "Neg(x)"},
    {Op::Sub, "0", "Neg(x)", "x"},
    {Op::Sub, "x", "0", "x"},
    {Op::Sub, "Neg(x)", "y", "Neg(Add(y,x))"},
    {Op::Sub, "x", "Neg(y)", "Add(x,y)"},
    {Op::Sub, "Neg(x)", "Neg(y)", "Neg(Sub(x,y))"}, // -(-y + x), and -y + x is x - y
    {Op::Sub, "x", "y", "Sub(x,y)"},

    {Op::Mul, "2", "3", "6"},
    {Op::Mul, "2", "Neg(3)", "Neg(6)"},
    {Op::Mul, "Neg(2)", "Neg(3)", "6"},
    {Op::Mul, "0", "x", "0"},
    {Op::Mul, "x", "-0", "0"},
    {Op::Mul, "1", "x", "x"},
    {Op::Mul, "x", "1", "x"},
    {Op::Mul, "1", "0", "0"},
    {Op::Mul, "Neg(x)", "y", "Neg(Mul(x,y))"},
    {Op::Mul, "x", "Neg(y)", "Neg(Mul(x,y))"},
    {Op::Mul, "Neg(x)", "Neg(y)", "Mul(x,y)"},
    {Op::Mul, "x", "y", "Mul(x,y)"},

    {Op::Div, "6", "3", "2"},
    {Op::Div, "1", "0", "Undef"},
    {Op::Div, "0", "0", "Undef"},
    {Op::Div, "0", "x", "0"},
    {Op::Div, "0", "Neg(x)", "0"},
    {Op::Div, "x", "1", "x"},
    {Op::Div, "x", "0", "Undef"},
    {Op::Div, "1", "Neg(4)", "Neg(0.25)"},
    {Op::Div, "Neg(x)", "y", "Neg(Div(x,y))"},
    {Op::Div, "x", "Neg(y)", "Neg(Div(x,y))"},
    {Op::Div, "x", "x", "Div(x,x)"},

    {Op::Pow, "0", "0", "0"},
    {Op::Pow, "0", "x", "0"},
    {Op::Pow, "x", "0", "1"},
    {Op::Pow, "x", "1", "x"},
    {Op::Pow, "2", "3", "Pow(2,3)"},
    {Op::Pow, "Neg(2)", "2", "Pow(Neg(2),2)"},
    {Op::Pow, "1", "x", "Pow(1,x)"},
};

TEST(Builders, RulesInOrder) {
    Cells cells;
    for (const Case& c : Cases) {
        const ExprTree a = tree(c.a, cells);
        const ExprTree b = tree(*c.b ? c.b : "0", cells);
        const ExprTree result = build(c.op, *a, *b);
        EXPECT_EQ(shape(*result), c.expected) << c.a << " op " << c.b;
    }
}

TEST(Builders, ResultSharesNothingAndArgumentsStayUnchanged) {
    Cells cells;
    for (const Case& c : Cases) {
        const ExprTree a = tree(c.a, cells);
        const ExprTree b = tree(*c.b ? c.b : "0", cells);
        const ExprTree result = build(c.op, *a, *b);
        std::set<const ExprNode*> argumentNodes, resultNodes;
        collect(*a, argumentNodes);
        collect(*b, argumentNodes);
        collect(*result, resultNodes);
        for (const ExprNode* n : resultNodes)
            EXPECT_EQ(argumentNodes.count(n), 0u) << c.expected;
        EXPECT_EQ(shape(*a), c.a);
        if (*c.b) {
            EXPECT_EQ(shape(*b), c.b);
        }
    }
}

TEST(Builders, ZeroConstants) {
    Cells cells;
    // The negation of 0 is -0, a zero that the other rules treat as zero; the zero of the
    // product rule is a fresh +0, not the operand.
    const ExprTree negZero = makeNeg(*makeConstant(0));
    ASSERT_EQ(negZero->type, NodeConst);
    EXPECT_TRUE(std::signbit(negZero->value));
    const ExprTree product = makeMul(*tree("x", cells), *negZero);
    ASSERT_EQ(product->type, NodeConst);
    EXPECT_FALSE(std::signbit(product->value));
    const ExprTree quotient = makeDiv(*negZero, *tree("x", cells));
    EXPECT_FALSE(std::signbit(quotient->value));
}

TEST(Builders, FoldingAnUndefinedConstantNeverGivesNaN) {
    // 0 × ∞, ∞ − ∞ and ∞ / ∞ would be NaN, which no test for UndefinedValue catches.
    const ExprTree undefined = makeConstant(UndefinedValue);
    const ExprTree zero = makeConstant(0);
    for (const ExprTree& folded :
         {makeMul(*undefined, *makeConstant(2)) /* stays ∞ */, makeSub(*undefined, *undefined),
          makeDiv(*undefined, *undefined), makeAdd(*undefined, *makeNeg(*undefined))}) {
        ASSERT_EQ(folded->type, NodeConst);
        EXPECT_EQ(folded->value, UndefinedValue);
    }
    // makeMul(0, ∞) is caught by the zero rule only after folding: the fold decides.
    const ExprTree product = makeMul(*zero, *undefined);
    ASSERT_EQ(product->type, NodeConst);
    EXPECT_EQ(product->value, UndefinedValue);
}

TEST(Builders, NewNodesCarryNoParserData) {
    Cells cells;
    // Operands as the parser leaves them: varCount is the length of its variable list.
    ExprTree x = tree("x", cells), y = tree("y", cells);
    x->varCount = y->varCount = 4;
    const ExprTree sum = makeAdd(*x, *y);
    EXPECT_EQ(sum->varCount, 0);
    EXPECT_EQ(sum->value, UndefinedValue);
    EXPECT_EQ(sum->variable, nullptr);
    EXPECT_EQ(sum->left->varCount, 4); // copies keep what they had
    const ExprTree negated = makeNeg(*x);
    EXPECT_EQ(negated->varCount, 0);
    const ExprTree folded = makeMul(*makeConstant(2), *makeConstant(-3));
    EXPECT_EQ(folded->varCount, 0);
    EXPECT_EQ(folded->right->varCount, 0);
}

} // namespace
} // namespace drovan
