// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PenColourDialogView.h"

#include "app/ColorControlWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace drovan {

namespace {
constexpr const char* AmountTexts[] = {"Amount of red :", "Amount of green :", "Amount of blue :"};
} // namespace

PenColourDialogView::PenColourDialogView(Pen& slot, const Brush& background, QWidget* parent)
    : QDialog(parent), m_slot(slot) {
    setObjectName(QStringLiteral("ID_COLORDIALOG"));
    setWindowTitle(QStringLiteral("Pen color"));
    const PenColourFields initial = setupPenColourDialog(slot);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    connect(ok, &QPushButton::clicked, this, &PenColourDialogView::accept);
    connect(cancel, &QPushButton::clicked, this, &PenColourDialogView::reject);

    auto* controls = new QVBoxLayout;
    const int values[] = {initial.red, initial.green, initial.blue};
    for (int i = 0; i < 3; ++i) {
        controls->addWidget(new QLabel(QLatin1String(AmountTexts[i]), this));
        auto* bar = new QScrollBar(Qt::Horizontal, this);
        bar->setObjectName(QString::number(113 + i));
        bar->setRange(0, 255);
        bar->setSingleStep(1);
        bar->setPageStep(16);
        bar->setValue(values[i]);
        bar->setMinimumWidth(96);
        controls->addWidget(bar);
        m_bars[static_cast<std::size_t>(i)] = bar;
    }
    controls->addWidget(new QLabel(QStringLiteral("Pen width :"), this));
    m_width = new QLineEdit(this);
    m_width->setObjectName(QStringLiteral("111"));
    m_width->setMaxLength(PenColourFields::WidthLimit);
    m_width->setText(QString::fromStdString(initial.width));
    controls->addWidget(m_width);
    controls->addStretch();

    m_preview = new ColorControlWidget(this);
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

    for (QScrollBar* bar : m_bars) connect(bar, &QScrollBar::valueChanged, this, &PenColourDialogView::updatePreview);
    connect(m_width, &QLineEdit::textChanged, this, &PenColourDialogView::updatePreview);
    updatePreview();
}

PenColourFields PenColourDialogView::fields() const {
    PenColourFields fields;
    fields.red = m_bars[0]->value();
    fields.green = m_bars[1]->value();
    fields.blue = m_bars[2]->value();
    fields.width = m_width->text().toStdString();
    return fields;
}

void PenColourDialogView::accept() {
    acceptPenColourDialog(m_slot, fields());
    QDialog::accept();
}

void PenColourDialogView::updatePreview() {
    m_preview->control().setPenFrom(fields().pen());
    m_preview->control().refresh();
}

} // namespace drovan
