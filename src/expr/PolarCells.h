// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/VariableCells.h"

#include <cmath>

namespace drovan {

/// Writes cellR and cellA for the point held in cellX, cellY, for functions of r and a. The
/// radius is √(x² + y²), computed as written (not as a hypotenuse), the same value the
/// coordinates display shows. At the origin the angle is 0 for a start point and keeps its
/// last value along a curve.
inline void setPolarCells(VariableCells& cells, bool startPoint) {
    const long double x = cells.cellX;
    const long double y = cells.cellY;
    cells.cellR = std::sqrt(x * x + y * y);
    if (x != 0 || y != 0)
        cells.cellA = std::atan2(y, x);
    else if (startPoint)
        cells.cellA = 0;
}

} // namespace drovan
