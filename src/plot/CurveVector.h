// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/CurveRecord.h"
#include "plot/PointerVector.h"

namespace drovan {

using CurveVector = PointerVector<CurveRecord>;

// Forwards to the container's own clear, which decides what becomes of the records.
inline void clearCurves(CurveVector& curves) { curves.clear(); }

} // namespace drovan
