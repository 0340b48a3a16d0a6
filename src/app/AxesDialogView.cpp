// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AxesDialogView.h"

#include "app/ColourBars.h"
#include "app/ColourControlWidget.h"
#include "app/ReasonLine.h"
#include "platform/qt/DialogCaption.h"
#include "window/PlotWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace drovan {

namespace {

// The parent owns the edit. QLineEdit cuts a text longer than its maximum length, so an initial
// value over limit shows shortened.
QLineEdit* makeEdit(const char* id, const std::string& text, int limit, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(id));
    edit->setMaxLength(limit);
    edit->setText(QString::fromStdString(text));
    return edit;
}

QGroupBox* makeGroup(const char* id, const QString& title, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QLatin1String(id));
    return group;
}

} // namespace

// Widgets take their first values from one setupAxesDialog snapshot. Qt's tab order follows the
// order of creation, so building the buttons first puts them ahead of the edits; moving a block
// here changes the keyboard order as well.
AxesDialogView::AxesDialogView(PlotWindow& window, QWidget* parent) : QDialog(parent), m_window(window) {
    setObjectName(QStringLiteral("ID_AXESDLG"));
    setWindowTitle(tr("Axes parameters"));
    const AxesDialogFields initial = setupAxesDialog(window);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    // accept() is virtual, so both a click and Enter on the default button go through the override
    // below, which may keep the dialog open. Cancel goes straight to QDialog::reject and never
    // calls acceptAxesDialog.
    connect(ok, &QPushButton::clicked, this, &AxesDialogView::accept);
    connect(cancel, &QPushButton::clicked, this, &AxesDialogView::reject);

    QGroupBox* centre = makeGroup("101", tr("Axes centre"), this);
    m_axesX = makeEdit("102", initial.axesX, AxesDialogFields::TextLimit, centre);
    m_axesY = makeEdit("103", initial.axesY, AxesDialogFields::TextLimit, centre);
    auto* centreLayout = new QGridLayout(centre);
    centreLayout->addWidget(new QLabel(tr("Abscissa :"), centre), 0, 0);
    centreLayout->addWidget(m_axesX, 0, 1);
    centreLayout->addWidget(new QLabel(tr("Ordinate :"), centre), 1, 0);
    centreLayout->addWidget(m_axesY, 1, 1);

    QGroupBox* scale = makeGroup("104", tr("Scale"), this);
    m_scaleX = makeEdit("105", initial.scaleX, AxesDialogFields::TextLimit, scale);
    m_scaleY = makeEdit("106", initial.scaleY, AxesDialogFields::TextLimit, scale);
    auto* scaleLayout = new QGridLayout(scale);
    scaleLayout->addWidget(new QLabel(tr("Horizontal :"), scale), 0, 0);
    scaleLayout->addWidget(m_scaleX, 0, 1);
    scaleLayout->addWidget(new QLabel(tr("Vertical :"), scale), 1, 0);
    scaleLayout->addWidget(m_scaleY, 1, 1);

    QGroupBox* axesColour = makeGroup("107", tr("Axes color"), this);
    auto* axesColourLayout = new QVBoxLayout(axesColour);
    // The first id is 108 and the pen width edit has 111, which leaves 108 to 110 for the three
    // bars.
    m_axesColour = addColourBars(108, initial.axesColour, axesColour, axesColourLayout);
    axesColourLayout->addWidget(new QLabel(tr("Pen width :"), axesColour));
    m_penWidth = makeEdit("111", initial.penWidth, AxesDialogFields::WidthLimit, axesColour);
    axesColourLayout->addWidget(m_penWidth);

    QGroupBox* background = makeGroup("112", tr("Background color"), this);
    auto* backgroundLayout = new QVBoxLayout(background);
    m_background = addColourBars(113, initial.background, background, backgroundLayout);

    m_preview = new ColourControlWidget(this);
    // The layout cannot squeeze the preview below its size hint; the stretch of 1 it gets further
    // down hands it the spare height of its column.
    m_preview->setMinimumSize(m_preview->sizeHint());

    // The inner layouts are made without a parent; addLayout gives each of them to the layout that
    // holds it.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    m_reason = new ReasonLine(this);
    auto* right = new QVBoxLayout;
    right->addWidget(background);
    right->addWidget(m_preview, 1);
    auto* colours = new QHBoxLayout;
    colours->addWidget(axesColour);
    colours->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_reason);
    layout->addWidget(centre);
    layout->addWidget(scale);
    layout->addLayout(colours);

    // Connected only once every widget exists: updatePreview reads all of them through fields(),
    // and the plain pointer members have no value until they are assigned above. The direct call
    // below draws the starting state, for which no signal comes.
    for (QScrollBar* bar : m_axesColour)
        connect(bar, &QScrollBar::valueChanged, this, &AxesDialogView::updatePreview);
    for (QScrollBar* bar : m_background)
        connect(bar, &QScrollBar::valueChanged, this, &AxesDialogView::updatePreview);
    connect(m_penWidth, &QLineEdit::textChanged, this, &AxesDialogView::updatePreview);
    updatePreview();
    fitCaption(*this);
}

// Texts are passed on exactly as typed, without parsing or checking. The preview and OK both read
// the widgets through here, so they work from the same state.
AxesDialogFields AxesDialogView::fields() const {
    AxesDialogFields fields;
    fields.axesX = m_axesX->text().toStdString();
    fields.axesY = m_axesY->text().toStdString();
    fields.scaleX = m_scaleX->text().toStdString();
    fields.scaleY = m_scaleY->text().toStdString();
    fields.axesColour = colourOf(m_axesColour);
    fields.penWidth = m_penWidth->text().toStdString();
    fields.background = colourOf(m_background);
    return fields;
}

// The fields are read afresh at each press, and the refusal goes to the reason line whatever the
// verdict. After a refusal the edits keep what was typed. The base call must stay qualified, or
// the method would call itself.
void AxesDialogView::accept() {
    const Verdict verdict = acceptAxesDialog(m_window, fields());
    m_reason->say(verdict.refusal);
    if (verdict) QDialog::accept();
}

// Runs while the pen width is still being typed, so previewPen() must cope with unfinished text,
// even an empty one. Brush and pen come from one snapshot and are both set before the refresh.
void AxesDialogView::updatePreview() {
    const AxesDialogFields current = fields();
    ColourControl& control = m_preview->control();
    control.setBrushFrom(current.previewBrush());
    control.setPenFrom(current.previewPen());
    control.refresh();
}

} // namespace drovan
