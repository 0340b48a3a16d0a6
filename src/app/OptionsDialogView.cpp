// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OptionsDialogView.h"

#include "app/ReasonLine.h"
#include "functions/FunctionDef.h"
#include "platform/qt/DialogCaption.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

namespace drovan {

namespace {

// Builds the dialog's widgets from the fields that setupOptionsDialog takes from the function, and
// turns them back into such fields when OK is pressed. Between the two, the widgets alone hold
// what the user has chosen: fields() gathers it and accept() offers it to acceptOptionsDialog. A
// refused offer leaves the dialog open, with the reason in m_reason. The function is held by
// reference, so it must outlive the dialog.
template <typename Button>
Button* makeButton(const char* id, const QString& text, bool checked, QWidget* parent) {
    auto* button = new Button(text, parent);
    button->setObjectName(QLatin1String(id));
    button->setChecked(checked);
    return button;
}

// The texts of the "Integrator" list, in the order of IntegratorMethod.
constexpr const char* IntegratorNames[] = {QT_TRANSLATE_NOOP("drovan::OptionsDialogView", "As drawn"),
                                           QT_TRANSLATE_NOOP("drovan::OptionsDialogView", "Runge–Kutta 4"),
                                           QT_TRANSLATE_NOOP("drovan::OptionsDialogView", "Adaptive")};
// A list index is cast to an IntegratorMethod and back, so every method needs its text. This
// checks only the number of texts; their order must be kept by hand.
static_assert(std::size(IntegratorNames) == IntegratorMethodCount);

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
    // Qt makes radio buttons of one parent exclusive, so checking either of these two unchecks the
    // other. That is why both get the group box as parent and why fields() need read only this
    // one.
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

    // The integrator of a first-order differential equation, after the options of every
    // point tracing.
    auto* integrator = new QGroupBox(tr("Integrator"), this);
    integrator->setObjectName(QStringLiteral("109"));
    m_method = new QComboBox(integrator);
    m_method->setObjectName(QStringLiteral("110"));
    for (const char* name : IntegratorNames)
        m_method->addItem(tr(name));
    m_method->setCurrentIndex(static_cast<int>(initial.method));
    m_tolerance = new QLineEdit(QString::fromStdString(initial.tolerance), integrator);
    m_tolerance->setObjectName(QStringLiteral("112"));
    auto* integratorLayout = new QFormLayout(integrator);
    integratorLayout->addRow(m_method);
    integratorLayout->addRow(tr("Tolerance :"), m_tolerance);
    const auto showTolerance = [this](int index) {
        m_tolerance->setEnabled(index == static_cast<int>(IntegratorMethod::Adaptive));
    };
    // The connection below reports later changes only, so the state for the initial method is set
    // by hand here.
    showTolerance(m_method->currentIndex());
    connect(m_method, &QComboBox::currentIndexChanged, this, showTolerance);
    // Disabling the group greys out the list and the tolerance together, whatever showTolerance
    // has set. Their contents stay, so fields() still returns the initial method and tolerance for
    // other functions.
    integrator->setEnabled(function.nature == DiffEqOrder1);
    m_reason = new ReasonLine(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(singularities);
    layout->addWidget(interruption);
    layout->addWidget(integrator);
    layout->addWidget(m_reason);
    fitCaption(*this);
}

// The values are matched to the members of OptionsFields by position. The first four are all bool,
// so exchanging two of them would still compile.
OptionsFields OptionsDialogView::fields() const {
    return {m_tryToGoOn->isChecked(),
            m_rightButton->isChecked(),
            m_nearStart->isChecked(),
            m_nearDrawn->isChecked(),
            static_cast<IntegratorMethod>(m_method->currentIndex()),
            m_tolerance->text().toStdString()};
}

// The OK button and the Enter key end up here. Returning without calling QDialog::accept() keeps
// the dialog open, with the user's entries still in the widgets.
void OptionsDialogView::accept() {
    const OptionsFields typed = fields();
    if (!acceptOptionsDialog(m_function, typed)) {
        QApplication::beep();
        // The refusal is worded from the same text that was offered, so the reason fits what the
        // field shows.
        m_reason->say(toleranceRefusal(typed.tolerance));
        return;
    }
    QDialog::accept();
}

} // namespace drovan
