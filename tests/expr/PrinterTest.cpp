// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Printer.h"

#include "Approx.h"
#include "expr/Cells.h"
#include "expr/Derivative.h"
#include "expr/Evaluator.h"
#include "expr/HandBuiltTrees.h"
#include "expr/OracleFormulas.h"
#include "expr/Parser.h"
#include "expr/TotalDerivative.h"

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace drovan {
namespace {

using testing::Cells;

using testing::binary;
using testing::c;
using testing::unary;

// The tests need U to be infinity: formatNumber(U) must give "inf", and undefined results are
// matched against it with EXPECT_EQ, which a NaN could never satisfy.
constexpr long double U = UndefinedValue;

// One value per variable cell. samplePoints fills the members by position, so reordering them here
// would silently hand the values to other variables.
struct Points {
    long double x, y, r, a, t;
};

// Chosen away from every domain edge and from cancellation, so that a tree and its
// reparsed text, which may differ in shape, agree to rounding.
constexpr Points samplePoints[] = {
    {0.7L, 1.9L, 2.3L, 0.4L, 3.1L},
    {-1.3L, 0.35L, 0.8L, -2.2L, 1.7L},
    {2.5L, -0.6L, 1.2L, 1.1L, -0.9L},
};

// Keeps the variables and the trees over them together. A built tree and the tree read back from
// its text draw on the same cells, so one setCells call moves both to the same point.
class PrinterTest : public ::testing::Test {
  public:
    // Variable leaves refer to the variables in here, so a tree may not outlive the fixture that
    // made it.
    Cells cells;

    // Each call makes a fresh leaf owned by the caller, because a node belongs to one parent; a
    // formula that uses x twice calls this twice. The helpers are const so that the case tables
    // can use them through a const fixture.
    ExprTree x() const { return makeVariable(cells.vx); }
    ExprTree y() const { return makeVariable(cells.vy); }
    ExprTree a() const { return makeVariable(cells.va); }
    ExprTree t() const { return makeVariable(cells.vt); }

    // The whole variable list is offered to the reader, so a text may also name r, for which there
    // is no leaf helper here.
    ExprTree parse(std::string_view text) { return parseExpression(text, cells.all); }

    // Writes into the existing cells, so trees built or parsed earlier evaluate at the new point
    // without being rebuilt.
    void setCells(const Points& p) {
        cells.x = p.x;
        cells.y = p.y;
        cells.r = p.r;
        cells.a = p.a;
        cells.t = p.t;
    }

    // The printed text must read back to a tree of the same value (both elements of a
    // pair). A constant in exponent form comes back as a NodeExp10 tree, so it is the text
    // printed from the tree read back that must then stay as it is.
    void expectReadsBack(const ExprNode& tree, const std::string& text) {
        SCOPED_TRACE(text);
        const ExprTree back = parse(text);
        // The error state is compared rather than required to be false, so formulas that hold
        // error nodes can go through the same check.
        EXPECT_EQ(hasError(*back), hasError(tree));
        for (const Points& p : samplePoints) {
            setCells(p);
            // Items are compared position by position: for "x , y" the first pass compares x with
            // x and the second y with y, so swapped halves would show.
            for (int k = 1; k <= 2; ++k)
                EXPECT_CLOSE_TOL(evaluate(listItem(*back, k)), evaluate(listItem(tree, k)), 1e-15L);
        }
        // A constant 0.00001 prints as "1E-05", reads back as 1 E with a minus over 5, and that
        // tree prints as "1E(-5)". The first text therefore need not be stable, but the second
        // must be.
        const std::string again = printExpression(*back);
        EXPECT_EQ(printExpression(*parse(again)), again);
    }
};

// Pairs an exact text with a builder instead of a finished tree. The fixture arrives as an
// argument, so the lambdas capture nothing and the leaves come from the test that is running.
struct ShapeCase {
    const char* expected;
    std::function<ExprTree(const PrinterTest&)> build;
};

// Expected texts are matched character by character, spaces included. A call used as an operand is
// wrapped because a function name takes in what follows it: "sin x*2" would be the sine of x*2,
// whereas the tree for "(sin x)*2" doubles the sine.
TEST_F(PrinterTest, ParenthesesFollowTheChildTypes) {
    const ShapeCase cases[] = {
        {"2*x", [](const PrinterTest& f) { return binary(NodeMul, c(2), f.x()); }},
        {"3*x^2", [](const PrinterTest& f) { return binary(NodeMul, c(3), binary(NodePow, f.x(), c(2))); }},
        {"sin x", [](const PrinterTest& f) { return unary(NodeSin, f.x()); }},
        {"sin(2*x)", [](const PrinterTest& f) { return unary(NodeSin, binary(NodeMul, c(2), f.x())); }},
        {"sin sin x", [](const PrinterTest& f) { return unary(NodeSin, unary(NodeSin, f.x())); }},
        {"sin -x", [](const PrinterTest& f) { return unary(NodeSin, unary(NodeNeg, f.x())); }},
        {"sin 2", [](const PrinterTest&) { return unary(NodeSin, c(2)); }},
        {"sqrt(x^2+y^2)",
         [](const PrinterTest& f) {
             // The powers stand bare inside the sum, and the sum's parentheses double as those of
             // the call, so no second pair appears.
             return unary(NodeSqrt,
                          binary(NodeAdd, binary(NodePow, f.x(), c(2)), binary(NodePow, f.y(), c(2))));
         }},
        {"(sin x)*2", [](const PrinterTest& f) { return binary(NodeMul, unary(NodeSin, f.x()), c(2)); }},
        {"2*(sin x)", [](const PrinterTest& f) { return binary(NodeMul, c(2), unary(NodeSin, f.x())); }},
        {"(sin x)+1", [](const PrinterTest& f) { return binary(NodeAdd, unary(NodeSin, f.x()), c(1)); }},
        {"x-(cos x)", [](const PrinterTest& f) { return binary(NodeSub, f.x(), unary(NodeCos, f.x())); }},
        {"(abs x)/(exp x)",
         [](const PrinterTest& f) { return binary(NodeDiv, unary(NodeAbs, f.x()), unary(NodeExp, f.x())); }},
        {"-sin x", [](const PrinterTest& f) { return unary(NodeNeg, unary(NodeSin, f.x())); }},
        {"-1/x^2",
         [](const PrinterTest& f) {
             // The minus covers the whole quotient yet needs no parentheses, since negating before
             // or after dividing gives the same value. A sum differs: at x = 2.5, -(x+1) is -3.5
             // but -x+1 is -1.5, hence the pair in the next case.
             return unary(NodeNeg, binary(NodeDiv, c(1), binary(NodePow, f.x(), c(2))));
         }},
        {"-(x+1)", [](const PrinterTest& f) { return unary(NodeNeg, binary(NodeAdd, f.x(), c(1))); }},
        {"-(x-1)", [](const PrinterTest& f) { return unary(NodeNeg, binary(NodeSub, f.x(), c(1))); }},
        {"--y", [](const PrinterTest& f) { return unary(NodeNeg, unary(NodeNeg, f.y())); }},
        {"-x*y", [](const PrinterTest& f) { return unary(NodeNeg, binary(NodeMul, f.x(), f.y())); }},
        {"x+(-y)", [](const PrinterTest& f) { return binary(NodeAdd, f.x(), unary(NodeNeg, f.y())); }},
        {"x+y-t", [](const PrinterTest& f) { return binary(NodeSub, binary(NodeAdd, f.x(), f.y()), f.t()); }},
        {"x-y+t", [](const PrinterTest& f) { return binary(NodeAdd, binary(NodeSub, f.x(), f.y()), f.t()); }},
        {"x-(y-t)",
         [](const PrinterTest& f) { return binary(NodeSub, f.x(), binary(NodeSub, f.y(), f.t())); }},
        {"x-(y+t)",
         [](const PrinterTest& f) { return binary(NodeSub, f.x(), binary(NodeAdd, f.y(), f.t())); }},
        {"x-y*t", [](const PrinterTest& f) { return binary(NodeSub, f.x(), binary(NodeMul, f.y(), f.t())); }},
        {"x-(-y)", [](const PrinterTest& f) { return binary(NodeSub, f.x(), unary(NodeNeg, f.y())); }},
        {"(x/y)*t",
         [](const PrinterTest& f) { return binary(NodeMul, binary(NodeDiv, f.x(), f.y()), f.t()); }},
        {"x*y/t", [](const PrinterTest& f) { return binary(NodeMul, f.x(), binary(NodeDiv, f.y(), f.t())); }},
        {"(-x)*y", [](const PrinterTest& f) { return binary(NodeMul, unary(NodeNeg, f.x()), f.y()); }},
        {"x*(-y)", [](const PrinterTest& f) { return binary(NodeMul, f.x(), unary(NodeNeg, f.y())); }},
        {"(x+1)*(x-1)",
         [](const PrinterTest& f) {
             // Both operands bind more weakly than the product. At x = 2.5 the tree is 3.5*1.5 =
             // 5.25, while x+1*x-1 would be 4.
             return binary(NodeMul, binary(NodeAdd, f.x(), c(1)), binary(NodeSub, f.x(), c(1)));
         }},
        {"x/(y*t)",
         [](const PrinterTest& f) { return binary(NodeDiv, f.x(), binary(NodeMul, f.y(), f.t())); }},
        {"x/(y/t)",
         [](const PrinterTest& f) { return binary(NodeDiv, f.x(), binary(NodeDiv, f.y(), f.t())); }},
        {"(x/y)/t",
         [](const PrinterTest& f) { return binary(NodeDiv, binary(NodeDiv, f.x(), f.y()), f.t()); }},
        {"x*y/(-t)",
         [](const PrinterTest& f) {
             // A quotient on the right of a product stays bare, because the reader takes x*y/t as
             // x*(y/t). The minus in the denominator is still wrapped, as it is after any other
             // binary operator in this table.
             return binary(NodeMul, f.x(), binary(NodeDiv, f.y(), unary(NodeNeg, f.t())));
         }},
        {"x^y/t", [](const PrinterTest& f) { return binary(NodeDiv, binary(NodePow, f.x(), f.y()), f.t()); }},
        {"(x+1)^2", [](const PrinterTest& f) { return binary(NodePow, binary(NodeAdd, f.x(), c(1)), c(2)); }},
        {"x^(-2)", [](const PrinterTest& f) { return binary(NodePow, f.x(), unary(NodeNeg, c(2))); }},
        {"(x^y)^t",
         [](const PrinterTest& f) { return binary(NodePow, binary(NodePow, f.x(), f.y()), f.t()); }},
        {"x^(y^t)",
         [](const PrinterTest& f) { return binary(NodePow, f.x(), binary(NodePow, f.y(), f.t())); }},
        {"(sin x)^2", [](const PrinterTest& f) { return binary(NodePow, unary(NodeSin, f.x()), c(2)); }},
        {"3#x", [](const PrinterTest& f) { return binary(NodeRoot, c(3), f.x()); }},
        {"(2*y)#(x^2)",
         [](const PrinterTest& f) {
             // Products and powers are wrapped on both sides of "#"; in the case before, the plain
             // leaves 3 and x stand bare.
             return binary(NodeRoot, binary(NodeMul, c(2), f.y()), binary(NodePow, f.x(), c(2)));
         }},
        {"1.5E3", [](const PrinterTest&) { return binary(NodeExp10, c(1.5), c(3)); }},
        {"1.5E(-3)", [](const PrinterTest&) { return binary(NodeExp10, c(1.5), unary(NodeNeg, c(3))); }},
        {"(1.5E3)E2",
         [](const PrinterTest&) { return binary(NodeExp10, binary(NodeExp10, c(1.5), c(3)), c(2)); }},
        {"x , y", [](const PrinterTest& f) { return binary(NodeList, f.x(), f.y()); }},
        {"x+1 , sin(2*y)",
         [](const PrinterTest& f) {
             // The comma separates the items by itself, so a sum and a call need no parentheses
             // here, unlike the same call beside a plus.
             return binary(NodeList, binary(NodeAdd, f.x(), c(1)),
                           unary(NodeSin, binary(NodeMul, c(2), f.y())));
         }},
        {"x^x*((log x)+x/x)",
         [](const PrinterTest& f) {
             // Inside the sum the call is wrapped but the quotient is not, and the sum as a whole
             // is wrapped because it is a factor.
             return binary(NodeMul, binary(NodePow, f.x(), f.x()),
                           binary(NodeAdd, unary(NodeLog, f.x()), binary(NodeDiv, f.x(), f.x())));
         }},
        {"(atan(y/x))+(acos 0.5)-(asin a)*(tan t)",
         [](const PrinterTest& f) {
             // Of the sample points only the first has an a within the arcsine's domain: 0.4,
             // against -2.2 and 1.1. The ordinary comparison of values rests on that point.
             return binary(
                 NodeSub,
                 binary(NodeAdd, unary(NodeAtan, binary(NodeDiv, f.y(), f.x())), unary(NodeAcos, c(0.5))),
                 binary(NodeMul, unary(NodeAsin, f.a()), unary(NodeTan, f.t())));
         }},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch.
    for (const ShapeCase& sc : cases) {
        const ExprTree tree = sc.build(*this);
        const std::string text = printExpression(*tree);
        EXPECT_EQ(text, sc.expected);
        // Reads back the text actually printed, not the expected one. Values are compared instead
        // of shapes because some cases regroup: the tree (x+y)-t prints "x+y-t" and is read as
        // x+(y-t), which at the first point is -0.5 either way.
        expectReadsBack(*tree, text);
    }
}

TEST_F(PrinterTest, ErrorsPrintAsErrorAndReadBackAsErrors) {
    // The word must work in both directions, printed from an error node and read as one, or a
    // saved formula with an unreadable part would change on opening.
    const ExprTree error = makeErrorNode();
    EXPECT_EQ(printExpression(*error), "Error");
    EXPECT_EQ(parse("Error")->type, NodeError);

    // A type value outside the listed ones must print as an error too. The child is there to show
    // that the whole node is replaced by the word and nothing of its operands leaks into the text.
    ExprNode outOfRange(static_cast<NodeType>(99));
    outOfRange.left = x();
    EXPECT_EQ(printExpression(outOfRange), "Error");

    // Inside a longer text too, the word reads back as the error node it stands for (its r is
    // not the variable r), so a partly unreadable formula keeps its text.
    const ExprTree inside = binary(NodeAdd, x(), makeErrorNode());
    EXPECT_EQ(printExpression(*inside), "x+Error");
    const ExprTree back = parse("x+Error");
    // This needs treesEqual to count two error nodes as equal, and it pins the error to the right
    // operand with x intact on the left.
    EXPECT_TRUE(treesEqual(*back, *inside));
    // One unreadable term makes the whole sum undefined, although x itself has a value.
    EXPECT_EQ(evaluate(*back), U);
}

// The text is what formatNumber must return for the value, and also what a lone constant leaf must
// print.
struct ConstantCase {
    long double value;
    const char* text;
};

// The layout is that of %.18Lg with two differences: a capital E, which is the reader's
// power-of-ten operator, and no plus sign in the exponent. Decimal exponents from -4 to 17 stay in
// fixed form, so 1e17 is written out and 1e18 becomes "1E18". The extreme cases need a long double
// with the 80-bit format's range.
TEST(FormatNumber, FixedAndExponentForms) {
    const ConstantCase cases[] = {
        {2, "2"},
        {0.5L, "0.5"},
        {0, "0"},
        {-0.0L, "-0"},
        {1.0L / 3, "0.333333333333333333"},
        {std::numbers::pi_v<long double>, "3.14159265358979324"},
        {0.0001L, "0.0001"},
        {123456789012345678.0L, "123456789012345678"},
        {1e17L, "100000000000000000"},
        {1e18L, "1E18"},
        {1.5e20L, "1.5E20"},
        {0.00001L, "1E-05"},
        {2.5e-7L, "2.5E-07"},
        {1e-4000L, "1E-4000"},
        {1e4000L, "1E4000"},
        {std::numeric_limits<long double>::max(), "1.18973149535723177E4932"},
        {U, "inf"},
        {std::numeric_limits<long double>::quiet_NaN(), "nan"},
    };
    for (const ConstantCase& cc : cases) {
        EXPECT_EQ(formatNumber(cc.value), cc.text) << testing::showValue(cc.value);
        // The same value goes through a leaf as well, so the printer cannot format a constant
        // differently from formatNumber.
        const ExprTree leaf = makeConstant(cc.value);
        EXPECT_EQ(printExpression(*leaf), cc.text);
    }
}

// %.18Lg chooses the notation after rounding to 18 digits, so a value just below 0.0001
// that rounds up to it is written in fixed form.
TEST(FormatNumber, NotationFollowsTheRoundedExponent) {
    // The nines run past 18 digits, so rounding carries into 0.0001, whose exponent -4 still
    // belongs to the fixed form.
    EXPECT_EQ(formatNumber(0.00009999999999999999999L), "0.0001");
    // The carry works the other way here: 18 nines and a fraction round up to 10^18, whose
    // exponent 18 is the first to use the exponent form.
    EXPECT_EQ(formatNumber(999999999999999999.9L), "1E18");
    // Nothing is rounded up here, so the exponent stays -5 and the exponent form applies.
    EXPECT_EQ(formatNumber(0.00009L), "9E-05");
}

struct RoundTripCase {
    long double value;
    // 18 digits do not hold every extended value, and the mantissa times the power of ten
    // is rounded twice, so some values come back within a relative 1e-17 only.
    bool exact;
};

// Covers both notations. 1.5e20 prints as "1.5E20" and its value is computed again as 1.5 times a
// power of ten; 1/3 prints as 18 threes, which is short by about one part in 10^18 and so falls
// within the tolerance.
TEST_F(PrinterTest, ConstantsReadBackToTheirValue) {
    const RoundTripCase cases[] = {
        {0.00001L, true},
        {1.5e20L, true},
        {1e18L, true},
        {1e-4000L, true},
        {123456789012345678.0L, true},
        {0.0001L, true},
        {2, true},
        {0, true},
        {1e-2500L, true},
        {1e1999L, false},
        {1.0L / 3, false},
        {std::numbers::pi_v<long double>, false},
        {std::numbers::e_v<long double> * 1e-9L, false},
        {1.0L / 7 * 1e300L, false},
    };
    for (const RoundTripCase& rc : cases) {
        const std::string text = formatNumber(rc.value);
        SCOPED_TRACE(text);
        const ExprTree back = parse(text);
        // An error tree would make the value comparison meaningless, so the test ends here, and
        // the values after the failing one are not tried.
        ASSERT_FALSE(hasError(*back));
        const long double value = evaluate(*back);
        if (rc.exact)
            EXPECT_EQ(value, rc.value) << testing::showValue(value);
        else
            EXPECT_CLOSE_TOL(value, rc.value, 1e-17L);
    }
}

// Exponent forms that do not come back as the number: from 1E2000 up the power of ten is
// refused as an overflow risk; infinity and NaN have no formula text.
TEST_F(PrinterTest, ConstantsWithoutAFormulaText) {
    EXPECT_EQ(evaluate(*parse(formatNumber(1e4000L))), U);
    EXPECT_EQ(evaluate(*parse(formatNumber(1e2000L))), U);

    // The undefined value's text reads back as that constant, so that it saves again alike.
    const ExprTree infinity = parse(formatNumber(U));
    EXPECT_FALSE(hasError(*infinity));
    EXPECT_EQ(infinity->type, NodeConst);
    EXPECT_EQ(evaluate(*infinity), U);
    EXPECT_TRUE(hasError(*parse(formatNumber(std::numeric_limits<long double>::quiet_NaN()))));

    const ExprTree negativeZero = parse(formatNumber(-0.0L));
    ASSERT_EQ(negativeZero->type, NodeNeg);
    const long double zero = evaluate(*negativeZero);
    EXPECT_EQ(zero, 0);
    EXPECT_TRUE(std::signbit(zero));
}

// An exponent-form constant is itself an "E" formula, so every operator that takes a
// constant without parentheses must still split before its "E"; only the exponent of
// another "E" needs them.
TEST_F(PrinterTest, ExponentFormConstantsAsOperands) {
    // A chain of "E" splits at the last one: "1E-05E3" is (1E-05)E3, or 0.01. Without its
    // parentheses "2E(1E-05)" would thus be read as (2E1)E-05, or 0.0002, instead of 2 times
    // 10^0.00001, about 2.00005.
    const ShapeCase cases[] = {
        {"x+1E-05", [](const PrinterTest& f) { return binary(NodeAdd, f.x(), c(1e-5L)); }},
        {"1E-05-x", [](const PrinterTest& f) { return binary(NodeSub, c(1e-5L), f.x()); }},
        {"x-1E-05", [](const PrinterTest& f) { return binary(NodeSub, f.x(), c(1e-5L)); }},
        {"x*1.5E20", [](const PrinterTest& f) { return binary(NodeMul, f.x(), c(1.5e20L)); }},
        {"1E-05/x", [](const PrinterTest& f) { return binary(NodeDiv, c(1e-5L), f.x()); }},
        {"x/1E-05", [](const PrinterTest& f) { return binary(NodeDiv, f.x(), c(1e-5L)); }},
        {"1E-05^x", [](const PrinterTest& f) { return binary(NodePow, c(1e-5L), f.x()); }},
        {"x^1E-05", [](const PrinterTest& f) { return binary(NodePow, f.x(), c(1e-5L)); }},
        {"1E-05#x", [](const PrinterTest& f) { return binary(NodeRoot, c(1e-5L), f.x()); }},
        {"3#1E-05", [](const PrinterTest&) { return binary(NodeRoot, c(3), c(1e-5L)); }},
        {"1E-05E3", [](const PrinterTest&) { return binary(NodeExp10, c(1e-5L), c(3)); }},
        {"2E(1E-05)", [](const PrinterTest&) { return binary(NodeExp10, c(2), c(1e-5L)); }},
        {"2E(1E20)", [](const PrinterTest&) { return binary(NodeExp10, c(2), c(1e20L)); }},
        {"-1E-05", [](const PrinterTest&) { return unary(NodeNeg, c(1e-5L)); }},
        {"sin 1E-05", [](const PrinterTest&) { return unary(NodeSin, c(1e-5L)); }},
        {"x , 1E-05", [](const PrinterTest& f) { return binary(NodeList, f.x(), c(1e-5L)); }},
    };
    // Only the values can be compared here, not the trees: the constant leaf goes in as one node
    // and comes back as an "E" node with operands.
    for (const ShapeCase& sc : cases) {
        const ExprTree tree = sc.build(*this);
        const std::string text = printExpression(*tree);
        EXPECT_EQ(text, sc.expected);
        expectReadsBack(*tree, text);
    }
}

// Texts whose reading used to give another tree, so that saving and opening a file changed
// them again and again: the reader needs the parentheses the printer now adds.
TEST_F(PrinterTest, PrintedFormulasReadBackToTheSameTree) {
    // The notes beside the entries give the grouping that the reader finds in each text.
    const char* const formulas[] = {
        "exp(x*y/2*(cos x))",   // the call's argument is cut before cos: (x*y)/2
        "exp((x*y/2)*(cos x))", // x*(y/2)
        "(((x*y/t)/a)/r)/x",    // took four saves to settle
    };
    // The starting tree comes from the reader itself, so this covers opening a file, saving it and
    // opening it again.
    for (const char* formula : formulas) {
        SCOPED_TRACE(formula);
        const ExprTree tree = parse(formula);
        const std::string text = printExpression(*tree);
        const ExprTree back = parse(text);
        // Equal values would not be enough: a regrouped tree can have the same value and still
        // print differently at the next save.
        EXPECT_TRUE(treesEqual(*back, *tree)) << text;
        EXPECT_EQ(printExpression(*back), text);
    }
    // These two formulas are already in the printer's own spelling, so they must come out
    // unchanged, with no parentheses added or dropped.
    EXPECT_EQ(printExpression(*parse("exp((x*y/2)*(cos x))")), "exp((x*y/2)*(cos x))");
    EXPECT_EQ(printExpression(*parse("(((x*y/t)/a)/r)/x")), "(((x*y/t)/a)/r)/x");
}

// The undefined constant's text "inf" is a name to the reader, which puts a ")" after it as
// after a variable: where that moves the end of a call, the printer encloses as it does for
// a variable in its place.
TEST_F(PrinterTest, UndefinedConstantsInsideCallsReadBack) {
    const auto inside = [this](ExprTree leaf) {
        return unary(NodeSin, binary(NodeMul, binary(NodeMul, x(), x()),
                                     binary(NodeDiv, std::move(leaf), unary(NodeSqrt, x()))));
    };
    for (const bool undefined : {true, false}) {
        const ExprTree tree = inside(undefined ? c(U) : y());
        const std::string text = printExpression(*tree);
        EXPECT_TRUE(treesEqual(*parse(text), *tree)) << text;
    }
}

// Looks at the node first and then at whichever children exist. Negative zero does not count,
// because -0.0 < 0 is false.
bool holdsNegativeConstant(const ExprNode& tree) {
    if (tree.type == NodeConst && tree.value < 0) return true;
    return (tree.left && holdsNegativeConstant(*tree.left)) ||
           (tree.right && holdsNegativeConstant(*tree.right));
}

// Puts the sign inside the leaf's value, a form the reader never produces: "x*(-2)" comes back
// with a minus node over 2. The printer still has to wrap such a leaf as it would wrap a minus.
ExprTree negativeConstant(long double v) {
    auto node = std::make_unique<ExprNode>(NodeConst);
    node->value = v;
    return node;
}

// Trees the reader would regroup, or whose call it would cut short (a function name takes
// the text up to the last ")" before the next name): the printed text must read back to the
// same tree, and so to the same value.
TEST_F(PrinterTest, ParenthesesTheReaderNeeds) {
    const ShapeCase cases[] = {
        {"(x*y)/t",
         [](const PrinterTest& f) { return binary(NodeDiv, binary(NodeMul, f.x(), f.y()), f.t()); }},
        {"x*(y*t)",
         [](const PrinterTest& f) { return binary(NodeMul, f.x(), binary(NodeMul, f.y(), f.t())); }},
        {"x+(y+t)",
         [](const PrinterTest& f) { return binary(NodeAdd, f.x(), binary(NodeAdd, f.y(), f.t())); }},
        {"(x+(y+t))-a",
         [](const PrinterTest& f) {
             // The inner pair keeps y+t together; without it the sum would be regrouped from the
             // left, as (x+y)+t.
             return binary(NodeSub, binary(NodeAdd, f.x(), binary(NodeAdd, f.y(), f.t())), f.a());
         }},
        {"x , (y , t)",
         [](const PrinterTest& f) { return binary(NodeList, f.x(), binary(NodeList, f.y(), f.t())); }},
        {"x*(-2)", [](const PrinterTest& f) { return binary(NodeMul, f.x(), negativeConstant(-2)); }},
        {"(-2)^x", [](const PrinterTest& f) { return binary(NodePow, negativeConstant(-2), f.x()); }},
        {"x^(-0.5)", [](const PrinterTest& f) { return binary(NodePow, f.x(), negativeConstant(-0.5L)); }},
        {"sin(x*((y+(cos x))))",
         [](const PrinterTest& f) {
             // The doubled parentheses belong to the expected text. Here the inner call sits in a
             // sum within the product; in the last case, where it is itself the factor, a single
             // pair is enough.
             return unary(NodeSin, binary(NodeMul, f.x(), binary(NodeAdd, f.y(), unary(NodeCos, f.x()))));
         }},
        {"exp((x*y/2)*(cos x))",
         [](const PrinterTest& f) {
             // The left factor is x*(y/2), which prints bare as x*y/2. The pair around it keeps
             // that grouping; without it the reader arrives at (x*y)/2.
             return unary(NodeExp, binary(NodeMul, binary(NodeMul, f.x(), binary(NodeDiv, f.y(), c(2))),
                                          unary(NodeCos, f.x())));
         }},
        {"exp sin((x*(cos y)))",
         [](const PrinterTest& f) {
             // With two function names in front, the product needs a second pair, although the
             // same shape directly under one name, in the last case, does not.
             return unary(NodeExp, unary(NodeSin, binary(NodeMul, f.x(), unary(NodeCos, f.y()))));
         }},
        {"sin -((x+(cos y)))",
         [](const PrinterTest& f) {
             // A sum under a minus normally takes one pair, as in -(x+1); the call inside it
             // brings the second.
             return unary(NodeSin, unary(NodeNeg, binary(NodeAdd, f.x(), unary(NodeCos, f.y()))));
         }},
        {"cos((-2*(cos x)))",
         [](const PrinterTest& f) {
             // The minus belongs to the whole product, not to the 2. This tree holds no negative
             // constant, so the shape comparison below applies and tells the two readings apart.
             return unary(NodeCos, unary(NodeNeg, binary(NodeMul, c(2), unary(NodeCos, f.x()))));
         }},
        // Reads whole as it is: a call inside the argument after a leading operand.
        {"sin(x*(cos x))",
         [](const PrinterTest& f) { return unary(NodeSin, binary(NodeMul, f.x(), unary(NodeCos, f.x()))); }},
    };
    for (const ShapeCase& sc : cases) {
        const ExprTree tree = sc.build(*this);
        const std::string text = printExpression(*tree);
        EXPECT_EQ(text, sc.expected);
        SCOPED_TRACE(text);
        // A negative constant comes back as a minus over its magnitude.
        if (!holdsNegativeConstant(*tree)) {
            EXPECT_TRUE(treesEqual(*parse(text), *tree));
        }
        // This runs for the trees with negative constants too, so these are still held to their
        // value and to a stable text.
        expectReadsBack(*tree, text);
    }
}

// Random trees over every operator and function, with small constants and without the runs
// of sums and differences that the reader regroups by design (x+y-t reads as x+(y-t), and
// inside a call so may x+(y-t)-u): each printed text reads back to the very tree printed.
class RandomTrees {
  public:
    // Keeps a reference to the fixture, which must outlive the generator. The fixed seed gives the
    // same sequence of trees on each run with the same standard library.
    RandomTrees(const PrinterTest& fixture, unsigned seed) : m_fixture(fixture), m_random(seed) {}

    // Of 100 picks, 20 give a leaf, 45 a binary node and 35 a unary one; at depth 0 the result is
    // a leaf whatever the pick.
    ExprTree make(int depth) {
        const int pick = below(100);
        if (depth == 0 || pick < 20) {
            // The constants are 0.5, 1, 2 and 3, none of them negative or in exponent form. Such
            // constants would come back as other nodes and spoil the comparison of trees.
            switch (below(5)) {
            case 0:
                return m_fixture.x();
            case 1:
                return m_fixture.y();
            case 2:
                return m_fixture.t();
            case 3:
                return c(0.5L);
            default:
                return c(below(3) + 1);
            }
        }
        if (pick < 65) {
            static constexpr NodeType binaries[] = {NodeAdd, NodeSub,  NodeMul,  NodeDiv,
                                                    NodePow, NodeRoot, NodeExp10};
            // The bound must equal the length of the array above.
            const NodeType type = binaries[below(7)];
            // The operands are made in separate statements because the order in which function
            // arguments are evaluated is unspecified, and the same seed could then give different
            // trees.
            ExprTree left = make(depth - 1);
            ExprTree right = make(depth - 1);
            // Turns (x+y)-t into (abs(x+y))-t, which the reader cannot regroup; the next line does
            // the same for x+(y-t). Each wrap adds a level beyond the requested depth.
            if (type == NodeSub && left->type == NodeAdd) left = unary(NodeAbs, std::move(left));
            if (type == NodeAdd && right->type == NodeSub) right = unary(NodeAbs, std::move(right));
            return binary(type, std::move(left), std::move(right));
        }
        static constexpr NodeType unaries[] = {NodeNeg,  NodeSin, NodeCos,  NodeExp,
                                               NodeSqrt, NodeAbs, NodeAtan, NodeLog};
        return unary(unaries[below(8)], make(depth - 1));
    }

  private:
    // Gives 0 to n-1, so n must be at least 1. Each call advances the shared generator.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    const PrinterTest& m_fixture;
    // Runs on from tree to tree, so a failing tree can be made again only by repeating all the
    // draws before it.
    std::mt19937 m_random;
};

TEST_F(PrinterTest, RandomTreesReadBackToThemselves) {
    // The literal is only a seed; changing it, or the order of draws in make, replaces the whole
    // set of trees.
    RandomTrees trees(*this, 20261222);
    int failures = 0;
    // Stops after five failures, so that one broken rule does not bury the output under thousands
    // of messages.
    for (int i = 0; i < 4000 && failures < 5; ++i) {
        // The first 3000 trees have depth 4 and the last 1000 depth 6, where calls nest more
        // deeply.
        const ExprTree tree = trees.make(i < 3000 ? 4 : 6);
        const std::string text = printExpression(*tree);
        const ExprTree back = parse(text);
        // No evaluation is needed, because identical trees have identical values.
        if (!treesEqual(*back, *tree) || printExpression(*back) != text) {
            ++failures;
            ADD_FAILURE() << text << " reads back as " << printExpression(*back);
        }
    }
}

// Typed formulas of every shape the reader knows, and a few it refuses.
const char* const parsedFormulas[] = {
    "2x^2",
    "x2",
    "rat",
    "a sin x",
    "sin x cos x",
    "sin x + 1",
    "sin(x)*2",
    "sin(x)/x",
    "(sin x)^2",
    "-x^2",
    "-x-1",
    "x^-1",
    "x--y",
    "2*-3",
    "2^3^2",
    "2^3#8",
    "#9",
    "3#x",
    "1.5E3",
    "2E-2",
    "x*2E-2",
    "pi/2",
    "2pi",
    "x,y",
    "x,y,t",
    "r-a+t",
    "x-y+t",
    "x+y-t",
    "x*y/t",
    "x/y*t",
    "x/y/t",
    "(x+1)(x-1)",
    "sqrt(x^2+y^2)-atan(y/x)",
    "exp -x*y",
    "abs(x-1)/(t+2)",
    "log(x^2+1)-ln(y^2+2)",
    "x^0.00001",
    "0.00001*x+100000000000000000000",
    "2E0.00001",
    "2E100000000000000000000",
    "x^x*((log x)+x/x)",
    "tgx+atg y-arccos(x/3)+arcsin(y/2)",
    "1/3*x",
    "x+",
    "(x",
    "",
};

TEST_F(PrinterTest, ParsedFormulasReadBackFromTheirPrintedText) {
    for (const char* formula : parsedFormulas) {
        SCOPED_TRACE(formula);
        const ExprTree tree = parse(formula);
        expectReadsBack(*tree, printExpression(*tree));
    }
}

// Files hold the printer's text and are read classic, while the desktop reads what is typed
// standard: every text the printer writes must read to the same tree both ways. Over the
// typed formulas, the oracle formulas and random trees, each with derivatives (which bring
// undefined constants), and trees holding error nodes.
TEST_F(PrinterTest, PrintedTextsReadAlikeInBothReadings) {
    std::vector<ExprTree> trees;
    for (const char* formula : parsedFormulas)
        trees.push_back(parse(formula));
    for (const char* formula : testing::oracleFormulas)
        trees.push_back(parse(formula));
    for (const char* formula : {"y/0", "sin(x)*(exp(Error)-t)", "x+Error*sin Error"})
        trees.push_back(parse(formula));
    RandomTrees random(*this, 20270103);
    for (int i = 0; i < 3000; ++i)
        trees.push_back(random.make(i < 2000 ? 4 : 6));
    const PlaneVariables plane{cells.vx, cells.vy, cells.vr, cells.va};
    for (std::size_t i = 0, typed = trees.size(); i < typed; ++i) {
        trees.push_back(derivative(*trees[i], cells.vx));
        trees.push_back(deriveTotalY(*trees[i], plane));
    }
    int failures = 0;
    for (const ExprTree& tree : trees) {
        const std::string text = printExpression(*tree);
        const ExprTree standard = parseExpression(text, cells.all, {.reading = Reading::Standard});
        if (!treesEqual(*parse(text), *standard) && ++failures <= 5)
            ADD_FAILURE() << text
                          << " reads otherwise in the standard reading: " << printExpression(*standard);
    }
    EXPECT_EQ(failures, 0);
}

} // namespace
} // namespace drovan
