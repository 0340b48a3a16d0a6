// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MenuCommands.h"

#include "platform/Translatable.h"
#include "window/PlotWindow.h"

#include "functions/DecimalText.h"
#include "functions/NumberText.h"
#include "window/CurveRuns.h"

namespace drovan {

namespace {
// Carries out the menu commands that choose a function, arm a click mode, draw families or delete
// curves. The current function decides which commands are enabled, and the click mode left in the
// window decides what the next click does. A command that asks for a number stores it in the
// window and goes on only when the dialog was not cancelled and, for a spacing, when the value is
// above zero. The template at index 0 stands for "no function selected", so the drawing commands
// return early on it.
constexpr std::size_t SelectionLength = 50;
constexpr int NumberFieldLength = 40;

const char* clickModeHint(ClickMode mode) {
    switch (mode) {
    case SearchLevel:
        return text::SearchLevelHint;
    case SearchCrossing:
        return text::SearchCrossingHint;
    case SearchInflection:
        return text::SearchInflectionHint;
    case DrawFamily:
        return text::FamilyHint;
    default:
        return text::ClickHint;
    }
}

// The number an input dialog was answered with (a number or a formula without variables);
// nullopt when it was cancelled or refused as no number.
std::optional<long double> askNumber(PlotWindow& window, const char* caption, const char* prompt,
                                     long double initial) {
    const std::optional<std::string> answer =
        window.services().inputText(caption, prompt, formatLg(initial), NumberFieldLength);
    if (!answer) return std::nullopt;
    const std::optional<long double> value =
        readNumberField(*answer, LetterCase::AsTyped, window.formulaReading);
    if (!value) window.services().refuse(notANumber(caption, *answer));
    return value;
}

// The spacing dialog of the family and the overview; nullopt when cancelled or no number,
// else the spacing read (stored all the same when refused as not positive).
std::optional<long double> askSpacing(PlotWindow& window) {
    const std::optional<long double> spacing =
        askNumber(window, DROVAN_TEXT("Draw a family"), DROVAN_TEXT("Spacing (1=screen width) :"),
                  window.familySpacing);
    if (spacing) window.familySpacing = *spacing;
    return spacing;
}

// Also refuses a spacing that is not a number, which no family could step by.
bool spacingAccepted(PlotWindow& window, long double spacing) {
    if (spacing > 0) return true;
    window.services().refuse(text::SpacingRefused);
    return false;
}

void runOverview(PlotWindow& window, bool withFamilies) {
    FunctionDef& function = *window.currentFunction();
    const WaitCursor hourglass(window.services());
    LongWork work(window, withFamilies ? text::OverviewWork : text::LimitCurvesWork, &function);
    TraceContext context = window.traceContext();
    runRecorded(window, context, function,
                {.command = withFamilies ? CurveCommand::Overview : CurveCommand::LimitCurves,
                 .setting = window.familySpacing});
}
} // namespace

void selectFunction(PlotWindow& window, const std::optional<std::string>& selected) {
    if (!window.comboEntries().empty()) window.setStatus(text::ClickHint);
    if (!selected) return;
    const std::string name = selected->substr(0, SelectionLength);
    const int index = findByName(window.functions, name);
    if (index < 0)
        window.services().refuse(std::string(text::NoSuchFunction) + name);
    else if (&window.functions[index] != window.currentFunction())
        window.select(&window.functions[index]);
    window.clickMode = DrawCurve;
    window.host().panelChanged();
}

void askLevel(PlotWindow& window) {
    const std::optional<long double> level = askNumber(window, DROVAN_TEXT("Search for a level curve"),
                                                       DROVAN_TEXT("Value to search :"), window.searchLevel);
    if (!level) return;
    // Any value is accepted.
    window.searchLevel = *level;
    setClickMode(window, SearchLevel);
}

void askFamily(PlotWindow& window) {
    const std::optional<long double> spacing = askSpacing(window);
    if (!spacing || !spacingAccepted(window, *spacing)) return;
    setClickMode(window, DrawFamily);
}

void drawLimitCurves(PlotWindow& window) {
    if (window.isTemplate(window.currentFunction())) return;
    window.setStatus("");
    runOverview(window, false);
    window.setStatus(text::ClickHint);
}

void drawOverviewCommand(PlotWindow& window) {
    if (window.isTemplate(window.currentFunction())) return;
    const std::optional<long double> spacing = askSpacing(window);
    if (!spacing || !spacingAccepted(window, *spacing)) return;
    window.setStatus(text::StopHint);
    runOverview(window, true);
    window.setStatus(text::ClickHint);
}

void setClickMode(PlotWindow& window, ClickMode mode) {
    window.clickMode = mode;
    window.setStatus(clickModeHint(mode));
}

void toggleTrace(PlotWindow& window) {
    // "Delete curve under cursor" follows trace mode.
    window.traceMode = !window.traceMode;
    window.dropHighlight();
    window.host().panelChanged();
}

void deleteCurveUnderCursor(PlotWindow& window) {
    TraceHighlight& highlight = window.highlight;
    if (!highlight.hasCurve()) return;
    forgetCurve(*highlight.function, highlight.curveIndex);
    highlight.function->curves.removeAt(highlight.curveIndex);
    highlight.function->traced = false;
    // The redraw removes the marker cross with the curve.
    highlight.forget();
    window.redraw();
}

void deleteCurvesOfCurrent(PlotWindow& window) {
    if (window.isTemplate(window.currentFunction())) return;
    clearCurves(window.currentFunction()->curves);
    window.currentFunction()->origins.clear();
    // The marks of its equilibria go with its curves.
    std::erase_if(window.equilibriumMarks,
                  [&](const EquilibriumMark& mark) { return mark.function == window.currentFunction(); });
    window.redraw();
}

} // namespace drovan
