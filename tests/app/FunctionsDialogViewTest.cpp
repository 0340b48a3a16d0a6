// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FunctionsDialogView.h"
#include "app/OptionsDialogView.h"

#include "app/ModalDriver.h"
#include "expr/Evaluator.h"
#include "platform/qt/DialogCaption.h"
#include "window/WindowFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace drovan {
namespace {

// Drives the functions dialog through its real Qt widgets and compares what they show with the
// dialog's model and the window's function list. A test usually adds functions to the fixture's
// window, calls open(), then reaches the controls through part(), rows() and selectRow(), which
// look widgets up by the decimal text of their id. Those helpers go through the dialog pointer, so
// open() has to come first. Answers to prompts are queued in services before the click that needs
// them. Index 0 of window.functions is the template "Default values", so the first added function
// is functions[1].
class FunctionsView : public testing::WindowFixture {
  protected:
    // A QPointer turns null by itself when the dialog is deleted on closing, so the Escape test
    // can see the deletion and the destructor does not delete twice.
    QPointer<FunctionsDialogView> dialog;

    // Waits until the dialog is on the screen, because isVisible() is false for children of a
    // window that is not shown yet. It returns void since ASSERT_TRUE leaves the function with a
    // plain return.
    void open() {
        dialog = new FunctionsDialogView(window);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    }

    // This body runs before the base fixture is destroyed, so the dialog goes first. Deleting a
    // null pointer does nothing, which covers a dialog that has already closed.
    ~FunctionsView() override { delete dialog.data(); }

    // The search covers nested children, so controls inside group boxes are found too. A miss is
    // recorded with EXPECT and null is returned, because ASSERT cannot be used in a function that
    // returns a value.
    template <typename Widget> Widget* part(int id) {
        auto* widget = dialog->findChild<Widget*>(QString::number(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }

    // Keeps the order shown on the screen, so comparing the result with a list also checks the
    // sorting.
    QStringList rows(int id) {
        QStringList texts;
        QListWidget* list = part<QListWidget>(id);
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }

    // Requires exactly one match before taking front(), which must not be called on an empty list.
    // Setting the current item sends the list's change signals, and through them the dialog loads
    // the function.
    void selectRow(int id, const QString& text) {
        QListWidget* list = part<QListWidget>(id);
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->setCurrentItem(found.front());
    }
};

TEST_F(FunctionsView, ControlsAsTheDialogDefinesThem) {
    open();
    EXPECT_EQ(dialog->objectName(), QStringLiteral("ID_AFFDLG"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Functions"));
    EXPECT_FALSE(dialog->isModal());
    const std::pair<int, int> limits[] = {
        {FormulaEdit, 749}, {StepEdit, 29}, {IntervalFromEdit, 29}, {IntervalToEdit, 29}};
    for (const auto& [id, limit] : limits)
        EXPECT_EQ(part<QLineEdit>(id)->maxLength(), limit) << id;
    const std::pair<int, const char*> buttons[] = {
        {ConfirmButton, "Confirm change"},         {OptionsButton, "Options..."},
        {NewFunctionButton, "&New function"},      {DeleteFunctionButton, "&Delete function"},
        {RenameFunctionButton, "Rename function"}, {DrawingColourButton, "Drawing color..."}};
    for (const auto& [id, text] : buttons)
        EXPECT_EQ(part<QPushButton>(id)->text(), QLatin1String(text)) << id;
    EXPECT_TRUE(part<QPushButton>(ConfirmButton)->isDefault());
    EXPECT_EQ(dialog->findChildren<QPushButton*>().size(), 6); // no OK or Cancel
    const std::pair<int, const char*> radios[] = {{FunctionRadio, "Function"},
                                                  {LevelCurveRadio, "Level curve"},
                                                  {GradientRadio, "Gradient of a level curve"},
                                                  {DiffEqOrder1Radio, "Diff. eq. order 1"},
                                                  {DiffEqOrder2Radio, "Diff. eq. order 2"}};
    for (const auto& [id, text] : radios)
        EXPECT_EQ(part<QRadioButton>(id)->text(), QLatin1String(text)) << id;
    // The dialog is already on the screen, so false means that the button or a parent is hidden on
    // purpose, although the button exists and has its text.
    EXPECT_FALSE(part<QRadioButton>(DiffEqOrder2Radio)->isVisible());
    EXPECT_EQ(part<QGroupBox>(NatureGroup)->title(), QStringLiteral("Nature"));
    EXPECT_EQ(part<QGroupBox>(StepGroup)->title(), QStringLiteral("Step (computing,"));
    EXPECT_EQ(part<QCheckBox>(AlwaysRedrawBox)->text(), QStringLiteral("Always redraw while changing"));
    EXPECT_EQ(part<QCheckBox>(RecomputeOnZoomBox)->text(),
              QStringLiteral("Recompute this function in case of zoom"));
}

// The functions are added in reverse order to show that the list sorts by name. The template is
// sorted among them and is still the row selected at opening.
TEST_F(FunctionsView, OpensOnTheTemplate) {
    addFunction("zeta", LevelCurve);
    addFunction("alpha", Function);
    open();
    EXPECT_EQ(rows(NameList), (QStringList{"alpha", "Default values", "zeta"}));
    EXPECT_EQ(part<QListWidget>(NameList)->currentItem()->text(), QStringLiteral("Default values"));
    EXPECT_FALSE(part<QLineEdit>(FormulaEdit)->isVisible());
    EXPECT_FALSE(part<QCheckBox>(DrawFunctionBox)->isVisible());
    EXPECT_TRUE(part<QCheckBox>(AlwaysRedrawBox)->isChecked());
    EXPECT_TRUE(part<QRadioButton>(FunctionRadio)->isChecked());
    EXPECT_EQ(rows(TypeList).size(), 6);
    EXPECT_EQ(part<QListWidget>(TypeList)->currentRow(), 0);
    EXPECT_EQ(part<QLineEdit>(StepEdit)->text(), QStringLiteral("0.01"));
    EXPECT_EQ(part<QLineEdit>(IntervalFromEdit)->text(), QStringLiteral("SCREEN"));
}

TEST_F(FunctionsView, WidgetsFollowTheModel) {
    addFunction("f", Function);
    open();
    selectRow(NameList, QStringLiteral("f"));
    // The model counts in the order of window.functions, where the template is 0, so "f" is 1
    // whatever its row in the list.
    EXPECT_EQ(dialog->model().selectedIndex(), 1);
    EXPECT_TRUE(part<QLineEdit>(FormulaEdit)->isVisible());
    EXPECT_EQ(part<QLineEdit>(FormulaEdit)->text(), QStringLiteral("Error"));

    part<QRadioButton>(LevelCurveRadio)->click();
    EXPECT_EQ(rows(TypeList), QStringList{"f(x,y,r,a)"});
    EXPECT_EQ(part<QListWidget>(TypeList)->currentRow(), 0);
    EXPECT_EQ(part<QGroupBox>(IntervalGroup)->title(), QStringLiteral("Interval"));
    EXPECT_FALSE(part<QLineEdit>(IntervalFromEdit)->isVisible());
    EXPECT_FALSE(part<QCheckBox>(RecomputeOnZoomBox)->isVisible());
    EXPECT_TRUE(part<QPushButton>(OptionsButton)->isVisible());

    part<QRadioButton>(FunctionRadio)->click();
    // The caption and the visibility of the interval depend on the chosen type as well as on the
    // nature: row 3 asks for an interval of a.
    part<QListWidget>(TypeList)->setCurrentRow(3);
    EXPECT_EQ(part<QGroupBox>(IntervalGroup)->title(), QStringLiteral("Interval of a"));
    EXPECT_TRUE(part<QLineEdit>(IntervalFromEdit)->isVisible());

    QLineEdit* from = part<QLineEdit>(IntervalFromEdit);
    // With the old text selected, the first key replaces it. The letters arrive one at a time and
    // are turned into capitals, so the cursor has to stay behind each of them; after six letters
    // it stands at 6.
    from->selectAll();
    QTest::keyClicks(from, QStringLiteral("screen"));
    EXPECT_EQ(from->text(), QStringLiteral("SCREEN"));
    EXPECT_EQ(from->cursorPosition(), 6);
    EXPECT_TRUE(dialog->model().controls().intervalFrom.modified);

    part<QCheckBox>(AlwaysRedrawBox)->click();
    EXPECT_FALSE(dialog->model().controls().alwaysRedraw);
}

// Return in the formula edit works because Confirm is the default button. Confirming a level curve
// also makes it the current function and puts it into the window's list.
TEST_F(FunctionsView, EnterConfirms) {
    addFunction("level", LevelCurve);
    open();
    selectRow(NameList, QStringLiteral("level"));
    QLineEdit* formula = part<QLineEdit>(FormulaEdit);
    formula->setFocus();
    formula->selectAll();
    QTest::keyClicks(formula, QStringLiteral("x*y"));
    QTest::keyClick(formula, Qt::Key_Return);
    const FunctionDef& level = window.functions[1];
    EXPECT_FALSE(hasError(*level.expression));
    EXPECT_EQ(formula->text(), QStringLiteral("x*y"));
    EXPECT_EQ(window.currentFunction(), &level);
    EXPECT_EQ(window.comboEntries(), std::vector<std::string>{"level"});
}

// As the user types, the line under the formula says how Confirm will read it.
TEST_F(FunctionsView, ReadsAsFollowsTheTyping) {
    window.formulaReading = Reading::Standard;
    addFunction("f", Function);
    open();
    selectRow(NameList, QStringLiteral("f"));
    QLineEdit* formula = part<QLineEdit>(FormulaEdit);
    auto* readsAs = dialog->findChild<QLabel*>(QStringLiteral("readsAs"));
    ASSERT_NE(readsAs, nullptr);
    EXPECT_TRUE(readsAs->isVisible());
    formula->setFocus();
    formula->selectAll();
    // The keys add up from row to row: the edit holds "sin(", "sin(x", "sin(x)" and at last
    // "sin(x)/x", the text on which the two readings differ.
    const std::pair<const char*, const char*> typed[] = {
        {"sin(", "Cannot be read after \"sin(\""},
        {"x", "Cannot be read after \"sin(x\""},
        {")", "Reads as: sin x"},
        {"/x", "Reads as: (sin x)/x in standard syntax (classic syntax reads sin(x/x))"},
    };
    for (const auto& [keys, line] : typed) {
        QTest::keyClicks(formula, QLatin1String(keys));
        EXPECT_EQ(readsAs->text(), QLatin1String(line)) << keys;
    }
    part<QPushButton>(ConfirmButton)->click();
    EXPECT_EQ(formula->text(), QStringLiteral("(sin x)/x"));
    // With x = 2 the standard reading gives sin(2)/2, about 0.455, while the classic one would
    // give sin(2/2), about 0.841, so the value tells which reading Confirm used.
    window.cells.cellX = 2;
    EXPECT_EQ(evaluate(*window.functions[1].expression), std::sin(2.0L) / 2);
    // A nature with other variables reads the same text otherwise.
    part<QRadioButton>(DiffEqOrder1Radio)->click();
    formula->selectAll();
    QTest::keyClicks(formula, QStringLiteral("t"));
    EXPECT_EQ(readsAs->text(), QStringLiteral("Cannot be read from its start"));
}

TEST_F(FunctionsView, ButtonsRunTheirHandlers) {
    open();
    // The name is queued before the click, because the prompt asks for it while the click is still
    // being handled.
    services.queueInput(std::string("g"));
    part<QPushButton>(NewFunctionButton)->click();
    EXPECT_EQ(rows(NameList), (QStringList{"Default values", "g"}));
    EXPECT_EQ(part<QListWidget>(NameList)->currentItem()->text(), QStringLiteral("g"));
    part<QPushButton>(DeleteFunctionButton)->click(); // the scripted question answers Yes
    EXPECT_EQ(rows(NameList), QStringList{"Default values"});
    // After a deletion no row is current, not even the template that remains in the list.
    EXPECT_EQ(part<QListWidget>(NameList)->currentItem(), nullptr);
    EXPECT_EQ(window.functions.count(), 1);
}

TEST_F(FunctionsView, OptionsShowTheRealDialog) {
    addFunction("slope", DiffEqOrder1);
    open();
    selectRow(NameList, QStringLiteral("slope"));
    part<QRadioButton>(GradientRadio)->click();
    bool shown = false;
    // The handler is set before the click, since the click returns after the modal dialog has
    // closed. The shown flag proves that the handler ran and met the right dialog.
    testing::onNextModal([&](QDialog& options) {
        shown = qobject_cast<OptionsDialogView*>(&options) != nullptr;
        // The gradient's choice is already made: "Stop" is checked.
        auto* stop = options.findChild<QRadioButton*>(QStringLiteral("103"));
        ASSERT_NE(stop, nullptr);
        EXPECT_TRUE(stop->isChecked());
        options.accept();
    });
    part<QPushButton>(OptionsButton)->click();
    EXPECT_TRUE(shown);
}

TEST_F(FunctionsView, EscapeClosesAndDeletes) {
    open();
    QTest::keyClick(dialog.data(), Qt::Key_Escape);
    // Closing leaves the deletion to a posted event. No event loop runs here, so the event has to
    // be delivered by hand before the pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(FunctionsView, ReasonsShowInTheDialogAndOptionsIsGreyWhereItDoesNothing) {
    open();
    auto* reason = dialog->findChild<QLabel*>(QStringLiteral("reason"));
    ASSERT_NE(reason, nullptr);
    EXPECT_FALSE(reason->isVisible());
    EXPECT_FALSE(part<QPushButton>(OptionsButton)->isEnabled()); // the template
    services.queueInput("f");
    part<QPushButton>(NewFunctionButton)->click();
    EXPECT_FALSE(part<QPushButton>(OptionsButton)->isEnabled()); // a Function
    part<QLineEdit>(FormulaEdit)->setText(QString());
    // The closing parenthesis is left out, so Confirm refuses the text and the reason label
    // appears. The readable formula confirmed next hides it again.
    QTest::keyClicks(part<QLineEdit>(FormulaEdit), QStringLiteral("exp(x"));
    part<QPushButton>(ConfirmButton)->click();
    EXPECT_TRUE(reason->isVisible());
    EXPECT_TRUE(reason->text().startsWith(QStringLiteral("Formula cannot be read: ")))
        << reason->text().toStdString();
    part<QLineEdit>(FormulaEdit)->selectAll();
    QTest::keyClicks(part<QLineEdit>(FormulaEdit), QStringLiteral("1/(x-1)"));
    part<QPushButton>(ConfirmButton)->click();
    EXPECT_FALSE(reason->isVisible());
    part<QRadioButton>(LevelCurveRadio)->click();
    EXPECT_TRUE(part<QPushButton>(OptionsButton)->isEnabled());
    // An empty name says why it was refused.
    services.queueInput("");
    part<QPushButton>(NewFunctionButton)->click();
    EXPECT_EQ(reason->text(), QStringLiteral("A function needs a name"));
    // The template and "f" make 2: the refused empty name has added nothing.
    EXPECT_EQ(window.functions.count(), 2);
    EXPECT_GE(dialog->width(), captionWidth(dialog->windowTitle()));
}

} // namespace
} // namespace drovan
