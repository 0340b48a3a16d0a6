// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QStandardPaths>

#include <clocale>

#include <gtest/gtest.h>

// The widget tests need one QApplication for the whole run. ctest sets the offscreen
// platform; listing the tests at build time happens without it, so it is the default here.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The user's settings (the recent files) stay out of reach of the tests.
    QStandardPaths::setTestModeEnabled(true);
    // QApplication takes the user's locale, also for C's number conversions; formulas, files
    // and the panel's texts are written and read with a decimal point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
