// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tracers/TraceContext.h"

namespace drovan {

struct FunctionDef;

/// Traces an explicit function (nature Function) over its interval or the visible plane:
/// replaces its curves by one curve per visible piece and marks it traced. Draws nothing;
/// the caller redraws. A right-button press ends the tracing, keeping what was stored.
void traceExplicit(TraceContext& context, FunctionDef& function);

void traceGraphOfX(TraceContext& context, FunctionDef& function);
void traceGraphOfY(TraceContext& context, FunctionDef& function);
void traceParametric(TraceContext& context, FunctionDef& function);
void tracePolarOfA(TraceContext& context, FunctionDef& function);
void tracePolarOfR(TraceContext& context, FunctionDef& function);
void tracePolarParametric(TraceContext& context, FunctionDef& function);

} // namespace drovan
