// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a timed `drovan-cli expr` or `drovan-cli fct dump` start: the same engine and
// the same command, alone in a program linked with nothing else (no command line of
// subcommands, nothing of the toolkit). bench/floor-report.sh times `drovan-cli expr x`
// against `engine_alone expr x`, and `fct dump` the same way; the two print the same lines.
#include "cli/core/ExprCommand.h"
#include "cli/core/FctDump.h"

#include <iostream>
#include <span>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::span<const std::string_view> rest = std::span(args).subspan(args.empty() ? 0 : 1);
    if (!args.empty() && args[0] == "expr") return drovan::cli::runExprCommand(rest, std::cout, std::cerr);
    if (args.size() > 1 && args[0] == "fct" && args[1] == "dump")
        return drovan::cli::runFctDumpCommand(rest, std::cout, std::cerr);
    std::cerr << "usage: engine_alone expr FORMULA | engine_alone fct dump FILE\n";
    return 2;
}
