// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tracers/PlaneField.h"

namespace drovan {

/// One step of the classical fourth-order Runge–Kutta method from p over h, where k1 is F(p);
/// false, with `end` unspecified, when F is undefined at one of the stages.
bool rungeKutta4Step(const PlaneField& field, PlaneVector p, PlaneVector k1, long double h, PlaneVector& end);

} // namespace drovan
