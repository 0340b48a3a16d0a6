// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ColourControlWidget.h"

#include "platform/image/ImageSurface.h"

#include <QPainter>

namespace drovan {

// Draws a colour control off screen and copies the picture to the widget; the control's refresh
// only queues a repaint.
ColourControlWidget::ColourControlWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("116"));
    // Tells Qt that the paint event covers every pixel, so that Qt does not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_control.onRefresh = [this] { update(); };
}

QImage ColourControlWidget::render() const {
    ImageSurface surface(width(), height());
    if (surface.isNull()) return {};
    m_control.paint(surface, 0, 0, width(), height());
    return surface.image();
}

void ColourControlWidget::paintEvent(QPaintEvent*) {
    const QImage image = render();
    if (image.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

} // namespace drovan
