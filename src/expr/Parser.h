// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"
#include "expr/Reading.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace drovan {

/// Deepest nesting of sub-texts the parser follows. Each split at an operator, prefix minus,
/// function call or root opens one level; a sub-text that would be parsed deeper becomes a
/// NodeError node in its place, so 600 nested "-", "sin" or "x^" give a tree whose error
/// sits at that depth. The bound keeps the recursion of the parser and of every walk over
/// its trees within the stack, and keeps a 65535-character text from a function file from
/// being rewritten 32767 times over. A 249-character formula needs at most 250 levels.
inline constexpr int MaxParseDepth = 512;

/// How the parser reads a text and goes about its work.
struct ParseOptions {
    /// Which reading of the text: classic unless told (function files are always classic).
    Reading reading = Reading::Classic;
    /// The result never depends on this one. The parser skips steps that it knows would leave
    /// a piece of text unchanged, keeps the matches of long groups for the pieces cut from a
    /// text, and splits chains of products from their operators alone. Off, it takes every
    /// step over every piece as the algorithm states it: the reference that the shortcuts are
    /// tested against.
    bool shortcuts = true;
    /// Named values a formula may use wherever it may use a number, read as variables are (a
    /// read of the parameter's cell). They are looked for after the listed variables, pi and
    /// inf, and in a text without spaces, so that they never take the letters of another name;
    /// the nodes' varCount stays the count of the listed variables.
    std::span<const Variable* const> parameters = {};
};

/// Parses formula text over the listed variables (first listed name wins). Never fails:
/// unreadable pieces become NodeError nodes (see hasError). The text ends at its first NUL,
/// if it holds one. Every node made carries varCount = list.size(). Besides pi, the name
/// "inf" is a constant: the undefined value, which the printer writes so.
ExprTree parseExpression(std::string_view text, std::span<const Variable* const> list,
                         ParseOptions options = {});

/// Length of the function name (sin, atg, arcsin, ...) that starts at position p of text, or 0.
std::size_t functionNameLength(std::string_view text, std::size_t p);

} // namespace drovan
