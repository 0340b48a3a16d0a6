// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/DialogCaption.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <algorithm>

namespace drovan {

int captionWidth(const QString& caption) {
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The window icon on the left, minimise, maximise and close on the right, and margins.
    return metrics.horizontalAdvance(caption) + 8 * metrics.height();
}

void fitCaption(QWidget& dialog) {
    dialog.adjustSize();
    const int width = captionWidth(dialog.windowTitle());
    if (dialog.width() < width) dialog.resize(width, dialog.height());
}

void fitCaption(QMessageBox& box) {
    // The box sizes itself from its layout, which a spacer across its whole grid widens.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const int margins = grid->contentsMargins().left() + grid->contentsMargins().right();
    grid->addItem(new QSpacerItem(std::max(captionWidth(box.windowTitle()) - margins, 0), 0,
                                  QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace drovan
