// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ParameterDock.h"

#include "window/ParameterCommands.h"
#include "window/PlotWindow.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace drovan {
namespace {

// A slider of more positions than this moves by a multiple of the step.
constexpr int MaxSliderPositions = 10000;
// How often an animation moves a parameter by one step.
constexpr int AnimationInterval = 40;

// Makes a box that takes practically any double. Qt's default range ends at 99.99 and would clamp
// larger values, and its default of two decimals would round 0.125 on display.
QDoubleSpinBox* numberBox(QWidget* parent, const QString& name) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(6);
    box->setRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    // Without keyboard tracking, valueChanged comes when the entry is finished and not at each
    // digit: typing 125 asks for one tracing, not for 1, 12 and 125.
    box->setKeyboardTracking(false);
    // The box would ask for room for the widest number of its range; it is given room for
    // a usual one, and scrolls wider ones.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("-00000.000000")) + 32);
    return box;
}

// The number of steps in the range, rounded to the nearest: from 0 to 1 by 0.1 gives 10, even if
// the division yields 9.999. A step wider than the range still gives 1, so the slider can move.
// The clamp comes before the cast, so a huge quotient can't overflow the int.
int positions(const ParameterRange& range) {
    const long double n = std::floor((range.to - range.from) / range.step + 0.5L);
    return static_cast<int>(std::clamp<long double>(n, 1, MaxSliderPositions));
}

} // namespace

// Builds the fixed part of the dock and leaves the rows to refresh(). The slider, the value boxes
// and the animation all go through request() and m_coalesce to tracePending(), while a new
// parameter or a changed range calls setParameter directly. The window is held by reference and
// must outlive the dock.
ParameterDock::ParameterDock(PlotWindow& core, QWidget* parent)
    : QDockWidget(tr("Parameters"), parent), m_core(core) {
    setObjectName(QStringLiteral("parameters"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    auto* newRow = new QGridLayout;
    newRow->addWidget(new QLabel(tr("Name"), body), 0, 0);
    newRow->addWidget(new QLabel(tr("Value"), body), 0, 1);
    m_newName = new QLineEdit(body);
    m_newName->setObjectName(QStringLiteral("newName"));
    m_newName->setFixedWidth(m_newName->fontMetrics().horizontalAdvance(QStringLiteral("growth")) + 16);
    m_newValue = numberBox(body, QStringLiteral("newValue"));
    auto* add = new QPushButton(tr("Add"), body);
    add->setObjectName(QStringLiteral("add"));
    newRow->addWidget(m_newName, 1, 0);
    newRow->addWidget(m_newValue, 1, 1);
    newRow->addWidget(add, 1, 2);
    column->addLayout(newRow);
    // The parameters scroll when there are more than the dock's height holds.
    auto* scroll = new QScrollArea(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget(scroll);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch must be in the layout before the first row: addRow() inserts at count() - 1 and
    // so relies on it being the last item.
    m_rowsLayout->addStretch(1);
    scroll->setWidget(rows);
    column->addWidget(scroll, 1);
    setWidget(body);
    connect(add, &QPushButton::clicked, this, &ParameterDock::defineNew);
    connect(m_newName, &QLineEdit::returnPressed, this, &ParameterDock::defineNew);
    m_coalesce.setSingleShot(true);
    // An interval of 0 fires once the event loop is reached again, so several requests made in one
    // go lead to one tracing of the last.
    m_coalesce.setInterval(0);
    connect(&m_coalesce, &QTimer::timeout, this, &ParameterDock::tracePending);
    m_animation.setInterval(AnimationInterval);
    connect(&m_animation, &QTimer::timeout, this, &ParameterDock::animateStep);
    // Comes last, because it adds rows to m_rowsLayout for the parameters that already exist.
    refresh();
}

// Rows and table entries correspond by index. With two rows and a table of five, rows 2, 3 and 4
// are added, then all five are shown.
void ParameterDock::refresh() {
    // A parameter is never removed: the table only grows.
    const ParameterTable& table = m_core.cells.parameters;
    while (m_rows.size() < table.size())
        addRow(m_rows.size());
    for (const Row& row : m_rows)
        showRow(row);
}

// The index must be the current size of m_rows, since the range handler later uses it to find this
// row. The other handlers keep the name and look the parameter up at each call, so they hold no
// pointer into a table that grows.
void ParameterDock::addRow(std::size_t index) {
    QWidget* rows = m_rowsLayout->parentWidget();
    auto* box = new QFrame(rows);
    box->setFrameShape(QFrame::StyledPanel);
    const std::string name = m_core.cells.parameters[index].variable.name;
    const QString id = QString::fromStdString(name);
    Row row{name,
            numberBox(box, id + QStringLiteral(".value")),
            new QSlider(Qt::Horizontal, box),
            numberBox(box, id + QStringLiteral(".from")),
            numberBox(box, id + QStringLiteral(".to")),
            numberBox(box, id + QStringLiteral(".step")),
            new QPushButton(tr("Animate"), box)};
    row.slider->setObjectName(id + QStringLiteral(".slider"));
    row.animate->setObjectName(id + QStringLiteral(".animate"));
    row.animate->setCheckable(true);
    // The name, its value and Animate; the slider under them; its range and step under it.
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(id, box), 0, 0);
    grid->addWidget(row.value, 0, 1);
    grid->addWidget(row.animate, 0, 2);
    grid->addWidget(row.slider, 1, 0, 1, 3);
    grid->addWidget(new QLabel(tr("From"), box), 2, 0);
    grid->addWidget(row.from, 2, 1);
    grid->addWidget(new QLabel(tr("To"), box), 3, 0);
    grid->addWidget(row.to, 3, 1);
    grid->addWidget(new QLabel(tr("Step"), box), 4, 0);
    grid->addWidget(row.step, 4, 1);
    // Before the stretch that keeps the rows at the top.
    m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, box);
    connect(row.value, &QDoubleSpinBox::valueChanged, this, [this, name](double v) { request(name, v); });
    connect(row.slider, &QSlider::valueChanged, this, [this, name](int position) {
        const Parameter* p = m_core.cells.parameters.find(name);
        if (!p) return;
        // The last position may lie past the end, as the step count is rounded: from 0 to 1 by
        // 0.35 there are 3 positions, and the third would give 1.05, so it is held at 1.
        const long double v =
            std::min(p->range.to, p->range.from + static_cast<long double>(position) * p->range.step);
        request(name, v);
    });
    // The handler captures the index and not the row, because m_rows may move its elements when a
    // later row is added.
    for (QDoubleSpinBox* field : {row.from, row.to, row.step})
        connect(field, &QDoubleSpinBox::editingFinished, this, [this, index] { applyRange(m_rows[index]); });
    // One timer serves all rows, so starting a second animation takes it over from the first. When
    // showRow() then releases the first button, m_animated already has the other name and the
    // timer keeps running.
    connect(row.animate, &QPushButton::toggled, this, [this, name](bool on) {
        if (on) {
            m_animated = name;
            m_direction = 1;
            m_animation.start();
        } else if (m_animated == name) {
            m_animation.stop();
        }
    });
    m_rows.push_back(row);
}

void ParameterDock::showRow(const Row& row) {
    const Parameter* p = m_core.cells.parameters.find(row.name);
    if (!p) return;
    // Filling the widgets must not look like user input: unblocked, the value box and the slider
    // would call request() with their rounded values. The Animate button is not blocked; its
    // handler copes with being released from here.
    const QSignalBlocker blocks[] = {QSignalBlocker(row.value), QSignalBlocker(row.slider),
                                     QSignalBlocker(row.from), QSignalBlocker(row.to),
                                     QSignalBlocker(row.step)};
    row.value->setValue(static_cast<double>(p->value));
    row.from->setValue(static_cast<double>(p->range.from));
    row.to->setValue(static_cast<double>(p->range.to));
    row.step->setValue(static_cast<double>(p->range.step));
    row.slider->setRange(0, positions(p->range));
    // A slider held by the mouse stays where the user has it.
    if (!row.slider->isSliderDown())
        row.slider->setValue(static_cast<int>(std::floor((p->value - p->range.from) / p->range.step + 0.5L)));
    row.animate->setChecked(m_animation.isActive() && m_animated == row.name);
}

// When setParameter returns false, the name stays in its field so that the user can correct it.
void ParameterDock::defineNew() {
    const std::string name = m_newName->text().toStdString();
    if (setParameter(m_core, name, m_newValue->value())) {
        m_newName->clear();
        refresh();
    }
}

void ParameterDock::applyRange(const Row& row) {
    const Parameter* p = m_core.cells.parameters.find(row.name);
    if (!p) return;
    const ParameterRange range{row.from->value(), row.to->value(), row.step->value()};
    // editingFinished also comes when a field merely loses the focus; an unchanged range then ends
    // here without a new setParameter.
    if (range == p->range) return;
    setParameter(m_core, row.name, p->value, range);
    // The row then shows the range that the table holds, whether or not it is the one typed.
    refresh();
}

void ParameterDock::request(const std::string& name, long double value) {
    m_pending = Pending{name, value};
    // During a tracing no timer is needed, because the loop in tracePending() looks at m_pending
    // again after each setParameter.
    if (!m_tracing && !m_coalesce.isActive()) m_coalesce.start();
}

void ParameterDock::tracePending() {
    // A tracing shows its progress through the event loop, which may bring further values:
    // they wait in m_pending and are traced by this loop, never by a nested one.
    if (m_tracing) return;
    m_tracing = true;
    while (m_pending) {
        const Pending next = *m_pending;
        // Emptied before the tracing, since a request() arriving during it fills m_pending again,
        // and clearing afterwards would lose that value. If 2 and then 3 arrive while 1 is traced,
        // 3 replaces 2 and is traced next.
        m_pending.reset();
        setParameter(m_core, next.name, next.value);
    }
    m_tracing = false;
    refresh();
}

void ParameterDock::animateStep() {
    const Parameter* p = m_core.cells.parameters.find(m_animated);
    if (!p) {
        m_animation.stop();
        return;
    }
    // The waiting value, if any, is where the animation stands.
    long double value = m_pending && m_pending->name == m_animated ? m_pending->value : p->value;
    value += m_direction * p->range.step;
    // The value is held at the end it reaches and the direction turns. From 0 to 1 by 0.3, 0.9 is
    // followed by 1 and not 1.2, and the way back goes 0.7, 0.4, 0.1, 0.
    if (value >= p->range.to) {
        value = p->range.to;
        m_direction = -1;
    } else if (value <= p->range.from) {
        value = p->range.from;
        m_direction = 1;
    }
    request(m_animated, value);
}

} // namespace drovan
