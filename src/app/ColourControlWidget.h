// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/ColourControl.h"

#include <QImage>
#include <QWidget>

namespace drovan {

/// Shows a ColourControl: each paint renders the control into an image of the widget's size
/// (through ColourControl::paint on an image surface) and copies it to the screen, and the
/// control's refresh repaints the widget.
class ColourControlWidget final : public QWidget {
    Q_OBJECT

  public:
    explicit ColourControlWidget(QWidget* parent = nullptr);

    ColourControl& control() { return m_control; }
    const ColourControl& control() const { return m_control; }
    /// What the widget shows at its current size.
    QImage render() const;

    QSize sizeHint() const override { return {110, 32}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ColourControl m_control;
};

} // namespace drovan
