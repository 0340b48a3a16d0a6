// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves/CurveVector.h"

#include <string>

namespace drovan {

/// The header row of curvesCsv.
inline constexpr const char* CurveCsvHeader = "curve,x,y,param\n";

/// The points of the curves as text: the header, then one row `curve,x,y,param` a point, the
/// curves numbered from 1 in their order, each point in its order, every value in scientific
/// notation with 21 significant digits, which read back (strtold) to the same extended value.
std::string curvesCsv(const CurveVector& curves);

} // namespace drovan
