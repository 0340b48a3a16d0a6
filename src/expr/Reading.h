// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace drovan {

/// How typed text is read.
/// - Classic: a function name takes the rest of the product after it (sin(x)/x is sin(x/x)),
///   and the only named constant is pi. Function files and scripts are read this way.
/// - Standard: the same, except that a function name followed by a parenthesised group (spaces
///   between them allowed) applies to that group alone (sin(x)/x is (sin x)/x, sin(x)^2 is
///   (sin x)^2), and a lone "e" is Euler's number. An "e" between a digit or point and a
///   digit, point or sign ("1e3", "2.5e-3") looks like a decimal exponent, which is written
///   "E" here, and stays unreadable.
/// Every text the printer writes reads to the same tree both ways.
enum class Reading { Classic, Standard };

/// The extended value nearest Euler's number.
inline constexpr long double EulerNumber = 2.71828182845904523536L;

/// The standard reading of text spelled out for the classic one: every call of a function on
/// a parenthesised group is enclosed in parentheses of its own, and every "e" that stands for
/// Euler's number becomes its digits. The listed variables are the names the text may use.
std::string standardAsClassic(std::string_view text, std::span<const Variable* const> list);

/// The length of the longest beginning of text that the reading can still complete to a
/// formula without an error: text itself when the text reads; otherwise a reading fails
/// just after it (for "2*q+x", after "2*"; for "sin(", after "sin(": an argument and a ")"
/// would complete it).
std::size_t readableLength(std::string_view text, std::span<const Variable* const> list, Reading reading);

} // namespace drovan
