// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FunctionsDialog.h"

#include "expr/Printer.h"
#include "functions/CurvePalette.h"
#include "functions/FormulaReading.h"
#include "functions/NumberText.h"
#include "platform/Translatable.h"
#include "tracers/ExplicitTracers.h"
#include "window/MenuCommands.h"
#include "window/PlotWindow.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <memory>
#include <tuple>

namespace drovan {

namespace {

// Runs the function editor on plain state: m_controls holds what the user sees, the window's
// function list holds the records, and m_selectedIndex joins the two. Selecting a name copies a
// record into the controls. Typing and clicking then work on the controls, and the Confirm button
// checks the typed numbers, writes the controls back, compiles, traces and redraws. Index 0 is the
// template for new functions, which can be edited but not renamed or deleted; -1 means that no
// function is loaded. An edit's modified flag decides whether its text is read back.
constexpr std::size_t NameLength = 49;     // the name buffers hold 50 bytes with the NUL
constexpr std::size_t QuestionLength = 80; // "Delete %s ?" is formatted into 80 characters
constexpr const char* NameUsed = DROVAN_TEXT("This name is already used.");
constexpr const char* NewCaption = DROVAN_TEXT("New function");
constexpr const char* RenameCaption = DROVAN_TEXT("Rename a function");
constexpr const char* NamePrompt = DROVAN_TEXT("Name of the function :");
constexpr const char* NewNamePrompt = DROVAN_TEXT("New name :");
constexpr const char* DeleteCaption = DROVAN_TEXT("Delete");
constexpr const char* ConfirmCaption = DROVAN_TEXT("Confirm change");
constexpr const char* StepRefused = DROVAN_TEXT("The drawing step must be positive.");
constexpr const char* EmptyName = DROVAN_TEXT("A function needs a name");
constexpr const char* IntervalReversed = DROVAN_TEXT("The interval ends are reversed");
constexpr const char* IntervalEmpty = DROVAN_TEXT("The interval ends are equal");

constexpr std::array<const char*, kindCount(Function)> FunctionTypes = {
    "Rect y(x)", "Rect x(y)", "Rect y,x (t)", "Pol r(a)", "Pol a(r)", "Pol r,a (t)"};
constexpr std::array<const char*, kindCount(DiffEqOrder1)> DiffEqTypes = {"Rect y'(x,y)", "Rect x'(y,x)",
                                                                          "Rect x',y' (x,y)"};
constexpr const char* PlaneType = "f(x,y,r,a)";
constexpr const char* NoType = DROVAN_TEXT("(not available)");

// Indexed by the same row as FunctionTypes, so the two tables must keep the same order: row 3,
// "Pol r(a)", gives "Interval of a". First-order equations borrow rows 0 and 1.
constexpr std::array<const char*, kindCount(Function)> FunctionIntervals = {
    DROVAN_TEXT("Interval of x"), DROVAN_TEXT("Interval of y"), DROVAN_TEXT("Interval of t"),
    DROVAN_TEXT("Interval of a"), DROVAN_TEXT("Interval of r"), DROVAN_TEXT("Interval of t")};
constexpr const char* PlainInterval = DROVAN_TEXT("Interval");

/// A sorted list box compares without regard to case; equal texts then keep byte order so
/// that the order never depends on the order of insertion.
bool listsBefore(std::string_view a, std::string_view b) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values, which bytes above 127 can be.
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    // Finds the first place where the texts differ other than by case; the three returns below
    // decide by what is left of each text there.
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return lower(x) == lower(y); });
    if (ia != a.end() && ib != b.end()) return lower(*ia) < lower(*ib);
    // One text ran out, so it is a prefix of the other and comes first: "sin" before "Sine".
    if (ia != a.end() || ib != b.end()) return ib != b.end();
    return a < b;
}

/// What a NUL-terminated buffer of `length` characters keeps of a typed text.
std::string asBufferText(std::string_view text, std::size_t length) {
    // Without a NUL, find gives npos, the largest size, and the minimum is then the length.
    text = text.substr(0, std::min(text.find('\0'), length));
    return std::string(text);
}

template <std::size_t N> void fill(ListBoxState& list, const std::array<const char*, N>& texts) {
    for (const char* text : texts)
        list.entries.emplace_back(text);
}

} // namespace

// Gives the radio button of a nature, or -1 for a value that has none.
int natureRadio(std::uint8_t nature) {
    switch (nature) {
    case Function:
        return FunctionRadio;
    case DiffEqOrder1:
        return DiffEqOrder1Radio;
    case LevelCurve:
        return LevelCurveRadio;
    case LevelGradient:
        return GradientRadio;
    case DiffEqOrder2:
        return DiffEqOrder2Radio;
    default:
        return -1;
    }
}

FunctionsDialog::FunctionsDialog(PlotWindow& window) : m_window(window), m_subDialogs(m_accepting) {
    setupFunctionsDialog();
}

FunctionsDialog::FunctionsDialog(PlotWindow& window, SubDialogs& subDialogs)
    : m_window(window), m_subDialogs(subDialogs) {
    setupFunctionsDialog();
}

// Null when nothing is loaded, since at() refuses the index -1; callers test for that before they
// touch the record.
FunctionDef* FunctionsDialog::loadedFunction() {
    return m_window.functions.at(m_selectedIndex);
}

// Works from the nature, type and formula in the controls and not from the record, so the line
// follows what is typed before Confirm. A type list without a selection counts as row 0.
std::string FunctionsDialog::readsAs(const ShownPiece& shown) const {
    const int nature = checkedNature();
    if (nature < 0) return {};
    const CurveKind kind = static_cast<CurveKind>(std::max(m_controls.types.selection, 0));
    return readsAsLine(m_controls.formula.text, static_cast<std::uint8_t>(nature), kind, m_window.cells,
                       m_window.formulaReading, shown);
}

// Clicking and loading both clear the whole array before they set one entry, so the first checked
// nature found is the only one. The result is -1 when none is checked, as after loading a record
// whose nature lies beyond DiffEqOrder2.
int FunctionsDialog::checkedNature() const {
    for (std::uint8_t nature : {Function, DiffEqOrder1, LevelCurve, LevelGradient, DiffEqOrder2})
        if (checked(nature)) return nature;
    return -1;
}

// An id that is not one of the edits gives null, which typeText takes as nothing to do; checkBox
// follows the same rule.
EditState* FunctionsDialog::edit(int id) {
    switch (id) {
    case FormulaEdit:
        return &m_controls.formula;
    case StepEdit:
        return &m_controls.step;
    case IntervalFromEdit:
        return &m_controls.intervalFrom;
    case IntervalToEdit:
        return &m_controls.intervalTo;
    default:
        return nullptr;
    }
}

bool* FunctionsDialog::checkBox(int id) {
    switch (id) {
    case DrawFunctionBox:
        return &m_controls.drawFunction;
    case AlwaysRedrawBox:
        return &m_controls.alwaysRedraw;
    case RecomputeOnZoomBox:
        return &m_controls.recomputeOnZoom;
    default:
        return nullptr;
    }
}

// For text that the program puts in a field. Clearing the flag keeps Confirm from reading a
// printed value back over the stored one.
void FunctionsDialog::setEditText(EditState& edit, std::string text) {
    edit.text = std::move(text);
    edit.modified = false;
}

// Inserts the name at its sorted place and returns the row. The search relies on entries already
// being in listsBefore order.
int FunctionsDialog::addName(const std::string& name) {
    std::vector<std::string>& entries = m_controls.names.entries;
    const auto at =
        std::upper_bound(entries.begin(), entries.end(), name,
                         [](const std::string& a, const std::string& b) { return listsBefore(a, b); });
    const int row = static_cast<int>(at - entries.begin());
    entries.insert(at, name);
    // Keeps the selection on the same text: with row 2 selected, an insertion at row 1 moves the
    // selection to 3.
    if (m_controls.names.selection >= row) ++m_controls.names.selection;
    return row;
}

void FunctionsDialog::removeName(const std::string& name) {
    ListBoxState& list = m_controls.names;
    const auto at = std::find(list.entries.begin(), list.entries.end(), name);
    if (at == list.entries.end()) return;
    const int row = static_cast<int>(at - list.entries.begin());
    list.entries.erase(at);
    // Losing the selected row leaves no selection; losing an earlier one moves the selection up by
    // one, so that it stays on the same text.
    if (list.selection == row)
        list.selection = -1;
    else if (list.selection > row)
        --list.selection;
}

// The services get the reason before it is moved into the controls, because the move may leave the
// parameter empty.
void FunctionsDialog::refuse(std::string reason) {
    m_window.services().refuse(reason);
    m_controls.reason = std::move(reason);
}

// Does nothing unless a refusal is standing, so the services are told to withdraw only what refuse
// has shown.
void FunctionsDialog::withdrawReason() {
    if (m_controls.reason.empty()) return;
    m_controls.reason.clear();
    m_window.services().withdrawReason();
}

// Uses the checked nature and not the record's, so the button reacts to a click before Confirm.
// The template, index 0, has no options.
void FunctionsDialog::updateOptionsButton() {
    m_controls.optionsEnabled =
        m_selectedIndex > 0 && (checked(DiffEqOrder1) || checked(LevelCurve) || checked(LevelGradient));
}

// Checks the typed numbers without changing the function and returns the interval to apply, or
// nothing after a refusal. The step is only tested for being a number here; applyStepAndInterval
// decides whether its value is accepted.
std::optional<FunctionsDialog::TypedInterval> FunctionsDialog::readTypedNumbers(const FunctionDef& function) {
    const auto typed = [](const EditState& edit) {
        return std::string_view(edit.text).substr(0, FunctionsDialogControls::FieldLimit);
    };
    const Reading reading = m_window.formulaReading;
    if (m_controls.step.modified && !readNumberField(typed(m_controls.step), LetterCase::AsTyped, reading)) {
        refuse(notANumber("Step", typed(m_controls.step)));
        return std::nullopt;
    }
    // An end that was not typed keeps the record's value, so a single typed end is compared with
    // the stored other one.
    long double from = function.intervalFrom;
    long double to = function.intervalTo;
    // The tuples hold pointers to the local copies, so the loop fills from and to and leaves the
    // record alone. The suffix completes the field's name in a refusal, as in "Interval of x
    // from".
    for (auto [edit, end, which] : {std::tuple{&m_controls.intervalFrom, &from, " from"},
                                    std::tuple{&m_controls.intervalTo, &to, " to"}}) {
        if (!edit->modified) continue;
        const std::optional<long double> value = parseIntervalText(typed(*edit), reading);
        if (!value) {
            refuse(notANumber(m_controls.intervalTitle + which, typed(*edit)));
            return std::nullopt;
        }
        *end = *value;
    }
    // An interval that holds no value of its variable would draw nothing, without a word.
    const bool intervalTyped = m_controls.intervalFrom.modified || m_controls.intervalTo.modified;
    // Only a typed interval is judged, so a stored one cannot block a change to other settings.
    // Hidden ends and ends equal to UndefinedValue are exempt. Typing 3 and 3 is refused as equal,
    // 5 and 2 as reversed.
    if (intervalTyped && m_controls.intervalFrom.visible && from != UndefinedValue && to != UndefinedValue &&
        !(from < to)) {
        refuse(from == to ? IntervalEmpty : IntervalReversed);
        return std::nullopt;
    }
    return TypedInterval{from, to};
}

// Cuts the answer before testing it, so that the blank and duplicate tests see the name that would
// be stored: of 60 characters, the first 49 count. A name made of spaces and tabs is refused as
// empty.
std::optional<std::string> FunctionsDialog::acceptedName(const std::string& answer, const char* caption) {
    const std::string name = asBufferText(answer, NameLength);
    if (name.find_first_not_of(" \t") == std::string::npos) {
        refuse(EmptyName);
        return std::nullopt;
    }
    if (findByName(m_window.functions, name) >= 0) {
        m_window.services().messageBox(caption, NameUsed, MessageIcon::None, MessageButtons::Ok);
        return std::nullopt;
    }
    return name;
}

// --- what a user does ---

bool FunctionsDialog::selectName(std::string_view name) {
    const std::vector<std::string>& entries = m_controls.names.entries;
    const auto at = std::find(entries.begin(), entries.end(), name);
    if (at == entries.end()) return false;
    return selectNameRow(static_cast<int>(at - entries.begin()));
}

// Row -1 is allowed and takes the selection away; any other row must exist. The controls are
// reloaded in both cases, which drops unconfirmed typing.
bool FunctionsDialog::selectNameRow(int row) {
    if (row < -1 || row >= static_cast<int>(m_controls.names.entries.size())) return false;
    m_controls.names.selection = row;
    loadFunction();
    return true;
}

// The range check comes first because the nature is used as an index into natureChecked.
void FunctionsDialog::clickNature(std::uint8_t nature) {
    if (nature > DiffEqOrder2) return;
    m_controls.natureChecked.fill(false);
    m_controls.natureChecked[nature] = true;
    onNatureChanged();
}

// Changes the controls alone; the record gets its new kind from applyNatureAndKind at Confirm.
bool FunctionsDialog::selectType(int row) {
    if (row < 0 || row >= static_cast<int>(m_controls.types.entries.size())) return false;
    m_controls.types.selection = row;
    updateIntervalBox();
    return true;
}

// Acts as the user's typing: the text is cut to the field's limit and marked modified, even when
// it equals the old text, so Confirm will read it.
void FunctionsDialog::typeText(int id, std::string_view text) {
    EditState* field = edit(id);
    if (!field) return;
    const std::size_t limit =
        id == FormulaEdit ? FunctionsDialogControls::FormulaLimit : FunctionsDialogControls::FieldLimit;
    field->text.assign(text.substr(0, limit));
    // Interval ends are held in capitals, so "pi/2" becomes "PI/2" before parseIntervalText sees
    // it. The formula and the step keep their case.
    if (id == IntervalFromEdit || id == IntervalToEdit)
        for (char& c : field->text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    field->modified = true;
}

void FunctionsDialog::setCheckBox(int id, bool state) {
    if (bool* box = checkBox(id)) *box = state;
}

void FunctionsDialog::clickCheckBox(int id) {
    if (bool* box = checkBox(id)) *box = !*box;
}

void FunctionsDialog::pressButton(int button) {
    // What a button changes of the state is one step of the history.
    const UndoStep step(m_window);
    switch (button) {
    case ConfirmButton:
        onConfirmChange();
        break;
    case OptionsButton:
        onOptions();
        break;
    case NewFunctionButton:
        onNewFunction();
        break;
    case DeleteFunctionButton:
        onDeleteFunction();
        break;
    case DrawingColourButton:
        onDrawingColour();
        break;
    case RenameFunctionButton:
        onRenameFunction();
        break;
    default:
        break;
    }
}

// --- handlers ---

void FunctionsDialog::setupFunctionsDialog() {
    // The names must be sorted before selectName runs, because it stores a row number, and later
    // calls to addName rely on the order.
    m_controls.diffEqOrder2Shown = false;
    // One sort instead of an insertion a name: a script of many functions opens this dialog
    // for each. Names are unique, so the order is the one insertions give.
    std::vector<std::string>& names = m_controls.names.entries;
    for (const auto& function : m_window.functions)
        names.push_back(function->name);
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return listsBefore(a, b); });
    // If the template's name were not in the list, this -1 would stand and the dialog would start
    // with no function loaded.
    m_selectedIndex = -1;
    selectName(TemplateName);
    // This box belongs to the dialog and not to a function: loadFunction leaves it alone, so the
    // user's choice survives a change of selection.
    m_controls.alwaysRedraw = true;
}

// Copies the selected record into the controls. If no text is selected, or no function bears the
// selected name, m_selectedIndex stays and the function loaded before is loaded again.
void FunctionsDialog::loadFunction() {
    if (const std::string* selected = m_controls.names.selectedText()) {
        const int index = findByName(m_window.functions, asBufferText(*selected, NameLength));
        if (index >= 0) m_selectedIndex = index;
    }
    FunctionDef* function = loadedFunction();
    // With no record to show, the other controls keep their contents and only the Options button
    // is brought up to date.
    if (!function) {
        m_selectedIndex = -1;
        updateOptionsButton();
        return;
    }
    const bool isTemplate = m_selectedIndex == 0;
    // The template has no formula of its own to edit or draw, so these two controls are hidden and
    // their values are not loaded.
    m_controls.drawFunctionShown = !isTemplate;
    m_controls.formula.visible = !isTemplate;
    if (!isTemplate) {
        m_controls.drawFunction = function->visible;
        setEditText(m_controls.formula, printExpression(*function->expression));
    }
    m_controls.recomputeOnZoom = function->recomputeOnZoom;

    m_controls.natureChecked.fill(false);
    if (function->nature <= DiffEqOrder2) m_controls.natureChecked[function->nature] = true;
    if (function->nature != DiffEqOrder2) fillTypeList();
    const int typeCount = static_cast<int>(m_controls.types.entries.size());
    // A kind outside the list selects nothing: kind 5 with the three first-order types gives -1.
    // This must follow fillTypeList, which drops the selection, and precede updateIntervalBox,
    // which reads it.
    m_controls.types.selection = function->kind >= 0 && function->kind < typeCount ? function->kind : -1;
    updateIntervalBox();

    // These go through setEditText so that the loaded numbers count as untouched; only what is
    // typed afterwards is parsed at Confirm.
    setEditText(m_controls.step, formatStepText(function->step));
    setEditText(m_controls.intervalFrom, formatIntervalText(function->intervalFrom));
    setEditText(m_controls.intervalTo, formatIntervalText(function->intervalTo));
    updateOptionsButton();
}

// Rebuilds the list for the checked nature and leaves it without a selection; callers that need
// one choose a row afterwards.
void FunctionsDialog::fillTypeList() {
    ListBoxState& types = m_controls.types;
    types.entries.clear();
    types.selection = -1;
    switch (checkedNature()) {
    case Function:
        fill(types, FunctionTypes);
        break;
    case DiffEqOrder1:
        fill(types, DiffEqTypes);
        break;
    case LevelCurve:
    case LevelGradient:
        types.entries.emplace_back(PlaneType);
        break;
    case DiffEqOrder2:
        types.entries.emplace_back(NoType);
        break;
    default:
        break;
    }
}

// Brings the controls in line with the nature just checked. The type list is rebuilt first because
// that clears the selection, which the steps below set again before the interval box reads it.
void FunctionsDialog::onNatureChanged() {
    fillTypeList();
    const bool pointNature = checked(DiffEqOrder1) || checked(LevelCurve) || checked(LevelGradient);
    // DiffEqOrder2 meets neither condition, so both controls stay shown or hidden as they were.
    if (checked(Function)) {
        m_controls.recomputeOnZoomShown = true;
        m_controls.optionsShown = false;
    } else if (pointNature) {
        m_controls.recomputeOnZoomShown = false;
        m_controls.optionsShown = true;
    }
    if (checked(LevelCurve) || checked(LevelGradient)) m_controls.types.selection = 0;
    FunctionDef* function = loadedFunction();
    // Unlike the other edits this reaches the record before Confirm change, so that
    // "Options..." already shows "Stop".
    if (checked(LevelGradient) && m_selectedIndex > 0 && function && function->continueAtSingularities) {
        function->continueAtSingularities = false;
        // A click on a nature does not pass through pressButton and its UndoStep, so the change is
        // noted here, and only when the flag really changed.
        m_window.noteChange();
    }
    const int typeCount = static_cast<int>(m_controls.types.entries.size());
    // Returns to the record's own kind where the list has it, so a function of kind 2 shows "Rect
    // y,x (t)" again. Without a record, row 0 is taken.
    if (checked(Function)) {
        const int kind = function ? function->kind : 0;
        m_controls.types.selection = kind >= 0 && kind < typeCount ? kind : -1;
    }
    // Unlike the Function case, a kind outside the three types falls back to row 0 and not to no
    // selection: kind 4 selects "Rect y'(x,y)".
    if (checked(DiffEqOrder1))
        m_controls.types.selection =
            function && function->kind >= 0 && function->kind < kindCount(DiffEqOrder1) ? function->kind : 0;
    updateIntervalBox();
    updateOptionsButton();
}

// Names the interval after the independent variable of the checked nature and type, and hides the
// ends where there is none. Their visibility also matters to readTypedNumbers, which does not
// compare hidden ends.
void FunctionsDialog::updateIntervalBox() {
    const int type = m_controls.types.selection;
    const auto showEnds = [this](bool shown) {
        m_controls.intervalFrom.visible = shown;
        m_controls.intervalTo.visible = shown;
    };
    if (checked(LevelCurve) || checked(LevelGradient)) {
        m_controls.intervalTitle = PlainInterval;
        showEnds(false);
    }
    if (checked(Function)) {
        showEnds(true);
        // With no type selected, the title keeps its former text, as there is no row to look up.
        if (type >= 0 && type < static_cast<int>(FunctionIntervals.size()))
            m_controls.intervalTitle = FunctionIntervals[static_cast<std::size_t>(type)];
    }
    if (checked(DiffEqOrder1)) {
        showEnds(true);
        // Row 0 gives y' as a function of x and so runs over x; row 1 runs over y. Row 2 gives
        // both derivatives, so neither variable has an interval.
        if (type == 0) m_controls.intervalTitle = FunctionIntervals[0];
        if (type == 1) m_controls.intervalTitle = FunctionIntervals[1];
        if (type == 2) {
            m_controls.intervalTitle = PlainInterval;
            showEnds(false);
        }
    }
}

// Writes the controls into the loaded record. The order matters: numbers are checked first, then
// nature and kind, the formula, and the step and interval are applied, and tracing comes last,
// when all of them are in place.
void FunctionsDialog::onConfirmChange() {
    FunctionDef* loaded = loadedFunction();
    if (!loaded) return;
    FunctionDef& function = *loaded;
    const bool isTemplate = m_selectedIndex == 0;
    // Nothing is applied while a typed number does not read.
    const std::optional<TypedInterval> interval = readTypedNumbers(function);
    if (!interval) return;
    // Asked before the nature can change, so that updateWindowAfterConfirm can tell whether the
    // function entered or left the list.
    const bool wasListed = m_window.isListed(function);
    // The tuple holds copies of the values, so the state before the change can be compared with
    // the record after it.
    const auto settings = [](const FunctionDef& f) {
        return std::tuple{f.nature, f.kind,         f.visible,   f.recomputeOnZoom,
                          f.step,   f.intervalFrom, f.intervalTo};
    };
    const auto before = settings(function);

    // Must precede applyFormula, which compiles for the new nature and takes a cleared traced flag
    // as a reason to compile.
    applyNatureAndKind(function);
    const FormulaApplied formula = isTemplate ? FormulaApplied{} : applyFormula(function);
    function.visible = m_controls.drawFunction;
    function.recomputeOnZoom = m_controls.recomputeOnZoom;
    applyStepAndInterval(function, *interval);
    // A compilation counts as a change even if the settings are equal, since the comparison does
    // not cover the formula.
    if (formula.compiled || settings(function) != before) m_window.noteChange();

    if (isTemplate) {
        withdrawReason();
        return;
    }
    const bool erroneous = showConfirmedFormula(function);
    updateWindowAfterConfirm(function, wasListed, erroneous);

    // A traced function changes the picture; an erroneous one or one of another nature only
    // when it lost curves.
    if (!formula.curvesRemoved && (erroneous || function.nature != Function)) return;
    if (m_controls.alwaysRedraw) m_window.redraw();
}

// Clearing traced on a real change makes applyFormula compile again, even when the formula text
// was not touched. With no nature checked, the record keeps its own.
void FunctionsDialog::applyNatureAndKind(FunctionDef& function) {
    const int nature = checkedNature();
    if (nature >= 0 && nature != function.nature) {
        function.nature = static_cast<Nature>(nature);
        function.traced = false;
    }
    // Only a list that lost its selection (the type list of a nature without types) has
    // none; its first entry stands for it, as no kind may lie outside its nature's list.
    const CurveKind kind = static_cast<CurveKind>(std::max(m_controls.types.selection, 0));
    if (kind != function.kind) {
        function.kind = kind;
        function.traced = false;
    }
}

FunctionsDialog::FormulaApplied FunctionsDialog::applyFormula(FunctionDef& function) {
    FormulaApplied applied;
    // Nothing to do while the text is untouched and the curves still match the record. Either a
    // typed formula or a cleared traced flag leads to a compilation.
    if (!m_controls.formula.modified && function.traced) return applied;
    m_controls.formula.modified = false;
    applied.compiled = true;
    // For these natures the highlight is dropped first, while the curves still exist, because
    // compileExpression may remove them.
    if (function.nature != Function && !function.curves.empty()) m_window.dropHighlightOn(function);
    const std::string_view text = m_controls.formula.text;
    applied.curvesRemoved = compileExpression(function, text.substr(0, MaxFormulaLength), m_window.cells,
                                              m_window.formulaReading);
    // An explicit function loses its curves only when its formula no longer reads.
    if (applied.curvesRemoved && function.nature == Function) m_window.dropHighlightOn(function);
    return applied;
}

// Runs after applyFormula, so clearing traced here asks for a new tracing of an explicit function
// without compiling it again in this Confirm.
void FunctionsDialog::applyStepAndInterval(FunctionDef& function, const TypedInterval& interval) {
    if (m_controls.step.modified) {
        m_controls.step.modified = false;
        const std::string_view text = m_controls.step.text;
        if (const std::optional<long double> step =
                parseStepText(text.substr(0, FunctionsDialogControls::FieldLimit), m_window.formulaReading)) {
            function.step = *step;
            // The step alone makes only explicit functions trace again; for the other natures the
            // new step is stored and their curves stay.
            if (function.nature == Function) function.traced = false;
        } else {
            // A refused step does not end Confirm: the old step stays in force and the interval
            // below is still applied.
            m_window.services().messageBox(ConfirmCaption, StepRefused, MessageIcon::None,
                                           MessageButtons::Ok);
            // The field shows the step in force again, not the refused text.
            setEditText(m_controls.step, formatStepText(function.step));
        }
    }
    for (auto [edit, end, typed] :
         {std::tuple{&m_controls.intervalFrom, &function.intervalFrom, interval.from},
          std::tuple{&m_controls.intervalTo, &function.intervalTo, interval.to}}) {
        // Only typed ends are stored, with the values readTypedNumbers has already checked; the
        // text is not parsed a second time.
        if (!edit->modified) continue;
        edit->modified = false;
        *end = typed;
        function.traced = false;
    }
}

// A formula with an error leaves the typed text in the field, where it can be corrected. A good
// one is replaced by its printed form, and any standing refusal is withdrawn.
bool FunctionsDialog::showConfirmedFormula(const FunctionDef& function) {
    const bool erroneous = hasError(*function.expression);
    if (erroneous) {
        refuse(std::string(text::FormulaRefused) + printExpression(*function.expression));
    } else {
        setEditText(m_controls.formula, printExpression(*function.expression));
        withdrawReason();
    }
    return erroneous;
}

void FunctionsDialog::updateWindowAfterConfirm(FunctionDef& function, bool wasListed, bool erroneous) {
    const bool listed = m_window.isListed(function);
    if (listed && !wasListed) m_window.setStatus(text::ClickHint);
    // A function that left the list must not remain the window's current one, so the selection is
    // cleared if it was.
    if (!listed && wasListed) {
        m_window.functionsChanged();
        if (m_window.currentFunction() == &function) m_window.select(nullptr);
    }
    // Only explicit functions are traced here, and only when a step above cleared their traced
    // flag; an unchanged one keeps its curves.
    if (!erroneous && function.nature == Function && !function.traced) {
        if (!function.curves.empty()) m_window.dropHighlightOn(function);
        // Lives to the end of this block and so spans the whole tracing.
        LongWork work(m_window, text::DrawingWork, &function);
        work.follow(function, 0, 1);
        TraceContext context = m_window.traceContext();
        traceExplicit(context, function);
    }
    if (listed) m_window.select(&function);
}

// Asks for a name, builds the function from the template and selects it. A cancelled or refused
// name returns before anything is created.
void FunctionsDialog::onNewFunction() {
    const std::optional<std::string> answer =
        m_window.services().inputText(NewCaption, NamePrompt, "", static_cast<int>(NameLength));
    if (!answer) return;
    const std::optional<std::string> accepted = acceptedName(*answer, NewCaption);
    if (!accepted) return;
    withdrawReason();
    const std::string& name = *accepted;
    auto created = std::make_unique<FunctionDef>(makeFromTemplate(name, m_window.functions[0]));
    // Chosen before the function is appended, so the pens compared are those of the existing
    // functions and not the new one's copy.
    created->pen = newFunctionPen(m_window.functions, m_window.view.backgroundBrush.colour,
                                  m_window.view.axesPen.colour);
    m_window.functions.append(std::move(created));
    m_window.noteChange();
    // The pointer created is empty once append has taken the entry, so the function is reached
    // through the last index.
    const FunctionDef& function = m_window.functions[m_window.functions.count() - 1];
    // A function that takes a point-initiated nature from the template is listed at once.
    if (m_window.isListed(function)) {
        m_window.functionsChanged();
        m_window.setStatus(text::ClickHint);
    }
    // The function must already be in the window's list, because loadFunction looks the selected
    // name up there.
    m_controls.names.selection = addName(name);
    loadFunction();
}

void FunctionsDialog::onDeleteFunction() {
    // Rules out both the template at 0 and -1 for no function.
    if (m_selectedIndex <= 0) return;
    FunctionDef* function = loadedFunction();
    if (!function) return;
    // A name of 49 characters makes a question of 58, so the cut takes effect only on names longer
    // than the dialog itself accepts.
    const std::string question = ("Delete " + function->name + " ?").substr(0, QuestionLength);
    if (m_window.services().messageBox(DeleteCaption, question, MessageIcon::Question,
                                       MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    // Both facts are copied now because the record may be gone after removeFunctionAt, and the
    // pointer must not be used then.
    const bool hadCurves = !function->curves.empty();
    const std::string name = function->name;
    m_window.removeFunctionAt(m_selectedIndex);
    m_window.noteChange();
    // The old index would now mean the function that followed the removed one. With -1, the
    // controls may still show the deleted values, but Confirm finds no record and does nothing.
    m_selectedIndex = -1;
    updateOptionsButton();
    removeName(name);
    m_controls.names.selection = -1;
    if (m_controls.alwaysRedraw && hadCurves) m_window.redraw();
}

void FunctionsDialog::onRenameFunction() {
    if (m_selectedIndex <= 0) return;
    FunctionDef* function = loadedFunction();
    if (!function) return;
    const std::optional<std::string> answer =
        m_window.services().inputText(RenameCaption, NewNamePrompt, "", static_cast<int>(NameLength));
    if (!answer) return;
    const std::optional<std::string> accepted = acceptedName(*answer, RenameCaption);
    if (!accepted) return;
    withdrawReason();
    const std::string& name = *accepted;
    // The old name must leave the list before renameFunction overwrites it. The new one is then
    // inserted at its own sorted place, while m_selectedIndex stays right because the record does
    // not move.
    removeName(function->name);
    renameFunction(*function, name);
    m_window.noteChange();
    m_controls.names.selection = addName(name);
    if (m_window.isListed(*function)) m_window.functionsChanged();
}

// Open to the template too, as there is no test for index 0. The sub-dialog works on the record's
// pen directly, so a copy taken before it tells whether there is a change to note.
void FunctionsDialog::onDrawingColour() {
    FunctionDef* function = loadedFunction();
    if (!function) return;
    const Pen before = function->pen;
    if (!m_subDialogs.runPenColour(function->pen, m_window.view.backgroundBrush)) return;
    if (function->pen != before) m_window.noteChange();
    if (!function->curves.empty() && m_controls.alwaysRedraw) m_window.redraw();
}

void FunctionsDialog::onOptions() {
    // Repeats the conditions of updateOptionsButton, because pressButton does not look at whether
    // the button is enabled.
    if (m_selectedIndex <= 0) return;
    if (!checked(DiffEqOrder1) && !checked(LevelCurve) && !checked(LevelGradient)) return;
    FunctionDef* function = loadedFunction();
    if (!function) return;
    const auto options = [](const FunctionDef& f) {
        return std::tuple{f.continueAtSingularities, f.stopOnRightButton, f.stopNearStart, f.stopNearDrawn,
                          f.integrator};
    };
    const auto before = options(*function);
    // The sub-dialog edits the record itself; accepting it without altering an option notes no
    // change.
    if (m_subDialogs.runOptions(*function) && options(*function) != before) m_window.noteChange();
}

} // namespace drovan
