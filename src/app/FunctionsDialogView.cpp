// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FunctionsDialogView.h"

#include "app/OptionsDialogView.h"
#include "app/PenColourDialogView.h"
#include "app/ReasonLine.h"
#include "platform/qt/DialogCaption.h"
#include "platform/qt/QtServices.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace drovan {

namespace {

// Shows the model of the Functions dialog in Qt widgets and hands the user's actions to it. The
// constructor builds the widgets, lays them out and connects their signals. A signal goes through
// act, which runs one operation of the model and then refresh, which writes the model's controls
// back to the widgets. While refresh runs, m_refreshing makes act drop the signals that refresh
// itself causes. ModalSubDialogs gives the model a way to run the two modal dialogs over this one.
QString idName(int id) {
    return QString::number(id);
}

QString toQt(const std::string& text) {
    return QString::fromStdString(text);
}

QLineEdit* makeEdit(int id, std::size_t limit, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(idName(id));
    // The limit also cuts text that the program sets, not just what is typed.
    edit->setMaxLength(static_cast<int>(limit));
    return edit;
}

QPushButton* makeButton(int id, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(idName(id));
    // A push button in a QDialog is auto-default unless told otherwise, and would take the Enter
    // key once it has the focus. Enter is kept for the Confirm button.
    button->setAutoDefault(false);
    return button;
}

QCheckBox* makeCheckBox(int id, const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(idName(id));
    return box;
}

QListWidget* makeList(int id, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(idName(id));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QLabel* makeLabel(const QString& text, QWidget* parent,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment);
    return label;
}

/// The list shows the entries in the model's order; the model sorts list 402 itself, as a
/// sorted list box would, so that rows mean the same on both sides.
/// `shown` gives the text of an entry: the names as they are, the types translated.
void showList(QListWidget& widget, const ListBoxState& state, QString (*shown)(const std::string&)) {
    // The items are rebuilt only when the count or a text differs, so an unchanged list keeps its
    // items. The count is compared first: when it differs, the loop below does not run and cannot
    // index past the end of the entries.
    bool same = widget.count() == static_cast<int>(state.entries.size());
    for (int row = 0; same && row < widget.count(); ++row)
        same = widget.item(row)->text() == shown(state.entries[static_cast<std::size_t>(row)]);
    if (!same) {
        widget.clear();
        for (const std::string& entry : state.entries)
            widget.addItem(shown(entry));
    }
    // Setting the row emits currentRowChanged, as clearing the list can; act ignores both because
    // refresh is running.
    if (widget.currentRow() != state.selection) widget.setCurrentRow(state.selection);
    // A negative selection means that no entry is chosen, so the highlight has to go along with
    // the current row.
    if (state.selection < 0) widget.clearSelection();
}

} // namespace

// Runs an event loop of its own until the dialog has closed, and gives true only when it was
// accepted. The function is passed by reference and has to stay valid for that long.
bool FunctionsDialogView::ModalSubDialogs::runOptions(FunctionDef& function) {
    OptionsDialogView dialog(function, &m_parent);
    return dialog.exec() == QDialog::Accepted;
}

// Returns only after the dialog has closed, so the pen and the brush have to live until then.
bool FunctionsDialogView::ModalSubDialogs::runPenColour(Pen& slot, const Brush& background) {
    PenColourDialogView dialog(slot, background, &m_parent);
    return dialog.exec() == QDialog::Accepted;
}

// The model takes a reference to m_subDialogs, so that member has to stay declared before m_model.
// Members are built in the order of their declaration, whatever the order in this list.
FunctionsDialogView::FunctionsDialogView(PlotWindow& window, QWidget* parent, QtServices* services)
    : QDialog(parent), m_services(services), m_subDialogs(*this), m_model(window, m_subDialogs) {
    setObjectName(QStringLiteral("ID_AFFDLG"));
    setWindowTitle(tr("Functions"));
    // A tool window is transient for its parent: the window manager keeps it above the main
    // window, and it goes when the main window goes.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    // Closing the dialog deletes it, so it has to be created with new, and whoever keeps a pointer
    // to it has to expect it to go.
    setAttribute(Qt::WA_DeleteOnClose);

    m_names = makeList(NameList, this);

    auto* nature = new QGroupBox(tr("Nature"), this);
    nature->setObjectName(idName(NatureGroup));
    // The nature values double as indexes into m_natures. Refresh dereferences each of the five
    // entries, so each needs its radio button from this table.
    const std::pair<std::uint8_t, const char*> radios[] = {
        {Function, QT_TR_NOOP("Function")},
        {LevelCurve, QT_TR_NOOP("Level curve")},
        {LevelGradient, QT_TR_NOOP("Gradient of a level curve")},
        {DiffEqOrder1, QT_TR_NOOP("Diff. eq. order 1")},
        {DiffEqOrder2, QT_TR_NOOP("Diff. eq. order 2")}};
    for (const auto& [value, text] : radios) {
        // The table only marks its texts for translation; this call looks up the translated text.
        auto* radio = new QRadioButton(tr(text), nature);
        radio->setObjectName(idName(natureRadio(value)));
        m_natures[value] = radio;
        // The clicked signal comes from the user and not from setChecked, so refresh can set the
        // radios without starting an operation. The value is copied by an init capture because a
        // C++17 lambda cannot capture a structured binding by its name.
        connect(radio, &QRadioButton::clicked, this,
                [this, value = value] { act([&] { m_model.clickNature(value); }); });
    }
    m_options = makeButton(OptionsButton, tr("Options..."), nature);
    auto* natureLayout = new QGridLayout(nature);
    natureLayout->addWidget(m_natures[Function], 0, 0);
    natureLayout->addWidget(m_options, 0, 1);
    natureLayout->addWidget(m_natures[LevelCurve], 1, 0, 1, 2);
    natureLayout->addWidget(m_natures[LevelGradient], 2, 0, 1, 2);
    natureLayout->addWidget(m_natures[DiffEqOrder1], 3, 0);
    natureLayout->addWidget(m_natures[DiffEqOrder2], 3, 1);

    auto* expression = new QGroupBox(tr("Expression"), this);
    expression->setObjectName(idName(ExpressionGroup));
    m_formula = makeEdit(FormulaEdit, FunctionsDialogControls::FormulaLimit, expression);
    // How the formula reads as it is typed, before Confirm.
    m_readsAs = new QLabel(expression);
    m_readsAs->setObjectName(QStringLiteral("readsAs"));
    m_readsAs->setWordWrap(true);
    // Plain text keeps a formula with a less-than sign from being taken for markup.
    m_readsAs->setTextFormat(Qt::PlainText);
    m_readsAs->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* expressionLayout = new QVBoxLayout(expression);
    expressionLayout->addWidget(m_formula);
    expressionLayout->addWidget(m_readsAs);

    auto* type = new QGroupBox(tr("Type"), this);
    type->setObjectName(idName(TypeGroup));
    m_types = makeList(TypeList, type);
    auto* typeLayout = new QVBoxLayout(type);
    typeLayout->addWidget(m_types);

    auto* confirm = new QPushButton(tr("Confirm change"), this);
    confirm->setObjectName(idName(ConfirmButton));
    // Enter in one of the edit fields presses this button, which is how a typed formula is
    // confirmed from the keyboard.
    confirm->setDefault(true);

    // The title runs on in the label inside the box: "Step (computing," is followed by "drawing,
    // accuracy)".
    auto* step = new QGroupBox(tr("Step (computing,"), this);
    step->setObjectName(idName(StepGroup));
    m_step = makeEdit(StepEdit, FunctionsDialogControls::FieldLimit, step);
    m_step->setAlignment(Qt::AlignCenter);
    auto* stepLayout = new QVBoxLayout(step);
    stepLayout->addWidget(makeLabel(tr("drawing, accuracy)"), step));
    stepLayout->addWidget(m_step);
    stepLayout->addStretch(1);

    // The box gets no title here, because refresh sets it from the model's intervalTitle.
    m_interval = new QGroupBox(this);
    m_interval->setObjectName(idName(IntervalGroup));
    m_from = makeEdit(IntervalFromEdit, FunctionsDialogControls::FieldLimit, m_interval);
    m_to = makeEdit(IntervalToEdit, FunctionsDialogControls::FieldLimit, m_interval);
    auto* intervalLayout = new QGridLayout(m_interval);
    intervalLayout->addWidget(makeLabel(tr("(or SCREEN)"), m_interval), 0, 0, 1, 2);
    intervalLayout->addWidget(makeLabel(tr("From"), m_interval, Qt::AlignCenter), 1, 0);
    intervalLayout->addWidget(m_from, 1, 1);
    intervalLayout->addWidget(makeLabel(tr("to"), m_interval, Qt::AlignCenter), 2, 0);
    intervalLayout->addWidget(m_to, 2, 1);
    // The empty fourth row takes the spare height, which keeps the two edits together at the top.
    intervalLayout->setRowStretch(3, 1);

    auto* newFunction = makeButton(NewFunctionButton, tr("&New function"), this);
    auto* deleteFunction = makeButton(DeleteFunctionButton, tr("&Delete function"), this);
    auto* renameFunction = makeButton(RenameFunctionButton, tr("Rename function"), this);
    m_drawFunction = makeCheckBox(DrawFunctionBox, tr("Draw this function"), this);
    auto* colour = makeButton(DrawingColourButton, tr("Drawing color..."), this);
    m_alwaysRedraw = makeCheckBox(AlwaysRedrawBox, tr("Always redraw while changing"), this);
    m_recompute = makeCheckBox(RecomputeOnZoomBox, tr("Recompute this function in case of zoom"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(m_names, 1);
    top->addWidget(nature, 2);
    auto* middleColumn = new QVBoxLayout;
    middleColumn->addWidget(confirm);
    middleColumn->addWidget(step);
    auto* middle = new QHBoxLayout;
    // Six rows of types, as many as the longest list holds, and the width of its widest entry:
    // the list keeps that size whatever the layout gives the columns beside it.
    m_types->setFixedHeight(m_types->fontMetrics().height() * 6 + 2 * m_types->frameWidth() + 4);
    m_types->setMinimumWidth(m_types->fontMetrics().horizontalAdvance(QStringLiteral("Rect x',y' (x,y)")) +
                             2 * m_types->frameWidth() + 12);
    // A horizontal bar would take its height from the six rows.
    m_types->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    middle->addWidget(type, 1);
    middle->addLayout(middleColumn, 1);
    middle->addWidget(m_interval, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(newFunction);
    buttons->addWidget(deleteFunction);
    buttons->addWidget(renameFunction);
    auto* bottom = new QGridLayout;
    bottom->addWidget(m_drawFunction, 0, 0);
    bottom->addWidget(m_alwaysRedraw, 0, 1);
    bottom->addWidget(colour, 1, 0);
    bottom->addWidget(m_recompute, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(expression);
    layout->addLayout(middle);
    m_reason = new ReasonLine(this);
    layout->addWidget(m_reason);
    layout->addLayout(buttons);
    layout->addLayout(bottom);

    // This signal follows the mouse, the keyboard and the program alike. The changes that refresh
    // makes are sorted out by act.
    connect(m_names, &QListWidget::currentRowChanged, this,
            [this](int row) { act([&] { m_model.selectNameRow(row); }); });
    connect(m_types, &QListWidget::currentRowChanged, this,
            [this](int row) { act([&] { m_model.selectType(row); }); });
    // The textEdited signal is not emitted for setText, so only the user's typing reaches the
    // model.
    for (auto [widget, id] : {std::pair{m_formula, FormulaEdit}, std::pair{m_step, StepEdit},
                              std::pair{m_from, IntervalFromEdit}, std::pair{m_to, IntervalToEdit}}) {
        connect(widget, &QLineEdit::textEdited, this, [this, id = id](const QString& text) {
            act([&] { m_model.typeText(id, text.toStdString()); });
        });
    }
    for (auto [box, id] :
         {std::pair{m_drawFunction, DrawFunctionBox}, std::pair{m_alwaysRedraw, AlwaysRedrawBox},
          std::pair{m_recompute, RecomputeOnZoomBox}}) {
        // The argument is the state after the click, which is what the model is given.
        connect(box, &QCheckBox::clicked, this,
                [this, id = id](bool checked) { act([&] { m_model.setCheckBox(id, checked); }); });
    }
    for (auto [button, id] :
         {std::pair{confirm, ConfirmButton}, std::pair{m_options, OptionsButton},
          std::pair{newFunction, NewFunctionButton}, std::pair{deleteFunction, DeleteFunctionButton},
          std::pair{renameFunction, RenameFunctionButton}, std::pair{colour, DrawingColourButton}}) {
        connect(button, &QPushButton::clicked, this,
                [this, id = id] { act([&] { m_model.pressButton(id); }); });
    }

    // Fills the widgets for the first time. It has to come after all of them have been created,
    // since refresh uses each one without checking for null.
    refresh();
    fitCaption(*this);
}

// Every connected signal of the dialog's controls comes through here. The refresh afterwards is
// unconditional, so when the model changes or refuses an input, the widgets go back to what the
// model holds. A signal that arrives during refresh is dropped, because running it would change
// the model from widgets that are only half updated.
template <typename Operation> void FunctionsDialogView::act(Operation&& operation) {
    if (m_refreshing) return;
    {
        // The inner block destroys this object before refresh runs, so it covers the operation
        // alone.
        const QtServices::DialogParentScope overThis(m_services, this);
        operation();
    }
    refresh();
}

void FunctionsDialogView::showRestored() {
    // Three steps are needed: showNormal ends the minimised state, raise changes the stacking
    // order, and activateWindow asks for the keyboard focus.
    showNormal();
    raise();
    activateWindow();
}

void FunctionsDialogView::showEdit(QLineEdit& widget, const EditState& state) {
    const QString text = toQt(state.text);
    // Equal text is left alone, because setText moves the caret to the end, drops the selection
    // and clears the undo history.
    if (widget.text() != text) {
        // Typing in an upper-case field comes back changed; the caret stays where it was.
        const int caret = widget.cursorPosition();
        widget.setText(text);
        // The caret cannot stand beyond the new text: with the caret at 5 and a new text of 3
        // characters, it goes to 3.
        widget.setCursorPosition(std::min(caret, static_cast<int>(text.size())));
    }
    widget.setVisible(state.visible);
}

void FunctionsDialogView::refresh() {
    // The flag is cleared only by the last line of this method, so an early return in between
    // would leave the dialog deaf to the user.
    m_refreshing = true;
    const FunctionsDialogControls& controls = m_model.controls();
    showList(*m_names, controls.names, toQt);
    const bool anyNature = std::find(controls.natureChecked.begin(), controls.natureChecked.end(), true) !=
                           controls.natureChecked.end();
    for (std::size_t nature = 0; nature < m_natures.size(); ++nature) {
        QRadioButton& radio = *m_natures[nature];
        // Exclusive radio buttons refuse to be all unchecked.
        radio.setAutoExclusive(anyNature);
        // When the choice moves from 0 to 2, unchecking 0 is refused at first because it is still
        // the checked one of an exclusive set. Checking 2 later in the loop then unchecks it.
        radio.setChecked(controls.natureChecked[nature]);
        // Exclusion is switched on again so that the user's next click unchecks the other radios.
        radio.setAutoExclusive(true);
    }
    m_natures[DiffEqOrder2]->setVisible(controls.diffEqOrder2Shown);
    m_options->setVisible(controls.optionsShown);
    m_options->setEnabled(controls.optionsEnabled);
    showEdit(*m_formula, controls.formula);
    // The model gets a callback with which it has a piece of its wording translated, so that it
    // needs no Qt itself. The text passes as UTF-8 in both directions.
    m_readsAs->setText(
        toQt(m_model.readsAs([](const char* piece) { return translatedText(piece).toStdString(); })));
    m_readsAs->setVisible(controls.formula.visible);
    showList(*m_types, controls.types, translatedText);
    showEdit(*m_step, controls.step);
    m_interval->setTitle(translatedText(controls.intervalTitle));
    showEdit(*m_from, controls.intervalFrom);
    showEdit(*m_to, controls.intervalTo);
    m_drawFunction->setChecked(controls.drawFunction);
    m_drawFunction->setVisible(controls.drawFunctionShown);
    m_alwaysRedraw->setChecked(controls.alwaysRedraw);
    m_recompute->setChecked(controls.recomputeOnZoom);
    m_recompute->setVisible(controls.recomputeOnZoomShown);
    m_reason->say(controls.reason);
    m_refreshing = false;
}

} // namespace drovan
