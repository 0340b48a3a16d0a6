// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"

namespace drovan {

/// The value of the tree for the current contents of its variable cells; every failure is
/// UndefinedValue. Allocates nothing.
long double evaluate(const ExprNode& node);

} // namespace drovan
