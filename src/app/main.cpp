// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include <QApplication>
#include <QTimer>

#include <clocale>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // QApplication takes the user's locale, also for C's number conversions; formulas, files
    // and the panel's texts are written and read with a decimal point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QLatin1String(drovan::ApplicationName));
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
