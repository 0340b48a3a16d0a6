// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace drovan::cli {

/// drovan-cli expr [--vars LIST] [--set NAME=VALUE]... [--derive NAME]... [--total]
/// [--sweep NAME=FROM:TO:COUNT] FORMULA, given the arguments after "expr". Parses the
/// formula, prints it back and evaluates it, its derivatives and the sweep, one
/// "key: value" line each on `out`. Returns the exit status.
int runExprCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace drovan::cli
