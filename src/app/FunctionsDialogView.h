// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/FunctionsDialog.h"
#include "platform/qt/QtServices.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace drovan {
class ReasonLine;
}

namespace drovan {

/// The Functions dialog ("ID_AFFDLG") on Qt widgets: a modeless tool window of the main window
/// (it stays above it and closes with it), no OK or Cancel, closed from its title bar or with
/// Escape, and deleted when closed. Every widget signal runs the model's
/// user operation (and with it the handler), then every widget is set again from the model.
/// "Options..." and "Drawing color..." show the real modal dialogs. Controls with an id have
/// it as object name.
class FunctionsDialogView final : public QDialog {
    Q_OBJECT

  public:
    /// With `services`, the prompts and boxes the dialog's buttons ask for (a new name, "Delete
    /// f ?") are shown over this dialog instead of the services' own parent.
    FunctionsDialogView(PlotWindow& window, QWidget* parent = nullptr, QtServices* services = nullptr);

    FunctionsDialog& model() { return m_model; }
    /// "&Define..." while open: back from its minimised state, in front.
    void showRestored();

    /// Sets every widget from the model.
    void refresh();

  private:
    class ModalSubDialogs final : public SubDialogs {
      public:
        explicit ModalSubDialogs(QWidget& parent) : m_parent(parent) {}
        bool runOptions(FunctionDef& function) override;
        bool runPenColour(Pen& slot, const Brush& background) override;

      private:
        QWidget& m_parent;
    };

    /// Runs a user operation unless the change came from refresh, then refreshes.
    template <typename Operation> void act(Operation&& operation);
    void showEdit(QLineEdit& widget, const EditState& state);

    QtServices* m_services;
    ModalSubDialogs m_subDialogs;
    FunctionsDialog m_model;
    bool m_refreshing = false;

    QListWidget* m_names;
    std::array<QRadioButton*, 5> m_natures{};
    QPushButton* m_options;
    QLineEdit* m_formula;
    QLabel* m_readsAs;
    QListWidget* m_types;
    QLineEdit* m_step;
    QGroupBox* m_interval;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QCheckBox* m_drawFunction;
    QCheckBox* m_alwaysRedraw;
    QCheckBox* m_recompute;
    ReasonLine* m_reason;
};

} // namespace drovan
