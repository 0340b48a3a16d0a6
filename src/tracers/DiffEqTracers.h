// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DrawingSurface.h"
#include "tracers/PointTracing.h"
#include "tracers/TraceContext.h"

namespace drovan {

struct FunctionDef;

/// Solution curves of a first-order differential equation through (x0, y0), traced in both
/// directions (one, along the start direction, when one is set), drawn on `surface` as they
/// grow and finally into the back buffer. Each call appends one curve to the function.
void traceDiffEqY(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                  long double y0, const PointTraceOptions& options = {});
void traceDiffEqX(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                  long double y0, const PointTraceOptions& options = {});
void traceDiffEqSystem(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                       long double y0, const PointTraceOptions& options = {});

} // namespace drovan
