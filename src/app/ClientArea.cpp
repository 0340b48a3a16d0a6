// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ClientArea.h"

#include "app/PainterSurface.h"
#include "dialogs/ZoomNavigation.h"
#include "platform/image/PainterCanvas.h"
#include "window/MouseTracking.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>

#include <cmath>

namespace drovan {
namespace {

// Rounds down instead of towards zero: -0.4 gives -1, where a bare cast would give 0 and put a
// pointer just left of the widget in its first column.
int pixel(qreal coordinate) {
    return static_cast<int>(std::floor(coordinate));
}

} // namespace

MainWindow::ClientArea::ClientArea(MainWindow& owner) : QWidget(&owner), m_owner(owner) {
    setObjectName(QStringLiteral("clientArea"));
    // Qt no longer clears the background before a paint, so paintEvent has to cover every exposed
    // pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held, and the coordinates would
    // not follow a free pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Each start() restarts the running timer, so the pause counts from the latest notch and a
    // quick turn of the wheel ends in a single flush.
    m_wheelTimer.setSingleShot(true);
    m_wheelTimer.setInterval(WheelPause);
    connect(&m_wheelTimer, &QTimer::timeout, this, &ClientArea::flushWheel);
}

// Turns the notches gathered so far into one zoom: three quick notches give one call with 3, and
// opposite turns that cancel out give none. The count is cleared before the zoom, so a nested call
// finds nothing left to do. A part of a notch stays in m_wheelAngle.
void MainWindow::ClientArea::flushWheel() {
    m_wheelTimer.stop();
    const int notches = m_notches;
    m_notches = 0;
    if (notches != 0) zoomAboutPixel(m_owner.m_core, m_wheelAt.x(), m_wheelAt.y(), notches);
}

void MainWindow::ClientArea::paintEvent(QPaintEvent* event) {
    if (devicePixelRatioF() != m_owner.m_core.pixelRatio) {
        // Moved to a screen of another pixel ratio: the smooth picture is made again for it.
        m_owner.m_core.pixelRatio = devicePixelRatioF();
        if (!m_owner.m_core.exactPixels) m_owner.m_core.paintSmooth(m_owner.m_smoothWindow);
    }
    QPainter painter(this);
    const bool exact = m_owner.m_core.exactPixels;
    const QImage& image = exact ? m_owner.m_window.image() : m_owner.m_smoothWindow.image();
    const QRect exposed = event->rect();
    if (m_drag) {
        // While the picture is dragged the plot area shows it moved; the view changes when
        // the button is released.
        const QRect plotArea(PANEL_WIDTH, STATUS_HEIGHT, width() - PANEL_WIDTH, height() - STATUS_HEIGHT);
        // The clip keeps the shifted picture off the panel and the status strip. This branch also
        // returns without drawing the overlay or calling clientPainted().
        painter.setClipRect(plotArea & exposed);
        painter.fillRect(plotArea, Qt::black);
        painter.drawImage(QPointF(m_dragOffset), image);
        painter.end();
        return;
    }
    // The size in widget units, not image pixels: an image of 800 by 600 at ratio 2 covers 400 by
    // 300.
    const QRect picture(QPoint(0, 0), image.deviceIndependentSize().toSize());
    const QRect shown = exposed & picture;
    if (!shown.isEmpty()) {
        if (exact)
            painter.drawImage(shown.topLeft(), image, shown);
        else
            painter.drawImage(QPointF(0, 0), image);
    }
    // Outside the picture (before the first resize, or after a resize that found no
    // memory) the window shows its black class background.
    for (const QRect& rest : QRegion(exposed).subtracted(QRegion(shown)))
        painter.fillRect(rest, Qt::black);
    if (exact) {
        PainterSurface overlay(painter, width(), height());
        m_owner.m_core.paintOverlay(overlay);
    } else {
        // Set only now, because the picture and the black fill above must also reach outside the
        // plot area.
        painter.setClipRect(
            QRect(PANEL_WIDTH, STATUS_HEIGHT, width() - PANEL_WIDTH, height() - STATUS_HEIGHT) & exposed);
        PainterCanvas overlay(painter, devicePixelRatioF());
        m_owner.m_core.paintSmoothOverlay(overlay);
    }
    // Closed before the owner is told, so that clientPainted() runs with no painter active on this
    // widget.
    painter.end();
    m_owner.clientPainted();
}

void MainWindow::ClientArea::resizeEvent(QResizeEvent*) {
    m_owner.clientResized(width(), height());
}

// The offset is measured from the press point, not added up move by move: a press at (300, 200)
// and a move to (320, 190) give (20, -10).
void MainWindow::ClientArea::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at(pixel(event->position().x()), pixel(event->position().y()));
    if (m_drag) {
        m_dragOffset = at - *m_drag;
        update();
        return;
    }
    showCoordinates(m_owner.m_core, at.x(), at.y());
}

void MainWindow::ClientArea::mousePressEvent(QMouseEvent* event) {
    const QPoint at(pixel(event->position().x()), pixel(event->position().y()));
    const bool inPlot = at.x() >= PANEL_WIDTH && at.y() >= STATUS_HEIGHT;
    const bool panButton = event->button() == Qt::MiddleButton ||
                           (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
    // Waiting notches are applied before the drag starts; otherwise the timer could zoom the view
    // in the middle of it. A shifted left press outside the plot area falls through to
    // plotClicked.
    if (panButton && inPlot) {
        flushWheel();
        m_drag = at;
        m_dragOffset = {};
        return;
    }
    if (event->button() == Qt::LeftButton) m_owner.plotClicked(at.x(), at.y());
}

void MainWindow::ClientArea::mouseReleaseEvent(QMouseEvent*) {
    if (!m_drag) return;
    const QPoint offset = m_dragOffset;
    // The drag ends before the view changes, so a repaint made by panByPixels draws the normal
    // picture. If it returns false, update() puts the shifted picture back in place.
    m_drag.reset();
    if (!panByPixels(m_owner.m_core, offset.x(), offset.y())) update();
}

void MainWindow::ClientArea::wheelEvent(QWheelEvent* event) {
    const QPoint at(pixel(event->position().x()), pixel(event->position().y()));
    if (at.x() < PANEL_WIDTH || at.y() < STATUS_HEIGHT || m_drag) return;
    // Fine-grained wheels send parts of a notch, which is 120 units. Three events of 50 add up to
    // 150: one notch, with 30 kept for the next event. Division and remainder both round towards
    // zero, so turning back works alike.
    m_wheelAngle += event->angleDelta().y();
    m_notches += m_wheelAngle / QWheelEvent::DefaultDeltasPerStep;
    m_wheelAngle %= QWheelEvent::DefaultDeltasPerStep;
    m_wheelAt = at;
    if (m_notches != 0) m_wheelTimer.start();
    event->accept();
}

void MainWindow::ClientArea::keyPressEvent(QKeyEvent* event) {
    PlotWindow& core = m_owner.m_core;
    // A zoom still waiting for the wheel pause happens first, so that wheel and key take effect in
    // the order they were used.
    flushWheel();
    switch (event->key()) {
    case Qt::Key_Plus:
        zoomAboutCentre(core, 1);
        break;
    case Qt::Key_Minus:
        zoomAboutCentre(core, -1);
        break;
    case Qt::Key_Left:
        panBySteps(core, -1, 0);
        break;
    case Qt::Key_Right:
        panBySteps(core, 1, 0);
        break;
    case Qt::Key_Up:
        panBySteps(core, 0, 1);
        break;
    case Qt::Key_Down:
        panBySteps(core, 0, -1);
        break;
    case Qt::Key_Home:
        zoomHome(core);
        break;
    default:
        // The base class ignores the key, which lets it travel on to the parent; returning here
        // skips the accept() that would stop it.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace drovan
