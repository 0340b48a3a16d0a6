// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves/CurveRecord.h"
#include "functions/DirectionField.h"
#include "platform/DrawingSurface.h"
#include "tracers/TraceContext.h"

#include <cstdint>

namespace drovan {

struct FunctionDef;

/// The places on the inner ellipse (0.9 amplitudes) that the scan of the outer ellipse found.
struct OverviewAnchors {
    /// One point per limit curve traced, in the order of the scan.
    CurveRecord limits;
    /// The places where the orientation of the field turned with its angular component.
    CurveRecord fallbacks;
    /// The samples of the outer ellipse the scan took.
    std::uint64_t samples = 0;
};

/// The limit curves of the function's direction field of that kind (its function class
/// code): the curves that enter the view from far away. The field is sampled around an
/// ellipse 1.8 times as far from the centre as the view's edges, at angles half the step
/// apart, or farther where samples that close would lie less than a 256th of a pixel apart
/// (at the smallest steps); where the field, oriented outwards, turns through the radial
/// direction from clockwise to counter-clockwise, a curve is traced at half the function's
/// step towards the centre. With `withFamilies`, a family
/// `spacing` apart is drawn from the inner ellipse (0.9 amplitudes) next to each limit
/// curve, filling the band between its neighbours; when there is none, families are drawn
/// from the places where the orientation turned, each keeping away from the transversals of
/// those before. The right button ends the scan (the families still run) and, press by
/// press, the branches of the families.
///
/// The function's step, the scan-bound preset, the start direction, the family curves and
/// their check are as they were afterwards, however the operation ended. `found`, when
/// given, receives the anchors.
void drawOverview(TraceContext& context, FunctionDef& function, DrawingSurface& surface, FieldKind fieldKind,
                  bool withFamilies, long double spacing, OverviewAnchors* found = nullptr);

} // namespace drovan
