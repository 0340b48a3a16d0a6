// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/TotalDerivative.h"

#include "expr/Builders.h"
#include "expr/Derivative.h"

namespace drovan {

namespace {

// (Dalong + Dr·radial) + Da·angular, with radial = ∂r/∂along and angular = ∂a/∂along.
ExprTree chainRule(const ExprNode& f, const PlaneVariables& vars, const Variable& along, ExprTree radial,
                   ExprTree angular) {
    // Each partial holds the other variables fixed, so this one sees only where f names x or y
    // itself. For f = x·r along x the parts are r, x and 0, and the sum is worth r + x·(x/r).
    ExprTree dAlong = derivative(f, along);
    ExprTree dr = derivative(f, vars.r);
    ExprTree da = derivative(f, vars.a);
    ExprTree p1 = makeMul(std::move(da), std::move(angular));
    ExprTree p2 = makeMul(std::move(dr), std::move(radial));
    return makeAdd(makeAdd(std::move(dAlong), std::move(p2)), std::move(p1));
}

ExprTree rSquared(const PlaneVariables& vars) {
    return makeMul(makeVariable(vars.r), makeVariable(vars.r));
}

} // namespace

// The result still reads r and a besides x and y, so all four cells must describe the same point
// when it is evaluated.
ExprTree deriveTotalX(const ExprNode& f, const PlaneVariables& vars) {
    ExprTree radial = makeDiv(makeVariable(vars.x), makeVariable(vars.r));
    // At (3, 4), where r = 5, radial is 3/5 = 0.6 and angular is -4/25 = -0.16.
    ExprTree angular = makeDiv(makeNeg(makeVariable(vars.y)), rSquared(vars));
    return chainRule(f, vars, vars.x, std::move(radial), std::move(angular));
}

ExprTree deriveTotalY(const ExprNode& f, const PlaneVariables& vars) {
    ExprTree radial = makeDiv(makeVariable(vars.y), makeVariable(vars.r));
    // No negation here, since the angle grows with y where x is positive: at (3, 4) this is 3/25 =
    // 0.12.
    ExprTree angular = makeDiv(makeVariable(vars.x), rSquared(vars));
    return chainRule(f, vars, vars.y, std::move(radial), std::move(angular));
}

} // namespace drovan
