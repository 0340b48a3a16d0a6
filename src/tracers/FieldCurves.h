// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "functions/DirectionField.h"
#include "platform/DrawingSurface.h"
#include "tracers/PointTracing.h"
#include "tracers/TraceContext.h"

#include <cstdint>

namespace drovan {

struct FunctionDef;

/// The curve of a point-initiated function through (x0, y0), by the tracer of its field kind
/// (the function class code): a solution curve of its differential equation, its level curve
/// or its gradient line. Nothing for NoField or any other kind.
void traceFieldCurve(TraceContext& context, FunctionDef& function, DrawingSurface& surface, FieldKind kind,
                     long double x0, long double y0, const PointTraceOptions& options = {});

} // namespace drovan
