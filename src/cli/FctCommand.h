// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/core/FctDump.h"

#include <ostream>
#include <span>
#include <string_view>

namespace drovan::cli {

/// drovan-cli fct dump FILE | fct render FILE [--size WxH] -o OUT, given the arguments after
/// "fct". Returns the exit status.
int runFctCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace drovan::cli
