// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CurveRuns.h"

#include "families/Families.h"
#include "families/Overview.h"
#include "functions/DirectionField.h"
#include "searches/EquilibriumReport.h"
#include "searches/InflectionSearch.h"
#include "tracers/FieldCurves.h"
#include "window/ClickDispatcher.h"
#include "window/PlotWindow.h"

namespace drovan {
namespace {

// The ring of the equilibrium a crossing search found, filled for a stable one.
void markEquilibrium(PlotWindow& window, const FunctionDef& function, const CrossingPoint& point) {
    // The kind is worked out from the four values px, py, qx and qy stored with the point; only
    // the three kinds named below give a filled ring.
    const EquilibriumKind kind = classifyEquilibrium(point.px, point.py, point.qx, point.qy).kind;
    const bool stable = kind == EquilibriumKind::StableNode ||
                        kind == EquilibriumKind::StableDegenerateNode || kind == EquilibriumKind::StableFocus;
    // The mark keeps the function's address, not a copy, so it must not be used after that
    // FunctionDef is gone.
    window.equilibriumMarks.push_back({point.x, point.y, stable, &function});
}

} // namespace

RunReport makeRun(PlotWindow& window, TraceContext& context, FunctionDef& function, const CurveOrigin& origin,
                  RandomSequence& random) {
    RunReport report;
    DrawingSurface& surface = window.host().windowSurface();
    // The kind is found once for all branches. With NoField, the crossing, inflection, overview
    // and nullcline branches store nothing and the report stays empty.
    const FieldKind kind = functionClassCode(function);
    const long double x = origin.x, y = origin.y;
    switch (origin.command) {
    case CurveCommand::Unrecorded:
    case CurveCommand::Click: {
        PointTraceOptions options;
        // Setting the polar cells is asked for only when the formula reads r or a.
        options.polarCells = usesPolarVariables(window, function);
        traceFieldCurve(context, function, surface, kind, x, y, options);
        break;
    }
    case CurveCommand::Family:
        drawFamily(context, function, surface, kind, x, y, origin.setting);
        break;
    case CurveCommand::LevelSearch: {
        // The level search walks the function's own f, so it needs a level-curve function.
        if (function.nature != LevelCurve) break;
        LevelSearch search{function, origin.setting, random};
        searchLevelCurve(context, search, surface, x, y);
        break;
    }
    case CurveCommand::Crossing: {
        if (kind == NoField) break;
        // One field and Jacobian for the search and the report of what it found.
        const CrossingField field = buildCrossingField(function, kind, window.cells);
        const CrossingSearchEnd end = searchCrossing(context, function, surface, x, y, field, random);
        // Without a point there is no mark, and runRecorded then records the run only if it added
        // a curve.
        if (end.point) {
            report.crossing = end.point;
            markEquilibrium(window, function, *end.point);
        }
        break;
    }
    case CurveCommand::Inflection:
        if (kind != NoField) searchInflection(context, function, surface, x, y, kind, random);
        break;
    case CurveCommand::LimitCurves:
    case CurveCommand::Overview:
        if (kind != NoField)
            drawOverview(context, function, surface, kind, origin.command == CurveCommand::Overview,
                         origin.setting);
        break;
    case CurveCommand::Nullclines:
        if (kind != NoField) report.nullclines = drawNullclines(context, function, surface, kind);
        break;
    }
    return report;
}

RunReport runRecorded(PlotWindow& window, TraceContext& context, FunctionDef& function, CurveOrigin origin) {
    // The random state is saved before the run draws from it, so that a later run from this origin
    // can start with the same numbers.
    origin.random = window.random.state();
    RandomSequence random(origin.random);
    const int before = function.curves.count();
    const RunReport report = makeRun(window, context, function, origin, random);
    // The advanced sequence goes back to the window even when nothing is recorded; otherwise the
    // next search would draw the same numbers again.
    window.random = random;
    // With 3 curves before and 5 after, recordRun receives 3, the index of the first new curve. A
    // crossing is recorded even if the count did not grow. The origin is moved only here, after
    // makeRun has finished reading it.
    if (function.curves.count() > before || report.crossing) recordRun(function, std::move(origin), before);
    return report;
}

} // namespace drovan
