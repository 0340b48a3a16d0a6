// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/core/CliMain.h"

#include "cli/core/CliArguments.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

namespace drovan::cli {

namespace {

// Decides what one command line does. The program's main first asks needsDrawing; when that is
// true, runDrawingHalf tries to become another program and comes back only on failure. Otherwise
// runCli answers --help and --version itself, or passes the remaining arguments to the table entry
// whose name matches the first one. Help for a single subcommand is answered here as well, before
// that subcommand's function sees its arguments. Nothing is kept between calls: each outcome is an
// exit status.
constexpr std::string_view Usage =
    "usage: drovan-cli expr [--vars LIST] [--set NAME=VALUE]... [--derive NAME]... [--total]\n"
    "                       [--sweep NAME=FROM:TO:COUNT] [--syntax standard|classic] [--] FORMULA\n"
    "       drovan-cli fct dump FILE\n"
    "       drovan-cli fct render FILE [--size WxH] -o OUT\n"
    "       drovan-cli run SCRIPT|-\n"
    "       drovan-cli [SUBCOMMAND] --help | --version\n"
    "\n"
    "The engine of the Drovan curve plotter without a display: expr checks, evaluates and\n"
    "derives a formula; fct prints or renders a function file; run replays window commands\n"
    "from a script. See drovan-cli(1).\n";

// Tied to a SubcommandEntry only by its name, which must be spelled as in the table given to
// runCli.
struct SubcommandHelp {
    std::string_view name;
    std::string_view text;
};

// What `drovan-cli NAME --help` prints.
constexpr SubcommandHelp helps[] = {
    {"expr", "usage: drovan-cli expr [--vars LIST] [--set NAME=VALUE]... [--derive NAME]... [--total]\n"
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
    {"fct", "usage: drovan-cli fct dump FILE\n"
            "       drovan-cli fct render FILE [--size WxH] -o OUT\n"
            "\n"
            "dump prints a function file as text; render draws its picture (default 580x440)\n"
            "into OUT, a .bmp bitmap or a .png image.\n"},
    {"run", "usage: drovan-cli run SCRIPT|-\n"
            "\n"
            "Replays window commands from SCRIPT (- for standard input), one a line, and prints\n"
            "what the window says. The commands are listed in drovan-cli(1).\n"},
};

// True when the arguments ask for help before "--" ends the options.
bool asksForHelp(std::span<const std::string_view> args) {
    // The first of these words decides: `expr -- -h` gives false, so -h can be a formula, while
    // `expr x -h` gives true although a formula came first.
    for (const std::string_view arg : args) {
        if (arg == "--") return false;
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

// The folder of the running program, from the kernel's link to it (not from argv[0], which
// the caller chooses).
std::string ownFolder() {
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // failure returns -1, and the caller then gets an empty folder.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string self(path, static_cast<std::size_t>(n));
    const std::size_t slash = self.rfind('/');
    // /usr/bin/drovan-cli gives /usr/bin, without the final slash.
    return slash == std::string::npos ? std::string() : self.substr(0, slash);
}

} // namespace

int runCli(std::span<const std::string_view> args, std::span<const SubcommandEntry> table) {
    // Settled first because front() below needs at least one argument.
    if (args.empty()) {
        std::cerr << "drovan-cli: missing subcommand (expr, fct or run)\n";
        return ExitUsage;
    }
    if (args.front() == "--help" || args.front() == "-h") {
        std::cout << Usage;
        return ExitSuccess;
    }
    if (args.front() == "--version") {
        std::cout << "drovan-cli " DROVAN_VERSION "\n";
        return ExitSuccess;
    }
    for (const SubcommandEntry& entry : table) {
        if (entry.name != args.front()) continue;
        // A table entry without a text in helps falls through to its own function, with the help
        // flag still among its arguments.
        if (asksForHelp(args.subspan(1)))
            for (const SubcommandHelp& help : helps)
                if (help.name == entry.name) {
                    std::cout << help.text;
                    return ExitSuccess;
                }
        // The subcommand's name is cut off: for `fct dump a.fct` the function receives "dump" and
        // "a.fct".
        return entry.run(args.subspan(1), std::cout, std::cerr);
    }
    std::cerr << "drovan-cli: unknown subcommand '" << args.front() << "'\n";
    return ExitUsage;
}

bool needsDrawing(std::span<const std::string_view> args) {
    if (args.empty()) return false;
    if (args.front() == "run") return true;
    // A bare `fct` and `fct --help` give true like `fct render`, so main reaches runFctDumpCommand
    // only with "dump" as its first argument.
    return args.front() == "fct" && !(args.size() > 1 && args[1] == "dump");
}

int runDrawingHalf(char** argv) {
    const std::string folder = ownFolder();
    int reason = ENOENT;
    if (!folder.empty()) {
        // execv does not return on success, so the neighbour in the same folder wins and the
        // second path, also relative to that folder, is tried only after the first has failed.
        for (const char* relative : {"drovan-cli-draw", DROVAN_DRAWING_HALF}) {
            const std::string path = folder + "/" + relative;
            ::execv(path.c_str(), argv);
            // Keeps the more telling error: EACCES on the first path is still reported when the
            // second path does not exist.
            if (errno != ENOENT) reason = errno;
        }
    }
    std::cerr << "drovan-cli: cannot start drovan-cli-draw, which runs the drawing commands: "
              << std::strerror(reason) << '\n';
    return ExitFailure;
}

} // namespace drovan::cli
