// SPDX-License-Identifier: GPL-3.0-or-later
// drovan-cli-draw: every subcommand of drovan-cli, with the ones that draw; drovan-cli
// starts it for `run` and `fct render`.
#include "cli/FctCommand.h"
#include "cli/RunCommand.h"
#include "cli/core/CliMain.h"
#include "cli/core/ExprCommand.h"

#include <QGuiApplication>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // The smooth pictures of a script (png, svg) write their numbers in the system's UI font,
    // which needs Qt's fonts: an application on the offscreen platform, no display. Qt takes
    // the user's locale; the program keeps the C locale it started in, so that numbers are
    // read and written with a decimal point.
    std::unique_ptr<QGuiApplication> fonts;
    static int qtArgc = 1;
    static char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    if (!args.empty() && args.front() == "run" && qtArgv[0] != nullptr) {
        // What the script prints is an interface: Qt's own notes stay out of it.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        fonts = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
        std::setlocale(LC_ALL, "C");
    }
    static constexpr drovan::cli::SubcommandEntry subcommands[] = {
        {"expr", drovan::cli::runExprCommand},
        {"fct", drovan::cli::runFctCommand},
        {"run", drovan::cli::runRunCommand},
    };
    return drovan::cli::runCli(args, subcommands);
}
