// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"
#include "functions/FunctionDef.h"

namespace drovan {

/// The stored point that trace mode highlights: where the XOR marker cross stands, and the
/// curve (function and index) that "Delete curve under cursor" removes.
struct TraceHighlight {
    long double x = UndefinedValue;
    long double y = UndefinedValue;
    FunctionDef* function = nullptr;
    int curveIndex = -1;

    /// The marker cross stands on the window.
    bool shown() const { return x != UndefinedValue && y != UndefinedValue; }
    bool hasCurve() const { return function != nullptr && curveIndex != -1; }
    /// Forgets the point and its curve.
    void forget() { *this = TraceHighlight{}; }
    /// Forgets everything when the highlighted curve belongs to that function; true when it did.
    bool forgetIfOn(const FunctionDef& owner) {
        if (function != &owner) return false;
        forget();
        return true;
    }
};

} // namespace drovan
