// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MenuCommands.h"

#include "window/PlotWindow.h"

#include "families/Overview.h"
#include "functions/DecimalText.h"
#include "functions/DirectionField.h"

namespace drovan {

namespace {
constexpr std::size_t SelectionLength = 50;
constexpr int NumberFieldLength = 40;

const char* clickModeHint(std::uint8_t mode) {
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

// The spacing dialog of the family and the overview; nullopt when cancelled, else the
// spacing read (stored all the same when refused).
std::optional<long double> askSpacing(PlotWindow& window) {
    const std::optional<std::string> answer = window.services().inputText(
        "Draw a family", "Spacing (1=screen width) :", formatLg(window.familySpacing), NumberFieldLength);
    if (!answer) return std::nullopt;
    window.familySpacing = readDecimal(*answer);
    return window.familySpacing;
}

// Also refuses a spacing that is not a number, which no family could step by.
bool spacingAccepted(PlotWindow& window, long double spacing) {
    if (spacing > 0) return true;
    window.services().refuse(text::SpacingRefused);
    return false;
}

void runOverview(PlotWindow& window, bool withFamilies) {
    FunctionDef& function = *window.currentFunction();
    DrawingSurface& surface = window.host().windowSurface();
    const WaitCursor hourglass(window.services());
    const std::uint8_t kind = functionClassCode(function);
    TraceContext context = window.traceContext();
    if (kind != NoField) drawOverview(context, function, surface, kind, withFamilies, window.familySpacing);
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
    const std::optional<std::string> answer = window.services().inputText(
        "Search for a level curve", "Value to search :", formatLg(window.searchLevel), NumberFieldLength);
    if (!answer) return;
    // Any value is accepted, as the decimal prefix of the text reads it.
    window.searchLevel = readDecimal(*answer);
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

void setClickMode(PlotWindow& window, std::uint8_t mode) {
    window.clickMode = mode;
    window.setStatus(clickModeHint(mode));
}

void toggleTrace(PlotWindow& window) {
    // "Delete curve under cursor" follows trace mode.
    window.traceMode = 1 - window.traceMode;
    window.dropHighlight();
    window.host().panelChanged();
}

void deleteCurveUnderCursor(PlotWindow& window) {
    TraceHighlight& highlight = window.highlight;
    if (!highlight.hasCurve()) return;
    highlight.function->curves.removeAt(highlight.curveIndex);
    highlight.function->traced = false;
    // The redraw removes the marker cross with the curve.
    highlight.forget();
    window.redraw();
}

void deleteCurvesOfCurrent(PlotWindow& window) {
    if (window.isTemplate(window.currentFunction())) return;
    clearCurves(window.currentFunction()->curves);
    // The marks of its equilibria go with its curves.
    std::erase_if(window.equilibriumMarks,
                  [&](const EquilibriumMark& mark) { return mark.function == window.currentFunction(); });
    window.redraw();
}

} // namespace drovan
