// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"

namespace drovan {

// Simplifying builders: they fold constants and drop neutral operands one level at a time.
// The arguments are left unchanged; the result shares no node with them.
ExprTree makeNeg(const ExprNode& a);
ExprTree makeAdd(const ExprNode& a, const ExprNode& b);
ExprTree makeSub(const ExprNode& a, const ExprNode& b);
ExprTree makeMul(const ExprNode& a, const ExprNode& b);
ExprTree makeDiv(const ExprNode& a, const ExprNode& b);
ExprTree makePow(const ExprNode& a, const ExprNode& b);

} // namespace drovan
