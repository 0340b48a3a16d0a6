// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ClickDispatcher.h"

#include "expr/ExprNode.h"
#include "families/Families.h"
#include "functions/DirectionField.h"
#include "functions/NumberText.h"
#include "searches/CrossingSearch.h"
#include "searches/EquilibriumReport.h"
#include "searches/InflectionSearch.h"
#include "searches/LevelSearch.h"
#include "tracers/FieldCurves.h"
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

// A function of r or a needs the polar cells set before each evaluation.
bool usesPolarVariables(const PlotWindow& window, const FunctionDef& function) {
    return function.expression && (containsVariable(*function.expression, window.cells.variableR) ||
                                   containsVariable(*function.expression, window.cells.variableA));
}

// The level search walks the current function's own f, so it needs a level-curve function.
void searchLevelFrom(PlotWindow& window, FunctionDef& function, DrawingSurface& surface, long double x,
                     long double y) {
    if (function.nature != LevelCurve) return;
    TraceContext context = window.traceContext();
    LevelSearch search{function, window.searchLevel, window.random};
    searchLevelCurve(context, search, surface, x, y);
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

namespace {
// The ring of the equilibrium a crossing search found, filled for a stable one.
void markEquilibrium(PlotWindow& window, const FunctionDef& function, const CrossingPoint& point) {
    const EquilibriumKind kind = classifyEquilibrium(point.px, point.py, point.qx, point.qy).kind;
    const bool stable = kind == EquilibriumKind::StableNode ||
                        kind == EquilibriumKind::StableDegenerateNode || kind == EquilibriumKind::StableFocus;
    window.equilibriumMarks.push_back({point.x, point.y, stable, &function});
}
} // namespace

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
        DrawingSurface& surface = window.host().windowSurface();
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

        switch (window.clickMode) {
        case DrawCurve: {
            TraceContext context = window.traceContext();
            PointTraceOptions options;
            options.polarCells = usesPolarVariables(window, *function);
            traceFieldCurve(context, *function, surface, functionClassCode(*function), x, y, options);
            break;
        }
        case SearchLevel:
            searchLevelFrom(window, *function, surface, x, y);
            break;
        case SearchCrossing: {
            const FieldKind kind = functionClassCode(*function);
            if (kind == NoField) break;
            // One field and Jacobian for the search and the report of what it found.
            const CrossingField field = buildCrossingField(*function, kind, window.cells);
            TraceContext context = window.traceContext();
            const CrossingSearchEnd end =
                searchCrossing(context, *function, surface, x, y, field, window.random);
            if (end.point) {
                crossing = end.point;
                markEquilibrium(window, *function, *crossing);
            }
            break;
        }
        case SearchInflection: {
            const FieldKind kind = functionClassCode(*function);
            TraceContext context = window.traceContext();
            if (kind != NoField) searchInflection(context, *function, surface, x, y, kind, window.random);
            break;
        }
        case DrawFamily: {
            TraceContext context = window.traceContext();
            drawFamily(context, *function, surface, functionClassCode(*function), x, y, window.familySpacing);
            break;
        }
        default:
            break;
        }
        window.clickMode = DrawCurve;
    }
    window.setStatus(crossing ? equilibriumReport(*crossing, window.view) : std::string(text::ClickHint));
}

} // namespace drovan
