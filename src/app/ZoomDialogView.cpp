// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ZoomDialogView.h"

#include "app/ReasonLine.h"
#include "platform/qt/DialogCaption.h"
#include "window/PlotWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace drovan {

namespace {

// The limit is set before the text, so a starting text longer than TextLimit is cut as typed text
// is. The text is read as UTF-8. The parent owns the edit.
QLineEdit* makeEdit(const char* id, const std::string& text, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(id));
    edit->setMaxLength(ZoomDialogFields::TextLimit);
    edit->setText(QString::fromStdString(text));
    return edit;
}

// The parent does more than own the button: Qt makes radio buttons with the same parent exclusive,
// so the three modes must all be created in the one group box.
QRadioButton* makeRadio(const char* id, const QString& text, QWidget* parent) {
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QLatin1String(id));
    return radio;
}

} // namespace

// Fills the widgets from setupZoomDialog once. The window is kept by reference for accept(), so it
// must outlive the dialog.
ZoomDialogView::ZoomDialogView(PlotWindow& window, QWidget* parent) : QDialog(parent), m_window(window) {
    setObjectName(QStringLiteral("ID_ZOOMDLG"));
    setWindowTitle(tr("Zoom parameters"));
    const ZoomDialogFields initial = setupZoomDialog(window);

    // Qt's default tab order is the order of creation: OK and Cancel come first, then the four
    // edits, then the radio buttons. Moving a block of this constructor changes how Tab walks the
    // dialog.
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    connect(ok, &QPushButton::clicked, this, &ZoomDialogView::accept);
    connect(cancel, &QPushButton::clicked, this, &ZoomDialogView::reject);

    m_centreX = makeEdit("101", initial.centreX, this);
    m_amplitudeX = makeEdit("102", initial.amplitudeX, this);
    m_centreY = makeEdit("103", initial.centreY, this);
    m_amplitudeY = makeEdit("104", initial.amplitudeY, this);

    auto* adjust = new QGroupBox(tr("Adjust to the window"), this);
    adjust->setObjectName(QStringLiteral("105"));
    m_minimal = makeRadio("106", tr("According to minimal amplitude"), adjust);
    m_maximal = makeRadio("107", tr("According to maximal amplitude"), adjust);
    m_nonUniform = makeRadio("108", tr("Non-uniform"), adjust);
    // A mode that is neither minimal nor maximal falls to non-uniform, the same fallback that
    // fields() uses, so opening the dialog and pressing OK keeps the mode.
    QRadioButton* checked = initial.adjustMode == MinimalAmplitude   ? m_minimal
                            : initial.adjustMode == MaximalAmplitude ? m_maximal
                                                                     : m_nonUniform;
    checked->setChecked(true);
    auto* adjustLayout = new QVBoxLayout(adjust);
    adjustLayout->addWidget(m_minimal);
    adjustLayout->addWidget(m_maximal);
    adjustLayout->addWidget(m_nonUniform);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    m_reason = new ReasonLine(this);
    // Each label sits directly above its edit: rows 0 and 2 hold labels, rows 1 and 3 the edits,
    // with centres in column 0 and amplitudes in column 1.
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Centre abscissa :"), this), 0, 0);
    grid->addWidget(new QLabel(tr("Horizontal amplitude :"), this), 0, 1);
    grid->addWidget(m_centreX, 1, 0);
    grid->addWidget(m_amplitudeX, 1, 1);
    grid->addWidget(new QLabel(tr("Centre ordinate :"), this), 2, 0);
    grid->addWidget(new QLabel(tr("Vertical amplitude :"), this), 2, 1);
    grid->addWidget(m_centreY, 3, 0);
    grid->addWidget(m_amplitudeY, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_reason);
    layout->addLayout(grid);
    layout->addWidget(adjust);
    fitCaption(*this);
}

// Texts are copied as typed, without checking them as numbers; accept() hands them to
// acceptZoomDialog, which judges them.
ZoomDialogFields ZoomDialogView::fields() const {
    ZoomDialogFields fields;
    fields.centreX = m_centreX->text().toStdString();
    fields.amplitudeX = m_amplitudeX->text().toStdString();
    fields.centreY = m_centreY->text().toStdString();
    fields.amplitudeY = m_amplitudeY->text().toStdString();
    fields.adjustMode = m_minimal->isChecked()   ? MinimalAmplitude
                        : m_maximal->isChecked() ? MaximalAmplitude
                                                 : NonUniform;
    return fields;
}

void ZoomDialogView::accept() {
    // The reason is shown for both outcomes, so an acceptance replaces what an earlier refusal
    // left there. After a refusal the base accept() is not called, and the dialog stays open with
    // the user's texts.
    const Verdict verdict = acceptZoomDialog(m_window, fields());
    m_reason->say(verdict.refusal);
    if (verdict) QDialog::accept();
}

} // namespace drovan
