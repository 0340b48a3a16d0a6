// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FunctionsDialog.h"

#include "expr/Evaluator.h"
#include "expr/Printer.h"
#include "functions/CurvePalette.h"
#include "functions/DecimalText.h"
#include "functions/NumberText.h"
#include "window/MenuCommands.h"
#include "window/MouseTracking.h"

#include "Approx.h"
#include "window/WindowFixture.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace drovan {
namespace {

using Strings = std::vector<std::string>;

// The commands that are enabled and disabled together with the current function. CmdSearchLevel is
// left out because it follows a narrower rule, being enabled for a level curve only, and is
// checked on its own.
constexpr Command PointCommands[] = {CmdFamily,   CmdLimitCurves,          CmdOverview,
                                     CmdCrossing, CmdDeleteFunctionCurves, CmdInflection};

// The position in each list is the number stored as the function's kind, so the order matters:
// kind 5 is "Pol r,a (t)", the type that reads two expressions of t.
const Strings FunctionTypes = {"Rect y(x)", "Rect x(y)", "Rect y,x (t)",
                               "Pol r(a)",  "Pol a(r)",  "Pol r,a (t)"};
const Strings DiffEqTypes = {"Rect y'(x,y)", "Rect x'(y,x)", "Rect x',y' (x,y)"};
const Strings PlaneTypes = {"f(x,y,r,a)"};

/// Records what the Functions dialog asks of the Options and Pen color dialogs and answers
/// as told, changing the record the way a user of those dialogs would.
class RecordingSubDialogs final : public SubDialogs {
  public:
    // Stands for OK when true and Cancel when false, in both dialogs. It stays as set until a test
    // changes it.
    bool answer = true;
    // Addresses are kept rather than copies, so that a test can check that the dialog handed over
    // the record in the list itself.
    std::vector<const FunctionDef*> optionsRuns;
    std::vector<const Pen*> penRuns;
    Brush background;

    // A new function starts with stopNearDrawn at 0, so the 1 written here shows that the change
    // reached the record without a Confirm.
    bool runOptions(FunctionDef& function) override {
        optionsRuns.push_back(&function);
        if (answer) function.stopNearDrawn = 1;
        return answer;
    }
    // The same pen is written on each OK. A second run therefore leaves the slot as it was, which
    // lets a test tell "accepted" from "changed".
    bool runPenColour(Pen& slot, const Brush& shownOver) override {
        penRuns.push_back(&slot);
        background = shownOver;
        if (answer) slot = Pen{{10, 20, 30}, 3};
        return answer;
    }
};

// Drives the dialog as a user would: text goes into the edits, boxes and lists are set, and a
// button handler then acts on the function records of the window. The base class supplies the
// window, the scripted services that answer prompts and keep a log, and the host that counts
// repaints. Tests compare the controls, the record and the window, since an edit normally reaches
// the record only at Confirm change.
class FunctionsDialogTest : public testing::WindowFixture {
  protected:
    RecordingSubDialogs subDialogs;
    // Empty until open() is called, so that a test can first prepare functions for the dialog to
    // find. Tests that remove a record behind the dialog's back reset this first.
    std::optional<FunctionsDialog> dialog;

    // Calling it again destroys the earlier dialog and builds a fresh one on the same window.
    // Functions, trace mode and the current function carry over; unconfirmed edits do not.
    FunctionsDialog& open() {
        dialog.emplace(window, subDialogs);
        return *dialog;
    }

    // Needs an open dialog: before open() there is no object behind the pointer.
    const FunctionsDialogControls& controls() const { return dialog->controls(); }

    /// "New function" with that name, answered through the scripted input dialog.
    FunctionDef& create(const std::string& name) {
        // The answer has to be in the queue before the handler runs, because the handler asks for
        // the name during the call.
        services.queueInput(name);
        dialog->onNewFunction();
        const int index = findByName(window.functions, name);
        // An ASSERT cannot be used here, since it returns without a value and this function has to
        // return a reference.
        EXPECT_GE(index, 0) << name;
        // Tests hold on to this reference while they create more functions, so they rely on a
        // record keeping its address as the list grows.
        return window.functions[index];
    }

    /// Loads the function, sets its nature, type and formula, and confirms.
    FunctionDef& define(const std::string& name, Nature nature, int kind, const std::string& formula) {
        // An existing function is edited, not made again. Calling define twice with one name is
        // how tests change the nature or the formula of a function.
        if (findByName(window.functions, name) < 0) create(name);
        EXPECT_TRUE(dialog->selectName(name)) << name;
        // The nature goes first because clicking it refills the type list, and the type number is
        // then looked up in that new list.
        dialog->clickNature(nature);
        EXPECT_TRUE(dialog->selectType(kind)) << name;
        dialog->typeText(FormulaEdit, formula);
        dialog->onConfirmChange();
        return window.functions[findByName(window.functions, name)];
    }

    void addCurve(FunctionDef& function) {
        // The curve goes straight into the record, past the dialog, so nothing is traced, redrawn
        // or compiled. Its end point (1, 1) is where the trace mode tests put the cursor.
        function.curves.append(std::make_unique<CurveRecord>(curveOf({{0, 0, 0}, {1, 1, 1}})));
    }

    bool comboHolds(const std::string& name) const {
        const Strings& combo = window.comboEntries();
        return std::find(combo.begin(), combo.end(), name) != combo.end();
    }

    // Taken before an action, this count marks where the entries of that action begin in the log.
    std::size_t messages() const { return services.log.size(); }
};

// --- opening ---

TEST_F(FunctionsDialogTest, OpensOnTheTemplate) {
    // A second function makes sure that the template is loaded because it is the template and not
    // because it is the only entry.
    addFunction("slope", DiffEqOrder1);
    open();
    EXPECT_EQ(dialog->selectedIndex(), 0);
    ASSERT_NE(controls().names.selectedText(), nullptr);
    EXPECT_EQ(*controls().names.selectedText(), "Default values");
    EXPECT_FALSE(controls().drawFunctionShown);
    EXPECT_FALSE(controls().formula.visible);
    EXPECT_TRUE(controls().alwaysRedraw);
    EXPECT_FALSE(controls().diffEqOrder2Shown);
    EXPECT_TRUE(controls().natureChecked[Function]);
    EXPECT_EQ(controls().types.entries, FunctionTypes);
    EXPECT_EQ(controls().types.selection, 0);
    EXPECT_EQ(controls().intervalTitle, "Interval of x");
    EXPECT_TRUE(controls().intervalFrom.visible);
    EXPECT_EQ(controls().step.text, "0.01");
    // An interval end that is UndefinedValue in the record is shown as this word, and typing the
    // word stores UndefinedValue again.
    EXPECT_EQ(controls().intervalFrom.text, "SCREEN");
    EXPECT_EQ(controls().intervalTo.text, "SCREEN");
    EXPECT_TRUE(controls().recomputeOnZoom);
    EXPECT_FALSE(controls().step.modified);
    // Nothing was asked or drawn.
    EXPECT_TRUE(services.log.empty());
    EXPECT_EQ(host.repaints, 0);
}

TEST_F(FunctionsDialogTest, NamesAreSortedIgnoringCase) {
    for (const char* name : {"beta", "Alpha", "delta", "alpha", "Charlie"})
        addFunction(name, Function);
    open();
    EXPECT_EQ(controls().names.entries,
              (Strings{"Alpha", "alpha", "beta", "Charlie", "Default values", "delta"}));
    // This is the place in the sorted list, counted from 0. The template's index in the window's
    // functions is still 0, so the two numbers must not be mixed up.
    EXPECT_EQ(controls().names.selection, 4);
    create("ALPHA");
    create("b");
    // "ALPHA" is created last and yet stands before "Alpha" and "alpha": names that differ only by
    // case are put with capitals first, not in order of creation.
    EXPECT_EQ(controls().names.entries,
              (Strings{"ALPHA", "Alpha", "alpha", "b", "beta", "Charlie", "Default values", "delta"}));
    EXPECT_EQ(*controls().names.selectedText(), "b");
}

TEST_F(FunctionsDialogTest, LoadingFillsTheControlsFromTheRecord) {
    FunctionDef& f = addFunction("circle", Function, 5);
    // The kind was set to 5 beforehand because the way a text is read depends on it; this kind
    // takes a pair of expressions separated by a comma.
    compileExpression(f, "1 , t", window.cells);
    f.visible = 0;
    f.recomputeOnZoom = 0;
    f.step = 0.5L;
    // Only the lower end is set. The upper one stays undefined, so the two edits below show a
    // number and "SCREEN" side by side.
    f.intervalFrom = -2;
    open();
    ASSERT_TRUE(dialog->selectName("circle"));
    EXPECT_EQ(dialog->loadedFunction(), &f);
    EXPECT_TRUE(controls().drawFunctionShown);
    EXPECT_FALSE(controls().drawFunction);
    EXPECT_TRUE(controls().formula.visible);
    // The edit shows the compiled expression printed back, so it need not match the text that was
    // compiled character for character.
    EXPECT_EQ(controls().formula.text, printExpression(*f.expression));
    EXPECT_FALSE(controls().recomputeOnZoom);
    EXPECT_EQ(controls().types.selection, 5);
    EXPECT_EQ(controls().intervalTitle, "Interval of t");
    EXPECT_EQ(controls().step.text, "0.5");
    EXPECT_EQ(controls().intervalFrom.text, "-2");
    EXPECT_EQ(controls().intervalTo.text, "SCREEN");
    // An unknown name is reported by the return value, and the function loaded before stays
    // loaded.
    EXPECT_FALSE(dialog->selectName("missing"));
    EXPECT_EQ(dialog->loadedFunction(), &f);
}

// --- New function, Rename, Delete ---

TEST_F(FunctionsDialogTest, NewFunctionStartsFromTheTemplate) {
    open();
    FunctionDef& f = create("f");
    EXPECT_EQ(services.prompts(), Strings{"Name of the function :"});
    EXPECT_EQ(dialog->loadedFunction(), &f);
    EXPECT_EQ(*controls().names.selectedText(), "f");
    EXPECT_TRUE(controls().formula.visible);
    // No formula has been entered for the new function, and this is the text that its expression
    // prints as.
    EXPECT_EQ(controls().formula.text, "Error");
    EXPECT_TRUE(controls().drawFunction);
    EXPECT_EQ(f.continueAtSingularities, 1);
    EXPECT_EQ(window.functions.count(), 2);
}

TEST_F(FunctionsDialogTest, NewFunctionsTakeThePaletteOfTheBackgroundOrTheTemplatePen) {
    open();
    // On a white background the palette of white; each function its own colour.
    window.view.backgroundBrush = {{255, 255, 255}};
    const Palette light = paletteFor({255, 255, 255});
    // The template's pen has not been touched here, so the colour comes from the palette, in order
    // of creation: entry 0 for the first function and entry 1 for the second.
    EXPECT_EQ(create("a").pen, (Pen{light[0], 1}));
    EXPECT_EQ(create("b").pen, (Pen{light[1], 1}));
    // The pen the user set in "Default values" is kept for every new function.
    window.functions[0].pen = {{10, 20, 30}, 2};
    // Once the template has a pen of its own it wins over the palette, in width as well as colour.
    EXPECT_EQ(create("c").pen, (Pen{{10, 20, 30}, 2}));
}

TEST_F(FunctionsDialogTest, NewFunctionRefusesAUsedName) {
    open();
    create("f");
    // The template's name counts as used too, although it is not a function that can be drawn.
    for (const char* used : {"f", "Default values"}) {
        services.queueInput(std::string(used));
        dialog->onNewFunction();
        EXPECT_EQ(services.log.back(), "message: New function: This name is already used.") << used;
        EXPECT_EQ(window.functions.count(), 2) << used;
    }
    EXPECT_EQ(controls().names.entries.size(), 2u);
    // An empty optional stands for Cancel in the input dialog: no function is made.
    services.queueInput(std::nullopt);
    dialog->onNewFunction();
    EXPECT_EQ(window.functions.count(), 2);
    create("F"); // names differ by case
    EXPECT_EQ(window.functions.count(), 3);
}

TEST_F(FunctionsDialogTest, RenameKeepsTheNamesUniqueAndTheComboCurrent) {
    open();
    FunctionDef& level = define("level", LevelCurve, 0, "x*x+y*y");
    define("other", Function, 0, "x");
    ASSERT_EQ(window.currentFunction(), &level);
    // define() leaves the function it worked on loaded, so "level" has to be selected again before
    // the rename.
    ASSERT_TRUE(dialog->selectName("level"));

    services.queueInput(std::string("other"));
    dialog->onRenameFunction();
    EXPECT_EQ(services.log.back(), "message: Rename a function: This name is already used.");
    services.queueInput(std::string("level")); // its own name is used too
    dialog->onRenameFunction();
    EXPECT_EQ(services.log.back(), "message: Rename a function: This name is already used.");
    services.queueInput(std::nullopt);
    dialog->onRenameFunction();
    EXPECT_EQ(level.name, "level");

    services.queueInput(std::string("bowl"));
    dialog->onRenameFunction();
    EXPECT_EQ(level.name, "bowl");
    // The renamed entry moves to its sorted place, from between "Default values" and "other" to
    // the front.
    EXPECT_EQ(controls().names.entries, (Strings{"bowl", "Default values", "other"}));
    EXPECT_EQ(*controls().names.selectedText(), "bowl");
    EXPECT_EQ(window.comboEntries(), Strings{"bowl"});
    // Renaming works on the record in place, so the same address is still current under the new
    // name.
    EXPECT_EQ(window.currentFunction(), &level);
    EXPECT_EQ(services.prompts().back(), "New name :");

    // A Function is not listed in the combo, before or after.
    ASSERT_TRUE(dialog->selectName("other"));
    services.queueInput(std::string("graph"));
    dialog->onRenameFunction();
    EXPECT_EQ(window.comboEntries(), Strings{"bowl"});
    EXPECT_EQ(controls().names.entries, (Strings{"bowl", "Default values", "graph"}));
}

TEST_F(FunctionsDialogTest, TheTemplateIsNeitherRenamedNorDeleted) {
    open();
    const std::size_t prompts = services.prompts().size();
    dialog->onRenameFunction();
    dialog->onDeleteFunction();
    // The template is turned away before a name or a confirmation is asked for, so there is
    // neither a new prompt nor a log entry.
    EXPECT_EQ(services.prompts().size(), prompts);
    EXPECT_TRUE(services.log.empty());
    EXPECT_EQ(window.functions[0].name, "Default values");
}

TEST_F(FunctionsDialogTest, DeleteAsksFirst) {
    open();
    FunctionDef& level = define("level", LevelCurve, 0, "x");
    ASSERT_EQ(window.currentFunction(), &level);
    services.queueAnswer(MessageAnswer::No);
    dialog->onDeleteFunction();
    EXPECT_EQ(services.log.back(), "message: Delete: Delete level ?");
    EXPECT_EQ(window.functions.count(), 2);
    // Until the question is answered with Yes, the record, the combo and the current function stay
    // as they are.
    EXPECT_EQ(window.currentFunction(), &level);

    const int repaints = host.repaints;
    services.queueAnswer(MessageAnswer::Yes);
    dialog->onDeleteFunction();
    EXPECT_EQ(window.functions.count(), 1);
    // The dialog does not fall back on another entry after a delete: nothing is loaded, which both
    // selections express as -1.
    EXPECT_EQ(dialog->selectedIndex(), -1);
    EXPECT_EQ(controls().names.entries, Strings{"Default values"});
    EXPECT_EQ(controls().names.selection, -1);
    EXPECT_TRUE(window.comboEntries().empty());
    // The window, unlike the dialog, does fall back on the template as its current function, and
    // the point commands go off with it.
    EXPECT_TRUE(window.isTemplate(window.currentFunction()));
    for (Command command : PointCommands)
        EXPECT_FALSE(window.commandEnabled(command)) << command;
    EXPECT_FALSE(window.commandEnabled(CmdSearchLevel));
    EXPECT_EQ(host.repaints, repaints); // it had no curves
    // With nothing loaded the buttons do nothing.
    const std::size_t logged = messages();
    dialog->onDeleteFunction();
    dialog->onRenameFunction();
    dialog->onConfirmChange();
    dialog->onDrawingColour();
    EXPECT_EQ(messages(), logged);
}

TEST_F(FunctionsDialogTest, DeleteRedrawsOnlyWhenCurvesGoAndRedrawIsOn) {
    struct Case {
        bool curves;
        bool alwaysRedraw;
        int repaints;
    };
    // A repaint needs both conditions. Without curves the picture would not change, and with the
    // box off the user has asked for no redraw.
    for (const Case c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
        // Each pass can use the same name again because the one before deleted its function.
        FunctionDef& f = addFunction("f", Function);
        if (c.curves) addCurve(f);
        open();
        ASSERT_TRUE(dialog->selectName("f"));
        dialog->setCheckBox(AlwaysRedrawBox, c.alwaysRedraw);
        const int before = host.repaints;
        // No answer is queued here. The scripted question then counts as confirmed, as the check
        // of the name below shows.
        dialog->onDeleteFunction();
        EXPECT_EQ(findByName(window.functions, "f"), -1);
        EXPECT_EQ(host.repaints - before, c.repaints) << c.curves << c.alwaysRedraw;
    }
}

TEST_F(FunctionsDialogTest, DeletingTheHighlightedFunctionForgetsTheTraceCurve) {
    FunctionDef& f = addFunction("level", LevelCurve);
    addCurve(f);
    open();
    ASSERT_TRUE(dialog->selectName("level"));
    dialog->setCheckBox(AlwaysRedrawBox, false); // no redraw: the marker must be erased by hand
    // Brings the added curve into the picture, so that the image kept below differs from the later
    // one by the trace marker alone.
    window.redraw();
    toggleTrace(window);
    const QImage before = host.window().image();
    // The screen position of the curve's end point (1, 1), so that trace mode picks this curve.
    showCoordinates(window, window.view.screenX(1), window.view.screenY(1));
    ASSERT_EQ(window.highlight.function, &f);
    ASSERT_EQ(window.highlight.curveIndex, 0);
    // Makes sure that a marker was really painted; without it the comparison after the delete
    // would prove nothing.
    ASSERT_NE(host.window().image(), before);

    dialog->onDeleteFunction();
    EXPECT_EQ(window.highlight.function, nullptr);
    EXPECT_EQ(window.highlight.curveIndex, -1);
    EXPECT_EQ(window.highlight.x, UndefinedValue);
    // The deleted curve can still be seen, since no redraw ran. Only the marker has gone, which
    // brings back the picture from before it was shown.
    EXPECT_EQ(host.window().image(), before);
    deleteCurveUnderCursor(window); // nothing left to delete; must not reach the released record
    EXPECT_EQ(window.functions.count(), 1);
}

TEST_F(FunctionsDialogTest, DeletingAnotherFunctionKeepsTheTraceCurve) {
    FunctionDef& kept = addFunction("kept", LevelCurve);
    addCurve(kept);
    addFunction("gone", LevelCurve);
    open();
    toggleTrace(window);
    showCoordinates(window, window.view.screenX(1), window.view.screenY(1));
    ASSERT_EQ(window.highlight.function, &kept);
    ASSERT_TRUE(dialog->selectName("gone"));
    // The trace state is cleared only when it points at the deleted function. Here the highlighted
    // curve belongs to "kept", so function, curve index and position must all survive.
    dialog->onDeleteFunction();
    EXPECT_EQ(window.highlight.function, &kept);
    EXPECT_EQ(window.highlight.curveIndex, 0);
    EXPECT_EQ(window.highlight.x, 1);
}

// --- nature, type list and interval box ---

TEST_F(FunctionsDialogTest, NatureSetsTheTypesAndTheControlsShown) {
    // recordKind is the kind stored before the click, and selection is the entry expected in the
    // type list after it.
    struct Case {
        Nature nature;
        CurveKind recordKind;
        const Strings* types;
        int selection;
        const char* title;
        bool endsShown;
        bool recomputeShown;
        bool optionsShown;
    };
    // The stored kind stays selected if the clicked nature has that many types, otherwise the
    // first type is taken. Kind 4 keeps entry 4 among the six Function types but becomes entry 0
    // among the three of the first order equation, while kind 1 stays 1.
    const Case cases[] = {
        {Function, 4, &FunctionTypes, 4, "Interval of r", true, true, false},
        {DiffEqOrder1, 1, &DiffEqTypes, 1, "Interval of y", true, false, true},
        {DiffEqOrder1, 4, &DiffEqTypes, 0, "Interval of x", true, false, true},
        {DiffEqOrder1, 2, &DiffEqTypes, 2, "Interval", false, false, true},
        {LevelCurve, 3, &PlaneTypes, 0, "Interval", false, false, true},
        {LevelGradient, 0, &PlaneTypes, 0, "Interval", false, false, true},
    };
    for (const Case& c : cases) {
        window.functions[0].kind = 0;
        FunctionDef& f = addFunction("f", Function, c.recordKind);
        open();
        ASSERT_TRUE(dialog->selectName("f"));
        dialog->clickNature(c.nature);
        const int nature = c.nature;
        EXPECT_EQ(controls().types.entries, *c.types) << nature;
        EXPECT_EQ(controls().types.selection, c.selection) << nature;
        EXPECT_EQ(controls().intervalTitle, c.title) << nature;
        EXPECT_EQ(controls().intervalFrom.visible, c.endsShown) << nature;
        EXPECT_EQ(controls().intervalTo.visible, c.endsShown) << nature;
        EXPECT_EQ(controls().recomputeOnZoomShown, c.recomputeShown) << nature;
        EXPECT_EQ(controls().optionsShown, c.optionsShown) << nature;
        // Nothing of the record changes before Confirm change (the gradient aside).
        EXPECT_EQ(f.nature, Function) << nature;
        EXPECT_EQ(f.kind, c.recordKind) << nature;
        dialog.reset();
        // The template holds index 0, so the only function added in this pass is at 1. The next
        // pass starts from the template alone.
        removeFunction(window.functions, 1);
    }
}

TEST_F(FunctionsDialogTest, TypeSelectionNamesTheInterval) {
    struct Case {
        Nature nature;
        int type;
        const char* title;
        bool endsShown;
    };
    const Case cases[] = {
        {Function, 0, "Interval of x", true},     {Function, 1, "Interval of y", true},
        {Function, 2, "Interval of t", true},     {Function, 3, "Interval of a", true},
        {Function, 4, "Interval of r", true},     {Function, 5, "Interval of t", true},
        {DiffEqOrder1, 0, "Interval of x", true}, {DiffEqOrder1, 1, "Interval of y", true},
        {DiffEqOrder1, 2, "Interval", false},
    };
    open();
    create("f");
    for (const Case& c : cases) {
        dialog->clickNature(c.nature);
        // From a hidden interval back to a shown one, so that showing is tested too.
        dialog->selectType(c.nature == Function ? 5 : 2);
        // The title names the variable that runs over the interval. A system x', y' has no such
        // variable among x and y, so its box keeps the bare title and hides both ends.
        ASSERT_TRUE(dialog->selectType(c.type));
        EXPECT_EQ(controls().intervalTitle, c.title) << c.type;
        EXPECT_EQ(controls().intervalFrom.visible, c.endsShown) << c.type;
    }
    EXPECT_FALSE(dialog->selectType(3)); // the Diff. eq. list has three entries
    EXPECT_FALSE(dialog->selectType(-1));
}

TEST_F(FunctionsDialogTest, GradientStopsAtSingularitiesAtOnce) {
    open();
    FunctionDef& f = create("g");
    dialog->clickNature(LevelGradient);
    // The click itself writes this flag, ahead of Confirm change. A new function starts with 1, so
    // the 0 can only come from the click.
    EXPECT_EQ(f.continueAtSingularities, 0);
    EXPECT_EQ(f.nature, Function); // the rest waits for Confirm change
    ASSERT_TRUE(dialog->selectName("Default values"));
    dialog->clickNature(LevelGradient);
    // The template is exempt: clicking the gradient there must not change what later new functions
    // start with.
    EXPECT_EQ(window.functions[0].continueAtSingularities, 1);
}

TEST_F(FunctionsDialogTest, ANewFunctionThatTakesAPointNatureFromTheTemplateIsListedAtOnce) {
    open();
    define("graph", Function, 0, "x");
    ASSERT_TRUE(dialog->selectName("Default values"));
    dialog->clickNature(LevelCurve);
    dialog->onConfirmChange();
    // The template's nature does not count as a function to click for, so the status line still
    // shows the starting hint.
    ASSERT_EQ(window.panel.statusLine, text::StartHint);
    int notified = 0;
    // Installed only now, so that panel changes made while preparing the functions are not
    // counted.
    host.onPanelChanged = [&notified] { ++notified; };
    create("level");
    // In list order, with the hint of a function a click can draw.
    EXPECT_EQ(window.comboEntries(), Strings{"level"});
    EXPECT_GT(notified, 0);
    // Creating the function is enough to make it ready for a click. No Confirm change has been
    // made for it.
    EXPECT_EQ(window.panel.statusLine, text::ClickHint);
    create("plain");
    EXPECT_EQ(window.comboEntries(), (Strings{"level", "plain"}));
    // The template itself is never listed, whatever its nature.
    EXPECT_FALSE(window.isListed(window.functions[0]));
}

TEST_F(FunctionsDialogTest, TemplateNatureShapesNewFunctions) {
    open();
    dialog->clickNature(LevelCurve);
    dialog->onConfirmChange();
    EXPECT_EQ(window.functions[0].nature, LevelCurve);
    EXPECT_TRUE(window.comboEntries().empty()); // the template is never listed
    EXPECT_EQ(host.repaints, 0);
    // Nature and type are copied from the template when the function is created. Later changes to
    // the template shape only the functions created after them.
    FunctionDef& level = create("level");
    EXPECT_EQ(level.nature, LevelCurve);
    EXPECT_TRUE(controls().natureChecked[LevelCurve]);
    EXPECT_EQ(controls().types.entries, PlaneTypes);

    ASSERT_TRUE(dialog->selectName("Default values"));
    dialog->clickNature(Function);
    dialog->selectType(3);
    dialog->typeText(StepEdit, "0.25");
    dialog->onConfirmChange();
    FunctionDef& polar = create("polar");
    EXPECT_EQ(polar.nature, Function);
    EXPECT_EQ(polar.kind, 3);
    // The step was typed into the template's edit and confirmed there, so it arrives in the new
    // function as a value. 0.25 is exact in binary and can be compared directly.
    EXPECT_EQ(polar.step, 0.25L);
    EXPECT_EQ(controls().types.selection, 3);
    EXPECT_EQ(controls().intervalTitle, "Interval of a");
}

// --- Confirm change ---

TEST_F(FunctionsDialogTest, StepAboveOneHundredMillionthOnly) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // (A text that is no number is refused before anything is applied: see
    // TypedNumbersThatDoNotReadAreRefusedBeforeAnythingChanges.)
    const Case cases[] = {{"1E-8", false}, {"1.0000001E-8", true}, {"0", false},
                          {"-1", false},   {"1/4", true},          {"0.5", true}};
    open();
    FunctionDef& f = create("f");
    // A value that differs from the template's step, so that a refused step can be seen to leave
    // the record alone.
    f.step = 0.125L;
    for (const Case& c : cases) {
        dialog->selectName("f");
        dialog->typeText(StepEdit, c.text);
        dialog->typeText(IntervalFromEdit, "-2");
        const std::size_t logged = messages();
        dialog->onConfirmChange();
        // The search starts at the entries written by this Confirm; a message from an earlier case
        // would otherwise be found again.
        const bool messaged =
            std::find(services.log.begin() + static_cast<long>(logged), services.log.end(),
                      "message: Confirm change: The drawing step must be positive.") != services.log.end();
        EXPECT_EQ(messaged, !c.accepted) << c.text;
        // The bound itself is refused: 1E-8 leaves 0.125 in place, while 1.0000001E-8 is just
        // above it and is stored.
        EXPECT_EQ(f.step, c.accepted ? *readNumberField(c.text) : 0.125L) << c.text;
        // The rest of the confirmation goes on.
        EXPECT_EQ(f.intervalFrom, -2) << c.text;
        EXPECT_FALSE(controls().step.modified) << c.text;
        // A refused step gives way to the step in force; an accepted one stays as typed.
        EXPECT_EQ(controls().step.text, c.accepted ? c.text : "0.125") << c.text;
        // An accepted case has overwritten the step, so it is put back for the next one to start
        // from the same value.
        f.step = 0.125L;
    }
}

TEST_F(FunctionsDialogTest, IntervalEdits) {
    open();
    FunctionDef& f = create("f");
    dialog->typeText(IntervalFromEdit, "screen");
    // The interval edits turn their text into capitals as it is typed, so "screen" in small
    // letters also means an open end.
    EXPECT_EQ(controls().intervalFrom.text, "SCREEN");
    dialog->typeText(IntervalToEdit, "3e0");
    EXPECT_EQ(controls().intervalTo.text, "3E0");
    // Set behind the dialog's back, so that the UndefinedValue found after Confirm must have come
    // from the word in the edit.
    f.intervalFrom = 1;
    dialog->onConfirmChange();
    EXPECT_EQ(f.intervalFrom, UndefinedValue);
    EXPECT_EQ(f.intervalTo, 3);
    // An unchanged edit does not store its text again.
    f.intervalTo = 7;
    dialog->onConfirmChange();
    // The edit still reads "3E0", but its modified mark was cleared by the first Confirm. The 7
    // put into the record meanwhile is therefore not overwritten.
    EXPECT_EQ(f.intervalTo, 7);
    dialog->typeText(StepEdit, std::string(40, '9'));
    // The step edit holds at most 29 characters; the rest of the 40 typed is dropped.
    EXPECT_EQ(controls().step.text.size(), 29u);
}

TEST_F(FunctionsDialogTest, FormulaIsCutTo249Characters) {
    open();
    // 125 terms x make 249 characters; the "*0" beyond them is dropped, so x = 1 gives 125
    // (the whole text would give 124).
    std::string text = "x";
    for (int i = 1; i < 125; ++i)
        text += "+x";
    ASSERT_EQ(text.size(), 249u);
    FunctionDef& f = define("f", Function, 0, text + "*0");
    ASSERT_FALSE(hasError(*f.expression));
    // The compiled expression reads its variables from the window's cells, so x is set there
    // before evaluating.
    window.cells.cellX = 1;
    EXPECT_EQ(evaluate(*f.expression), 125);
    dialog->typeText(FormulaEdit, std::string(800, '1'));
    // The edit has a larger limit of its own, 749 characters, than the 249 that are compiled.
    EXPECT_EQ(controls().formula.text.size(), 749u);
}

TEST_F(FunctionsDialogTest, ErroneousFormulaBeepsAndStays) {
    open();
    FunctionDef& f = define("f", LevelCurve, 0, "sin(");
    EXPECT_EQ(services.beeps(), 1);
    // The text is left as typed, not replaced by a printed expression, so that the user can
    // correct it.
    EXPECT_EQ(controls().formula.text, "sin(");
    // The unreadable formula does reach the record, as an expression with an error in it. Code
    // that uses an expression has to ask hasError first.
    EXPECT_TRUE(hasError(*f.expression));
    EXPECT_TRUE(f.curves.empty());
    EXPECT_EQ(host.repaints, 0);
    FunctionDef& g = define("g", Function, 0, "1/");
    EXPECT_EQ(services.beeps(), 2);
    EXPECT_EQ(controls().formula.text, "1/");
    EXPECT_TRUE(g.curves.empty());
    EXPECT_EQ(g.traced, 0);
    EXPECT_EQ(host.repaints, 0);
}

TEST_F(FunctionsDialogTest, FormulaThatNoLongerReadsLosesItsCurves) {
    // A colour that nothing else in the picture uses, so that counting its pixels counts only what
    // is drawn of this function.
    const Pen magenta{{255, 0, 255}, 1};
    const auto drawnPixels = [&] {
        int count = 0;
        for (int y = 0; y < window.backBuffer.height(); ++y)
            for (int x = 0; x < window.backBuffer.width(); ++x)
                if (window.backBuffer.pixel(x, y) == magenta.colour) ++count;
        return count;
    };
    for (Nature nature : {Function, LevelCurve}) {
        const int natureNumber = nature;
        SCOPED_TRACE(natureNumber);
        open();
        FunctionDef& f = define("f", nature, 0, "x");
        f.pen = magenta;
        // Confirming traces a Function at once, but the curves of a level curve come from clicks,
        // so this nature is given one by hand.
        if (nature != Function) addCurve(f);
        // The pen was changed after the Confirm, so the picture has to be drawn again before
        // magenta can be counted.
        window.redraw();
        ASSERT_FALSE(f.curves.empty());
        ASSERT_GT(drawnPixels(), 0);
        // Trace mode highlights one of its curves.
        toggleTrace(window);
        // The point with x nearest to 0 lies well inside the view, where the cursor can pick it.
        // The first or last point of a traced curve might lie at the very edge.
        const CurvePoint& point = *std::min_element(
            f.curves[0].begin(), f.curves[0].end(),
            [](const CurvePoint& a, const CurvePoint& b) { return std::fabs(a.x) < std::fabs(b.x); });
        showCoordinates(window, window.view.screenX(point.x), window.view.screenY(point.y));
        ASSERT_EQ(window.highlight.function, &f);
        const int repaints = host.repaints;

        dialog->typeText(FormulaEdit, "sin(");
        dialog->onConfirmChange();
        EXPECT_TRUE(hasError(*f.expression));
        EXPECT_EQ(controls().formula.text, "sin(");
        EXPECT_TRUE(f.curves.empty());
        EXPECT_EQ(window.highlight.function, nullptr);
        // Losing the curves costs exactly one redraw, although the highlight is given up in the
        // same Confirm.
        EXPECT_EQ(host.repaints, repaints + 1);
        EXPECT_EQ(drawnPixels(), 0);
        // Confirmed again, with nothing left to take away, it is not redrawn.
        dialog->onConfirmChange();
        EXPECT_EQ(host.repaints, repaints + 1);

        // Trace mode belongs to the window and would stay on into the next pass, where this same
        // call has to turn it on.
        toggleTrace(window);
        dialog.reset();
        removeFunction(window.functions, 1);
        // The removed record was the current one for the level curve, so the window is made to let
        // go of it.
        window.select(nullptr);
    }
    // With "Always redraw while changing" off the curves go all the same, and the picture
    // waits for the next redraw.
    open();
    FunctionDef& g = define("g", Function, 0, "x");
    ASSERT_FALSE(g.curves.empty());
    dialog->setCheckBox(AlwaysRedrawBox, false);
    const int repaints = host.repaints;
    dialog->typeText(FormulaEdit, "x+");
    dialog->onConfirmChange();
    EXPECT_TRUE(g.curves.empty());
    EXPECT_EQ(host.repaints, repaints);
}

TEST_F(FunctionsDialogTest, ConfirmedFormulaIsReprinted) {
    open();
    FunctionDef& f = define("f", DiffEqOrder1, 0, "x *   y");
    // A formula that reads is replaced in the edit by its printed form, so the extra spaces typed
    // here are gone. The modified mark is cleared too, and the next Confirm does not take the new
    // text for an edit.
    EXPECT_EQ(controls().formula.text, printExpression(*f.expression));
    EXPECT_FALSE(controls().formula.modified);
    EXPECT_EQ(services.beeps(), 0);
}

TEST_F(FunctionsDialogTest, ConfirmListsSelectsAndEnables) {
    struct Case {
        Nature nature;
        bool pointCommands;
        bool levelSearch;
    };
    // The second order equation is listed, made current and given the click hint like the others,
    // yet it enables none of these commands. Being in the combo is therefore not enough to tell
    // whether a command applies.
    const Case cases[] = {{DiffEqOrder1, true, false},
                          {LevelCurve, true, true},
                          {LevelGradient, true, false},
                          {DiffEqOrder2, false, false}};
    for (const Case& c : cases) {
        open();
        FunctionDef& f = define("f", c.nature, 0, "x+y");
        const int nature = c.nature;
        EXPECT_EQ(f.nature, c.nature) << nature;
        EXPECT_EQ(window.comboEntries(), Strings{"f"}) << nature;
        EXPECT_EQ(window.currentFunction(), &f) << nature;
        EXPECT_EQ(window.panel.statusLine, text::ClickHint) << nature;
        for (Command command : PointCommands)
            EXPECT_EQ(window.commandEnabled(command), c.pointCommands) << command;
        EXPECT_EQ(window.commandEnabled(CmdSearchLevel), c.levelSearch) << nature;
        // Confirming again lists it once.
        dialog->onConfirmChange();
        EXPECT_EQ(window.comboEntries(), Strings{"f"}) << nature;
        dialog.reset();
        removeFunction(window.functions, 1);
        window.select(nullptr);
    }
}

TEST_F(FunctionsDialogTest, BecomingAFunctionLeavesTheCombo) {
    open();
    FunctionDef& f = define("f", LevelCurve, 0, "x*y");
    addCurve(f);
    ASSERT_EQ(window.currentFunction(), &f);
    // Same name, so the same record is edited: a Function is drawn without a click and leaves the
    // combo, and the template becomes current in its place.
    define("f", Function, 0, "x");
    EXPECT_TRUE(window.comboEntries().empty());
    EXPECT_TRUE(window.isTemplate(window.currentFunction()));
    for (Command command : PointCommands)
        EXPECT_FALSE(window.commandEnabled(command)) << command;
    EXPECT_FALSE(window.commandEnabled(CmdSearchLevel));
    // A Function that is not current leaves the current one alone.
    FunctionDef& level = define("level", LevelCurve, 0, "x");
    define("g", LevelCurve, 0, "y");
    // Each Confirm of a listed function makes it current. Confirming "level" once more takes that
    // place back from "g", so that "g" turns into a Function while it is not current.
    define("level", LevelCurve, 0, "x");
    define("g", Function, 0, "x");
    EXPECT_EQ(window.currentFunction(), &level);
    EXPECT_TRUE(window.commandEnabled(CmdSearchLevel));
    EXPECT_EQ(window.comboEntries(), Strings{"level"});
    EXPECT_EQ(window.functions[findByName(window.functions, "g")].nature, Function);
}

TEST_F(FunctionsDialogTest, ExplicitFunctionIsTracedOnce) {
    open();
    FunctionDef& f = define("f", Function, 0, "sin x");
    ASSERT_FALSE(hasError(*f.expression));
    EXPECT_EQ(f.traced, 1);
    ASSERT_FALSE(f.curves.empty());
    // The step need not be looked at here, since each point is checked against the sine of its own
    // x.
    for (const CurvePoint& p : f.curves[0])
        EXPECT_CLOSE_TOL(p.y, sinl(p.x), 1e-12L);
    EXPECT_EQ(host.repaints, 1);
    EXPECT_EQ(window.comboEntries(), Strings{});
    EXPECT_TRUE(window.isTemplate(window.currentFunction())); // a Function never becomes current here

    // Confirmed again without a change, and with only "Draw this function" changed, it is
    // not traced again (a retrace would replace this extra curve), but redrawn each time.
    addCurve(f);
    // The extra curve serves as a mark: a retrace replaces all curves and loses it, so an
    // unchanged count means that nothing was traced.
    const int curves = f.curves.count();
    dialog->onConfirmChange();
    dialog->setCheckBox(DrawFunctionBox, false);
    dialog->onConfirmChange();
    EXPECT_EQ(f.visible, 0);
    EXPECT_EQ(f.curves.count(), curves);
    // One redraw from the first Confirm and one from each of the two after it, even though neither
    // of those traced anything.
    EXPECT_EQ(host.repaints, 3);

    // Box 123 off: changed or not, nothing is redrawn.
    dialog->setCheckBox(AlwaysRedrawBox, false);
    dialog->typeText(FormulaEdit, "cos x");
    dialog->onConfirmChange();
    // The formula is traced again with the box off; only the redraw is held back.
    EXPECT_LT(f.curves.count(), curves);
    EXPECT_EQ(host.repaints, 3);

    // A new step retraces.
    dialog->setCheckBox(AlwaysRedrawBox, true);
    addCurve(f);
    const int withExtra = f.curves.count();
    dialog->typeText(StepEdit, "0.02");
    dialog->onConfirmChange();
    // The traced curve is in one piece before and after, so the retrace takes away just the curve
    // added by hand.
    EXPECT_EQ(f.curves.count(), withExtra - 1);
    EXPECT_EQ(host.repaints, 4);
}

TEST_F(FunctionsDialogTest, EditedLevelCurveLosesItsCurves) {
    open();
    FunctionDef& f = define("level", LevelCurve, 0, "x*x+y*y");
    EXPECT_EQ(host.repaints, 0); // no curves went, nothing to redraw
    addCurve(f);
    addCurve(f);
    dialog->onConfirmChange(); // unchanged: the curves stay, no redraw
    // Confirming without an edit must not recompile, because these curves came from clicks and
    // could not be traced again by the dialog.
    EXPECT_EQ(f.curves.count(), 2);
    EXPECT_EQ(host.repaints, 0);
    dialog->typeText(FormulaEdit, "x*y");
    dialog->onConfirmChange();
    EXPECT_TRUE(f.curves.empty());
    EXPECT_EQ(host.repaints, 1);
    EXPECT_EQ(window.currentFunction(), &f);
    EXPECT_TRUE(window.commandEnabled(CmdSearchLevel));
    // The picture was rebuilt without them: nothing of the function's white pen is left.
    EXPECT_EQ(host.window().image(), window.backBuffer.image());
}

TEST_F(FunctionsDialogTest, RecompiledCurvesAreForgottenByTraceMode) {
    FunctionDef& f = addFunction("level", LevelCurve);
    addCurve(f);
    open();
    ASSERT_TRUE(dialog->selectName("level"));
    toggleTrace(window);
    showCoordinates(window, window.view.screenX(1), window.view.screenY(1));
    // Without a highlighted curve the three checks at the end would hold from the start.
    ASSERT_EQ(window.highlight.function, &f);
    dialog->typeText(FormulaEdit, "x");
    dialog->onConfirmChange();
    EXPECT_TRUE(f.curves.empty());
    EXPECT_EQ(window.highlight.function, nullptr);
    // All parts of the trace state go together: an index or a position left behind would refer to
    // a curve that has been released.
    EXPECT_EQ(window.highlight.curveIndex, -1);
    EXPECT_EQ(window.highlight.x, UndefinedValue);
}

TEST_F(FunctionsDialogTest, NatureOrKindChangeRecompiles) {
    open();
    FunctionDef& f = define("f", Function, 0, "2");
    ASSERT_FALSE(f.curves.empty());
    for (const CurvePoint& p : f.curves[0])
        EXPECT_EQ(p.y, 2);
    // The text is unchanged, but the new kind reads it as x(y): the line turns upright.
    dialog->selectType(1);
    dialog->onConfirmChange();
    EXPECT_EQ(f.kind, 1);
    ASSERT_FALSE(f.curves.empty());
    for (const CurvePoint& p : f.curves[0])
        EXPECT_EQ(p.x, 2);
    dialog->clickNature(DiffEqOrder2);
    dialog->onConfirmChange();
    EXPECT_EQ(f.nature, DiffEqOrder2);
    EXPECT_EQ(f.kind, 0); // the list of that nature has no selection; its one type stands
    EXPECT_TRUE(f.curves.empty());
}

// --- Options and Drawing color ---

TEST_F(FunctionsDialogTest, OptionsOnlyForPointNatures) {
    open();
    dialog->clickNature(LevelCurve);
    dialog->onOptions(); // the template
    EXPECT_TRUE(subDialogs.optionsRuns.empty());
    FunctionDef& f = create("f");
    dialog->clickNature(Function);
    // The nature clicked in the dialog decides, not the stored one. The record is still a Function
    // throughout the loop below, and Options runs all the same because the clicks alone count.
    dialog->onOptions();
    EXPECT_TRUE(subDialogs.optionsRuns.empty());
    for (Nature nature : {DiffEqOrder1, LevelCurve, LevelGradient}) {
        dialog->clickNature(nature);
        dialog->onOptions();
    }
    // Three runs, one for each nature, and each with the address of the same record.
    EXPECT_EQ(subDialogs.optionsRuns, (std::vector<const FunctionDef*>{&f, &f, &f}));
    EXPECT_EQ(f.stopNearDrawn, 1); // acted at once, without Confirm change
}

TEST_F(FunctionsDialogTest, DrawingColourRedrawsCurvesOnOk) {
    window.view.backgroundBrush = Brush{{1, 2, 3}};
    open();
    dialog->onDrawingColour(); // the template's pen can be edited
    EXPECT_EQ(window.functions[0].pen, (Pen{{10, 20, 30}, 3}));
    EXPECT_EQ(subDialogs.background, window.view.backgroundBrush);
    EXPECT_EQ(host.repaints, 0);

    FunctionDef& f = create("f");
    dialog->onDrawingColour(); // no curves: nothing to redraw
    EXPECT_EQ(host.repaints, 0);
    addCurve(f);
    subDialogs.answer = false;
    // Cancel leaves the picture alone even though the function now has a curve.
    dialog->onDrawingColour();
    EXPECT_EQ(host.repaints, 0);
    subDialogs.answer = true;
    dialog->onDrawingColour();
    // The pen already had these values from the earlier OK. The redraw follows from OK and the
    // presence of curves, not from a difference in the pen.
    EXPECT_EQ(host.repaints, 1);
    EXPECT_EQ(subDialogs.penRuns.back(), &f.pen);
}

TEST_F(FunctionsDialogTest, DefaultSubDialogsAcceptUnchanged) {
    FunctionDef& f = addFunction("f", LevelCurve);
    addCurve(f);
    // Built without sub-dialogs, so the default ones are used. They count as OK and leave the
    // record as it is.
    FunctionsDialog plain(window);
    ASSERT_TRUE(plain.selectName("f"));
    const FunctionDef before = f;
    plain.onOptions();
    plain.onDrawingColour();
    EXPECT_EQ(f.pen, before.pen);
    EXPECT_EQ(f.stopNearDrawn, before.stopNearDrawn);
    EXPECT_EQ(host.repaints, 1); // OK with curves and box 123 checked
}

TEST_F(FunctionsDialogTest, ButtonsReachTheirHandlers) {
    open();
    services.queueInput(std::string("f"));
    // Goes through the button number instead of calling the handler, which is what the other tests
    // do. Each effect below shows that the number led to the right handler.
    dialog->pressButton(NewFunctionButton);
    ASSERT_EQ(window.functions.count(), 2);
    dialog->typeText(FormulaEdit, "x");
    dialog->pressButton(ConfirmButton);
    EXPECT_EQ(window.functions[1].traced, 1);
    services.queueInput(std::string("g"));
    dialog->pressButton(RenameFunctionButton);
    EXPECT_EQ(window.functions[1].name, "g");
    dialog->pressButton(DrawingColourButton);
    EXPECT_EQ(subDialogs.penRuns.size(), 1u);
    dialog->pressButton(DeleteFunctionButton);
    EXPECT_EQ(window.functions.count(), 1);
}

TEST_F(FunctionsDialogTest, AFormulaThatDoesNotReadSaysWhereReadingFailed) {
    open();
    define("f", LevelCurve, 0, "x+(y*");
    EXPECT_EQ(services.beeps(), 1);
    ASSERT_EQ(services.reasons().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // reason begins with these words.
    EXPECT_EQ(services.reasons()[0].rfind("Formula cannot be read: ", 0), 0u) << services.reasons()[0];
    // The reason includes the expression as far as it was read, with this word at the place where
    // reading stopped.
    EXPECT_NE(services.reasons()[0].find("Error"), std::string::npos) << services.reasons()[0];
    define("f", LevelCurve, 0, "x+y");
    EXPECT_EQ(services.reasons().size(), 1u); // a formula that reads is no refusal
}

// --- number fields, reasons, names ---

TEST_F(FunctionsDialogTest, TypedNumbersThatDoNotReadAreRefusedBeforeAnythingChanges) {
    struct Case {
        int edit;
        const char* text;
        std::string reason;
    };
    // The interval texts are quoted in capitals because those edits convert what is typed; the
    // step edit does not, so its "abc" stays as it is. An empty end is refused too: an open end
    // has to be written as the word.
    const Case cases[] = {
        {StepEdit, "abc", "Step: \"abc\" is not a number"},
        {IntervalFromEdit, "abc", "Interval of x from: \"ABC\" is not a number"},
        {IntervalToEdit, "1.5x", "Interval of x to: \"1.5X\" is not a number"},
        {IntervalToEdit, "", "Interval of x to: \"\" is not a number"},
    };
    open();
    FunctionDef& f = define("f", Function, 0, "x");
    for (const Case& c : cases) {
        dialog->selectName("f");
        dialog->typeText(FormulaEdit, "x*x");
        // When the step is the field under test, the next line replaces this value. In the other
        // cases it is a good step that must still not be stored.
        dialog->typeText(StepEdit, "0.5");
        dialog->typeText(c.edit, c.text);
        dialog->setCheckBox(DrawFunctionBox, false);
        const int beeps = services.beeps();
        const std::uint64_t changes = window.changes().count();
        // All number fields are read before the first one is applied. Otherwise the good formula,
        // step and box would be stored before the bad interval end was noticed.
        dialog->onConfirmChange();
        EXPECT_EQ(services.beeps(), beeps + 1) << c.text;
        EXPECT_EQ(services.reasons().back(), c.reason);
        EXPECT_EQ(controls().reason, c.reason);
        // Nothing was applied: not the formula, the step, the box, nor the interval.
        EXPECT_EQ(printExpression(*f.expression), "x") << c.text;
        EXPECT_EQ(f.step, window.functions[0].step) << c.text;
        EXPECT_TRUE(f.visible) << c.text;
        EXPECT_EQ(f.intervalFrom, UndefinedValue) << c.text;
        EXPECT_EQ(f.intervalTo, UndefinedValue) << c.text;
        // The change counter stays put as well, so a refused Confirm does not make the functions
        // count as changed.
        EXPECT_EQ(window.changes().count(), changes) << c.text;
    }
}

TEST_F(FunctionsDialogTest, AnIntervalEndTypedAsAFormulaIsUsedWhole) {
    open();
    create("half");
    dialog->selectName("half");
    dialog->clickNature(Function);
    dialog->selectType(2); // x, y of t: x = t/2 runs to pi at t = 2*pi
    dialog->typeText(FormulaEdit, "t/2 , 0");
    dialog->typeText(IntervalFromEdit, "0");
    dialog->typeText(IntervalToEdit, "2*pi");
    EXPECT_EQ(controls().intervalTo.text, "2*PI");
    dialog->onConfirmChange();
    FunctionDef& f = window.functions[findByName(window.functions, "half")];
    // The end is computed in long double from the whole formula, so it can be compared exactly
    // with twice pi.
    EXPECT_EQ(f.intervalTo, 2 * 3.14159265358979323851L);
    ASSERT_FALSE(f.curves.empty());
    // With x = t/2 the largest x reached shows how far t ran: half of 2*pi, so about 3.14.
    long double last = 0;
    for (const auto& curve : f.curves)
        for (const CurvePoint& p : *curve)
            last = std::max(last, p.x);
    // Read as 2 (its number in front) the curve would end at x = 1.
    EXPECT_GT(last, 3.1L);
    // The curve must also not run past its end, up to the last step.
    EXPECT_LE(last, 3.14159265358979323851L);
}

TEST_F(FunctionsDialogTest, AnIntervalWithoutValuesSaysSo) {
    struct Case {
        const char* from;
        const char* to;
        const char* reason; // null: accepted
    };
    const Case cases[] = {
        {"2", "1", "The interval ends are reversed"},
        {"pi", "pi", "The interval ends are equal"},
        {"SCREEN", "-1", nullptr},
        {"-1", "1", nullptr},
    };
    open();
    FunctionDef& f = define("f", Function, 0, "x");
    for (const Case& c : cases) {
        // Both ends are opened again, so that an interval stored by an earlier case cannot be
        // mistaken for the result of this one.
        f.intervalFrom = f.intervalTo = UndefinedValue;
        dialog->selectName("f");
        dialog->typeText(IntervalFromEdit, c.from);
        dialog->typeText(IntervalToEdit, c.to);
        const int beeps = services.beeps();
        dialog->onConfirmChange();
        EXPECT_EQ(services.beeps(), beeps + (c.reason ? 1 : 0)) << c.from << " " << c.to;
        EXPECT_EQ(controls().reason, c.reason ? c.reason : "") << c.from << " " << c.to;
        // The lower end is still open in two cases: when the interval was refused and nothing was
        // stored, and when "SCREEN" itself was typed.
        EXPECT_EQ(f.intervalFrom == UndefinedValue, c.reason != nullptr || std::string(c.from) == "SCREEN");
    }
    // Where the interval is not used (a level curve), its ends are not looked at.
    FunctionDef& level = define("level", LevelCurve, 0, "x*y");
    dialog->typeText(IntervalFromEdit, "2");
    dialog->typeText(IntervalToEdit, "1");
    dialog->onConfirmChange();
    EXPECT_EQ(controls().reason, "");
    // The reversed ends are stored even so; they are merely not checked for this nature.
    EXPECT_EQ(level.intervalFrom, 2);
}

TEST_F(FunctionsDialogTest, AFormulaReasonGoesWithTheNextConfirmThatSucceeds) {
    open();
    define("f", Function, 0, "exp(x");
    EXPECT_EQ(controls().reason.rfind("Formula cannot be read: ", 0), 0u) << controls().reason;
    // The reason stays up until a Confirm succeeds, so nothing has been withdrawn at this point.
    EXPECT_EQ(services.withdrawals(), 0);
    define("f", Function, 0, "1/(x-1)");
    EXPECT_EQ(controls().reason, "");
    // The good Confirm clears the reason in the dialog and also withdraws it from the services,
    // which are told separately.
    EXPECT_EQ(services.withdrawals(), 1);
    // With nothing to take back, a good Confirm takes nothing back.
    define("f", Function, 0, "x");
    EXPECT_EQ(services.withdrawals(), 1);
}

TEST_F(FunctionsDialogTest, EmptyNamesAreRefused) {
    open();
    FunctionDef& f = create("f");
    // A name of spaces or tabs alone counts as empty, for New function and for Rename alike.
    for (const std::string name : {"", "   ", " \t "}) {
        services.queueInput(name);
        dialog->onNewFunction();
        EXPECT_EQ(window.functions.count(), 2) << '"' << name << '"';
        EXPECT_EQ(services.reasons().back(), "A function needs a name");
        EXPECT_EQ(controls().reason, "A function needs a name");
        dialog->selectName("f");
        services.queueInput(name);
        dialog->onRenameFunction();
        EXPECT_EQ(f.name, "f");
        EXPECT_EQ(controls().names.entries, (Strings{"Default values", "f"}));
    }
    // Three names, each refused once by New function and once by Rename, with one beep each time.
    EXPECT_EQ(services.beeps(), 6);
    create("g");
    EXPECT_EQ(controls().reason, "");
}

TEST_F(FunctionsDialogTest, OptionsIsEnabledExactlyWhereItActs) {
    open();
    EXPECT_FALSE(controls().optionsEnabled); // the template
    dialog->clickNature(LevelCurve);
    // The template's nature does not matter: onOptions does nothing for it, and the button shows
    // as much.
    EXPECT_FALSE(controls().optionsEnabled); // still the template
    create("graph");
    // The click on the template was never confirmed, so the new function still starts as a
    // Function.
    EXPECT_FALSE(controls().optionsEnabled); // a Function
    dialog->clickNature(DiffEqOrder1);
    EXPECT_TRUE(controls().optionsEnabled);
    dialog->clickNature(Function);
    EXPECT_FALSE(controls().optionsEnabled);
    define("level", LevelCurve, 0, "x*y");
    dialog->selectName("graph");
    EXPECT_FALSE(controls().optionsEnabled);
    dialog->selectName("level"); // loaded, not clicked
    // The state has to be worked out on loading as well as on a click, since here the nature comes
    // from the record.
    EXPECT_TRUE(controls().optionsEnabled);
    dialog->pressButton(DeleteFunctionButton);
    // After a delete nothing is loaded, so there is no record for Options to act on.
    EXPECT_FALSE(controls().optionsEnabled);
}

TEST_F(FunctionsDialogTest, EveryChangeOfAFunctionIsNoted) {
    open();
    struct Step {
        const char* what;
        std::function<void()> act;
        bool changes;
    };
    // The steps run in this order on one function, and each relies on the ones before it. The
    // second colour step changes nothing because the first has already stored the same pen, and
    // the rename needs the function to be still loaded.
    const Step steps[] = {
        {"new", [&] { create("f"); }, true},
        {"confirm a formula", [&] { define("f", LevelCurve, 0, "x*y"); }, true},
        {"confirm nothing", [&] { dialog->onConfirmChange(); }, false},
        {"uncheck a box",
         [&] {
             dialog->setCheckBox(DrawFunctionBox, false);
             dialog->onConfirmChange();
         },
         true},
        {"gradient stops at singularities", [&] { dialog->clickNature(LevelGradient); }, true},
        {"options cancelled",
         [&] {
             // Cancel must leave the counter alone. The answer stays false until the next step
             // sets it back, which the colour steps after it need as well.
             subDialogs.answer = false;
             dialog->onOptions();
         },
         false},
        {"options",
         [&] {
             subDialogs.answer = true;
             dialog->onOptions();
         },
         true},
        {"colour", [&] { dialog->onDrawingColour(); }, true},
        {"colour unchanged", [&] { dialog->onDrawingColour(); }, false},
        {"rename",
         [&] {
             services.queueInput("g");
             dialog->onRenameFunction();
         },
         true},
        {"delete", [&] { dialog->onDeleteFunction(); }, true},
    };
    for (const Step& step : steps) {
        const std::uint64_t before = window.changes().count();
        step.act();
        // Only whether the counter moved is compared, not by how much, because one action may note
        // more than one change.
        EXPECT_EQ(window.changes().count() != before, step.changes) << step.what;
    }
    EXPECT_TRUE(window.changes().any());
}

} // namespace
} // namespace drovan
