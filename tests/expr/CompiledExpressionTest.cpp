// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/BatchEvaluator.h"
#include "expr/CompiledTree.h"
#include "expr/Evaluator.h"

#include "Approx.h"
#include "expr/Cells.h"
#include "expr/Derivative.h"
#include "expr/HandBuiltTrees.h"
#include "expr/OracleFormulas.h"
#include "expr/Parser.h"
#include "expr/TotalDerivative.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace drovan {
namespace {

using testing::Cells;
using testing::oracleFormulas;

using testing::binary;
using testing::c;
using testing::unary;

constexpr long double U = UndefinedValue;

// The bytes that carry an extended value (the rest of a long double is padding).
constexpr std::size_t ValueBytes = std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);

std::string bits(long double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg (%La)", v, v);
    return text;
}

::testing::AssertionResult sameBits(long double compiled, long double walked) {
    if (std::memcmp(&compiled, &walked, ValueBytes) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "compiled " << bits(compiled) << ", tree walk " << bits(walked);
}

// Cell contents that reach every guard: zeros of both signs, both sides of the admission
// bounds, the thresholds of the power, trigonometric and E rules, the undefined value, NaN
// and the infinities, and numbers beyond the admitted range.
const long double edgeValues[] = {0.0L,
                                  -0.0L,
                                  1,
                                  -1,
                                  0.5L,
                                  -0.5L,
                                  2,
                                  -2,
                                  3,
                                  -3,
                                  0.1L,
                                  -2.9L,
                                  2.9L,
                                  1e-2400L,
                                  -1e-2400L,
                                  1e-2401L,
                                  -1e-2401L,
                                  1e2400L,
                                  -1e2400L,
                                  1.0000001e2400L,
                                  -1.0000001e2400L,
                                  1e-10L,
                                  1.0000001e10L,
                                  476,
                                  477,
                                  4777.3L,
                                  -4777.3L,
                                  11000,
                                  10999,
                                  -11000,
                                  1e18L,
                                  -1e18L,
                                  9.9e17L,
                                  1999,
                                  1999.9L,
                                  2000,
                                  -4932.5L,
                                  -4933,
                                  -5000,
                                  1e300L,
                                  -1e300L,
                                  1e-4940L,
                                  LDBL_MAX,
                                  -LDBL_MAX,
                                  LDBL_MIN,
                                  9223372036854775808.0L,
                                  -4611686018427387904.5L,
                                  NAN,
                                  INFINITY,
                                  -INFINITY,
                                  U,
                                  3.14159265358979323846L,
                                  -1.5707963267948966L};

class Probe {
  public:
    explicit Probe(unsigned seed) : m_random(seed) {}

    // An edge value one time in three, otherwise a random number of a random magnitude.
    long double value() {
        if (m_random() % 3 == 0) return edgeValues[m_random() % std::size(edgeValues)];
        const long double mantissa = std::uniform_real_distribution<long double>(-1, 1)(m_random);
        const int exponent = std::uniform_int_distribution<int>(-60, 60)(m_random);
        return m_random() % 8 == 0 ? std::ldexp(mantissa, exponent * 130)
                                   : std::ldexp(mantissa, exponent / 10);
    }

    unsigned next(unsigned n) { return m_random() % n; }

  private:
    std::mt19937 m_random;
};

// Compares the batch evaluator of `form` with the tree walk: one cell, chosen at random, is
// swept over `points` values while the others hold values of their own. The swept cell holds
// NaN during the batch, as the batch evaluator must not read it.
::testing::AssertionResult batchAgrees(const ExprNode& tree, const CompiledExpression& form, int k,
                                       Cells& cells, Probe& probe, int points) {
    long double* all[] = {&cells.x, &cells.y, &cells.r, &cells.a, &cells.t};
    for (long double* cell : all)
        *cell = probe.value();
    long double* swept = all[probe.next(std::size(all))];
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(points), BatchEvaluator::MaxBatch);
    std::vector<long double> values(count), walked(count), results(count);
    const ExprNode& entry = k == 0 ? tree : listItem(tree, k);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = probe.value();
        *swept = values[i];
        walked[i] = evaluate(entry);
    }
    *swept = NAN;
    BatchEvaluator batch(k == 0 ? form : form.item(k), swept);
    // Twice, so that nothing of one batch leaks into the next.
    for (int pass = 0; pass < 2; ++pass) {
        batch.evaluate(values.data(), results.data(), count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto result = sameBits(results[i], walked[i]);
            if (!result)
                return ::testing::AssertionFailure() << "batch: " << result.message() << " (element " << k
                                                     << ", swept value " << bits(values[i]) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Compares the compiled evaluator (with and without multiplied-out squares and cubes) with
// the tree walk, for the whole tree and for both elements of a pair, at `points` cell
// contents, and its batch evaluator over a sweep of as many values.
::testing::AssertionResult agreesEverywhere(const ExprNode& tree, Cells& cells, Probe& probe, int points) {
    std::vector<CompiledExpression> compiled{CompiledExpression(tree, false)};
    if (smallPowersAsProducts()) compiled.emplace_back(tree, true);
    for (const CompiledExpression& form : compiled)
        for (int k = 0; k <= 2; ++k)
            if (auto result = batchAgrees(tree, form, k, cells, probe, points); !result) return result;
    for (int i = 0; i < points; ++i) {
        for (long double* cell : {&cells.x, &cells.y, &cells.r, &cells.a, &cells.t})
            *cell = probe.value();
        for (const CompiledExpression& form : compiled) {
            for (int k = 0; k <= 2; ++k) {
                const long double walked = evaluate(k == 0 ? tree : listItem(tree, k));
                const auto result = sameBits(k == 0 ? form.evaluate() : form.item(k).evaluate(), walked);
                if (!result)
                    return ::testing::AssertionFailure() << result.message() << " (element " << k << ", x "
                                                         << bits(cells.x) << ", y " << bits(cells.y) << ")";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(CompiledExpression, PowerFunctionGivesTheProductsWhereTheyAreUsed) {
    // Squares and cubes are multiplied out only where the library's power function gives the
    // same bits. The run-time decision samples a few thousand values; here a far larger
    // sample, over every magnitude a base reaching the power function can have, must agree
    // with it. Should this fail, the platform's power function differs from the products and
    // the decision must be false.
    if (!smallPowersAsProducts()) GTEST_SKIP() << "the power function differs from the products here";
    volatile std::uint64_t seed = 99; // run time, not the compiler's correctly rounded power
    std::mt19937_64 random(seed);
    for (int i = 0; i < 200000; ++i) {
        const long double mantissa = static_cast<long double>(random() | (std::uint64_t{1} << 63)) * 0x1p-64L;
        const int exponent = i % 4 == 0 ? static_cast<int>(random() % 9) - 4
                                        : static_cast<int>(random() % (7935 + 7973 + 1)) - 7973;
        const long double x = std::ldexp(random() % 2 ? -mantissa : mantissa, exponent);
        ASSERT_TRUE(sameBits(x * x, std::pow(x, 2.0L))) << bits(x);
        ASSERT_TRUE(sameBits(x * x * x, std::pow(x, 3.0L))) << bits(x);
    }
}

TEST(CompiledExpression, OracleFormulasAndTheirDerivatives) {
    Cells cells;
    Probe probe(7);
    for (const char* text : oracleFormulas) {
        const ExprTree tree = parseExpression(text, cells.all);
        ASSERT_FALSE(hasError(*tree)) << text;
        EXPECT_TRUE(agreesEverywhere(*tree, cells, probe, 400)) << text;
        for (const Variable* v : {&cells.vx, &cells.vy}) {
            const ExprTree d = derivative(*tree, *v);
            EXPECT_TRUE(agreesEverywhere(*d, cells, probe, 200)) << "d/d" << v->name << " " << text;
        }
        const PlaneVariables plane{cells.vx, cells.vy, cells.vr, cells.va};
        EXPECT_TRUE(agreesEverywhere(*deriveTotalX(*tree, plane), cells, probe, 100))
            << "total d/dx " << text;
    }
}

TEST(CompiledExpression, SweepOfTheBenchmarkFormulasIsBitForBit) {
    // The sweep of the benchmarks and of drovan-cli expr, point by point.
    Cells cells;
    for (const char* text :
         {"x^3-2*x^2+3*x-4", "(x^2+1)/(x-3)", "sin(x)*cos(y)", "sqrt(x*x+y*y)", "(exp(-x^2))/(1+y^2)"}) {
        const ExprTree tree = parseExpression(text, cells.all);
        const CompiledExpression compiled(*tree);
        for (int i = 0; i < 4096; ++i) {
            cells.x = -2.0L + (4.0L * i) / 4096;
            cells.y = 0.5L + (i % 7) * 0.25L;
            ASSERT_TRUE(sameBits(compiled.evaluate(), evaluate(*tree))) << text << " at i = " << i;
        }
    }
}

// A random tree of every node type, including what only hand-built trees hold: unknown
// types, missing operands, operands on the wrong side, constants and variables with operands,
// negative, NaN and infinite constants, and repeated subtrees.
class TreeMaker {
  public:
    TreeMaker(Cells& cells, Probe& probe) : m_cells(cells), m_probe(probe) {}

    ExprTree make(int depth) {
        if (!m_made.empty() && m_probe.next(6) == 0) return copyTree(*m_made[m_probe.next(m_made.size())]);
        ExprTree tree = depth <= 0 || m_probe.next(5) == 0 ? leaf() : inner(depth);
        if (m_made.size() < 64 && tree->type != NodeConst && tree->type != NodeVar)
            m_made.push_back(copyTree(*tree));
        return tree;
    }

  private:
    ExprTree leaf() {
        switch (m_probe.next(8)) {
        case 0:
        case 1:
            return makeVariable(m_cells.vx);
        case 2:
            return makeVariable(m_cells.vy);
        case 3: {
            auto node = std::make_unique<ExprNode>(NodeConst);
            node->value = m_probe.value(); // negative values too, as no builder makes them
            return node;
        }
        default:
            return c(smallConstants[m_probe.next(std::size(smallConstants))]);
        }
    }

    ExprTree inner(int depth) {
        const unsigned pick = m_probe.next(24);
        const NodeType type = pick == 22   ? static_cast<NodeType>(99)
                              : pick == 23 ? NodeExp10
                                           : static_cast<NodeType>(pick);
        auto node = std::make_unique<ExprNode>(type);
        if (type == NodeConst) node->value = m_probe.value();
        if (type == NodeVar) {
            node->variable = &m_cells.vy;
            node->cell = m_cells.vy.cell;
        }
        const bool oneOperand = isOneOperandFunction(type);
        const bool leafType = type == NodeConst || type == NodeVar || type == NodeError;
        const unsigned shape = m_probe.next(12);
        const bool left = leafType ? shape == 0 : oneOperand ? shape == 1 : shape != 2;
        const bool right = leafType ? shape == 1 : shape != 3;
        if (left) node->left = make(depth - 1);
        if (right) node->right = make(depth - 1);
        return node;
    }

    static constexpr long double smallConstants[] = {0,    1,    2,    3,    0.5L,  10,
                                                     2.9L, 1999, 2000, 4933, 11000, 1e18L};

    Cells& m_cells;
    Probe& m_probe;
    std::vector<ExprTree> m_made;
};

TEST(CompiledExpression, RandomTreesOfEveryNodeType) {
    Cells cells;
    Probe probe(2026);
    for (int round = 0; round < 3000; ++round) {
        TreeMaker maker(cells, probe);
        const ExprTree tree = maker.make(1 + round % 7);
        ASSERT_TRUE(agreesEverywhere(*tree, cells, probe, 24)) << "round " << round;
    }
}

TEST(CompiledExpression, RandomFormulaTexts) {
    Cells cells;
    Probe probe(11);
    std::mt19937 random(20240611);
    constexpr const char* pieces[] = {"x",   "y",    "r",   "a", "t", "sin", "cos", "tg", "ln", "exp", "sqrt",
                                      "abs", "acos", "atg", "(", ")", "(",   ")",   "+",  "-",  "*",   "/",
                                      "^",   "#",    ",",   "E", "1", ".",   "2",   "3",  "0"};
    for (int round = 0; round < 3000; ++round) {
        std::string formula;
        for (int n = std::uniform_int_distribution<int>(1, 24)(random); n > 0; --n)
            formula += pieces[random() % std::size(pieces)];
        const ExprTree tree = parseExpression(formula, cells.all);
        ASSERT_TRUE(agreesEverywhere(*tree, cells, probe, 12)) << formula;
    }
}

TEST(CompiledExpression, DomainEdgesOfEveryRule) {
    // The edge cases of the evaluator with the operands as variables, so that the compiled
    // steps admit them at run time, and as constants, admitted when compiling.
    Cells cells;
    struct Rule {
        NodeType type;
        bool twoOperands;
    };
    const Rule rules[] = {{NodeAdd, true},   {NodeSub, true},  {NodeNeg, false},  {NodeMul, true},
                          {NodeDiv, true},   {NodePow, true},  {NodeSqrt, false}, {NodeRoot, true},
                          {NodeAbs, false},  {NodeSin, false}, {NodeCos, false},  {NodeTan, false},
                          {NodeLog, false},  {NodeExp, false}, {NodeAcos, false}, {NodeAsin, false},
                          {NodeAtan, false}, {NodeExp10, true}};
    for (const Rule& rule : rules) {
        for (long double l : edgeValues) {
            for (long double r : edgeValues) {
                cells.x = l;
                cells.y = r;
                const auto build = [&](ExprTree left, ExprTree right) {
                    return rule.twoOperands ? binary(rule.type, std::move(left), std::move(right))
                                            : unary(rule.type, std::move(right));
                };
                auto constant = [](long double v) {
                    auto node = std::make_unique<ExprNode>(NodeConst);
                    node->value = v;
                    return node;
                };
                const ExprTree trees[] = {build(makeVariable(cells.vx), makeVariable(cells.vy)),
                                          build(constant(l), makeVariable(cells.vy)),
                                          build(makeVariable(cells.vx), constant(r)),
                                          build(unary(NodeAbs, makeVariable(cells.vx)),
                                                binary(NodeAdd, makeVariable(cells.vy), c(0)))};
                for (const ExprTree& tree : trees) {
                    for (bool products : {false, smallPowersAsProducts()}) {
                        const CompiledExpression compiled(*tree, products);
                        ASSERT_TRUE(sameBits(compiled.evaluate(), evaluate(*tree)))
                            << "type " << rule.type << " l " << bits(l) << " r " << bits(r);
                    }
                }
            }
        }
    }
}

TEST(CompiledExpression, CellsHoldingEncodingsNoArithmeticGives) {
    // A cell can hold any ten bytes a function file gave: an exponent with a clear integer
    // bit, a zero exponent with a set one, the largest exponent with a clear one.
    if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "no 80-bit format here";
    struct Encoding {
        std::uint64_t significand;
        std::uint16_t signAndExponent;
    };
    const Encoding encodings[] = {{0x4000000000000000u, 0x3FFF}, {0x0000000000000001u, 0x4005},
                                  {0x8000000000000000u, 0x0000}, {0xC000000000000000u, 0x8000},
                                  {0x4000000000000000u, 0x7FFF}, {0x0000000000000000u, 0x3FFF}};
    Cells cells;
    cells.y = 2;
    const ExprTree trees[] = {binary(NodeAdd, makeVariable(cells.vx), makeVariable(cells.vy)),
                              binary(NodePow, makeVariable(cells.vx), c(2)),
                              unary(NodeSin, makeVariable(cells.vx)), makeVariable(cells.vx)};
    for (const Encoding& e : encodings) {
        std::memset(&cells.x, 0, sizeof cells.x);
        std::memcpy(&cells.x, &e.significand, sizeof e.significand);
        std::memcpy(reinterpret_cast<unsigned char*>(&cells.x) + 8, &e.signAndExponent,
                    sizeof e.signAndExponent);
        for (const ExprTree& tree : trees)
            for (bool products : {false, smallPowersAsProducts()})
                EXPECT_TRUE(sameBits(CompiledExpression(*tree, products).evaluate(), evaluate(*tree)))
                    << std::hex << e.signAndExponent << " " << e.significand;
    }
}

TEST(CompiledExpression, ExponentOperatorTakesTheNearestPowerOfTen) {
    // E through the compiled steps, with a variable mantissa and exponent: the same factor
    // as the decimal conversion of the text 1E<n>, for every n of the table and beyond it.
    Cells cells;
    const ExprTree tree = binary(NodeExp10, makeVariable(cells.vx), makeVariable(cells.vy));
    const CompiledExpression compiled(*tree);
    cells.x = 1;
    for (int n = -4940; n <= 2005; ++n) {
        cells.y = n + (n % 3) * 0.375L;
        ASSERT_TRUE(sameBits(compiled.evaluate(), evaluate(*tree))) << "exponent " << n;
        if (n >= -4932 && n < 2000 && n % 3 == 0) {
            const long double nearest = std::strtold(("1E" + std::to_string(n)).c_str(), nullptr);
            ASSERT_EQ(compiled.evaluate(), nearest) << "exponent " << n;
        }
    }
    cells.y = 2000;
    EXPECT_EQ(compiled.evaluate(), U);
    cells.y = -4933;
    EXPECT_EQ(compiled.evaluate(), 0);
}

TEST(CompiledExpression, RepeatedSubtreesAreEvaluatedAfreshAtEveryCall) {
    // The derivative of a polynomial of degree 64 in Horner's form repeats its pieces many
    // times over; each call must see the cells as they are now.
    Cells cells;
    std::string text = "1.5";
    for (int k = 0; k < 64; ++k)
        text = "(" + text + ")*x+" + std::to_string(1 + k % 5);
    const ExprTree tree = parseExpression(text, cells.all);
    ASSERT_EQ(treeSize(*tree), 257u);
    const ExprTree d = derivative(*tree, cells.vx);
    EXPECT_GT(treeSize(*d), 8000u);
    const CompiledExpression compiled(*d);
    for (long double x : {0.25L, -0.3L, 0.25L, 1e-2401L, 0.0L, 0.7L, U}) {
        cells.x = x;
        EXPECT_TRUE(sameBits(compiled.evaluate(), evaluate(*d))) << bits(x);
    }
    // The pair of P and Q of a system shares its pieces between the two elements.
    const ExprTree pair = makeList(*d, *binary(NodeMul, copyTree(*d), makeVariable(cells.vy)));
    Probe probe(3);
    EXPECT_TRUE(agreesEverywhere(*pair, cells, probe, 50));
}

TEST(CompiledExpression, LinksReadingCellsAtTheEdgesOfTheirBounds) {
    // Programs of eight operations and more run as links, which check the cells they read
    // once when they start and read them unchecked where all lie well inside the bounds:
    // each cell in turn at an edge, the other an ordinary value, then both at edges.
    Cells cells;
    const ExprTree trees[] = {parseExpression("((x*y+2)*x-y)/(x+3)*y-x/y+x*x*y", cells.all),
                              parseExpression("(((1.5*x+y)*x+2)*x+y)*x+3-y/(x-1)", cells.all),
                              // each cell only as the first operand of a chain
                              parseExpression("((y*2+1)*3-4)/5+(x*2-1)*3", cells.all)};
    std::vector<long double> values(std::begin(edgeValues), std::end(edgeValues));
    for (long double v : {0x1p1000L, 0x1.fffffffffffffffep999L, 0x1p-1000L, 0x1.fffffffffffffffep-1001L,
                          -0x1p1000L, -0x1p-1000L, 0x1p-16400L})
        values.push_back(v);
    for (const ExprTree& tree : trees) {
        const CompiledExpression compiled(*tree);
        for (long double edge : values)
            for (int which = 0; which < 2; ++which) {
                (which == 0 ? cells.x : cells.y) = edge;
                (which == 0 ? cells.y : cells.x) = 0.75L;
                ASSERT_TRUE(sameBits(compiled.evaluate(), evaluate(*tree))) << which << " " << bits(edge);
            }
        for (long double x : values)
            for (long double y : values) {
                cells.x = x;
                cells.y = y;
                ASSERT_TRUE(sameBits(compiled.evaluate(), evaluate(*tree))) << bits(x) << " " << bits(y);
            }
    }
}

TEST(CompiledExpression, ChainsDeeperThanAnyParsedFormula) {
    // Compiling walks the tree without recursion; the evaluation recurses as deep as the tree
    // walk does.
    Cells cells;
    cells.x = 0.75L;
    ExprTree tree = makeVariable(cells.vx);
    for (int i = 0; i < 20000; ++i)
        tree = binary(i % 3 == 0 ? NodeMul : NodeAdd, std::move(tree),
                      i % 2 ? makeVariable(cells.vx) : c(1.0001L));
    const CompiledExpression compiled(*tree);
    EXPECT_TRUE(sameBits(compiled.evaluate(), evaluate(*tree)));
    // Folded whole: the same chain without a variable.
    ExprTree constant = c(1);
    for (int i = 0; i < 20000; ++i)
        constant = binary(NodeAdd, std::move(constant), c(1e-3L));
    EXPECT_TRUE(sameBits(CompiledExpression(*constant).evaluate(), evaluate(*constant)));
    for (ExprTree* t : {&tree, &constant}) // released node by node, without deep recursion
        while (*t && (*t)->left)
            *t = std::move((*t)->left);
}

// Long runs of steps that take the step before as their left operand run as a loop: every
// rule with a constant or a cell on the right, squares and cubes, edge values that make a
// link undefined half-way, a run used twice (which ends the run that uses it), and runs as
// the elements of a pair.
TEST(CompiledExpression, LongRunsOfLeftOperandsAreBitForBit) {
    Cells cells;
    Probe probe(4242);
    constexpr NodeType rules[] = {NodeAdd, NodeSub, NodeMul, NodeDiv, NodePow, NodeRoot, NodeExp10};
    constexpr long double small[] = {2, 3, 0.5L, 1, -1, 10};
    const auto run = [&](ExprTree tree, int links) {
        for (int i = 0; i < links; ++i) {
            ExprTree right;
            switch (probe.next(4)) {
            case 0:
                right = makeVariable(probe.next(2) ? cells.vx : cells.vy);
                break;
            case 1:
                right = c(probe.value());
                break;
            default:
                right = c(small[probe.next(std::size(small))]);
            }
            tree = binary(rules[probe.next(std::size(rules))], std::move(tree), std::move(right));
        }
        return tree;
    };
    for (int round = 0; round < 600; ++round) {
        TreeMaker maker(cells, probe);
        ExprTree tree = run(maker.make(2), 8 + static_cast<int>(probe.next(40)));
        if (round % 3 == 0) {
            ExprTree twin = copyTree(*tree);
            tree = run(binary(NodeAdd, std::move(twin), std::move(tree)), 12);
        }
        if (round % 4 == 0) tree = binary(NodeList, std::move(tree), run(makeVariable(cells.vx), 10));
        ASSERT_TRUE(agreesEverywhere(*tree, cells, probe, 24)) << "round " << round;
    }
}

// Values as a sweep meets them: ordinary magnitudes, for which the accumulator links keep
// their lanes in registers and check only what they cannot bound, and one time in `rarity`
// a value that leaves those bounds (0, huge and tiny values, NaN, the undefined value), which
// sends its lanes to the exact rules.
long double sweepValue(std::mt19937& random, unsigned rarity) {
    if (random() % rarity == 0) return edgeValues[random() % std::size(edgeValues)];
    const long double v = std::uniform_real_distribution<long double>(-4, 4)(random);
    return random() % 16 == 0 ? std::ldexp(v, static_cast<int>(random() % 121) - 60) : v;
}

// The batch evaluator and the compiled evaluator against the tree walk, at `count` values of
// x (y holds an ordinary value), with and without multiplied-out squares and cubes.
::testing::AssertionResult sweepAgrees(const ExprNode& tree, Cells& cells, std::mt19937& random,
                                       std::size_t count, unsigned rarity) {
    cells.y = sweepValue(random, rarity);
    std::vector<long double> values(count), walked(count), results(count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = sweepValue(random, rarity);
        cells.x = values[i];
        walked[i] = evaluate(tree);
    }
    for (const bool products : {false, smallPowersAsProducts()}) {
        const CompiledExpression compiled(tree, products);
        for (std::size_t i = 0; i < count; ++i) {
            cells.x = values[i];
            if (const auto same = sameBits(compiled.evaluate(), walked[i]); !same)
                return ::testing::AssertionFailure() << same.message() << " at x " << bits(values[i]);
        }
        cells.x = NAN;
        BatchEvaluator batch(compiled, &cells.x);
        batch.evaluate(values.data(), results.data(), count);
        for (std::size_t i = 0; i < count; ++i)
            if (const auto same = sameBits(results[i], walked[i]); !same)
                return ::testing::AssertionFailure() << "batch: " << same.message() << " at x "
                                                     << bits(values[i]) << ", y " << bits(cells.y);
    }
    return ::testing::AssertionSuccess();
}

// A random tree of the rules the accumulator links run with their lanes held, with
// constants of every magnitude an operand may have, repeated subtrees (read from slots) and
// now and then a rule they leave to the exact rules.
ExprTree arithmeticTree(Cells& cells, std::mt19937& random, int depth, std::vector<ExprTree>& made) {
    static constexpr long double constants[] = {2,        0.5L,   3,       1.5L,    7,        0x1p64L,
                                                0x1p-64L, 1e300L, 1e-300L, 1e2000L, 1e-2000L, 1e2400L};
    if (!made.empty() && random() % 5 == 0) return copyTree(*made[random() % made.size()]);
    if (depth <= 0 || random() % 6 == 0) {
        const unsigned pick = random() % 8;
        if (pick < 4) return makeVariable(cells.vx);
        if (pick == 4) return makeVariable(cells.vy);
        return c(constants[random() % std::size(constants)]);
    }
    constexpr NodeType rules[] = {NodeAdd, NodeSub, NodeMul, NodeDiv, NodeAdd, NodeSub,  NodeMul,
                                  NodeDiv, NodeNeg, NodeAbs, NodePow, NodePow, NodeSqrt, NodeSin};
    const NodeType type = rules[random() % std::size(rules)];
    ExprTree tree;
    if (type == NodePow)
        tree = binary(NodePow, arithmeticTree(cells, random, depth - 1, made), c(2 + random() % 2));
    else if (isOneOperandFunction(type))
        tree = unary(type, arithmeticTree(cells, random, depth - 1, made));
    else
        tree = binary(type, arithmeticTree(cells, random, depth - 1, made),
                      arithmeticTree(cells, random, depth - 1, made));
    if (made.size() < 16) made.push_back(copyTree(*tree));
    return tree;
}

TEST(CompiledExpression, SweepsOfOrdinaryValuesAreBitForBit) {
    Cells cells;
    std::mt19937 random(515);
    for (int round = 0; round < 1500; ++round) {
        std::vector<ExprTree> made;
        const ExprTree tree = arithmeticTree(cells, random, 2 + round % 9, made);
        const std::size_t count = round % 5 == 0 ? 7 + random() % 40 : BatchEvaluator::MaxBatch;
        ASSERT_TRUE(sweepAgrees(*tree, cells, random, count, round % 2 ? 40 : 400)) << "round " << round;
    }
}

TEST(CompiledExpression, SweepsOfTheBenchmarkFormulasAndHornersForm) {
    // The formulas of the benchmarks, a polynomial of degree 64 in Horner's form and its
    // derivative (whose pieces are shared), over sweeps where most values are ordinary.
    Cells cells;
    std::mt19937 random(27);
    std::string horner = "1.5";
    for (int k = 0; k < 64; ++k)
        horner = "(" + horner + ")*x+" + std::to_string(1 + k % 5);
    for (const std::string text : {"x^3-2*x^2+x-5", "(x*x+1)/(x*x+4)", "sin(x)*cos(y)", "sqrt(x*x+y*y)",
                                   "exp(-x^2)/(1+y^2)", "x/y-y/x", horner.c_str()}) {
        const ExprTree tree = parseExpression(text, cells.all);
        const ExprTree d = derivative(*tree, cells.vx);
        for (const ExprNode* t : {tree.get(), d.get()})
            for (const unsigned rarity : {1000u, 30u})
                ASSERT_TRUE(sweepAgrees(*t, cells, random, BatchEvaluator::MaxBatch, rarity)) << text;
    }
}

TEST(CompiledExpression, CancellationBelowTheSmallestOperand) {
    // x·C − x·C' for neighbouring constants near 2^-7900 and a small x cancels to less than
    // 1e-2400, which its admission flushes to 0 before the product with 1e2400: the links
    // must not take the difference for a value their bounds hold.
    Cells cells;
    const long double c1 = 0x1.8p-7900L;
    const long double c2 = std::nextafter(c1, 0.0L);
    const ExprTree tree = binary(NodeMul,
                                 binary(NodeSub, binary(NodeMul, makeVariable(cells.vx), c(c1)),
                                        binary(NodeMul, makeVariable(cells.vx), c(c2))),
                                 c(1e2400L));
    std::mt19937 random(8);
    std::vector<long double> values(BatchEvaluator::MaxBatch), results(values.size());
    int flushed = 0;
    for (long double& v : values) {
        v = std::ldexp(std::uniform_real_distribution<long double>(1, 2)(random), -61);
        cells.x = v;
        flushed += evaluate(*tree) == 0;
    }
    ASSERT_GT(flushed, 0);
    const CompiledExpression compiled(*tree);
    BatchEvaluator batch(compiled, &cells.x);
    batch.evaluate(values.data(), results.data(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        cells.x = values[i];
        const long double walked = evaluate(*tree);
        EXPECT_TRUE(sameBits(results[i], walked)) << bits(values[i]);
        EXPECT_TRUE(sameBits(compiled.evaluate(), walked)) << bits(values[i]);
    }
}

TEST(CompiledExpression, ElementsOfPairs) {
    Cells cells;
    cells.x = 2;
    cells.y = 5;
    struct Case {
        const char* text;
        long double first;
        long double second;
    };
    const Case cases[] = {{"x,y", 2, 5},     {"x*y", 10, U}, {"x", 2, U},  {"(x,y),x+y", U, 7},
                          {"x,(y,x)", 2, 5}, {"7", 7, U},    {"7,y", 7, 5}};
    for (const Case& test : cases) {
        const ExprTree tree = parseExpression(test.text, cells.all);
        const CompiledExpression compiled(*tree);
        EXPECT_EQ(compiled.item(1).evaluate(), test.first) << test.text;
        EXPECT_EQ(compiled.item(2).evaluate(), test.second) << test.text;
        EXPECT_EQ(compiled.item(3).evaluate(), U) << test.text;
        for (int k = 1; k <= 2; ++k)
            EXPECT_TRUE(sameBits(compiled.item(k).evaluate(), evaluate(listItem(*tree, k)))) << test.text;
    }
    // A pair without its left element, as only a hand-built tree has it.
    const ExprTree half = binary(NodeList, nullptr, makeVariable(cells.vy));
    EXPECT_EQ(CompiledExpression(*half).item(1).evaluate(), U);
    EXPECT_EQ(CompiledExpression(*half).item(2).evaluate(), 5);
    EXPECT_EQ(CompiledExpression().evaluate(), U);
}

TEST(CompiledExpression, ReadsTheCellsOfItsTreeAtEveryCall) {
    Cells cells;
    const ExprTree tree = parseExpression("x*y+1", cells.all);
    const CompiledExpression compiled(*tree);
    cells.x = 3;
    cells.y = 4;
    EXPECT_EQ(compiled.evaluate(), 13);
    cells.y = U;
    EXPECT_EQ(compiled.evaluate(), U);
    cells.y = -0.5L;
    EXPECT_EQ(compiled.evaluate(), -0.5L);
}

TEST(CompiledTree, EveryReplacementRecompiles) {
    Cells cells;
    cells.x = 3;
    CompiledTree tree = parseExpression("x+1", cells.all);
    const CompiledExpression& evaluator = tree.evaluator();
    const CompiledExpression& second = tree.item(2);
    EXPECT_EQ(evaluator.evaluate(), 4);
    EXPECT_EQ(second.evaluate(), U);
    // A tracer holds these references: they follow the tree through its replacements.
    tree = parseExpression("x*x,x-1", cells.all);
    EXPECT_EQ(evaluator.evaluate(), U);
    EXPECT_EQ(tree.item(1).evaluate(), 9);
    EXPECT_EQ(second.evaluate(), 2);
    tree.reset();
    EXPECT_FALSE(tree);
    EXPECT_EQ(evaluator.evaluate(), U);
    tree = makeConstant(-2);
    EXPECT_EQ(evaluator.evaluate(), -2);
}

TEST(CompiledTree, CopiesAreIndependentAndMovesLeaveNothing) {
    Cells cells;
    cells.x = 2;
    CompiledTree original = parseExpression("x^3", cells.all);
    CompiledTree copy = original;
    EXPECT_NE(copy.get(), original.get());
    EXPECT_TRUE(treesEqual(*copy, *original));
    EXPECT_EQ(copy.evaluator().evaluate(), 8);
    original = parseExpression("x-5", cells.all);
    EXPECT_EQ(copy.evaluator().evaluate(), 8);
    EXPECT_EQ(original.evaluator().evaluate(), -3);

    CompiledTree moved = std::move(copy);
    EXPECT_EQ(moved.evaluator().evaluate(), 8);
    EXPECT_FALSE(copy); // a moved-from tree is empty
    EXPECT_EQ(copy.evaluator().evaluate(), U);
    EXPECT_EQ(copy.item(1).evaluate(), U);
    copy = original;
    EXPECT_EQ(copy.evaluator().evaluate(), -3);
}

} // namespace
} // namespace drovan
