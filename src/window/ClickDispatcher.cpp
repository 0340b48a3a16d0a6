// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ClickDispatcher.h"

#include "expr/ExprNode.h"
#include "functions/NumberText.h"
#include "searches/EquilibriumReport.h"
#include "window/CurveRuns.h"
#include "window/PlotWindow.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace drovan {
namespace {

// The "Draw from" edit fields hold at most this many characters.
constexpr std::size_t FromFieldLength = 30;

// A "Draw from" field: "mouse", or a number or a formula without variables (the field turns
// letters to lower case). False when it holds none of them: the click is refused.
bool readStartField(PlotWindow& window, std::string_view field, const char* label,
                    std::optional<long double>& value) {
    const std::string_view text = field.substr(0, FromFieldLength);
    value.reset();
    if (text == "mouse") return true;
    value = readNumberField(text, LetterCase::Lower, window.formulaReading);
    if (value) return true;
    window.services().refuse(notANumber(label, text));
    return false;
}

// A number typed in a "Draw from" field replaces the mouse coordinate when it is visible;
// "mouse", and any number outside the view, keep the mouse coordinate.
long double startCoordinate(const std::optional<long double>& typed, long double mouse, long double centre,
                            long double amplitude) {
    if (!typed) return mouse;
    const long double v = *typed;
    return centre - amplitude < v && v < centre + amplitude ? v : mouse;
}

CurveCommand clickCommand(std::uint8_t mode) {
    switch (mode) {
    case DrawFamily:
        return CurveCommand::Family;
    case SearchLevel:
        return CurveCommand::LevelSearch;
    case SearchCrossing:
        return CurveCommand::Crossing;
    case SearchInflection:
        return CurveCommand::Inflection;
    default:
        return CurveCommand::Click;
    }
}

const char* clickWorkName(std::uint8_t mode) {
    switch (mode) {
    case DrawFamily:
        return text::FamilyWork;
    case SearchLevel:
    case SearchCrossing:
    case SearchInflection:
        return text::SearchWork;
    default:
        return text::DrawingWork;
    }
}

} // namespace

bool usesPolarVariables(const PlotWindow& window, const FunctionDef& function) {
    return function.expression && (containsVariable(*function.expression, window.cells.variableR) ||
                                   containsVariable(*function.expression, window.cells.variableA));
}

void onClick(PlotWindow& window, std::int32_t px, std::int32_t py) {
    FunctionDef* function = window.currentFunction();
    if (function == nullptr || window.isTemplate(function) || px < PANEL_WIDTH || py < STATUS_HEIGHT) return;
    std::optional<long double> fromX, fromY;
    if (!readStartField(window, window.panel.fromX, "Draw from x", fromX) ||
        !readStartField(window, window.panel.fromY, "Draw from y", fromY))
        return;
    // Whatever the click stores is a change of the state, and a step of the history.
    const UndoStep step(window);
    // What a crossing search found, reported in the status line instead of the hint.
    std::optional<CrossingPoint> crossing;
    {
        LongWork work(window, clickWorkName(window.clickMode), function);
        const WaitCursor hourglass(window.services());
        window.setStatus(text::StopHint);

        const PlotView& view = window.view;
        long double x = view.worldX(px);
        long double y = view.worldY(py);
        // In trace mode a click starts from the highlighted stored point.
        if (window.traceMode && window.highlight.shown()) {
            x = window.highlight.x;
            y = window.highlight.y;
        }
        x = startCoordinate(fromX, x, view.centreX, view.amplitudeX);
        y = startCoordinate(fromY, y, view.centreY, view.amplitudeY);

        CurveOrigin origin{.command = clickCommand(window.clickMode), .x = x, .y = y};
        if (window.clickMode == SearchLevel) origin.setting = window.searchLevel;
        if (window.clickMode == DrawFamily) origin.setting = window.familySpacing;
        TraceContext context = window.traceContext();
        crossing = runRecorded(window, context, *function, std::move(origin)).crossing;
        window.clickMode = DrawCurve;
    }
    window.setStatus(crossing ? equilibriumReport(*crossing, window.view) : std::string(text::ClickHint));
}

} // namespace drovan
