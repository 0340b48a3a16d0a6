// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"

#include <span>
#include <string_view>

namespace drovan {

/// Deepest nesting of sub-texts the parser follows; a piece nested deeper becomes a NodeError.
/// A 249-character formula never comes near it.
inline constexpr int MaxParseDepth = 512;

/// Parses formula text over the listed variables. Never fails: unreadable pieces become
/// NodeError nodes (see hasError).
ExprTree parseExpression(std::string_view text, std::span<const Variable* const> list);

} // namespace drovan
