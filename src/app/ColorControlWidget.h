// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/ColorControl.h"

#include <QImage>
#include <QWidget>

namespace drovan {

/// Shows a ColorControl: each paint renders the control into an image of the widget's size
/// (through ColorControl::paint on an image surface) and copies it to the screen, and the
/// control's refresh repaints the widget.
class ColorControlWidget final : public QWidget {
    Q_OBJECT

  public:
    explicit ColorControlWidget(QWidget* parent = nullptr);

    ColorControl& control() { return m_control; }
    const ColorControl& control() const { return m_control; }
    /// What the widget shows at its current size.
    QImage render() const;

    QSize sizeHint() const override { return {110, 32}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ColorControl m_control;
};

} // namespace drovan
