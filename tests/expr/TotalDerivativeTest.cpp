// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/TotalDerivative.h"

#include "Approx.h"
#include "TreeShape.h"
#include "expr/Derivative.h"
#include "expr/Evaluator.h"

#include <cmath>

namespace drovan {
namespace {

using testing::Cells;
using testing::shape;
using testing::tree;

// Derives trees over x, y, r and a along x and y, with r and a treated as functions of x and y,
// and checks the results both as text through shape() and as numbers through at(). Formulas are
// read by tree() against the fixture's own cells, and at() fills those same cells before
// evaluating, so a tree is used with the fixture object that built it. matchesDifferences()
// compares the derived trees with central differences of the formula itself.
class TotalDerivative : public ::testing::Test {
  protected:
    // r and a follow x and y, as the tracers keep them.
    long double at(const ExprNode& f, long double x, long double y) {
        cells.x = x;
        cells.y = y;
        cells.r = std::sqrt(x * x + y * y);
        cells.a = std::atan2(y, x);
        return evaluate(f);
    }

    ::testing::AssertionResult matchesDifferences(const ExprNode& f, long double x, long double y) {
        const ExprTree dx = deriveTotalX(f, vars);
        const ExprTree dy = deriveTotalY(f, vars);
        // The error of a central difference falls with the square of h, to the order of 1e-12
        // here, well inside the 1e-8 allowed below.
        const long double h = 1e-6L;
        const long double fdx = (at(f, x + h, y) - at(f, x - h, y)) / (2 * h);
        const long double fdy = (at(f, x, y + h) - at(f, x, y - h)) / (2 * h);
        const long double sx = at(*dx, x, y), sy = at(*dy, x, y);
        const auto close = [](long double a, long double b) {
            // Absolute up to a magnitude of 1, relative beyond it: a reference value of 50 allows
            // 5e-7. A NaN on either side compares false and so fails.
            return std::fabs(a - b) <= 1e-8L * std::fmax(1.0L, std::fabs(b));
        };
        if (close(sx, fdx) && close(sy, fdy)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "at (" << testing::showValue(x) << ", " << testing::showValue(y)
               << "): " << testing::showValue(sx) << ", " << testing::showValue(sy) << " against "
               << testing::showValue(fdx) << ", " << testing::showValue(fdy);
    }

    Cells cells;
    // Initialised from cells, so it has to stay declared after it.
    PlaneVariables vars{cells.vx, cells.vy, cells.vr, cells.va};
};

TEST_F(TotalDerivative, RadiusGivesDirectionCosines) {
    const ExprTree f = tree("r", cells);
    const ExprTree dx = deriveTotalX(*f, vars);
    const ExprTree dy = deriveTotalY(*f, vars);
    EXPECT_EQ(shape(*dx), "Div(x,r)");
    EXPECT_EQ(shape(*dy), "Div(y,r)");
    EXPECT_CLOSE(at(*dx, 3, 4), 0.6L);
    EXPECT_CLOSE(at(*dy, 3, 4), 0.8L);
    // At the origin r is 0, and 0/0 has to come out as UndefinedValue, which equals itself and so
    // can be tested with EXPECT_EQ.
    EXPECT_EQ(at(*dx, 0, 0), UndefinedValue);
    EXPECT_EQ(at(*dy, 0, 0), UndefinedValue);
}

TEST_F(TotalDerivative, TermsInTheirOrder) {
    struct Case {
        const char* f;
        const char* dx;
        const char* dy;
    };
    const Case cases[] = {
        {"a", "Neg(Div(y,Mul(r,r)))", "Div(x,Mul(r,r))"},
        {"Add(x,y)", "1", "1"},
        // (Dx + Dr·A) + Da·B, each term simplified as it is built.
        {"Mul(x,Mul(r,a))", "Sub(Add(Mul(r,a),Mul(Mul(x,a),Div(x,r))),Mul(Mul(x,r),Div(y,Mul(r,r))))",
         "Add(Mul(Mul(x,a),Div(y,r)),Mul(Mul(x,r),Div(x,Mul(r,r))))"},
    };
    for (const Case& c : cases) {
        const ExprTree f = tree(c.f, cells);
        EXPECT_EQ(shape(*deriveTotalX(*f, vars)), c.dx) << c.f;
        EXPECT_EQ(shape(*deriveTotalY(*f, vars)), c.dy) << c.f;
        // Deriving must leave the source tree as it was.
        EXPECT_EQ(shape(*f), c.f);
    }
}

TEST_F(TotalDerivative, AgreesWithFiniteDifferences) {
    const char* const formulas[] = {
        "a",
        "Mul(x,Mul(r,a))",
        "Add(Mul(x,Sin(a)),Div(Pow(r,2),Add(y,3)))",
        "Sub(Mul(Exp(Neg(r)),Cos(Mul(3,a))),Mul(x,y))",
    };
    struct Point {
        long double x, y;
    };
    // Away from the origin and from the negative x axis, where a jumps.
    const Point points[] = {{1.2L, 0.5L}, {-0.7L, 1.9L}, {0.3L, -2.2L}, {-1.5L, -0.4L}};
    // The divisor y+3 stays away from 0 at these points; its smallest value is 0.8, at y = -2.2.
    for (const char* text : formulas) {
        const ExprTree f = tree(text, cells);
        for (const Point& p : points)
            EXPECT_TRUE(matchesDifferences(*f, p.x, p.y)) << text;
    }
}

TEST_F(TotalDerivative, ExhaustedBudgetMakesTheWholeTreeUndefined) {
    // r·r·…·r with 5000 factors: its derivative in r runs out of budget.
    ExprTree f = makeVariable(cells.vr);
    for (int k = 1; k < 5000; ++k) {
        auto product = std::make_unique<ExprNode>(NodeMul);
        product->left = std::move(f);
        product->right = makeVariable(cells.vr);
        f = std::move(product);
    }
    const ExprTree dx = deriveTotalX(*f, vars);
    // Neither x nor a occurs in the product, so only the r term is left: an undefined factor times
    // x/r. At (1, 1) x/r is defined, so the undefined value comes from that factor.
    EXPECT_EQ(shape(*dx), "Mul(Undef,Div(x,r))");
    EXPECT_EQ(at(*dx, 1, 1), UndefinedValue);
}

} // namespace
} // namespace drovan
