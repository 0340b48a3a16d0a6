// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"
#include "expr/VariableCells.h"

#include <cstdint>

namespace drovan {

struct FunctionDef;

/// The direction fields (P, Q) whose integral curves a point-initiated function draws,
/// numbered as the function class code numbers the functions.
enum FieldKind : std::uint8_t {
    SlopeYField = 0,   ///< "Rect y'(x,y)": (1, f)
    SlopeXField = 1,   ///< "Rect x'(y,x)": (f, 1)
    LevelField = 2,    ///< level curves of f: (−∂f/∂y, ∂f/∂x)
    GradientField = 3, ///< gradient lines of f: (∂f/∂x, ∂f/∂y)
    SystemField = 4,   ///< "Rect x',y' (x,y)": (P, Q) of the pair
    NoField = 255,     ///< any other function
};

/// The function class code: the field kind of a point-initiated function, or NoField.
FieldKind functionClassCode(const FunctionDef& function);

/// The trees P and Q of a field. A tree taken from the function is borrowed; one built here
/// (the constant 1, the negated derivative) is owned and released with the field.
class DirectionField {
  public:
    DirectionField() = default;
    DirectionField(DirectionField&&) noexcept = default;
    DirectionField& operator=(DirectionField&&) noexcept = default;

    /// Null for NoField, or when the function has no trees.
    const ExprNode* p() const { return m_p; }
    const ExprNode* q() const { return m_q; }
    explicit operator bool() const { return m_p != nullptr && m_q != nullptr; }

  private:
    friend DirectionField buildDirectionField(const FunctionDef& function, FieldKind kind);
    ExprTree m_ownedP;
    ExprTree m_ownedQ;
    const ExprNode* m_p = nullptr;
    const ExprNode* m_q = nullptr;
};

/// P and Q of the function for that field kind (its function class code). The function must
/// outlive the field.
DirectionField buildDirectionField(const FunctionDef& function, FieldKind kind);

/// The four partial derivatives of a field, total through r and a.
struct FieldJacobian {
    ExprTree px;
    ExprTree py;
    ExprTree qx;
    ExprTree qy;
};
FieldJacobian deriveField(const DirectionField& field, const VariableCells& cells);

} // namespace drovan
