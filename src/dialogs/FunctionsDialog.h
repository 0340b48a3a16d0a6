// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "functions/FormulaReading.h"
#include "functions/FunctionDef.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

class PlotWindow;

/// The Options and Pen color dialogs as the Functions dialog runs them: the desktop shows the
/// real modal dialogs, tests and drovan-cli answer them.
class SubDialogs {
  public:
    virtual ~SubDialogs() = default;
    /// The Options dialog on the function; true when it ended with OK.
    virtual bool runOptions(FunctionDef& function) = 0;
    /// The Pen color dialog on the slot, previewed over the background; true for OK.
    virtual bool runPenColour(Pen& slot, const Brush& background) = 0;
};

/// Answers OK to both dialogs and changes nothing (callers set the fields themselves).
class AcceptingSubDialogs final : public SubDialogs {
  public:
    bool runOptions(FunctionDef&) override { return true; }
    bool runPenColour(Pen&, const Brush&) override { return true; }
};

/// Control ids of the Functions dialog ("ID_AFFDLG").
enum FunctionsDialogControl : int {
    ConfirmButton = 1,
    DrawFunctionBox = 102,
    OptionsButton = 103,
    NewFunctionButton = 104,
    DeleteFunctionButton = 105,
    StepEdit = 106,
    NatureGroup = 107,
    FunctionRadio = 108,
    DiffEqOrder1Radio = 109,
    TypeGroup = 110,
    TypeList = 111,
    StepGroup = 112,
    DiffEqOrder2Radio = 113,
    IntervalFromEdit = 117,
    IntervalToEdit = 118,
    ExpressionGroup = 120,
    FormulaEdit = 121,
    LevelCurveRadio = 122,
    AlwaysRedrawBox = 123,
    RecomputeOnZoomBox = 124,
    IntervalGroup = 125,
    DrawingColourButton = 126,
    GradientRadio = 127,
    RenameFunctionButton = 128,
    NameList = 402,
};

/// A list box: its entries in the order it shows them and the selected row (-1 for none).
struct ListBoxState {
    std::vector<std::string> entries;
    int selection = -1;

    const std::string* selectedText() const {
        return selection >= 0 && selection < static_cast<int>(entries.size())
                   ? &entries[static_cast<std::size_t>(selection)]
                   : nullptr;
    }
};

/// A single-line edit. Setting its text from the program clears the modified mark, as an
/// edit control does; only typing sets it.
struct EditState {
    std::string text;
    bool modified = false;
    bool visible = true;
};

/// What every control of the dialog shows, as the handlers read and write it.
struct FunctionsDialogControls {
    static constexpr std::size_t FormulaLimit = 749;
    static constexpr std::size_t FieldLimit = 29;

    /// 402: every function name, sorted as a sorted list box sorts (case ignored).
    ListBoxState names;
    /// 108, 109, 122, 127, 113, indexed by the nature each one stands for.
    std::array<bool, 5> natureChecked{};
    bool diffEqOrder2Shown = true;
    /// 111: the type texts of the checked nature.
    ListBoxState types;
    EditState formula;                           // 121
    EditState step;                              // 106
    EditState intervalFrom;                      // 117
    EditState intervalTo;                        // 118
    std::string intervalTitle = "Interval of x"; // 125
    bool drawFunction = false;                   // 102
    bool drawFunctionShown = true;
    bool alwaysRedraw = false;    // 123
    bool recomputeOnZoom = false; // 124
    bool recomputeOnZoomShown = true;
    bool optionsShown = true; // 103
    /// "Options..." acts only on a loaded function of a nature drawn from a point.
    bool optionsEnabled = false;
    /// Why the last Confirm change or name was refused, shown next to the buttons; empty
    /// once a Confirm change or a name is accepted.
    std::string reason;
};

/// The radio button of the Functions dialog that stands for a nature.
int natureRadio(std::uint8_t nature);

/// The Functions dialog without its widgets: the state of its controls, its handlers, and the
/// operations a user performs on it. It edits the functions of its main window; a view shows
/// the controls and forwards the user's actions, and drovan-cli and the tests script them.
class FunctionsDialog {
  public:
    /// Runs setupFunctionsDialog. The Options and Pen color dialogs are answered by
    /// `subDialogs`, which must outlive the dialog, or accepted unchanged without one.
    explicit FunctionsDialog(PlotWindow& window);
    FunctionsDialog(PlotWindow& window, SubDialogs& subDialogs);
    FunctionsDialog(const FunctionsDialog&) = delete;
    FunctionsDialog& operator=(const FunctionsDialog&) = delete;

    const FunctionsDialogControls& controls() const { return m_controls; }
    /// The line under the formula: how Confirm would read the formula as typed, with the
    /// nature and type checked now and the window's reading (readsAsLine).
    std::string readsAs(const ShownPiece& shown = {}) const;
    /// Index in the window's functions of the loaded record, or -1 when none is loaded.
    int selectedIndex() const { return m_selectedIndex; }
    /// The loaded record, or null.
    FunctionDef* loadedFunction();

    // --- what a user does; each one runs the handler its notification runs ---
    /// Selects the entry with exactly that text in list 402 and loads it; false when the
    /// list has no such entry.
    bool selectName(std::string_view name);
    /// Selects row `row` of list 402 (-1 for none) and loads it; false when out of range.
    bool selectNameRow(int row);
    /// Clicks the radio button of that nature.
    void clickNature(std::uint8_t nature);
    /// Selects row `row` of list 111; false when out of range.
    bool selectType(int row);
    /// Replaces the text of edit 121, 106, 117 or 118 as typing would: cut to the edit's
    /// limit, letters upper-cased in 117 and 118, and the modified mark set.
    void typeText(int edit, std::string_view text);
    /// Sets check box 102, 123 or 124.
    void setCheckBox(int box, bool checked);
    /// Clicks check box 102, 123 or 124 (it toggles).
    void clickCheckBox(int box);
    /// Presses a push button (1, 103, 104, 105, 126 or 128).
    void pressButton(int button);

    // --- handlers ---
    void setupFunctionsDialog();
    void loadFunction();
    void fillTypeList();
    void onNatureChanged();
    void updateIntervalBox();
    void onConfirmChange();
    void onNewFunction();
    void onDeleteFunction();
    void onRenameFunction();
    void onDrawingColour();
    void onOptions();

  private:
    bool checked(std::uint8_t nature) const { return m_controls.natureChecked[nature]; }
    /// The first checked radio button in the order 108, 109, 122, 127, 113, or -1.
    int checkedNature() const;
    EditState* edit(int id);
    bool* checkBox(int id);
    void setEditText(EditState& edit, std::string text);
    int addName(const std::string& name);
    void removeName(const std::string& name);
    /// The beep and the reason in the status line and in the dialog.
    void refuse(std::string reason);
    /// The reason shown is no longer true.
    void withdrawReason();
    /// The interval ends of the function once the typed ones are applied.
    struct TypedInterval {
        long double from;
        long double to;
    };
    /// The step and the interval ends typed since they were last set, read and checked before
    /// Confirm change applies anything; nullopt after a refusal.
    std::optional<TypedInterval> readTypedNumbers(const FunctionDef& function);
    // What applying the formula did: compiled it, and whether the function lost curves.
    struct FormulaApplied {
        bool compiled = false;
        bool curvesRemoved = false;
    };
    // The steps of Confirm change, in their order.
    void applyNatureAndKind(FunctionDef& function);
    FormulaApplied applyFormula(FunctionDef& function);
    void applyStepAndInterval(FunctionDef& function, const TypedInterval& interval);
    // The formula printed back, or the refusal that says where reading failed; true for an
    // erroneous one.
    bool showConfirmedFormula(const FunctionDef& function);
    // The panel's list, the selection and an explicit function's curve follow the change.
    void updateWindowAfterConfirm(FunctionDef& function, bool wasListed, bool erroneous);
    /// A name typed for a new or renamed function: nullopt after a refusal (empty, or used).
    std::optional<std::string> acceptedName(const std::string& answer, const char* caption);
    void updateOptionsButton();

    PlotWindow& m_window;
    AcceptingSubDialogs m_accepting;
    SubDialogs& m_subDialogs;
    FunctionsDialogControls m_controls;
    int m_selectedIndex = -1;
};

} // namespace drovan
