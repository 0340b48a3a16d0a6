// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MainWindow.h"

#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace drovan {

/// The client area below the menu bar: paints the window image and takes the mouse and the
/// navigation keys.
class MainWindow::ClientArea final : public QWidget {
  public:
    explicit ClientArea(MainWindow& owner);

    /// Applies the wheel notches that wait for their pause now, as one zoom.
    void flushWheel();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    MainWindow& m_owner;
    QTimer m_wheelTimer;
    int m_wheelAngle = 0;
    int m_notches = 0;
    QPoint m_wheelAt;
    std::optional<QPoint> m_drag;
    QPoint m_dragOffset;
};

} // namespace drovan
