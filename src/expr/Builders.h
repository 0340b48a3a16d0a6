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

// The same builders on operands the caller gives up (all non-null): the result reuses their
// nodes instead of copying them, and what the rules drop is released. The derivative builds
// with these, so that a derived subtree is not copied again at every level above it.
ExprTree makeNeg(ExprTree a);
ExprTree makeAdd(ExprTree a, ExprTree b);
ExprTree makeSub(ExprTree a, ExprTree b);
ExprTree makeMul(ExprTree a, ExprTree b);
ExprTree makeDiv(ExprTree a, ExprTree b);
ExprTree makePow(ExprTree a, ExprTree b);

} // namespace drovan
