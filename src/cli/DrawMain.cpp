// SPDX-License-Identifier: GPL-3.0-or-later
// drovan-cli-draw: every subcommand of drovan-cli, with the ones that draw; drovan-cli
// starts it for `run` and `fct render`.
#include "cli/FctCommand.h"
#include "cli/RunCommand.h"
#include "cli/core/CliMain.h"
#include "cli/core/ExprCommand.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    static constexpr drovan::cli::SubcommandEntry subcommands[] = {
        {"expr", drovan::cli::runExprCommand},
        {"fct", drovan::cli::runFctCommand},
        {"run", drovan::cli::runRunCommand},
    };
    return drovan::cli::runCli(args, subcommands);
}
