// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"

namespace drovan {

/// The four variables a level-curve function is written in; r and a are the polar
/// coordinates of (x, y).
struct PlaneVariables {
    const Variable& x;
    const Variable& y;
    const Variable& r;
    const Variable& a;
};

/// Total derivative of f with respect to x, through r and a by the chain rule:
/// (Dx + Dr·(x/r)) + Da·((−y)/(r·r)), simplified as it is built; undefined where r = 0.
/// Each of the three partial derivatives has its own node budget; one that runs out of it is
/// the undefined constant, which stays in the sum (no rule drops it), so the whole tree then
/// evaluates to UndefinedValue everywhere.
ExprTree deriveTotalX(const ExprNode& f, const PlaneVariables& vars);
/// Total derivative of f with respect to y: (Dy + Dr·(y/r)) + Da·(x/(r·r)), likewise.
ExprTree deriveTotalY(const ExprNode& f, const PlaneVariables& vars);

} // namespace drovan
