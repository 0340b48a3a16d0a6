// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpWindows.h"
#include "app/MainWindow.h"
#include "app/Translations.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* Usage = "usage: drovan [QT-OPTION]... [FILE]\n"
                              "       drovan --help | --version\n"
                              "\n"
                              "The Drovan curve plotter: opens its window, and FILE (a function file,\n"
                              "*.fct) in it when one is named. See drovan(1).\n";

/// `--help` and `--version` are answered on standard output before anything of Qt starts, so
/// that they need no display; the number is the program's exit status. Nothing otherwise.
int answerWithoutWindow(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) return -1;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("drovan " DROVAN_VERSION);
            return 0;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (const int status = answerWithoutWindow(argc, argv); status >= 0) return status;
    QApplication application(argc, argv);
    // QApplication takes the user's locale, also for C's number conversions; formulas, files
    // and the panel's texts are written and read with a decimal point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    // The class of the window (StartupWMClass in the desktop entry) and the entry's name.
    QApplication::setApplicationName(QStringLiteral("Drovan"));
    QApplication::setApplicationVersion(QStringLiteral(DROVAN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.drovan.Drovan"));
    QApplication::setWindowIcon(drovan::applicationIcon());
    // The menus and dialogs in the user's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
    drovan::Translations translations;
    translations.install(QLocale());
    drovan::MainWindow window;
    // DROVAN_SCREENSHOT=file.png saves the first painted window into that file and quits: the
    // screenshot test and the README's picture use it. Without the variable nothing changes.
    const QString screenshot = qEnvironmentVariable("DROVAN_SCREENSHOT");
    if (!screenshot.isEmpty()) window.screenshotAfterFirstPaint(screenshot);
    window.show();
    // A file named on the command line (as a file manager starts the program) is opened once
    // the window is up, so that "Invalid file." has its window.
    // The arguments Qt left, as bytes: a name that is not UTF-8 still names its file.
    const std::vector<std::string> arguments(argv, argv + argc);
    QTimer::singleShot(0, &window, [&window, &arguments] { window.openAtStart(arguments); });
    return application.exec();
}
