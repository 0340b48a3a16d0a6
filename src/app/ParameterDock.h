// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDockWidget>
#include <QTimer>

#include <optional>
#include <string>
#include <vector>

class QDoubleSpinBox;
class QVBoxLayout;
class QLineEdit;
class QPushButton;
class QSlider;

namespace drovan {

class PlotWindow;

/// The parameters beside the plot: a row that defines a new one, then for each parameter its
/// name, value and Animate button, its slider under them, and its range and step under that. Every change
/// goes through setParameter. The values a slider drag or an animation gives are coalesced: while a tracing
/// runs, only the newest waits, and it is traced as soon as the one before is done, so the picture of the
/// last value always arrives.
class ParameterDock final : public QDockWidget {
    Q_OBJECT

  public:
    ParameterDock(PlotWindow& core, QWidget* parent);
    /// Shows the table's parameters again (after an Open, an undo, a script).
    void refresh();
    /// Sets a parameter as the widgets do, coalesced with the settings still waiting.
    void request(const std::string& name, long double value);

  private:
    struct Row {
        std::string name;
        QDoubleSpinBox* value;
        QSlider* slider;
        QDoubleSpinBox* from;
        QDoubleSpinBox* to;
        QDoubleSpinBox* step;
        QPushButton* animate;
    };
    void addRow(std::size_t index);
    void showRow(const Row& row);
    void defineNew();
    void applyRange(const Row& row);
    void tracePending();
    void animateStep();

    PlotWindow& m_core;
    QVBoxLayout* m_rowsLayout;
    QLineEdit* m_newName;
    QDoubleSpinBox* m_newValue;
    std::vector<Row> m_rows;
    struct Pending {
        std::string name;
        long double value;
    };
    std::optional<Pending> m_pending;
    bool m_tracing = false;
    QTimer m_coalesce;
    QTimer m_animation;
    std::string m_animated;
    int m_direction = 1;
};

} // namespace drovan
