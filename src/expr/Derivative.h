// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"

#include <cstddef>

namespace drovan {

/// How many nodes one derivative may build, temporaries included: every copy of a piece of f
/// counts node by node and every simplifying step counts as two nodes. The derivative of a
/// product of n factors has about n²/2 nodes, so a long enough formula can ask for any amount;
/// past the budget the whole derivative is a constant holding UndefinedValue, so that deriving
/// any text ends quickly and in bounded memory (about the budget's nodes, some 160 MB, at the
/// most).
/// A 249-character formula needs a few per cent of it at most: x*x*…*x with 125 factors
/// builds about 16,500 nodes, x^x^…^x with 125 levels about 48,000.
inline constexpr std::size_t DerivativeNodeBudget = 2'000'000;

/// The derivative of f with respect to v, simplified as it is built. A variable node stands
/// for v when it has v's name and v's cell.
ExprTree derivative(const ExprNode& f, const Variable& v);

} // namespace drovan
