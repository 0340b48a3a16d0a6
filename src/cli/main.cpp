// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliArguments.h"
#include "cli/ExprCommand.h"
#include "cli/FctCommand.h"
#include "cli/RunCommand.h"

#include <iostream>
#include <span>
#include <string_view>
#include <vector>

namespace {

using Subcommand = int (*)(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

struct SubcommandEntry {
    std::string_view name;
    Subcommand run;
    /// What `drovan-cli NAME --help` prints.
    std::string_view help;
};

constexpr SubcommandEntry subcommands[] = {
    {"expr", drovan::cli::runExprCommand,
     "usage: drovan-cli expr [--vars LIST] [--set NAME=VALUE]... [--derive NAME]... [--total]\n"
     "                       [--sweep NAME=FROM:TO:COUNT] [--] FORMULA\n"
     "\n"
     "Parses FORMULA, prints it back and evaluates it, one \"key: value\" line each.\n"
     "  --vars LIST        the parser's variables, comma-separated from x, y, r, a, t\n"
     "                     (default x,y,r,a,t)\n"
     "  --set NAME=VALUE   the variable cell NAME before evaluation (each starts at 0)\n"
     "  --derive NAME      also the derivative with respect to NAME (repeatable)\n"
     "  --total            also the total derivatives through r and a\n"
     "  --sweep NAME=FROM:TO:COUNT\n"
     "                     evaluates COUNT times with NAME from FROM towards TO, and\n"
     "                     prints the count, the defined values, their sum, min and max\n"
     "  --                 ends the options (a FORMULA that begins with -)\n"
     "  -h, --help         this text\n"},
    {"fct", drovan::cli::runFctCommand,
     "usage: drovan-cli fct dump FILE\n"
     "       drovan-cli fct render FILE [--size WxH] -o OUT\n"
     "\n"
     "dump prints a function file as text; render draws its picture (default 580x440)\n"
     "into OUT, a .bmp bitmap or a .png image.\n"},
    {"run", drovan::cli::runRunCommand,
     "usage: drovan-cli run SCRIPT|-\n"
     "\n"
     "Replays window commands from SCRIPT (- for standard input), one a line, and prints\n"
     "what the window says. The commands are listed in drovan-cli(1).\n"},
};

/// True when the arguments ask for help before "--" ends the options.
bool asksForHelp(std::span<const std::string_view> args) {
    for (const std::string_view arg : args) {
        if (arg == "--") return false;
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

constexpr std::string_view Usage =
    "usage: drovan-cli expr [--vars LIST] [--set NAME=VALUE]... [--derive NAME]... [--total]\n"
    "                       [--sweep NAME=FROM:TO:COUNT] [--] FORMULA\n"
    "       drovan-cli fct dump FILE\n"
    "       drovan-cli fct render FILE [--size WxH] -o OUT\n"
    "       drovan-cli run SCRIPT|-\n"
    "       drovan-cli [SUBCOMMAND] --help | --version\n"
    "\n"
    "The engine of the Drovan curve plotter without a display: expr checks, evaluates and\n"
    "derives a formula; fct prints or renders a function file; run replays window commands\n"
    "from a script. See drovan-cli(1).\n";

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) {
        std::cerr << "drovan-cli: missing subcommand (expr, fct or run)\n";
        return drovan::cli::ExitUsage;
    }
    if (args.front() == "--help" || args.front() == "-h") {
        std::cout << Usage;
        return drovan::cli::ExitSuccess;
    }
    if (args.front() == "--version") {
        std::cout << "drovan-cli " DROVAN_VERSION "\n";
        return drovan::cli::ExitSuccess;
    }
    for (const SubcommandEntry& entry : subcommands) {
        if (entry.name != args.front()) continue;
        const std::span<const std::string_view> rest = std::span(args).subspan(1);
        if (asksForHelp(rest)) {
            std::cout << entry.help;
            return drovan::cli::ExitSuccess;
        }
        return entry.run(rest, std::cout, std::cerr);
    }
    std::cerr << "drovan-cli: unknown subcommand '" << args.front() << "'\n";
    return drovan::cli::ExitUsage;
}
