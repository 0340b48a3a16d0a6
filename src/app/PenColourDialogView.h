// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/PenColourDialog.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QScrollBar;

namespace drovan {

class ColourControlWidget;

/// The Pen color dialog ("ID_COLORDIALOG") on Qt widgets, bound to a pen slot and shown over
/// a background brush. The preview follows every scroll-bar move and width edit; OK hands the
/// fields to acceptPenColourDialog, Cancel leaves the slot as it was. Controls with an id have
/// it as object name.
class PenColourDialogView final : public QDialog {
    Q_OBJECT

  public:
    PenColourDialogView(Pen& slot, const Brush& background, QWidget* parent = nullptr);

    /// The widgets' state as the dialog's fields.
    PenColourFields fields() const;
    void accept() override;

    ColourControlWidget& preview() const { return *m_preview; }

  private:
    void updatePreview();

    Pen& m_slot;
    std::array<QScrollBar*, 3> m_bars{};
    QLineEdit* m_width;
    ColourControlWidget* m_preview;
};

} // namespace drovan
