// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "functions/DirectionField.h"
#include "platform/DrawingSurface.h"
#include "searches/LevelSearch.h"
#include "tracers/TraceContext.h"

#include <cstdint>

namespace drovan {

struct FunctionDef;

/// The locus of the points of inflection of the function's curves nearest to (x0, y0):
/// the level G = 0 of G = (P²·Qx − Q²·Py) + (P·Q)·(Qy − Px), where the curvature of the
/// integral curves of the field (P, Q) of kind `kind` vanishes. Its nearest point is found
/// with the find-only level search, the level curve through it is traced and drawn, and a
/// copy of it is appended to the function's curves. Otherwise shows "No point of inflection
/// found around this point". True when a point was found.
bool searchInflection(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                      long double y0, FieldKind kind, RandomSequence& random);

/// The tree G of the field of that kind, built as the search builds it; null when the
/// function has no field of that kind.
ExprTree buildInflectionTree(const FunctionDef& function, FieldKind kind, const VariableCells& cells);

} // namespace drovan
