// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpWindows.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace drovan {

// Builds the application icon, the manual window and the About box from resources compiled into
// the program. The manual opens without blocking and is handed to the caller, while the About box
// runs until it is closed and takes its picture from applicationIcon.
QIcon applicationIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/drovan-%1.png").arg(size), QSize(size, size));
    return icon;
}

QWidget* openManualWindow(QWidget* parent) {
    auto* window = new QDialog(parent);
    window->setObjectName(QStringLiteral("manual"));
    // The returned pointer is no longer valid once the user has closed the window, so a caller
    // that keeps it has to allow for that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QCoreApplication::translate("Help", "Drovan manual"));
    auto* layout = new QVBoxLayout(window);
    auto* text = new QTextBrowser(window);
    text->setObjectName(QStringLiteral("text"));
    text->setOpenExternalLinks(true);
    QFile manual(QStringLiteral(":/manual.md"));
    // When the resource cannot be opened, the window still appears, with an empty text.
    if (manual.open(QIODevice::ReadOnly)) text->setMarkdown(QString::fromUtf8(manual.readAll()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    // The Close button has the reject role, so its click arrives as rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    layout->addWidget(text);
    layout->addWidget(buttons);
    window->resize(640, 560);
    window->show();
    return window;
}

void showAboutBox(QWidget* parent) {
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("about"));
    box.setWindowTitle(QCoreApplication::translate("Help", "About Drovan"));
    box.setIconPixmap(applicationIcon().pixmap(64, 64));
    box.setTextFormat(Qt::RichText);
    // The version is filled in before the translated text is joined on, so a percent sign in a
    // translation is left as it is.
    box.setText(QStringLiteral("<h3>Drovan %1</h3>").arg(QStringLiteral(DROVAN_VERSION)) +
                QCoreApplication::translate(
                    "Help", "<p>A plotter of plane curves: graphs, differential equations, level curves "
                            "and gradient lines, in 80-bit extended precision.</p>"
                            "<p>drovan-cli gives the same engine to scripts, without a display.</p>"
                            "<p>Drovan is free software under the GNU General Public License, version 3 "
                            "or later. It comes with no warranty.</p>"));
    box.exec();
}

} // namespace drovan
