// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliArguments.h"
#include "cli/ExprCommand.h"
#include "cli/FctCommand.h"
#include "cli/RunCommand.h"

#include <QGuiApplication>

#include <clocale>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace {

using Subcommand = int (*)(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

struct SubcommandEntry {
    std::string_view name;
    Subcommand run;
};

constexpr SubcommandEntry subcommands[] = {
    {"expr", drovan::cli::runExprCommand},
    {"fct", drovan::cli::runFctCommand},
    {"run", drovan::cli::runRunCommand},
};

constexpr std::string_view Usage =
    "usage: drovan-cli expr [--vars LIST] [--set NAME=VALUE]... [--derive NAME]... [--total]\n"
    "                       [--sweep NAME=FROM:TO:COUNT] [--] FORMULA\n"
    "       drovan-cli fct dump FILE\n"
    "       drovan-cli fct render FILE [--size WxH] -o OUT\n"
    "       drovan-cli run SCRIPT|-\n"
    "       drovan-cli --help | --version\n"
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
    // The smooth pictures of a script (png, svg) write their numbers in the system's UI font,
    // which needs Qt's fonts: an application on the offscreen platform, no display. Qt takes
    // the user's locale; the program keeps the C locale it started in, so that numbers are
    // read and written with a decimal point.
    std::unique_ptr<QGuiApplication> fonts;
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    if (args.front() == "run") {
        // What the script prints is an interface: Qt's own notes stay out of it.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        fonts = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
        std::setlocale(LC_ALL, "C");
    }
    for (const SubcommandEntry& entry : subcommands)
        if (entry.name == args.front()) return entry.run(std::span(args).subspan(1), std::cout, std::cerr);
    std::cerr << "drovan-cli: unknown subcommand '" << args.front() << "'\n";
    return drovan::cli::ExitUsage;
}
