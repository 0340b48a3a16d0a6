// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ColorControlWidget.h"

#include "platform/image/ImageSurface.h"

#include <QPainter>

namespace drovan {

// Ties a ColorControl to Qt's painting: its refresh schedules an update, and the paintEvent that
// follows draws the image made by render.
ColorControlWidget::ColorControlWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("116"));
    // The image covers the whole widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_control.onRefresh = [this] { update(); };
}

QImage ColorControlWidget::render() const {
    ImageSurface surface(width(), height());
    if (surface.isNull()) return {};
    m_control.paint(surface, 0, 0, width(), height());
    return surface.image();
}

void ColorControlWidget::paintEvent(QPaintEvent*) {
    const QImage image = render();
    if (image.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

} // namespace drovan
