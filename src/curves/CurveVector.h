// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves/CurveRecord.h"
#include "curves/PointerVector.h"

namespace drovan {

using CurveVector = PointerVector<CurveRecord>;

// Empties the vector; since PointerVector owns its entries, pointers to the records dangle
// afterwards.
inline void clearCurves(CurveVector& curves) {
    curves.clear();
}

} // namespace drovan
