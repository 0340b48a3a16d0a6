// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Derivative.h"

#include "Approx.h"
#include "TreeShape.h"
#include "expr/Evaluator.h"
#include "expr/Parser.h"

#include <cmath>
#include <set>
#include <string>

namespace drovan {
namespace {

using testing::Cells;
using testing::shape;
using testing::tree;

// Both strings use the prefix notation that tree() reads and shape() prints. f must be spelled
// exactly as shape() prints it, because the test compares the tree's shape with f again after
// deriving.
struct ShapeCase {
    const char* f;
    const char* df; // derivative with respect to x
};

// The expected text is the tree after simplification, so a change in folding breaks these rows
// even when the mathematics is unaffected. For Mul(x,y) the product rule gives 1*y + x*0, which
// must shrink to y; for Add(x,x) the sum 1+1 must fold to 2.
const ShapeCase ShapeCases[] = {
    {"5", "0"},
    {"y", "0"},
    {"x", "1"},
    {"Error", "0"},
    {"Neg(x)", "Neg(1)"},
    {"Add(x,x)", "2"},
    {"Sub(y,x)", "Neg(1)"},
    {"Pow(x,2)", "Mul(2,x)"},
    {"Pow(x,3)", "Mul(3,Pow(x,2))"},
    {"Mul(3,x)", "3"},
    {"Mul(x,y)", "y"},
    {"Mul(x,x)", "Add(x,x)"},
    {"Mul(Mul(x,x),x)", "Add(Mul(x,x),Mul(x,Add(x,x)))"},
    {"Div(1,x)", "Neg(Div(1,Pow(x,2)))"},
    {"Div(y,x)", "Neg(Div(y,Pow(x,2)))"},
    {"Div(x,2)", "0.5"},
    {"Div(x,y)", "Div(1,y)"},
    {"Pow(x,x)", "Mul(Pow(x,x),Add(Log(x),Div(x,x)))"},
    {"Pow(x,y)", "Mul(y,Pow(x,Sub(y,1)))"},
    {"Pow(2,x)", "Mul(Pow(2,x),Log(2))"},
    {"Sqrt(x)", "Div(1,Mul(2,Sqrt(x)))"},
    {"Root(3,x)", "Mul(0.333333,Pow(x,Neg(0.666667)))"},
    {"Root(x,8)", "Neg(Mul(Pow(8,Div(1,x)),Mul(Log(8),Div(1,Pow(x,2)))))"},
    {"Abs(x)", "Div(x,Abs(x))"},
    {"Sin(x)", "Cos(x)"},
    {"Cos(x)", "Neg(Sin(x))"},
    {"Sin(Pow(x,2))", "Mul(Mul(2,x),Cos(Pow(x,2)))"},
    {"Cos(Mul(2,x))", "Neg(Mul(2,Sin(Mul(2,x))))"},
    {"Tan(x)", "Add(1,Pow(Tan(x),2))"},
    {"Log(x)", "Div(1,x)"},
    {"Exp(x)", "Exp(x)"},
    {"Exp(Neg(x))", "Neg(Exp(Neg(x)))"},
    {"Acos(x)", "Neg(Div(1,Sqrt(Sub(1,Pow(x,2)))))"},
    {"Asin(x)", "Div(1,Sqrt(Sub(1,Pow(x,2))))"},
    {"Atan(x)", "Div(1,Add(1,Pow(x,2)))"},
    {"Exp10(2,x)", "Mul(2,Mul(Pow(10,x),Log(10)))"},
    {"Exp10(x,2)", "Pow(10,2)"},
    {"List(x,y)", "List(1,0)"},
    {"Add(x,Error)", "1"},
    {"Mul(x,Error)", "Error"},
    // The quotient and power rules ask whether the divisor or exponent contains x, not whether
    // its derivative vanishes: x#0 and 0Ex contain x but derive to 0.
    {"Div(x,Root(x,0))", "Div(Root(x,0),Pow(Root(x,0),2))"},
    {"Pow(x,Exp10(0,x))", "Mul(Pow(x,Exp10(0,x)),Div(Exp10(0,x),x))"},
};

// Gathers node addresses, not contents, so two equal but separate subtrees count as different
// nodes.
void collect(const ExprNode& n, std::set<const ExprNode*>& nodes) {
    nodes.insert(&n);
    if (n.left) collect(*n.left, nodes);
    if (n.right) collect(*n.right, nodes);
}

TEST(Derivative, Shapes) {
    Cells cells;
    for (const ShapeCase& c : ShapeCases) {
        const ExprTree f = tree(c.f, cells);
        const ExprTree df = derivative(*f, cells.vx);
        EXPECT_EQ(shape(*df), c.df) << "D(" << c.f << ")";
        // Deriving must leave its input as it was, since callers go on using f.
        EXPECT_EQ(shape(*f), c.f);
        std::set<const ExprNode*> fNodes, dfNodes;
        collect(*f, fNodes);
        collect(*df, dfNodes);
        // The two trees are owned and freed separately, so the derivative has to hold copies of
        // the subtrees it takes over, such as the y in D(Mul(x,y)).
        for (const ExprNode* n : dfNodes)
            EXPECT_EQ(fNodes.count(n), 0u) << "D(" << c.f << ") shares a node";
    }
}

TEST(Derivative, RootConstantsAreFoldedInExtendedPrecision) {
    Cells cells;
    // The source tree is a temporary that is gone after this statement, so the checks below also
    // depend on df holding none of its nodes.
    const ExprTree df = derivative(*tree("Root(3,x)", cells), cells.vx);
    ASSERT_EQ(shape(*df), "Mul(0.333333,Pow(x,Neg(0.666667)))");
    // The printed shape shows only six digits and would hide a constant folded in double. Exact
    // comparison with the long double quotient does not.
    EXPECT_EQ(df->left->value, 1.0L / 3.0L);
    // The path runs from Mul to Pow, to its exponent Neg, to the constant under it. The expected
    // value is written as 1/3 - 1 with the sign turned, because exact equality leaves no room for
    // another way of rounding 2/3.
    EXPECT_EQ(df->right->right->right->value, -(1.0L / 3.0L - 1.0L));
}

TEST(Derivative, VariableIsMatchedByNameAndCell) {
    Cells cells;
    long double elsewhere = 0;
    // Same name but another address, so x in this cell is a constant with respect to cells.vx. The
    // next variable is the reverse, the same address under a name that differs only in case.
    const Variable otherCell{"x", &elsewhere};
    const Variable otherName{"X", &cells.x};
    const Variable sameNameSameCell{"x", &cells.x};
    EXPECT_EQ(shape(*derivative(*makeVariable(otherCell), cells.vx)), "0");
    EXPECT_EQ(shape(*derivative(*makeVariable(otherName), cells.vx)), "0");
    EXPECT_EQ(shape(*derivative(*makeVariable(sameNameSameCell), cells.vx)), "1");
    // Here the roles are swapped: the tree holds the usual x and the variable of derivation is the
    // foreign one, so even x*x derives to 0.
    EXPECT_EQ(shape(*derivative(*tree("Mul(x,x)", cells), otherCell)), "0");
}

TEST(Derivative, NodesThatCannotBeDerivedAreUndefined) {
    Cells cells;
    auto unknown = std::make_unique<ExprNode>(static_cast<NodeType>(99));
    // The child has to contain x. A subtree without x derives to 0 whatever its type, as the last
    // check of this test shows, and the unknown type would go unnoticed.
    unknown->right = tree("x", cells);
    EXPECT_EQ(shape(*derivative(*unknown, cells.vx)), "Undef");
    // Operands missing where the rule needs them: a sine with only a left child, a sum
    // without its right child, a root without its index.
    auto sine = std::make_unique<ExprNode>(NodeSin);
    // One-operand functions keep their operand on the right, so an x on the left leaves the sine
    // without an argument.
    sine->left = tree("x", cells);
    EXPECT_EQ(shape(*derivative(*sine, cells.vx)), "Undef");
    auto sum = std::make_unique<ExprNode>(NodeAdd);
    sum->left = tree("x", cells);
    EXPECT_EQ(shape(*derivative(*sum, cells.vx)), "Undef");
    auto root = std::make_unique<ExprNode>(NodeRoot);
    root->right = tree("x", cells);
    EXPECT_EQ(shape(*derivative(*root, cells.vx)), "Undef");
    // The Sin here has no operand either, but nothing in the product contains x, so the result is
    // 0 and not Undef.
    EXPECT_EQ(shape(*derivative(*tree("Mul(Sin,y)", cells), cells.vx)), "0");
}

// Leaves the new x in the cell, so a caller that needs another value must set it again. f has to
// be built on the same cells, since evaluate() takes no variable values of its own.
long double valueAt(const ExprNode& f, Cells& cells, long double x) {
    cells.x = x;
    return evaluate(f);
}

// A central difference with h near the cube root of the extended epsilon is good to about
// 1e-12 relative on smooth functions; 1e-8 leaves room for steep ones.
::testing::AssertionResult matchesDifference(const ExprNode& f, const ExprNode& df, Cells& cells,
                                             long double x) {
    const long double h = 1e-6L;
    const long double expected = (valueAt(f, cells, x + h) - valueAt(f, cells, x - h)) / (2 * h);
    const long double actual = valueAt(df, cells, x);
    if (actual == UndefinedValue || expected == UndefinedValue || std::isnan(expected))
        return ::testing::AssertionFailure() << "undefined at " << testing::showValue(x);
    // The tolerance is relative above 1 and absolute below: an expected slope of 50 allows an
    // error of 5e-7, while one of 0.001 still allows 1e-8.
    if (std::fabs(actual - expected) <= 1e-8L * std::fmax(1.0L, std::fabs(expected)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at x = " << testing::showValue(x) << ": " << testing::showValue(actual) << " against "
           << testing::showValue(expected);
}

TEST(Derivative, AgreesWithFiniteDifferences) {
    // Every formula must be smooth and defined within h of each sample point used below. Acos(x/3)
    // reaches at most 0.8, the pole of Tan near 1.571 lies between 1.4 and 2.4, and the kink of
    // Abs(x-1) falls between 0.9 and 1.4. Check this before adding a formula or a point.
    const char* const formulas[] = {
        "Mul(Sin(x),Exp(x))",
        "Div(Log(x),Add(x,1))",
        "Pow(x,x)",
        "Pow(Sin(x),3)",
        "Pow(Sub(x,3),3)",
        "Pow(Add(x,1),Div(1,x))",
        "Root(3,x)",
        "Root(x,8)",
        "Sqrt(Add(Mul(x,x),1))",
        "Tan(x)",
        "Acos(Div(x,3))",
        "Asin(Div(x,3))",
        "Atan(Mul(x,y))",
        "Abs(Sub(x,1))",
        "Exp10(Mul(x,x),2)",
        "Neg(Div(Cos(Mul(y,x)),Sub(x,y)))",
        "Sub(Mul(Mul(x,x),Mul(x,y)),Div(y,Mul(x,x)))",
    };
    Cells cells;
    // Keeps x - y, a divisor in one of the formulas, away from zero at all sample points; the
    // nearest is 0.9.
    cells.y = 0.7L;
    for (const char* text : formulas) {
        const ExprTree f = tree(text, cells);
        const ExprTree df = derivative(*f, cells.vx);
        for (const long double x : {0.3L, 0.9L, 1.4L, 2.4L})
            EXPECT_TRUE(matchesDifference(*f, *df, cells, x)) << text;
    }
}

// x*x*…*x as the parser builds it, a left-deep chain of products.
ExprTree productChain(const Variable& v, int factors) {
    // One factor gives a bare x. Each further factor makes the chain so far the left child of a
    // new product, so n factors give n - 1 products nested to the left.
    ExprTree chain = makeVariable(v);
    for (int k = 1; k < factors; ++k) {
        auto product = std::make_unique<ExprNode>(NodeMul);
        product->left = std::move(chain);
        product->right = makeVariable(v);
        chain = std::move(product);
    }
    return chain;
}

TEST(Derivative, LongestFormulasAreDerivedInFull) {
    Cells cells;
    const Variable* const variables[] = {&cells.vx};
    // 249 characters hold 125 factors; the derivative of the product has about n²/2 nodes.
    const int n = 125;
    std::string product = "x", tower = "x";
    for (int k = 1; k < n; ++k) {
        product += "*x";
        tower += "^x";
    }
    const ExprTree f = parseExpression(product, variables);
    ASSERT_FALSE(hasError(*f));
    const ExprTree df = derivative(*f, cells.vx);
    // With n = 125 the bound is 15625 / 2 = 7812 nodes, which a derivative cut short to a single
    // Undef cannot reach.
    EXPECT_GT(treeSize(*df), std::size_t(n) * n / 2);
    // The product is x^125, so its derivative is known in closed form as 125 * x^124.
    EXPECT_CLOSE_TOL(valueAt(*df, cells, 1.01L), n * std::pow(1.01L, n - 1.0L), 1e-16L);

    const ExprTree g = parseExpression(tower, variables);
    ASSERT_FALSE(hasError(*g));
    const ExprTree dg = derivative(*g, cells.vx);
    // Points just above 1 keep the tower's value moderate despite its 124 powers.
    for (const long double x : {1.01L, 1.02L})
        EXPECT_TRUE(matchesDifference(*g, *dg, cells, x));
}

TEST(Derivative, BudgetEndsHugeDerivatives) {
    Cells cells;
    // In full this derivative would have 12.5 million nodes, about a gigabyte.
    const ExprTree f = productChain(cells.vx, 5000);
    const ExprTree df = derivative(*f, cells.vx);
    // Running out of budget replaces the whole result, not just the part that did not fit, so no
    // half-finished derivative can be taken for a real one.
    EXPECT_EQ(shape(*df), "Undef");
    // At x = 1 the true slope would be 5000, so a partial sum would show up here as an ordinary
    // number.
    EXPECT_EQ(valueAt(*df, cells, 1), UndefinedValue);
}

} // namespace
} // namespace drovan
