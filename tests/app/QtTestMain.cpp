// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QFile>

#include <clocale>
#include <unistd.h>

#include <gtest/gtest.h>

// The widget tests need one QApplication for the whole run. ctest sets the offscreen
// platform; listing the tests at build time happens without it, so it is the default here.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user's settings (the recent files) stay out of reach of the tests, and each test
    // process has its own: ctest runs them side by side.
    const QString settings = QDir::tempPath() + QStringLiteral("/drovan-qttest-settings-%1").arg(getpid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings));
    QApplication application(argc, argv);
    // QApplication takes the user's locale, also for C's number conversions; formulas, files
    // and the panel's texts are written and read with a decimal point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    QDir(settings).removeRecursively();
    return result;
}
