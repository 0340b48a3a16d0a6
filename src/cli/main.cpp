// SPDX-License-Identifier: GPL-3.0-or-later
// drovan-cli: formulas and function files without the toolkit, so that they start at once;
// the commands that draw run in drovan-cli-draw, which this program becomes for them.
#include "cli/core/CliMain.h"
#include "cli/core/ExprCommand.h"
#include "cli/core/FctDump.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (drovan::cli::needsDrawing(args)) return drovan::cli::runDrawingHalf(argv);
    static constexpr drovan::cli::SubcommandEntry subcommands[] = {
        {"expr", drovan::cli::runExprCommand},
        {"fct", drovan::cli::runFctDumpCommand},
    };
    return drovan::cli::runCli(args, subcommands);
}
