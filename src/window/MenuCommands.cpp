// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MenuCommands.h"

#include "window/PlotWindow.h"

#include "functions/DecimalText.h"

namespace drovan {

namespace {
constexpr std::size_t SelectionLength = 50;
constexpr int NumberFieldLength = 40;

const char* clickModeHint(std::uint8_t mode) {
    switch (mode) {
    case SearchLevel: return text::SearchLevelHint;
    case SearchCrossing: return text::SearchCrossingHint;
    case SearchInflection: return text::SearchInflectionHint;
    default: return text::ClickHint;
    }
}

bool drawsFromPoint(std::uint8_t nature) {
    return nature == DiffEqOrder1 || nature == LevelCurve || nature == LevelGradient;
}


void enableForNature(PlotWindow& window, std::uint8_t nature) {
    const bool fromPoint = drawsFromPoint(nature);
    window.enableCommand(CmdFamily, fromPoint);
    for (int command = CmdLimitCurves; command <= CmdInflection; ++command)
        window.enableCommand(command, fromPoint);
    window.enableCommand(CmdSearchLevel, nature == LevelCurve);
}
} // namespace

void updateFunctionCommands(PlotWindow& window) {
    // With the template current nothing can be drawn, whatever its own nature.
    enableForNature(window, window.isTemplate(window.currentFunction) ? std::uint8_t{Function}
                                                                        : window.currentFunction->nature);
}

void dropCurrentFunction(PlotWindow& window) {
    window.currentFunction = &window.functions[0];
    updateFunctionCommands(window);
}

void selectFunction(PlotWindow& window, const std::optional<std::string>& selected) {
    if (!window.panel.comboEntries.empty()) window.setStatus(text::ClickHint);
    if (!selected) return;
    const std::string name = selected->substr(0, SelectionLength);
    const int index = findByName(window.functions, name);
    if (index < 0) {
        window.services().refuse(std::string(text::NoSuchFunction) + name);
    } else {
        window.currentFunction = &window.functions[index];
        enableForNature(window, window.currentFunction->nature);
    }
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

void setClickMode(PlotWindow& window, std::uint8_t mode) {
    window.clickMode = mode;
    window.setStatus(clickModeHint(mode));
}

void toggleTrace(PlotWindow& window) {
    window.traceMode = 1 - window.traceMode;
    if (window.traceMode == 1) {
        window.enableCommand(CmdDeleteCurve, true);
    } else {
        window.enableCommand(CmdDeleteCurve, false);
    }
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
    if (window.isTemplate(window.currentFunction)) return;
    clearCurves(window.currentFunction->curves);
    window.redraw();
}

} // namespace drovan
