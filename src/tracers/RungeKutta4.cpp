// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/RungeKutta4.h"

namespace drovan {

// Each stage samples the field at a point built from the previous slope, so the first undefined
// sample stops the step with end still unwritten.
bool rungeKutta4Step(const PlaneField& field, PlaneVector p, PlaneVector k1, long double h,
                     PlaneVector& end) {
    PlaneVector k2;
    PlaneVector k3;
    PlaneVector k4;
    if (!field.at(p + (h / 2) * k1, k2) || !field.at(p + (h / 2) * k2, k3) || !field.at(p + h * k3, k4))
        return false;
    end = p + (h / 6) * (k1 + 2 * (k2 + k3) + k4);
    return true;
}

} // namespace drovan
