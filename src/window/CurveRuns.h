// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "functions/CurveOrigin.h"
#include "searches/CrossingSearch.h"
#include "searches/LevelSearch.h"
#include "searches/Nullclines.h"
#include "tracers/TraceContext.h"

#include <optional>

namespace drovan {

class PlotWindow;
struct FunctionDef;

/// What a run of a command said besides the curves it stored.
struct RunReport {
    /// The crossing a crossing search found, also when no branch leaves it.
    std::optional<CrossingPoint> crossing;
    NullclineResult nullclines;
};

/// Makes the curves of the command an origin names on the function, from its point and with
/// its setting, the searches drawing from `random`: what a click, "Draw limit curves",
/// "Overview...", "Draw nullclines" do, and what a changed parameter does again. The curves
/// are appended to the function's (its origins are left to the caller); a crossing found is
/// marked.
RunReport makeRun(PlotWindow& window, TraceContext& context, FunctionDef& function, const CurveOrigin& origin,
                  RandomSequence& random);

/// The command itself: makeRun from the window's random sequence, which goes on from where
/// the run left it, and the run recorded in the function's origins when it stored a curve
/// or found a crossing.
RunReport runRecorded(PlotWindow& window, TraceContext& context, FunctionDef& function, CurveOrigin origin);

} // namespace drovan
