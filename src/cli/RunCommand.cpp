// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RunCommand.h"

#include "cli/core/CliArguments.h"
#include "dialogs/AxesDialog.h"
#include "dialogs/FunctionsDialog.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/PenColourDialog.h"
#include "dialogs/ZoomDialog.h"
#include "files/AtomicFile.h"
#include "files/FunctionFile.h"
#include "functions/NumberText.h"
#include "window/ClickDispatcher.h"
#include "window/FileCommands.h"
#include "window/MenuCommands.h"
#include "window/MouseTracking.h"
#include "window/ParameterCommands.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ios>
#include <istream>
#include <streambuf>

// The commands of a script are those of the table at the end of this file, each what a menu
// command, dialog or mouse action of the desktop program does, through the same code;
// drovan-cli(1) documents each of them (the install test checks that it documents every row).
//
// A word that must hold a number needs a prefix that strtold reads as one; texts typed into a
// dialog are passed as written and read by the dialog itself.

namespace drovan::cli {

namespace {

using Args = std::span<const ScriptWord>;

// No display is wider or higher; a larger picture would only exhaust memory.
constexpr int MaxClientSide = 8192;
// The length to which panelEditText cuts a word before checking it, so the characters beyond it
// can neither save nor spoil the word.
constexpr std::size_t PanelEditLength = 30;

// One row of the command table. The two counts leave out the command's name. ScriptSession::run
// checks them before it calls the handler, which is why handlers index args up to minArgs without
// a test of their own; words beyond that need a look at args.size().
struct CommandEntry {
    std::string_view name;
    std::string_view usage;
    std::size_t minArgs;
    std::size_t maxArgs;
    void (*run)(ScriptSession& session, Args args);
    /// A click in the plot area: every long action it runs is a tracing, whether or not the
    /// tracing listens to the right button.
    bool plotClick = false;
};

// Standard input read through the C stream, which tells a read error (standard input is
// a folder, say) from the end of the input; std::cin reports both as the end.
class StandardInput final : public std::streambuf {
  protected:
    // Offers one character at a time: the get area is the single m_char, so nothing is taken from
    // stdin ahead of what the script reader asks for. An istream read catches the exception thrown
    // here and by default turns it into badbit, which sets a failed read apart from eofbit at the
    // end of the input.
    int_type underflow() override {
        const int c = std::getc(stdin);
        if (c == EOF) {
            if (std::ferror(stdin)) throw std::ios_base::failure("cannot read standard input");
            return traits_type::eof();
        }
        m_char = static_cast<char>(c);
        setg(&m_char, &m_char, &m_char + 1);
        return traits_type::to_int_type(m_char);
    }

  private:
    char m_char = 0;
};

// Never returns, so callers such as flagValue may end with it instead of a return value. The
// ScriptError passes up through ScriptSession::run to runScript, which adds the script's name and
// line and ends the run.
[[noreturn]] void wrongArguments(std::string_view command, const std::string& why) {
    throw ScriptError("wrong arguments to " + std::string(command) + ": " + why);
}

// Only the start of the word has to be a number, so "12px" gives 12. Formulas are not read here;
// the words that may be formulas go through numberFieldWord.
long double number(std::string_view command, const ScriptWord& word) {
    const std::optional<long double> value = readNumberPrefix(word.text);
    if (!value) wrongArguments(command, inQuotes(word.text) + " is not a number");
    return *value;
}

// Whether a word may go into a number field: a number, or a formula without variables as the
// field reads it in either reading (the field itself refuses what its number in front does
// not make whole, or its formula does not read in the script's reading). No number field
// holds more than the Zoom dialog's edits, so no more of a word is parsed.
bool numberFieldWord(std::string_view text, LetterCase letters = LetterCase::AsTyped) {
    const std::string_view field = text.substr(0, ZoomDialogFields::TextLimit);
    return readNumberPrefix(text) || readNumberField(field, letters) ||
           readNumberField(field, letters, Reading::Standard);
}

// A word typed into a number field of a dialog: checked, then passed as written.
const std::string& fieldText(std::string_view command, const ScriptWord& word) {
    if (!numberFieldWord(word.text)) wrongArguments(command, inQuotes(word.text) + " is not a number");
    return word.text;
}

// A word typed into a numeric field: checked for a number, then passed as written.
const std::string& numericText(std::string_view command, const ScriptWord& word) {
    number(command, word);
    return word.text;
}

// Bounds are inclusive and are compared as long double before the cast, so a huge value is refused
// and not wrapped. A NaN fails the comparisons and is refused as well. The result is an int, so
// callers must pass bounds that fit one. With 0 to 255, "255" passes, while "256" and "1.5" do
// not.
int wholeNumber(std::string_view command, const ScriptWord& word, long long min, long long max) {
    const long double value = number(command, word);
    if (!(value >= static_cast<long double>(min) && value <= static_cast<long double>(max)) ||
        std::trunc(value) != value)
        wrongArguments(command, inQuotes(word.text) + " is not a whole number from " + std::to_string(min) +
                                    " to " + std::to_string(max));
    return static_cast<int>(value);
}

// The file dialog of a file command takes the script's name; a grey command opens none, and
// the name is withdrawn.
void fileCommand(ScriptSession& session, Command command, const ScriptWord& file) {
    session.scripted().queueFileName(file.text);
    session.runCommand(command);
    session.scripted().withdrawFileNames();
}

// Takes exactly three words, so callers pass a subspan of three. The braces evaluate from left to
// right, which makes the error name the first bad component. The range check comes before the
// narrowing to a byte, so 256 is refused and does not become 0.
Rgb colourOf(std::string_view command, Args bars) {
    return {static_cast<std::uint8_t>(wholeNumber(command, bars[0], 0, 255)),
            static_cast<std::uint8_t>(wholeNumber(command, bars[1], 0, 255)),
            static_cast<std::uint8_t>(wholeNumber(command, bars[2], 0, 255))};
}

// The whole range of 32-bit integers is allowed, so pixels outside the view, negative ones
// included, reach the action as they are.
void pixelAction(ScriptSession& session, std::string_view command, Args args,
                 void (*action)(PlotWindow&, std::int32_t, std::int32_t)) {
    const int px = wholeNumber(command, args[0], INT32_MIN, INT32_MAX);
    const int py = wholeNumber(command, args[1], INT32_MIN, INT32_MAX);
    action(session.window(), px, py);
}

// The pixel comes from the view's own transforms, so the world point used is the one that
// pixel maps back to, exactly as with a mouse.
void worldAction(ScriptSession& session, std::string_view command, Args args,
                 void (*action)(PlotWindow&, std::int32_t, std::int32_t)) {
    const long double x = number(command, args[0]);
    const long double y = number(command, args[1]);
    const PlotView& view = session.window().view;
    action(session.window(), view.screenX(x), view.screenY(y));
}

// Returns the text as it is to stand in the panel: cut to PanelEditLength and in lower case, so
// "MOUSE" gives "mouse". The check is made on that shortened form, since it is the form that gets
// stored, while an error quotes the word as the script wrote it.
std::string panelEditText(std::string_view command, const ScriptWord& word) {
    std::string text = word.text.substr(0, PanelEditLength);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (text != "mouse" && !numberFieldWord(text, LetterCase::Lower))
        wrongArguments(command, inQuotes(word.text) + " is neither a number nor mouse");
    return text;
}

// Only the exact texts "0" and "1" count; "01" or "true" ends the run with an error naming the
// key.
bool flagValue(std::string_view command, std::string_view key, std::string_view value) {
    if (value == "1") return true;
    if (value == "0") return false;
    wrongArguments(command, std::string(key) + " must be 0 or 1, got " + inQuotes(value));
}

// A side of 0 is allowed here. The repaint follows the resize, in the order the session's
// constructor uses.
void runWindow(ScriptSession& s, Args args) {
    const int width = wholeNumber("window", args[0], 0, MaxClientSide);
    const int height = wholeNumber("window", args[1], 0, MaxClientSide);
    s.window().resizeView(width, height);
    s.host().repaint();
}

void runOpen(ScriptSession& s, Args args) {
    fileCommand(s, CmdOpen, args[0]);
}
void runMerge(ScriptSession& s, Args args) {
    fileCommand(s, CmdMerge, args[0]);
}
void runSave(ScriptSession& s, Args args) {
    fileCommand(s, CmdSaveAs, args[0]);
}
void runBitmap(ScriptSession& s, Args args) {
    fileCommand(s, CmdSaveBitmap, args[0]);
}

void runSvg(ScriptSession& s, Args args) {
    fileCommand(s, CmdExportSvg, args[0]);
}

void runCsv(ScriptSession& s, Args args) {
    fileCommand(s, CmdExportCsv, args[0]);
}

// The time plot's window is the state it opens with, saved as a function file.
void runTimePlot(ScriptSession& s, Args args) {
    ScriptedHost& host = s.host();
    // Cleared first, so that a value found after the command can only come from this command. When
    // the command opens no time plot, the line writes no file and the script goes on.
    host.timePlot.reset();
    s.runCommand(CmdTimePlot);
    if (!host.timePlot) return;
    PlotView view;
    applyToView(*host.timePlot, view);
    const std::optional<std::string> bytes =
        writeFunctionFile(view, host.timePlot->functions, s.window().cells);
    host.timePlot.reset();
    // Status 1 is given explicitly, so a failure to write ends the run with that status and not
    // with the default one of a ScriptError. runPng does the same.
    if (!bytes || !writeFileAtomically(args[0].text, *bytes))
        throw ScriptError("timeplot: cannot write " + inQuotes(args[0].text), 1);
}

void runLabels(ScriptSession& s, Args) {
    s.runCommand(CmdScaleLabels);
}
void runExact(ScriptSession& s, Args) {
    s.runCommand(CmdExactPixels);
}
void runLegend(ScriptSession& s, Args) {
    s.runCommand(CmdLegend);
}

void runPng(ScriptSession& s, Args args) {
    // Zero by zero stands for a missing SIZE. It cannot be confused with a size from the script,
    // whose sides start at 1.
    int width = 0;
    int height = 0;
    if (args.size() == 2 && !readImageSize(args[1].text, width, height))
        throw ScriptError("png: SIZE must be WxH with sides 1 to " + std::to_string(MaxImageSide) + ", got " +
                          inQuotes(args[1].text));
    if (!savePlotAreaPng(s.window(), args[0].text, width, height))
        throw ScriptError("png: cannot write " + inQuotes(args[0].text), 1);
}

// The script gives both centres first and then both amplitudes, unlike the dialog, which pairs
// them by axis: "zoom 0 1 4 2" means centre (0, 1), horizontal amplitude 4 and vertical amplitude
// 2. Without a fifth word, the adjust mode stays the one setupZoomDialog read from the window.
void runZoom(ScriptSession& s, Args args) {
    ZoomDialogFields fields = setupZoomDialog(s.window());
    fields.centreX = fieldText("zoom", args[0]);
    fields.centreY = fieldText("zoom", args[1]);
    fields.amplitudeX = fieldText("zoom", args[2]);
    fields.amplitudeY = fieldText("zoom", args[3]);
    if (args.size() == 5) {
        const std::string& mode = args[4].text;
        if (mode == "min")
            fields.adjustMode = MinimalAmplitude;
        else if (mode == "max")
            fields.adjustMode = MaximalAmplitude;
        else if (mode == "nonuniform")
            fields.adjustMode = NonUniform;
        else
            wrongArguments("zoom", "the mode is min, max or nonuniform, got " + inQuotes(mode));
    }
    // Answers the dialog when CmdZoom opens it. The lambda holds the fields by reference, which is
    // sound because runCommand empties the dialogs before this function returns. A refused zoom
    // comes back as false and is not thrown from here.
    s.dialogs().zoom = [&](PlotWindow& window) {
        return static_cast<bool>(acceptZoomDialog(window, fields));
    };
    s.runCommand(CmdZoom);
}

void runAxes(ScriptSession& s, Args args) {
    // The table can only bound the count between 4 and 11, so the counts in between are refused
    // here. The words are the two axes and two scales, then optionally a colour and pen width
    // (words 4 to 7), then optionally a background (words 8 to 10).
    if (args.size() != 4 && args.size() != 8 && args.size() != 11)
        wrongArguments("axes", "expected 4, 8 or 11 words after axes, got " + std::to_string(args.size()));
    // Starts from the dialog's present state, so the short forms leave the colours and the pen
    // width as they are.
    AxesDialogFields fields = setupAxesDialog(s.window());
    fields.axesX = fieldText("axes", args[0]);
    fields.axesY = fieldText("axes", args[1]);
    fields.scaleX = fieldText("axes", args[2]);
    fields.scaleY = fieldText("axes", args[3]);
    if (args.size() >= 8) {
        fields.axesColour = colourOf("axes", args.subspan(4, 3));
        fields.penWidth = numericText("axes", args[7]);
    }
    if (args.size() == 11) fields.background = colourOf("axes", args.subspan(8, 3));
    s.dialogs().axes = [&](PlotWindow& window) {
        return static_cast<bool>(acceptAxesDialog(window, fields));
    };
    s.runCommand(CmdAxes);
}

// The Options and Pen color dialogs that the Functions dialog opens, answered with OK after
// the script's settings; what the script leaves out keeps what the dialog showed.
class ScriptedSubDialogs final : public SubDialogs {
  public:
    std::optional<bool> tryToGoOn, rightButton, nearStart, nearDrawn;
    std::optional<IntegratorMethod> method;
    std::optional<std::string> tolerance;
    std::optional<Rgb> colour;
    std::optional<std::string> width;

    // The script's tolerance is judged only here, by the dialog's own acceptance. A refusal has to
    // throw: the exception leaves through the open Functions dialog and runCommand and ends the
    // script with the reason.
    bool runOptions(FunctionDef& function) override {
        OptionsFields fields = setupOptionsDialog(function);
        if (tryToGoOn) fields.tryToGoOn = *tryToGoOn;
        if (rightButton) fields.rightButton = *rightButton;
        if (nearStart) fields.nearStart = *nearStart;
        if (nearDrawn) fields.nearDrawn = *nearDrawn;
        if (method) fields.method = *method;
        if (tolerance) fields.tolerance = *tolerance;
        if (!acceptOptionsDialog(function, fields))
            throw ScriptError("options: " + toleranceRefusal(fields.tolerance));
        return true;
    }
    // The three components are set together or not at all. Each field the script left out keeps
    // what setupPenColourDialog read from the pen.
    bool runPenColour(Pen& slot, const Brush&) override {
        PenColourFields fields = setupPenColourDialog(slot);
        if (colour) {
            fields.red = colour->red;
            fields.green = colour->green;
            fields.blue = colour->blue;
        }
        if (width) fields.width = *width;
        acceptPenColourDialog(slot, fields);
        return true;
    }
};

// "Define..." opens the Functions dialog, and the name is picked in its list of every name.
template <typename Action>
void inFunctionsDialog(ScriptSession& s, std::string_view command, const ScriptWord& name,
                       SubDialogs& subDialogs, Action action) {
    // Runs only when CmdDefine opens the dialog. Everything is captured by reference, so the
    // sub-dialogs and the name have to live until runCommand returns, which they do as the
    // caller's objects. An unknown name throws before the action touches anything.
    s.dialogs().functions = [&](PlotWindow& window) {
        FunctionsDialog dialog(window, subDialogs);
        if (!dialog.selectName(name.text))
            throw ScriptError(std::string(command) + ": unknown function " + inQuotes(name.text));
        action(dialog);
    };
    s.runCommand(CmdDefine);
}

// Every setting is parsed before the dialog opens, so a wrong word leaves the function as it was.
// A key given twice keeps its last value, and a key left out stays an empty optional, which means
// that the dialog's own state is kept.
void runOptions(ScriptSession& s, Args args) {
    ScriptedSubDialogs dialogs;
    for (const ScriptWord& word : args.subspan(1)) {
        const auto setting = splitAt(word.text, '=');
        if (!setting) wrongArguments("options", "expected KEY=VALUE, got " + inQuotes(word.text));
        const auto [key, value] = *setting;
        if (key == "singular") {
            if (value != "go" && value != "stop")
                wrongArguments("options", "singular must be go or stop, got " + inQuotes(value));
            dialogs.tryToGoOn = value == "go";
        } else if (key == "right") {
            dialogs.rightButton = flagValue("options", key, value);
        } else if (key == "nearstart") {
            dialogs.nearStart = flagValue("options", key, value);
        } else if (key == "neardrawn") {
            dialogs.nearDrawn = flagValue("options", key, value);
        } else if (key == "method") {
            constexpr std::string_view methods[] = {"drawn", "rk4", "adaptive"};
            const auto* found = std::find(std::begin(methods), std::end(methods), value);
            if (found == std::end(methods))
                wrongArguments("options", "method must be drawn, rk4 or adaptive, got " + inQuotes(value));
            // The position in the list is cast straight to the enumeration, so the order of the
            // words must follow its values; a new method needs its word at the matching place.
            dialogs.method = static_cast<IntegratorMethod>(found - std::begin(methods));
        } else if (key == "tolerance") {
            dialogs.tolerance = std::string(value);
        } else {
            wrongArguments("options", "unknown option " + inQuotes(key));
        }
    }
    inFunctionsDialog(s, "options", args[0], dialogs,
                      [](FunctionsDialog& d) { d.pressButton(OptionsButton); });
}

void runPen(ScriptSession& s, Args args) {
    ScriptedSubDialogs dialogs;
    // Words 1 to 3 are the colour and word 4 the width. They are checked before the dialog opens,
    // so a bad number changes no pen.
    dialogs.colour = colourOf("pen", args.subspan(1, 3));
    dialogs.width = numericText("pen", args[4]);
    inFunctionsDialog(s, "pen", args[0], dialogs,
                      [](FunctionsDialog& d) { d.pressButton(DrawingColourButton); });
}

struct NatureWord {
    std::string_view word;
    std::uint8_t nature;
};

// The script's words for the natures of a function. runDefine compares them exactly, capitals
// included. A new row also needs its word in runDefine's error text.
constexpr NatureWord Natures[] = {
    {"function", Function},      {"diffeq1", DiffEqOrder1}, {"level", LevelCurve},
    {"gradient", LevelGradient}, {"diffeq2", DiffEqOrder2},
};

// The optional settings of a define line. An empty optional means that the script did not name the
// setting, and runDefine then leaves that control of the dialog alone.
struct DefineFields {
    std::optional<std::string> step, from, to;
    std::optional<bool> visible, recomputeOnZoom;
};

// The upper-case copy serves only the check, so "screen" and "Screen" pass; the returned text is
// the value as written, and the dialog reads it itself. The word is passed along only so that an
// error can quote the whole KEY=VALUE.
std::string intervalText(const ScriptWord& word, std::string_view value) {
    std::string text(value);
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (text != "SCREEN" && !numberFieldWord(text, LetterCase::Upper))
        wrongArguments("define", inQuotes(word.text) + ": an interval end is a number or SCREEN");
    return std::string(value);
}

// Receives only the words after the formula. The settings may come in any order, and a repeated
// key keeps its last value.
DefineFields readDefineFields(Args settings) {
    DefineFields fields;
    for (const ScriptWord& word : settings) {
        const auto setting = splitAt(word.text, '=');
        if (!setting) wrongArguments("define", "expected KEY=VALUE, got " + inQuotes(word.text));
        const auto [key, value] = *setting;
        if (key == "step") {
            if (!numberFieldWord(value)) wrongArguments("define", inQuotes(value) + " is not a number");
            fields.step = std::string(value);
        } else if (key == "from") {
            fields.from = intervalText(word, value);
        } else if (key == "to") {
            fields.to = intervalText(word, value);
        } else if (key == "visible") {
            fields.visible = flagValue("define", key, value);
        } else if (key == "zoom") {
            fields.recomputeOnZoom = flagValue("define", key, value);
        } else {
            wrongArguments("define", "unknown field " + inQuotes(key));
        }
    }
    return fields;
}

// Creates the function, or changes the one that has this name already. The nature, kind and
// settings are all checked before the command runs, so a wrong word is reported before a function
// is made. The formula is not checked here but typed into the dialog.
void runDefine(ScriptSession& s, Args args) {
    const std::string& name = args[0].text;
    const NatureWord* nature = nullptr;
    for (const NatureWord& n : Natures)
        if (n.word == args[1].text) nature = &n;
    if (!nature)
        wrongArguments("define", "NATURE is function, diffeq1, level, gradient or diffeq2, got " +
                                     inQuotes(args[1].text));
    // The kinds are numbered from 0, so a nature with three kinds accepts 0 to 2.
    const int kind = wholeNumber("define", args[2], 0, kindCount(nature->nature) - 1);
    const DefineFields fields = readDefineFields(args.subspan(4));
    s.dialogs().functions = [&](PlotWindow& window) {
        FunctionsDialog dialog(window);
        if (findByName(window.functions, name) >= 0) {
            // An existing name is selected for editing; only a new one goes through the New button
            // and its question for a name. The count taken before the press tells whether a
            // function was really made, since the dialog itself reports nothing back to this code.
            dialog.selectName(name);
        } else {
            const int before = window.functions.count();
            s.answers().answerFirst(name, [&] { dialog.pressButton(NewFunctionButton); });
            // The dialog has told why no function was made ("This name is already used.").
            if (window.functions.count() == before) return;
        }
        // The nature goes first because the kind was checked against the number of kinds of this
        // nature. The confirm button comes last, after the controls are filled in.
        dialog.clickNature(nature->nature);
        dialog.selectType(kind);
        dialog.typeText(FormulaEdit, args[3].text);
        if (fields.step) dialog.typeText(StepEdit, *fields.step);
        if (fields.from) dialog.typeText(IntervalFromEdit, *fields.from);
        if (fields.to) dialog.typeText(IntervalToEdit, *fields.to);
        if (fields.visible) dialog.setCheckBox(DrawFunctionBox, *fields.visible);
        if (fields.recomputeOnZoom) dialog.setCheckBox(RecomputeOnZoomBox, *fields.recomputeOnZoom);
        dialog.pressButton(ConfirmButton);
    };
    s.runCommand(CmdDefine);
}

// The old name is picked in the dialog's list, and the new one is supplied as the answer to the
// question that the rename button asks.
void runRename(ScriptSession& s, Args args) {
    AcceptingSubDialogs none;
    inFunctionsDialog(s, "rename", args[0], none, [&](FunctionsDialog& d) {
        s.answers().answerFirst(args[1].text, [&] { d.pressButton(RenameFunctionButton); });
    });
}

// The "yes" is supplied with the press, so a script needs no answer line before a delete.
void runDelete(ScriptSession& s, Args args) {
    AcceptingSubDialogs none;
    inFunctionsDialog(s, "delete", args[0], none, [&](FunctionsDialog& d) {
        s.answers().answerFirst("yes", [&] { d.pressButton(DeleteFunctionButton); });
    });
}

void runSelect(ScriptSession& s, Args args) {
    selectFunction(s.window(), args[0].text);
}

// Both words are checked before either is stored, so an error in Y leaves the panel's X unchanged.
// The texts stay in the panel for the commands that follow.
void runFrom(ScriptSession& s, Args args) {
    std::string x = panelEditText("from", args[0]);
    std::string y = panelEditText("from", args[1]);
    s.window().panel.fromX = std::move(x);
    s.window().panel.fromY = std::move(y);
}

void runClick(ScriptSession& s, Args args) {
    // onClick takes pixels, so click and clickpx differ only in where the pixel comes from. move
    // and movepx share showCoordinates in the same way.
    worldAction(s, "click", args, onClick);
}
void runClickPx(ScriptSession& s, Args args) {
    pixelAction(s, "clickpx", args, onClick);
}
void runMove(ScriptSession& s, Args args) {
    worldAction(s, "move", args, showCoordinates);
}
void runMovePx(ScriptSession& s, Args args) {
    pixelAction(s, "movepx", args, showCoordinates);
}

void runTrace(ScriptSession& s, Args) {
    s.runCommand(CmdTrace);
}
void runRedraw(ScriptSession& s, Args) {
    s.runCommand(CmdRedraw);
}
void runDeleteCurve(ScriptSession& s, Args) {
    s.runCommand(CmdDeleteCurve);
}
void runClear(ScriptSession& s, Args) {
    s.runCommand(CmdDeleteFunctionCurves);
}

// The text is typed into the dialog as written; the dialog reads its number.
void runFamily(ScriptSession& s, Args args) {
    s.answers().answerFirst(args[0].text, [&] { s.runCommand(CmdFamily); });
}
void runLimits(ScriptSession& s, Args) {
    s.runCommand(CmdLimitCurves);
}
void runOverview(ScriptSession& s, Args args) {
    s.answers().answerFirst(args[0].text, [&] { s.runCommand(CmdOverview); });
}
void runLevel(ScriptSession& s, Args args) {
    s.answers().answerFirst(args[0].text, [&] { s.runCommand(CmdSearchLevel); });
}
void runCrossing(ScriptSession& s, Args) {
    s.runCommand(CmdCrossing);
}
void runInflection(ScriptSession& s, Args) {
    s.runCommand(CmdInflection);
}
void runField(ScriptSession& s, Args) {
    s.runCommand(CmdDirectionField);
}
void runNullclines(ScriptSession& s, Args) {
    s.runCommand(CmdNullclines);
}

void runUndo(ScriptSession& s, Args) {
    s.runCommand(CmdUndo);
}
void runRedo(ScriptSession& s, Args) {
    s.runCommand(CmdRedo);
}

// A bare cancel queues an empty optional, whereas a quoted one queues the text, so a script can
// type the word into an input box. For a message box with OK and Cancel the two come to the same
// thing.
void runAnswer(ScriptSession& s, Args args) {
    const ScriptWord& word = args[0];
    if (!word.quoted && word.text == "cancel")
        s.answers().queue(std::nullopt);
    else
        s.answers().queue(word.text);
}

void runRightButton(ScriptSession& s, Args args) {
    // Bounds a given N so that the presses already waiting and the new ones together still fit an
    // int: with 3 waiting, N may be at most INT_MAX - 3.
    const int room = INT_MAX - s.scripted().pendingRightButtons();
    s.scripted().queueRightButton(args.empty() ? 1 : wholeNumber("rbutton", args[0], 0, room));
}

// The reading of the formulas that later define lines give; classic until a script says.
void runSyntax(ScriptSession& s, Args args) {
    if (args[0].text == "standard")
        s.window().formulaReading = Reading::Standard;
    else if (args[0].text == "classic")
        s.window().formulaReading = Reading::Classic;
    else
        wrongArguments("syntax", "expected standard or classic, got " + inQuotes(args[0].text));
}

// Defines or sets a parameter as the parameters' panel does; a refused one ends the run with
// its reason.
void runParam(ScriptSession& s, Args args) {
    // The table allows 2 to 5 words; three would give a range its start without its end. Two words
    // set the value alone, four add a range and five a step as well.
    if (args.size() == 3) wrongArguments("param", "a range needs FROM and TO");
    const std::string& name = args[0].text;
    const long double value = number("param", args[1]);
    std::optional<ParameterRange> range;
    if (args.size() >= 4) {
        range = ParameterRange{number("param", args[2]), number("param", args[3]), 0};
        // Without a STEP the range is cut into a hundred steps: from -5 to 5 gives 10 / 100 = 0.1.
        range->step = args.size() == 5 ? number("param", args[4]) : (range->to - range->from) / 100;
    }
    PlotWindow& window = s.window();
    // Asked before setParameter, so a refused name, value or range leaves the table untouched.
    if (const std::string problem = window.cells.parameters.problem(name, value, range); !problem.empty())
        wrongArguments("param", inQuotes(name) + ": " + problem);
    setParameter(window, name, value, range);
}

// Prints the panel's state in a fixed order, one item a line, for a script's caller to read. The
// labels are written even when nothing follows them: a hidden parameter gives an empty "param: "
// line. The coordinate lines come first and carry no label.
void runShow(ScriptSession& s, Args) {
    const PlotWindow& window = s.window();
    const PanelState& panel = window.panel;
    std::ostream& out = s.out();
    for (const std::string& line : panel.coordLines)
        out << line << '\n';
    out << "value: " << panel.valueText << '\n';
    out << "param: " << (panel.paramShown ? panel.paramValue : std::string()) << '\n';
    out << "combo: ";
    const std::vector<std::string>& entries = window.comboEntries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        out << (i > 0 ? ", " : "") << entries[i];
    out << '\n' << "current: " << window.currentFunction()->name << '\n';
    const ParameterTable& parameters = window.cells.parameters;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Parameter& p = parameters[i];
        out << "parameter: " << p.variable.name << " = " << formatValue(p.value) << " from "
            << formatValue(p.range.from) << " to " << formatValue(p.range.to) << " step "
            << formatValue(p.range.step) << '\n';
    }
    out.flush();
}

// ScriptSession::run searches the rows for an exact name, so capitals matter. The usage text is
// what a wrong count of words prints. The counts must follow the handlers: define takes 4 fixed
// words and up to 5 settings, hence 9, and options a name and up to 6 settings, hence 7. A new
// setting needs its maximum raised as well. Where the possible counts have gaps, as in axes and
// param, the handler checks the rest.
constexpr CommandEntry Commands[] = {
    {"window", "window W H", 2, 2, runWindow},
    {"open", "open FILE", 1, 1, runOpen},
    {"merge", "merge FILE", 1, 1, runMerge},
    {"save", "save FILE", 1, 1, runSave},
    {"bitmap", "bitmap FILE", 1, 1, runBitmap},
    {"png", "png FILE [WxH]", 1, 2, runPng},
    {"svg", "svg FILE", 1, 1, runSvg},
    {"csv", "csv FILE", 1, 1, runCsv},
    {"timeplot", "timeplot FILE", 1, 1, runTimePlot},
    {"zoom", "zoom CX CY AX AY [min|max|nonuniform]", 4, 5, runZoom},
    {"axes", "axes X Y SX SY [R G B WIDTH [BR BG BB]]", 4, 11, runAxes},
    {"options",
     "options NAME [singular=go|stop] [right=0|1] [nearstart=0|1] [neardrawn=0|1] "
     "[method=drawn|rk4|adaptive] "
     "[tolerance=T]",
     1, 7, runOptions},
    {"pen", "pen NAME R G B WIDTH", 5, 5, runPen},
    {"define", "define NAME NATURE KIND FORMULA [step=S] [from=F] [to=T] [visible=0|1] [zoom=0|1]", 4, 9,
     runDefine},
    {"rename", "rename OLD NEW", 2, 2, runRename},
    {"delete", "delete NAME", 1, 1, runDelete},
    {"select", "select NAME", 1, 1, runSelect},
    {"from", "from X|mouse Y|mouse", 2, 2, runFrom},
    {"click", "click X Y", 2, 2, runClick, true},
    {"clickpx", "clickpx PX PY", 2, 2, runClickPx, true},
    {"move", "move X Y", 2, 2, runMove},
    {"movepx", "movepx PX PY", 2, 2, runMovePx},
    {"trace", "trace", 0, 0, runTrace},
    {"redraw", "redraw", 0, 0, runRedraw},
    {"delete-curve", "delete-curve", 0, 0, runDeleteCurve},
    {"clear", "clear", 0, 0, runClear},
    {"labels", "labels", 0, 0, runLabels},
    {"family", "family SPACING", 1, 1, runFamily},
    {"limits", "limits", 0, 0, runLimits},
    {"overview", "overview SPACING", 1, 1, runOverview},
    {"level", "level VALUE", 1, 1, runLevel},
    {"crossing", "crossing", 0, 0, runCrossing},
    {"inflection", "inflection", 0, 0, runInflection},
    {"field", "field", 0, 0, runField},
    {"nullclines", "nullclines", 0, 0, runNullclines},
    {"undo", "undo", 0, 0, runUndo},
    {"redo", "redo", 0, 0, runRedo},
    {"answer", "answer TEXT|cancel", 1, 1, runAnswer},
    {"rbutton", "rbutton [N]", 0, 1, runRightButton},
    {"show", "show", 0, 0, runShow},
    {"exact", "exact", 0, 0, runExact},
    {"legend", "legend", 0, 0, runLegend},
    {"param", "param NAME VALUE [FROM TO [STEP]]", 2, 5, runParam},
    {"syntax", "syntax standard|classic", 1, 1, runSyntax},
};

} // namespace

// The scripted services see each box first, whether or not an answer is waiting, and their answer
// is the default. A box with only OK uses up no answer, so answers stay in line with the real
// questions. For yes or no, everything but "yes" means no, a cancel included; for OK or cancel,
// everything but a cancel means OK, so "no" there gives OK.
MessageAnswer ScriptAnswers::messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                                        MessageButtons buttons) {
    const MessageAnswer standard = m_scripted.messageBox(caption, text, icon, buttons);
    if (buttons == MessageButtons::Ok || m_answers.empty()) return standard;
    const std::optional<std::string> answer = std::move(m_answers.front());
    m_answers.pop_front();
    if (buttons == MessageButtons::YesNo)
        return answer && *answer == "yes" ? MessageAnswer::Yes : MessageAnswer::No;
    return !answer || *answer == "cancel" ? MessageAnswer::Cancel : MessageAnswer::Ok;
}

// Takes the oldest queued answer. With none queued, the empty optional is handed on, exactly as
// for an answer line with cancel, so an unexpected question does not wait for input.
std::optional<std::string> ScriptAnswers::inputText(const std::string& caption, const std::string& prompt,
                                                    const std::string& initial, int maxLength) {
    std::optional<std::string> answer;
    if (!m_answers.empty()) {
        answer = std::move(m_answers.front());
        m_answers.pop_front();
    }
    // The scripted services cut the text to the dialog's length and keep the prompt.
    m_scripted.queueInput(std::move(answer));
    return m_scripted.inputText(caption, prompt, initial, maxLength);
}

ScriptSession::ScriptSession(std::ostream& out) : m_out(out) {
    // Remembered before the callback is set, so the status line that the window starts with is not
    // printed as if it were a change.
    m_lastStatus = m_window.panel.statusLine;
    m_window.setClock(m_clock);
    // Both callbacks are in place before the window is attached and painted, so whatever the start
    // itself logs or changes is printed too.
    m_scripted.onLog = [this](const std::string& line) { say(line); };
    // The panel changes for many reasons, but a status line is printed only when its text differs
    // from the last one printed; setting the same text twice in a row gives one line. Each line is
    // flushed at once, so a reader of the output can follow a long run.
    m_host.onPanelChanged = [this] {
        const std::string& status = m_window.panel.statusLine;
        if (status == m_lastStatus) return;
        m_lastStatus = status;
        m_out << "status: " << status << '\n';
        m_out.flush();
    };
    // As the desktop window starts: the first size notification, then the first paint.
    m_host.attach(&m_window);
    m_window.resizeView(580, 440);
    m_host.repaint();
}

// A handler fills the dialogs it needs just before calling this, and they are emptied afterwards,
// so no command can meet the answers of an earlier one. The call is qualified because this method
// hides the free function of the same name.
void ScriptSession::runCommand(Command command) {
    // Also when a filled dialog throws: what fills it lives only as long as the command.
    struct Forget {
        ScriptDialogs& dialogs;
        ~Forget() { dialogs = {}; }
    } forget{m_dialogs};
    drovan::runCommand(m_window, m_dialogs, command);
}

void ScriptSession::say(std::string_view line) {
    m_out << line << '\n';
    m_out.flush();
}

// Runs one line of a script. The words must not be empty, as the first is the command's name; they
// are only viewed, so they have to stay alive until the command has finished.
void ScriptSession::run(std::span<const ScriptWord> words) {
    // Lines are printed as they are logged; the record itself would grow with every beep.
    m_scripted.log.clear();
    const std::string_view name = words.front().text;
    const Args args = words.subspan(1);
    for (const CommandEntry& command : Commands) {
        if (command.name != name) continue;
        if (args.size() < command.minArgs || args.size() > command.maxArgs)
            wrongArguments(command.name, "expected " + std::string(command.usage));
        // Marks the start of this command before the handler runs; polled() and waited() are asked
        // about it afterwards. When the handler throws, the rest is skipped, which does no harm as
        // runScript then ends the run.
        m_answers.beginCommand();
        command.run(*this, args);
        // The presses queued for a tracing end with it, as a long action of the desktop
        // program forgets the presses it did not take: a tracing that did not listen to the
        // right button leaves none for a later, unrelated one.
        if (m_answers.polled() || (command.plotClick && m_answers.waited())) m_scripted.dropRightButtons();
        return;
    }
    throw ScriptError("unknown command " + inQuotes(name));
}

// Runs the lines in order and stops at the first error, whose status becomes the result; what
// earlier lines did stays done. Errors carry the script's name and line, as in "plot.txt:3: error:
// unclosed quote". The session belongs to the caller and can be looked at after the run.
int runScript(ScriptSession& session, std::istream& script, std::string_view name, std::ostream& err) {
    ScriptReader reader(script);
    while (true) {
        const ScriptReader::Status status = reader.next();
        if (status == ScriptReader::Status::End) return ExitSuccess;
        try {
            if (status == ScriptReader::Status::UnclosedQuote) throw ScriptError("unclosed quote");
            // A script that cannot be read whole has not been run whole.
            if (status == ScriptReader::Status::LineTooLong)
                throw ScriptError("line longer than " + std::to_string(ScriptReader::MaxLineLength) +
                                  " bytes");
            if (status == ScriptReader::Status::ReadError) throw ScriptError("cannot read the script");
            session.run(reader.words());
        } catch (const ScriptError& e) {
            // The output goes out before the error is written, so that with both streams on one
            // terminal the error follows the lines printed before it.
            session.out().flush();
            err << name << ':' << reader.lineNumber() << ": error: " << e.what() << '\n';
            return e.status();
        }
    }
}

// Gives the script a session of its own, so nothing carries over from another run. Constructing it
// already opens and paints the window, before the first line is read.
int runScript(std::istream& script, std::string_view name, std::ostream& out, std::ostream& err) {
    ScriptSession session(out);
    return runScript(session, script, name, err);
}

int runRunCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    std::optional<std::string_view> scriptName;
    try {
        // A wrong count of operands is a usage error with its own exit status; a script that
        // cannot be opened gives ExitFailure, and an error inside the script gives the status of
        // its ScriptError.
        scriptName = singleOperand(args, "run", "SCRIPT (a file, or - for standard input)");
    } catch (const UsageError& e) {
        err << "drovan-cli: " << e.what() << '\n';
        return ExitUsage;
    }
    if (*scriptName == "-") {
        StandardInput input;
        std::istream script(&input);
        return runScript(script, "-", out, err);
    }
    const std::string path(*scriptName);
    std::error_code ignored;
    std::ifstream file;
    // On Linux a folder can be opened as a file and fails only at the first read, so it is sorted
    // out beforehand and reported as a script that cannot be opened. An error of the check itself
    // counts as "not a folder", and the opening then decides.
    if (!std::filesystem::is_directory(path, ignored)) file.open(path, std::ios::binary);
    if (!file.is_open()) {
        err << "drovan-cli: cannot open script " << inQuotes(path) << '\n';
        return ExitFailure;
    }
    return runScript(file, path, out, err);
}

} // namespace drovan::cli
