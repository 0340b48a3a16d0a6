// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PenColourDialogView.h"

#include "platform/qt/DialogCaption.h"

#include "app/ColourBars.h"
#include "app/ColourControlWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace drovan {

// Shows a pen as three colour bars and a width text, and makes a pen of them again. fields() is
// the one place that reads these widgets: updatePreview() gives its pen to the preview at each
// change, and accept() hands the fields on for the slot. The slot is held by reference and must
// outlive the dialog.
PenColourDialogView::PenColourDialogView(Pen& slot, const Brush& background, QWidget* parent)
    : QDialog(parent), m_slot(slot) {
    setObjectName(QStringLiteral("ID_COLORDIALOG"));
    setWindowTitle(tr("Pen color"));
    const PenColourFields initial = setupPenColourDialog(slot);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    connect(ok, &QPushButton::clicked, this, &PenColourDialogView::accept);
    connect(cancel, &QPushButton::clicked, this, &PenColourDialogView::reject);

    auto* controls = new QVBoxLayout;
    // The fields hold 0 to 255, as the bars do.
    m_bars = addColourBars(113,
                           {static_cast<std::uint8_t>(initial.red), static_cast<std::uint8_t>(initial.green),
                            static_cast<std::uint8_t>(initial.blue)},
                           this, controls);
    controls->addWidget(new QLabel(tr("Pen width :"), this));
    m_width = new QLineEdit(this);
    m_width->setObjectName(QStringLiteral("111"));
    // Set before the text, so the limit holds for the initial width as well as for typing.
    m_width->setMaxLength(PenColourFields::WidthLimit);
    m_width->setText(QString::fromStdString(initial.width));
    controls->addWidget(m_width);
    controls->addStretch();

    m_preview = new ColourControlWidget(this);
    m_preview->setMinimumSize(110, 130);
    m_preview->control().setBrushFrom(background);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* body = new QHBoxLayout;
    body->addLayout(controls);
    body->addWidget(m_preview, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(body);

    for (QScrollBar* bar : m_bars)
        connect(bar, &QScrollBar::valueChanged, this, &PenColourDialogView::updatePreview);
    connect(m_width, &QLineEdit::textChanged, this, &PenColourDialogView::updatePreview);
    // The bars and the width were filled before their signals were connected, so the first preview
    // has to be asked for here.
    updatePreview();
    fitCaption(*this);
}

PenColourFields PenColourDialogView::fields() const {
    PenColourFields fields;
    // The bars stand in the order in which the constructor passed the colours: red, green, blue.
    fields.red = m_bars[0]->value();
    fields.green = m_bars[1]->value();
    fields.blue = m_bars[2]->value();
    fields.width = m_width->text().toStdString();
    return fields;
}

// Unlike an OK that can be refused, this one closes the dialog in every case.
void PenColourDialogView::accept() {
    acceptPenColourDialog(m_slot, fields());
    QDialog::accept();
}

// Runs at every keystroke in the width field, so fields().pen() also meets empty and half-typed
// widths.
void PenColourDialogView::updatePreview() {
    m_preview->control().setPenFrom(fields().pen());
    m_preview->control().refresh();
}

} // namespace drovan
