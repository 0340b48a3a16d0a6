// SPDX-License-Identifier: GPL-3.0-or-later
#include "functions/DirectionField.h"

#include "expr/Builders.h"
#include "expr/TotalDerivative.h"
#include "functions/FunctionDef.h"

namespace drovan {

// Turns a function's trees into the direction field its curves follow. functionClassCode chooses
// the kind from the nature and, for first-order equations, the equation kind; buildDirectionField
// then sets P and Q for that kind, and deriveField differentiates both. The result of
// buildDirectionField can be empty, so it is tested before it goes to deriveField, which
// dereferences both trees.
FieldKind functionClassCode(const FunctionDef& function) {
    if (function.nature == DiffEqOrder1 && function.diffEqKind() == DiffEqKind::SlopeY) return SlopeYField;
    if (function.nature == DiffEqOrder1 && function.diffEqKind() == DiffEqKind::SlopeX) return SlopeXField;
    if (function.nature == LevelCurve) return LevelField;
    if (function.nature == LevelGradient) return GradientField;
    if (function.nature == DiffEqOrder1 && function.diffEqKind() == DiffEqKind::System) return SystemField;
    return NoField;
}

DirectionField buildDirectionField(const FunctionDef& function, FieldKind kind) {
    DirectionField field;
    // All three trees are required for each kind, even where only the expression is used.
    if (!function.expression || !function.derivative1 || !function.derivative2) return field;
    switch (kind) {
    case SlopeYField:
        field.m_ownedP = makeConstant(1);
        field.m_p = field.m_ownedP.get();
        field.m_q = function.expression.get();
        break;
    case SlopeXField:
        field.m_p = function.expression.get();
        field.m_ownedQ = makeConstant(1);
        field.m_q = field.m_ownedQ.get();
        break;
    case LevelField:
        // Along (-df/dy, df/dx) the change of f is -fy*fx + fx*fy = 0, so the path stays on one
        // level. For derivatives (2, 0) the direction is (0, 2), at right angles to the gradient.
        field.m_ownedP = makeNeg(*function.derivative2);
        field.m_p = field.m_ownedP.get();
        field.m_q = function.derivative1.get();
        break;
    case GradientField:
        field.m_p = function.derivative1.get();
        field.m_q = function.derivative2.get();
        break;
    case SystemField:
        // The expression of a system is a list, its items numbered from 1; both are borrowed from
        // the function.
        field.m_p = &listItem(*function.expression, 1);
        field.m_q = &listItem(*function.expression, 2);
        break;
    // Both pointers stay null, so the field tests false.
    default:
        break;
    }
    return field;
}

FieldJacobian deriveField(const DirectionField& field, const VariableCells& cells) {
    const PlaneVariables plane = cells.plane();
    // The order must follow the members of FieldJacobian: px, py, qx, qy.
    return {deriveTotalX(*field.p(), plane), deriveTotalY(*field.p(), plane), deriveTotalX(*field.q(), plane),
            deriveTotalY(*field.q(), plane)};
}

} // namespace drovan
