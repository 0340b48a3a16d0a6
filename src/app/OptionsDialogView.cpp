// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OptionsDialogView.h"

#include "platform/qt/DialogCaption.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace drovan {

namespace {

template <typename Button>
Button* makeButton(const char* id, const QString& text, bool checked, QWidget* parent) {
    auto* button = new Button(text, parent);
    button->setObjectName(QLatin1String(id));
    button->setChecked(checked);
    return button;
}

} // namespace

OptionsDialogView::OptionsDialogView(FunctionDef& function, QWidget* parent)
    : QDialog(parent), m_function(function) {
    setObjectName(QStringLiteral("ID_OPTDLG1"));
    setWindowTitle(tr("Options"));
    const OptionsFields initial = setupOptionsDialog(function);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    connect(ok, &QPushButton::clicked, this, &OptionsDialogView::accept);
    connect(cancel, &QPushButton::clicked, this, &OptionsDialogView::reject);

    auto* singularities = new QGroupBox(tr("Singularities"), this);
    singularities->setObjectName(QStringLiteral("101"));
    m_tryToGoOn = makeButton<QRadioButton>("102", tr("Try to go on"), initial.tryToGoOn, singularities);
    m_stop = makeButton<QRadioButton>("103", tr("Stop"), !initial.tryToGoOn, singularities);
    auto* singularitiesLayout = new QVBoxLayout(singularities);
    singularitiesLayout->addWidget(m_tryToGoOn);
    singularitiesLayout->addWidget(m_stop);

    auto* interruption = new QGroupBox(tr("Interruption of drawing"), this);
    interruption->setObjectName(QStringLiteral("105"));
    m_rightButton = makeButton<QCheckBox>("106", tr("Right mouse button"), initial.rightButton, interruption);
    m_nearStart = makeButton<QCheckBox>("107", tr("When passing near the initial point"), initial.nearStart,
                                        interruption);
    m_nearDrawn = makeButton<QCheckBox>("108", tr("When passing near an already drawn point"),
                                        initial.nearDrawn, interruption);
    auto* interruptionLayout = new QVBoxLayout(interruption);
    interruptionLayout->addWidget(m_rightButton);
    interruptionLayout->addWidget(m_nearStart);
    interruptionLayout->addWidget(m_nearDrawn);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(singularities);
    layout->addWidget(interruption);
    fitCaption(*this);
}

OptionsFields OptionsDialogView::fields() const {
    return {m_tryToGoOn->isChecked(), m_rightButton->isChecked(), m_nearStart->isChecked(),
            m_nearDrawn->isChecked()};
}

void OptionsDialogView::accept() {
    acceptOptionsDialog(m_function, fields());
    QDialog::accept();
}

} // namespace drovan
