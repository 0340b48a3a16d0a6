// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/ZoomDialog.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace drovan {

class PlotWindow;
class ReasonLine;

/// The Zoom parameters dialog ("ID_ZOOMDLG") on Qt widgets. The widgets start from
/// setupZoomDialog; OK copies them into the fields and leaves the decision to
/// acceptZoomDialog. Every control with an id has it as its object name.
class ZoomDialogView final : public QDialog {
    Q_OBJECT

  public:
    explicit ZoomDialogView(PlotWindow& window, QWidget* parent = nullptr);

    /// The widgets' state as the dialog's fields.
    ZoomDialogFields fields() const;
    /// OK: the dialog closes only when acceptZoomDialog took the fields (it beeps otherwise).
    void accept() override;

  private:
    PlotWindow& m_window;
    ReasonLine* m_reason;
    QLineEdit* m_centreX;
    QLineEdit* m_amplitudeX;
    QLineEdit* m_centreY;
    QLineEdit* m_amplitudeY;
    QRadioButton* m_minimal;
    QRadioButton* m_maximal;
    QRadioButton* m_nonUniform;
};

} // namespace drovan
