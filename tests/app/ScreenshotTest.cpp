// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a virtual X server: it saves its first painted window through its
// DROVAN_SCREENSHOT hook, and the picture must show the panel, the status line and the axes.
#include "view/PlotView.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace drovan {
namespace {

/// An Xvfb server on a display number it picked itself (-displayfd), stopped with the object.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) return;
        m_server.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                 QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                 QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_server.waitForStarted(10000)) return;
        while (!m_server.canReadLine() && m_server.waitForReadyRead(10000)) {
        }
        const QByteArray line = m_server.readLine().trimmed();
        bool ok = false;
        line.toInt(&ok);
        if (ok) m_name = QStringLiteral(":") + QString::fromLatin1(line);
    }
    ~VirtualDisplay() {
        if (m_server.state() == QProcess::NotRunning) return;
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) m_server.kill();
        m_server.waitForFinished(5000);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    static bool available() { return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(); }
    /// ":N", or empty when the server did not start.
    const QString& name() const { return m_name; }
    QString errors() { return QString::fromLocal8Bit(m_server.readAllStandardError()); }

  private:
    QProcess m_server;
    QString m_name;
};

QRgb at(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xffffffu;
}

constexpr QRgb Black = 0x000000u;
constexpr QRgb Yellow = 0xffff00u;

TEST(Screenshot, TheProgramShowsPanelStatusLineAndAxes) {
    if (!VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << display.errors().toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("drovan.png"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DROVAN_SCREENSHOT"), path);
    // Under the sanitizers, the D-Bus library that the X11 platform plugin loads keeps a buffer
    // to the end; that is not ours to report.
    const QString suppressions = dir.filePath(QStringLiteral("lsan.supp"));
    QFile suppressionFile(suppressions);
    ASSERT_TRUE(suppressionFile.open(QIODevice::WriteOnly));
    suppressionFile.write("leak:libdbus-1.so\n");
    suppressionFile.close();
    if (!environment.contains(QStringLiteral("LSAN_OPTIONS")))
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions=%1:print_suppressions=0").arg(suppressions));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(DROVAN_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished(5000);
        FAIL() << "drovan did not quit after its screenshot";
    }
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    const QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    const int width = shot.width();
    const int height = shot.height();
    ASSERT_GT(width, 600);
    ASSERT_GT(height, 400);

    // The window is the menu bar, then the client area. Right of the panel, the client area is
    // the status strip, STATUS_HEIGHT rows, then the black plot.
    int firstBlack = 0;
    while (firstBlack < height && at(shot, width - 5, firstBlack) != Black)
        ++firstBlack;
    const int menuHeight = firstBlack - STATUS_HEIGHT;
    ASSERT_GT(menuHeight, 10);
    ASSERT_LT(menuHeight, 80);

    // The panel: its background colour left of the controls over the whole height, and below
    // the last control across the whole width of the panel.
    const QRgb panel = at(shot, 1, menuHeight + 1);
    EXPECT_NE(panel, Black);
    for (int y = menuHeight; y < height; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(at(shot, x, y), panel) << x << "," << y;
    for (int y = menuHeight + 360; y < height; ++y)
        for (int x = 0; x < PANEL_WIDTH; ++x)
            ASSERT_EQ(at(shot, x, y), panel) << x << "," << y;

    // The status line: the panel colour at its right end, its text at its left end.
    for (int y = menuHeight; y < menuHeight + STATUS_HEIGHT; ++y)
        for (int x = width - 100; x < width; ++x)
            ASSERT_EQ(at(shot, x, y), panel) << x << "," << y;
    int textPixels = 0;
    for (int y = menuHeight; y < menuHeight + STATUS_HEIGHT; ++y)
        for (int x = PANEL_WIDTH; x < PANEL_WIDTH + 300; ++x)
            textPixels += at(shot, x, y) != panel;
    EXPECT_GT(textPixels, 50);

    // The plot: black, with the yellow axes crossing at the view centre.
    const int clientHeight = height - menuHeight;
    const int originX = std::max(width / 2 + PANEL_WIDTH / 2, PANEL_WIDTH + 1);
    const int originY = menuHeight + std::max(clientHeight / 2 + STATUS_HEIGHT / 2, STATUS_HEIGHT + 1);
    for (int d = -60; d <= 60; ++d) {
        EXPECT_EQ(at(shot, originX + d, originY), Yellow) << d;
        EXPECT_EQ(at(shot, originX, originY + d), Yellow) << d;
    }
    for (int y = originY + 10; y < originY + 60; ++y)
        for (int x = originX + 10; x < originX + 60; ++x)
            ASSERT_EQ(at(shot, x, y), Black) << x << "," << y;
    EXPECT_EQ(at(shot, PANEL_WIDTH + 5, menuHeight + STATUS_HEIGHT + 5), Black);
    EXPECT_EQ(at(shot, PANEL_WIDTH - 1, menuHeight + STATUS_HEIGHT + 400), panel);
}

} // namespace
} // namespace drovan
