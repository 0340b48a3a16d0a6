// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"

#include <string>

namespace drovan {

/// Formula text of a tree, in a form the parser reads back to the same tree: with the
/// parentheses its splitting and its reading of function arguments need. Runs of sums and
/// differences come back grouped as the parser groups them (x+y-t as x+(y-t)), constants to
/// 18 digits, and those in exponent form as "E" formulas (1E-05 as 1E(-5)).
std::string printExpression(const ExprNode& tree);
/// A constant as "%.18Lg" writes it, with exponent forms the parser reads back (1E-05, 1.5E20).
std::string formatNumber(long double x);

} // namespace drovan
