// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"

#include <cstddef>

namespace drovan {

/// How many nodes one derivative may build, temporaries included. A 249-character formula
/// needs well under a hundredth of it; past it the derivative is a constant holding
/// UndefinedValue, so that deriving any text ends quickly and in bounded memory.
inline constexpr std::size_t DerivativeNodeBudget = 2'000'000;

/// The derivative of f with respect to v, simplified as it is built.
ExprTree derivative(const ExprNode& f, const Variable& v);

} // namespace drovan
