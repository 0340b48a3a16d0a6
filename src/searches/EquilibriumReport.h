// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "searches/CrossingSearch.h"
#include "view/PlotView.h"

#include <cstdint>
#include <string>

namespace drovan {

/// What the linear part of a field makes of one of its zeros.
enum class EquilibriumKind {
    Saddle,
    StableNode,
    UnstableNode,
    /// Two equal real eigenvalues.
    StableDegenerateNode,
    UnstableDegenerateNode,
    StableFocus,
    UnstableFocus,
    Centre,
    /// A zero eigenvalue: the linear part does not decide.
    Degenerate,
};

/// The eigenvalues of a Jacobian and the kind they give. Real eigenvalues are `first` ≥
/// `second`; a complex pair is re ± im·i with im > 0. A value smaller than a billionth of the
/// larger eigenvalue's size counts as zero (and is held as 0): the point is only known to
/// the accuracy of the search, and such a value is below the digits the report shows.
struct Equilibrium {
    EquilibriumKind kind = EquilibriumKind::Degenerate;
    bool complexPair = false;
    long double first = 0;
    long double second = 0;
    long double re = 0;
    long double im = 0;
};

/// The equilibrium of the Jacobian ((px, py), (qx, qy)), from the same discriminant
/// (px + qy)² − 4·(px·qy − py·qx) as the crossing search: below zero a complex pair.
Equilibrium classifyEquilibrium(long double px, long double py, long double qx, long double qy);

/// "Saddle", "Stable node", ... as the report names it.
const char* equilibriumName(EquilibriumKind kind);

/// The zero of the field (the one the crossing search used) that Newton's method reaches from
/// the point the search found, with the Jacobian there.
/// The search stops where the sum of squares of the field is within its accuracy of zero,
/// about a ten-thousandth of the amplitude away; a few Newton steps on (P, Q) themselves
/// take the point to the precision of the arithmetic. The point found is kept as it is when
/// the Jacobian is singular or undefined on the way, when the steps do not settle within 200,
/// or when they lead farther than a twentieth of the amplitude from it. `settledOnZero`,
/// when given, tells whether the steps settled or met a point where P and Q are 0 (the point
/// returned is then a zero of the field to the precision of the arithmetic). The variable
/// cells are as they were afterwards.
CrossingPoint refineCrossing(const CrossingField& crossing, VariableCells& cells, const PlotView& view,
                             const CrossingPoint& found, bool* settledOnZero = nullptr);

/// The status line's report of a crossing point: "Saddle at (3.14159, 0): eigenvalues 1, -1",
/// "Stable focus at (0, 0): eigenvalues -0.25 ± 0.968246i". Numbers as "%Lg" writes them,
/// with an ASCII minus; a coordinate closer to zero than a millionth of the view's
/// amplitude is written 0.
std::string equilibriumReport(const CrossingPoint& point, const PlotView& view);

} // namespace drovan
