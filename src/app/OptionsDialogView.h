// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/OptionsDialog.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace drovan {

class ReasonLine;

/// The Options dialog ("ID_OPTDLG1") of one function on Qt widgets: it starts from
/// setupOptionsDialog and hands its fields to acceptOptionsDialog on OK; Cancel leaves the
/// function as it was. Controls with an id have it as object name.
class OptionsDialogView final : public QDialog {
    Q_OBJECT

  public:
    explicit OptionsDialogView(FunctionDef& function, QWidget* parent = nullptr);

    /// The widgets' state as the dialog's fields.
    OptionsFields fields() const;
    void accept() override;

  private:
    FunctionDef& m_function;
    QRadioButton* m_tryToGoOn;
    QRadioButton* m_stop;
    QCheckBox* m_rightButton;
    QCheckBox* m_nearStart;
    QCheckBox* m_nearDrawn;
    QComboBox* m_method;
    QLineEdit* m_tolerance;
    ReasonLine* m_reason;
};

} // namespace drovan
