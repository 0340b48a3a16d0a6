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

/// Total derivative of f with respect to x, through r and a by the chain rule.
ExprTree deriveTotalX(const ExprNode& f, const PlaneVariables& vars);
/// Total derivative of f with respect to y, through r and a by the chain rule.
ExprTree deriveTotalY(const ExprNode& f, const PlaneVariables& vars);

} // namespace drovan
