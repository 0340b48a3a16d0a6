// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DrawingSurface.h"
#include "tracers/PointTracing.h"
#include "tracers/TraceContext.h"

#include <cstdint>

namespace drovan {

struct FunctionDef;

/// Whether the solution curves of the function are traced by an integrator of its choice
/// (Runge–Kutta 4 or the adaptive pair) rather than by the differential-equation tracers.
bool tracedByIntegrator(const FunctionDef& function, std::uint8_t fieldKind);

/// A solution curve of a first-order differential equation through (x0, y0) by the
/// function's integrator, field kind SlopeYField ((1, f)), SlopeXField ((f, 1)) or
/// SystemField ((P, Q)), in the frame every point tracer shares: the same stop rules, branches
/// and drawing. Points are stored about one step s₀ of normalised arc length apart; the stored
/// parameter is the time of the system, and the arc length along the curve for y' = f and
/// x' = f. A branch ends where the field is undefined, at an equilibrium, and where the
/// integrator cannot take a step.
void traceIntegrated(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                     std::uint8_t fieldKind, long double x0, long double y0,
                     const PointTraceOptions& options);

} // namespace drovan
