// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/CurveVector.h"

#include <cstdint>

namespace drovan {

/// What a main window keeps for the tracers between and during tracings.
struct TracerState {
    long double scanMaxX = 0;
    long double scanMaxY = 0;
    long double scanMinX = 0;
    long double scanMinY = 0;
    /// Preferred start direction of a point tracer; (0, 0) means none.
    long double startDirectionX = 0;
    long double startDirectionY = 0;
    /// The scan bounds were set by the caller; point tracers keep them.
    std::uint8_t boundsPreset = 0;
    /// Curves of the overview in progress.
    CurveVector familyCurves;
    /// Point tracers stop near familyCurves (only while an overview runs).
    std::uint8_t checkFamilyCurves = 0;
};

} // namespace drovan
