// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tracers/PlaneField.h"

namespace drovan {

/// One step of the embedded Runge–Kutta pair of Dormand and Prince, 5(4): the fifth-order
/// solution at the end, the difference to the fourth-order one as the error estimate, F at
/// the end (the first stage of the next step), and what the fourth-order continuous
/// extension needs to give the solution anywhere inside the step.
struct DormandPrinceStep {
    PlaneVector start;
    PlaneVector end;
    /// F(end).
    PlaneVector endSlope;
    /// The fifth-order solution minus the embedded fourth-order one.
    PlaneVector error;
    long double h = 0;

    /// The solution at start + θ h, 0 ≤ θ ≤ 1: start at 0, end at 1.
    PlaneVector at(long double theta) const;

    /// Takes the step from p over h, where k1 is F(p); false, with the step unspecified, when
    /// F is undefined at one of the stages.
    bool take(const PlaneField& field, PlaneVector p, PlaneVector k1, long double h);

  private:
    // The coefficients of the continuous extension.
    PlaneVector m_r2, m_r3, m_r4, m_r5;
};

} // namespace drovan
