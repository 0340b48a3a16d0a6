// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>

#include <clocale>

#include <gtest/gtest.h>

// The smooth picture writes its labels in the system's UI font, which needs an application
// (on the offscreen platform: no display). It takes the user's locale; formulas and files
// keep the decimal point.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
