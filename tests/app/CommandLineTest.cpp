// SPDX-License-Identifier: GPL-3.0-or-later
// `drovan --help` and `drovan --version` answer on standard output, as drovan-cli does, and
// need no display: the program is started where a window could not open.
#include <QProcess>

#include <gtest/gtest.h>

namespace drovan {
namespace {

struct Answer {
    int status;
    QString out;
    QString err;
};

Answer runWithoutDisplay(const QStringList& arguments) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(DROVAN_EXECUTABLE), arguments);
    EXPECT_TRUE(program.waitForFinished(30000));
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

TEST(CommandLine, VersionAndHelpAnswerWithoutAWindow) {
    const Answer version = runWithoutDisplay({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, QStringLiteral("drovan " DROVAN_VERSION "\n"));
    EXPECT_EQ(version.err, QString());
    for (const char* option : {"--help", "-h"}) {
        const Answer help = runWithoutDisplay({QLatin1String(option), QStringLiteral("picture.fct")});
        EXPECT_EQ(help.status, 0) << option;
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: drovan [QT-OPTION]... [FILE]\n"))) << option;
        EXPECT_TRUE(help.out.contains(QStringLiteral("drovan(1)"))) << option;
        EXPECT_EQ(help.err, QString()) << option;
    }
}

// After "--" the words are file names; without a display the program then fails as any Qt
// program does, so the option was not taken as one.
TEST(CommandLine, AfterTheEndOfOptionsVersionIsAFileName) {
    const Answer answer = runWithoutDisplay({QStringLiteral("--"), QStringLiteral("--version")});
    EXPECT_NE(answer.status, 0);
    EXPECT_EQ(answer.out, QString());
}

} // namespace
} // namespace drovan
