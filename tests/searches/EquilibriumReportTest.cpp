// SPDX-License-Identifier: GPL-3.0-or-later
#include "searches/EquilibriumReport.h"

#include "Approx.h"

#include "functions/DirectionField.h"
#include "tracers/TracerFixture.h"

#include <cmath>
#include <string>

namespace drovan {
namespace {

// Checks three cooperating steps that describe an equilibrium of a plane field. Refinement takes a
// roughly located crossing, moves it by Newton steps onto the common zero of P and Q, and supplies
// the four partial derivatives there. Classification turns those derivatives into a kind and a
// pair of eigenvalues, and the report formats both as one line of text. The first two tests feed
// plain numbers, while the refinement tests build a crossing field from a defined function and
// share the fixture's coordinate cells and view.
constexpr long double Pi = 3.14159265358979323846264338327950288L;

TEST(ClassifyEquilibrium, EigenvaluesAndKindsOfKnownMatrices) {
    // Triangular matrices carry their eigenvalues on the diagonal; ((a, −b), (b, a)) has a ± bi.
    struct Case {
        const char* name;
        long double px, py, qx, qy;
        EquilibriumKind kind;
        bool complexPair;
        long double a, b; // first and second, or re and im
    };
    // Real eigenvalues are expected with the larger one first, and a complex pair with its
    // positive imaginary part. Values that are tiny beside the rest of the matrix must become zero
    // before the kind is chosen: the trace -2e-13 of the rounding centre would otherwise give a
    // real part of -1e-13 and a stable focus.
    const Case cases[] = {
        {"saddle", 1, 0, 0, -1, EquilibriumKind::Saddle, false, 1, -1},
        {"pendulum saddle", 0, 1, 1, 0, EquilibriumKind::Saddle, false, 1, -1},
        {"stable node", -1, 5, 0, -3, EquilibriumKind::StableNode, false, -1, -3},
        {"unstable node", 2, 7, 0, 1, EquilibriumKind::UnstableNode, false, 2, 1},
        {"stable degenerate", -2, 1, 0, -2, EquilibriumKind::StableDegenerateNode, false, -2, -2},
        {"star", 3, 0, 0, 3, EquilibriumKind::UnstableDegenerateNode, false, 3, 3},
        {"stable focus", -0.5L, -2, 2, -0.5L, EquilibriumKind::StableFocus, true, -0.5L, 2},
        {"unstable focus", 0.5L, -2, 2, 0.5L, EquilibriumKind::UnstableFocus, true, 0.5L, 2},
        {"centre", 0, 1, -1, 0, EquilibriumKind::Centre, true, 0, 1},
        {"centre within rounding", 1e-13L, -1, 1, -3e-13L, EquilibriumKind::Centre, true, 0, 1},
        {"nilpotent", 0, 1, 0, 0, EquilibriumKind::Degenerate, false, 0, 0},
        {"one zero eigenvalue", 1, 0, 0, 0, EquilibriumKind::Degenerate, false, 1, 0},
        {"zero below rounding", -2, 0, 0, 1e-12L, EquilibriumKind::Degenerate, false, 0, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Equilibrium e = classifyEquilibrium(c.px, c.py, c.qx, c.qy);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.complexPair, c.complexPair);
        if (c.complexPair) {
            // The tolerance is far below the 1e-13 real part and the 1e-12 eigenvalue in the
            // table, so these checks also require the reported numbers themselves to be zeroed,
            // not just the kind.
            EXPECT_NEAR(static_cast<double>(e.re), static_cast<double>(c.a), 1e-15);
            EXPECT_NEAR(static_cast<double>(e.im), static_cast<double>(c.b), 1e-15);
        } else {
            EXPECT_NEAR(static_cast<double>(e.first), static_cast<double>(c.a), 1e-15);
            EXPECT_NEAR(static_cast<double>(e.second), static_cast<double>(c.b), 1e-15);
        }
    }
}

TEST(EquilibriumReport, TheStatusTexts) {
    PlotView view; // amplitudes 4
    struct Case {
        CrossingPoint point;
        const char* text;
    };
    // Each point lists x, y, then px, py, qx, qy. Against amplitude 4, an x of -1e-7 prints as 0,
    // without a minus sign, while 1e-5 is kept. The stable focus has trace -0.5 and determinant 1,
    // giving -0.25 and the square root of 1 - 0.0625, which is 0.968246.
    const Case cases[] = {
        {{Pi, 2e-20L, 0, 1, 1, 0}, "Saddle at (3.14159, 0): eigenvalues 1, -1"},
        {{-1e-7L, 0, 0, 1, -1, 0}, "Centre at (0, 0): eigenvalues 0 \u00b1 1i"},
        {{0, 0, 0, 1, -1, -0.5L}, "Stable focus at (0, 0): eigenvalues -0.25 \u00b1 0.968246i"},
        {{0.5L, -2.25L, 0.5L, -2, 2, 0.5L}, "Unstable focus at (0.5, -2.25): eigenvalues 0.5 \u00b1 2i"},
        {{1e-5L, 0, -1, 0, 0, -2}, "Stable node at (1e-05, 0): eigenvalues -1, -2"},
        {{0, 0, 1, 0, 0, 1}, "Unstable degenerate node at (0, 0): eigenvalues 1, 1"},
        {{0, 0, 1, 0, 0, 0}, "Degenerate equilibrium at (0, 0): eigenvalues 1, 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(equilibriumReport(c.point, view), c.text);
    // The coordinates are judged against the view's amplitudes.
    view.amplitudeX = 1e-9L;
    // Here x is a thousandth of the amplitude, so it must be printed although it is far smaller
    // than the -1e-7 dropped above.
    EXPECT_EQ(equilibriumReport({1e-12L, 0, 0, 1, 1, 0}, view), "Saddle at (1e-12, 0): eigenvalues 1, -1");
}

class RefineCrossing : public testing::TracerFixture {};

TEST_F(RefineCrossing, NewtonTakesTheSearchedPointOntoTheZeroOfTheField) {
    const FunctionDef& pendulum = define(DiffEqOrder1, 2, "y, -sin(x)");
    const FunctionDef& damped = define(DiffEqOrder1, 2, "y, -sin(x)-0.5*y");
    const FunctionDef& level = define(LevelCurve, 0, "x*x*x/3-x+y*y");
    // Refinement evaluates through these shared cells. They get recognisable values here so that
    // the checks after the loop can tell whether the caller's position and polar values were
    // restored.
    cells.cellX = 3.1412L;
    cells.cellY = 0.0004L;
    cells.cellR = 5;
    cells.cellA = 6;
    struct Case {
        const FunctionDef* function;
        long double x0, y0, x, y;
        long double px, py, qx, qy;
    };
    const Case cases[] = {
        {&pendulum, 3.1412L, 0.0004L, Pi, 0, 0, 1, 1, 0},
        {&pendulum, 0.0003L, -0.0002L, 0, 0, 0, 1, -1, 0},
        {&damped, -0.0004L, 0.0003L, 0, 0, 0, 1, -1, -0.5L},
        // Level curves of x³/3 − x + y²: the field (−2y, x² − 1) vanishes at (±1, 0).
        {&level, 1.0003L, 0.0002L, 1, 0, 0, -2, 2, 0},
    };
    for (const Case& c : cases) {
        // The nines match no expected derivative, so the checks below pass only if refinement
        // computes the derivatives itself.
        const CrossingPoint found{c.x0, c.y0, 9, 9, 9, 9};
        // Starts at the opposite of the expected result, so a call that never writes the flag
        // fails.
        bool settled = false;
        const CrossingPoint p =
            refineCrossing(buildCrossingField(*c.function, functionClassCode(*c.function), cells), cells,
                           view, found, &settled);
        EXPECT_TRUE(settled);
        EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(c.x), 1e-15);
        EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(c.y), 1e-15);
        // The derivatives belong to the refined point, not the starting one: for the pendulum qx
        // is -cos(x), exactly 1 at Pi but slightly less at 3.1412.
        EXPECT_NEAR(static_cast<double>(p.px), static_cast<double>(c.px), 1e-12);
        EXPECT_NEAR(static_cast<double>(p.py), static_cast<double>(c.py), 1e-12);
        EXPECT_NEAR(static_cast<double>(p.qx), static_cast<double>(c.qx), 1e-12);
        EXPECT_NEAR(static_cast<double>(p.qy), static_cast<double>(c.qy), 1e-12);
    }
    EXPECT_EQ(cells.cellX, 3.1412L);
    EXPECT_EQ(cells.cellY, 0.0004L);
    EXPECT_EQ(cells.cellR, 5);
    EXPECT_EQ(cells.cellA, 6);
}

// A failed refinement must hand back the point it was given, derivatives included, and clear the
// flag, whatever intermediate points it visited.
TEST_F(RefineCrossing, ThePointFoundStaysWhenNewtonCannotImproveIt) {
    // A singular Jacobian on the way, steps that lead away (Newton on atan diverges from 2),
    // and an undefined field.
    const FunctionDef& singular = define(DiffEqOrder1, 2, "x*x+0.000001, y");
    // The first full Newton step goes from 2 to 2 - 5·atan(2), about -3.54, which is farther from
    // the root than the start.
    const FunctionDef& away = define(DiffEqOrder1, 2, "atan(x), y");
    const FunctionDef& undefined = define(DiffEqOrder1, 2, "sqrt(x-1), y");
    // The singular case fails only after one good step: at x = 0.001 the value is 2e-6 and the
    // slope 0.002, so Newton lands on x = 0, where the slope vanishes. The square root is already
    // undefined at its start, x = 0.
    for (const auto& [function, x0] :
         {std::pair{&singular, 0.001L}, std::pair{&away, 2.0L}, std::pair{&undefined, 0.0L}}) {
        const CrossingPoint found{x0, 0.0001L, 1, 2, 3, 4};
        bool settled = true;
        const CrossingPoint p = refineCrossing(
            buildCrossingField(*function, functionClassCode(*function), cells), cells, view, found, &settled);
        EXPECT_FALSE(settled);
        // Distinct derivative values 1 to 4 expose a partial overwrite or a swapped pair as well
        // as a moved point.
        EXPECT_EQ(std::vector<long double>({p.x, p.y, p.px, p.py, p.qx, p.qy}),
                  std::vector<long double>({x0, 0.0001L, 1, 2, 3, 4}));
    }
}

TEST_F(RefineCrossing, MultipleRootsAndAVanishingFieldSettle) {
    // Newton's steps shrink by (m − 1)/m at a root of multiplicity m: from 0.07 a triple
    // root takes about 60 of them, a quadruple one about 85. Where P = Q = 0 exactly there
    // is nothing to refine, whatever the Jacobian (here 0 too).
    const FunctionDef& triple = define(DiffEqOrder1, 2, "x*x*x, -y");
    const FunctionDef& quadruple = define(DiffEqOrder1, 2, "x*x*x*x, y");
    const FunctionDef& zero = define(DiffEqOrder1, 2, "0, 0");
    struct Case {
        const FunctionDef* function;
        long double x0, x;
    };
    for (const Case& c : {Case{&triple, 0.07L, 0}, Case{&quadruple, 0.07L, 0}, Case{&zero, 0.25L, 0.25L}}) {
        const CrossingPoint found{c.x0, 0.0002L, 9, 9, 9, 9};
        bool settled = false;
        const CrossingPoint p =
            refineCrossing(buildCrossingField(*c.function, functionClassCode(*c.function), cells), cells,
                           view, found, &settled);
        EXPECT_TRUE(settled) << testing::showValue(c.x0);
        // Convergence is only linear at a multiple root, so the bound is looser than the 1e-15
        // used for simple roots. The zero field must keep its starting x of 0.25.
        EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(c.x), 1e-10);
    }
}

} // namespace
} // namespace drovan
