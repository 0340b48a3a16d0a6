// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/FieldCurves.h"

#include "functions/DirectionField.h"
#include "tracers/DiffEqTracers.h"
#include "tracers/GradientTracers.h"
#include "tracers/IntegratedCurves.h"
#include "tracers/LevelCurveTracers.h"

namespace drovan {

// Routes a start point to a single tracer, offering it first to the integrator and choosing by
// field kind only when that declines.
void traceFieldCurve(TraceContext& context, FunctionDef& function, DrawingSurface& surface, FieldKind kind,
                     long double x0, long double y0, const PointTraceOptions& options) {
    // Must come before the switch: without the return, an accepted SlopeYField would go on to
    // traceDiffEqY and be traced twice.
    if (tracedByIntegrator(function, kind)) {
        traceIntegrated(context, function, surface, kind, x0, y0, options);
        return;
    }
    // These tracers are not passed the kind, so each case must pair it with the right one.
    switch (kind) {
    case SlopeYField:
        traceDiffEqY(context, function, surface, x0, y0, options);
        break;
    case SlopeXField:
        traceDiffEqX(context, function, surface, x0, y0, options);
        break;
    case LevelField:
        traceLevelCurve(context, function, surface, x0, y0, options);
        break;
    case GradientField:
        traceGradientLine(context, function, surface, x0, y0, options);
        break;
    case SystemField:
        traceDiffEqSystem(context, function, surface, x0, y0, options);
        break;
    default:
        break;
    }
}

} // namespace drovan
