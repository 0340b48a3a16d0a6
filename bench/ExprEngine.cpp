// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a timed `drovan-cli expr` start: the same engine and the same command, alone
// in a program linked with nothing else (no command line of subcommands, nothing of the
// toolkit). bench/floor-report.sh times `drovan-cli expr x` against `expr_engine x`; the
// two print the same lines.
#include "cli/core/ExprCommand.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return drovan::cli::runExprCommand(args, std::cout, std::cerr);
}
