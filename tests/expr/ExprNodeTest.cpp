// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/ExprNode.h"
#include "expr/Evaluator.h"

#include "expr/Cells.h"
#include "expr/HandBuiltTrees.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace drovan {
namespace {

using testing::Cells;

using testing::binary;

// Exercises the node functions directly, without the parser: trees are put together by the make
// builders or by binary, then inspected field by field, compared with treesEqual or evaluated. A
// one-operand node keeps its operand on the right and leaves the left empty. Variable nodes point
// into a Cells object local to the test, which must outlive their evaluation. UndefinedValue fills
// the value of nodes that hold no number and is compared with ==, so it must equal itself.
TEST(ExprNode, UndefinedValueHasTheStoredBytes) {
    const unsigned char expected[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F};
    long double u = UndefinedValue;
    // Ten bytes hold the whole extended value; the rest of a long double's storage is padding with
    // unspecified content.
    EXPECT_EQ(std::memcmp(&u, expected, 10), 0);
}

TEST(ExprNode, MakeConstantKeepsConstantsNonNegative) {
    // A negative number becomes two nodes: -2.5 is NodeNeg over the constant 2.5.
    ExprTree neg = makeConstant(-2.5L);
    ASSERT_EQ(neg->type, NodeNeg);
    EXPECT_FALSE(neg->left);
    ASSERT_TRUE(neg->right);
    EXPECT_EQ(neg->right->type, NodeConst);
    EXPECT_EQ(neg->right->value, 2.5L);
    EXPECT_EQ(neg->value, UndefinedValue);
    EXPECT_EQ(neg->varCount, 0);

    // Negative zero is not below zero, so it stays a plain constant. signbit is needed because
    // -0.0 == 0.0.
    ExprTree negativeZero = makeConstant(-0.0L);
    EXPECT_EQ(negativeZero->type, NodeConst);
    EXPECT_TRUE(std::signbit(negativeZero->value));
    EXPECT_EQ(makeConstant(NAN)->type, NodeConst);
}

TEST(ExprNode, VariableCapturesTheCell) {
    Cells cells;
    ExprTree v = makeVariable(cells.vy);
    EXPECT_EQ(v->type, NodeVar);
    EXPECT_EQ(v->varCount, 1);
    EXPECT_EQ(v->cell, &cells.y);
    EXPECT_EQ(v->variable, &cells.vy);
    EXPECT_EQ(v->value, UndefinedValue);
}

TEST(ExprNode, CopyIsDeepAndEqual) {
    Cells cells;
    ExprTree tree = binary(NodeAdd, makeVariable(cells.vx), makeSin(*makeConstant(2)));
    // Set by hand on the root, so the copy can only get 5 from this field.
    tree->varCount = 5;
    ExprTree copy = copyTree(*tree);
    EXPECT_TRUE(treesEqual(*tree, *copy));
    EXPECT_NE(copy->left.get(), tree->left.get());
    EXPECT_NE(copy->right->right.get(), tree->right->right.get());
    EXPECT_EQ(copy->varCount, 5);
    destroyTree(tree);
    EXPECT_FALSE(tree);
    // The copy owns its nodes but still reads the same cell, so a write after copying shows in its
    // result.
    cells.x = 1;
    EXPECT_EQ(evaluate(*copy), 1 + std::sin(2.0L));
}

TEST(ExprNode, AssignFromOwnSubtree) {
    Cells cells;
    ExprTree tree =
        binary(NodeMul, makeVariable(cells.vx), binary(NodeAdd, makeConstant(1), makeVariable(cells.vy)));
    // The source belongs to the destination: x*(1+y) becomes 1+y. Releasing the old children
    // before copying would destroy the source.
    assignTree(*tree, *tree->right);
    ExprTree expected = binary(NodeAdd, makeConstant(1), makeVariable(cells.vy));
    EXPECT_TRUE(treesEqual(*tree, *expected));
}

TEST(ExprNode, TreesEqual) {
    Cells cells;
    Cells other;
    struct Case {
        ExprTree a, b;
        bool equal;
    };
    // Equality is structural: operand order counts, a lone child on the other side differs, and
    // equal names over different cells differ. Constants compare by value, so 0 equals -0.0.
    Case cases[] = {
        {binary(NodeAdd, makeVariable(cells.vx), makeConstant(1)),
         binary(NodeAdd, makeVariable(cells.vx), makeConstant(1)), true},
        {binary(NodeAdd, makeVariable(cells.vx), makeConstant(1)),
         binary(NodeAdd, makeConstant(1), makeVariable(cells.vx)), false},
        {makeVariable(cells.vx), makeVariable(other.vx), false},
        {makeConstant(0), makeConstant(-0.0L), true},
        {makeConstant(2), makeConstant(3), false},
        {binary(NodeSin, nullptr, makeConstant(1)), binary(NodeSin, makeConstant(1), nullptr), false},
        {makeErrorNode(), makeErrorNode(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(treesEqual(*c.a, *c.b), c.equal);
}

TEST(ExprNode, ContainsVariableNeedsNameAndCell) {
    Cells cells;
    // Each decoy matches vx in one respect only, so a search by name alone or by cell alone would
    // wrongly find it.
    Variable sameCellOtherName{"u", &cells.x};
    Variable sameNameOtherCell{"x", &cells.y};
    ExprTree tree = binary(NodeMul, makeConstant(2), makeSin(*makeVariable(cells.vx)));
    EXPECT_TRUE(containsVariable(*tree, cells.vx));
    EXPECT_FALSE(containsVariable(*tree, cells.vy));
    EXPECT_FALSE(containsVariable(*tree, sameCellOtherName));
    EXPECT_FALSE(containsVariable(*tree, sameNameOtherCell));
}

TEST(ExprNode, HasErrorFindsDeepErrors) {
    Cells cells;
    EXPECT_TRUE(hasError(*makeErrorNode()));
    EXPECT_TRUE(hasError(*binary(NodeAdd, makeVariable(cells.vx), makeSin(*makeErrorNode()))));
    EXPECT_FALSE(hasError(*binary(NodeAdd, makeVariable(cells.vx), makeConstant(1))));
}

TEST(ExprNode, ListItem) {
    Cells cells;
    // Items are numbered from 1, and listItem returns a reference to the child itself, not a copy.
    ExprTree pair = makeList(*makeVariable(cells.vx), *makeVariable(cells.vy));
    EXPECT_EQ(&listItem(*pair, 1), pair->left.get());
    EXPECT_EQ(&listItem(*pair, 2), pair->right.get());
    EXPECT_EQ(evaluate(*pair), UndefinedValue);

    // A node that is no list counts as its own first item; its second is a constant holding
    // UndefinedValue.
    ExprTree single = makeVariable(cells.vx);
    EXPECT_EQ(&listItem(*single, 1), single.get());
    EXPECT_EQ(listItem(*single, 2).type, NodeConst);
    EXPECT_EQ(evaluate(listItem(*single, 2)), UndefinedValue);

    // x , y , t parses left-nested: its second element is t.
    ExprTree triple = makeList(*pair, *makeVariable(cells.vt));
    EXPECT_EQ(&listItem(*triple, 2), triple->right.get());
    EXPECT_EQ(listItem(*triple, 1).type, NodeList);

    // Both children are null here, and either item must still be a node that can be evaluated.
    ExprTree halfPair = std::make_unique<ExprNode>(NodeList);
    EXPECT_EQ(evaluate(listItem(*halfPair, 1)), UndefinedValue);
    EXPECT_EQ(evaluate(listItem(*halfPair, 2)), UndefinedValue);
}

TEST(ExprNode, RawBuildersCopyTheirArgument) {
    Cells cells;
    ExprTree x = makeVariable(cells.vx);
    using Builder = ExprTree (*)(const ExprNode&);
    const std::pair<Builder, NodeType> builders[] = {
        {makeSqrt, NodeSqrt}, {makeAbs, NodeAbs},   {makeSin, NodeSin}, {makeCos, NodeCos},
        {makeTan, NodeTan},   {makeLog, NodeLog},   {makeExp, NodeExp}, {makeAcos, NodeAcos},
        {makeAsin, NodeAsin}, {makeAtan, NodeAtan},
    };
    for (auto [build, type] : builders) {
        ExprTree node = build(*x);
        EXPECT_EQ(node->type, type);
        EXPECT_FALSE(node->left);
        // Must come before the address check, which a null operand would also pass.
        ASSERT_TRUE(node->right);
        EXPECT_NE(node->right.get(), x.get());
        EXPECT_TRUE(isOneOperandFunction(type));
    }
    // NodeRoot and NodeExp10 take two operands, so they stay outside this group.
    EXPECT_TRUE(isOneOperandFunction(NodeNeg));
    EXPECT_FALSE(isOneOperandFunction(NodeRoot));
    EXPECT_FALSE(isOneOperandFunction(NodeExp10));
}

} // namespace
} // namespace drovan
