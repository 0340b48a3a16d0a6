// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/AxesDialog.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QScrollBar;

namespace drovan {

class ColourControlWidget;
class PlotWindow;
class ReasonLine;

/// The Axes parameters dialog ("ID_AXESDLG") on Qt widgets. The widgets start from
/// setupAxesDialog, the preview follows every scroll-bar move and every edit of the pen width,
/// and OK leaves the decision to acceptAxesDialog. Controls with an id have it as object name.
class AxesDialogView final : public QDialog {
    Q_OBJECT

  public:
    explicit AxesDialogView(PlotWindow& window, QWidget* parent = nullptr);

    /// The widgets' state as the dialog's fields.
    AxesDialogFields fields() const;
    /// OK: the dialog closes only when acceptAxesDialog took the fields (it beeps otherwise;
    /// what it stored before refusing stays stored).
    void accept() override;

    ColourControlWidget& preview() const { return *m_preview; }

  private:
    void updatePreview();

    PlotWindow& m_window;
    ReasonLine* m_reason;
    QLineEdit* m_axesX;
    QLineEdit* m_axesY;
    QLineEdit* m_scaleX;
    QLineEdit* m_scaleY;
    std::array<QScrollBar*, 3> m_axesColour{};
    QLineEdit* m_penWidth;
    std::array<QScrollBar*, 3> m_background{};
    ColourControlWidget* m_preview;
};

} // namespace drovan
