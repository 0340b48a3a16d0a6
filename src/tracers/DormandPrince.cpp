// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/DormandPrince.h"

namespace drovan {
namespace {

// The tableau as exact fractions, computed in extended precision.
constexpr long double A21 = 1.0L / 5;
// Each row sums to the fraction of the step its stage has advanced, here 3/40 + 9/40 = 0.3; row 4
// gives 0.8.
constexpr long double A31 = 3.0L / 40, A32 = 9.0L / 40;
constexpr long double A41 = 44.0L / 45, A42 = -56.0L / 15, A43 = 32.0L / 9;
constexpr long double A51 = 19372.0L / 6561, A52 = -25360.0L / 2187, A53 = 64448.0L / 6561,
                      A54 = -212.0L / 729;
constexpr long double A61 = 9017.0L / 3168, A62 = -355.0L / 33, A63 = 46732.0L / 5247, A64 = 49.0L / 176,
                      A65 = -5103.0L / 18656;
// The fifth-order weights, which are also the last row (the first same as last).
constexpr long double B1 = 35.0L / 384, B3 = 500.0L / 1113, B4 = 125.0L / 192, B5 = -2187.0L / 6784,
                      B6 = 11.0L / 84;
// Fifth-order minus fourth-order weights.
constexpr long double E1 = 71.0L / 57600, E3 = -71.0L / 16695, E4 = 71.0L / 1920, E5 = -17253.0L / 339200,
                      E6 = 22.0L / 525, E7 = -1.0L / 40;
// The fourth-order dense output.
constexpr long double D1 = -12715105075.0L / 11282082432, D3 = 87487479700.0L / 32700410799,
                      D4 = -10690763975.0L / 1880347072, D5 = 701980252875.0L / 199316789632,
                      D6 = -1453857185.0L / 822651844, D7 = 69997945.0L / 29380423;

} // namespace

// Stages stay in locals and the members are written only once k7 is known, so a failed call leaves
// the previous step intact.
bool DormandPrinceStep::take(const PlaneField& field, PlaneVector p, PlaneVector k1, long double step) {
    PlaneVector k2, k3, k4, k5, k6, k7;
    if (!field.at(p + step * (A21 * k1), k2)) return false;
    if (!field.at(p + step * (A31 * k1 + A32 * k2), k3)) return false;
    if (!field.at(p + step * (A41 * k1 + A42 * k2 + A43 * k3), k4)) return false;
    if (!field.at(p + step * (A51 * k1 + A52 * k2 + A53 * k3 + A54 * k4), k5)) return false;
    if (!field.at(p + step * (A61 * k1 + A62 * k2 + A63 * k3 + A64 * k4 + A65 * k5), k6)) return false;
    // k2 has weight zero here and in the error and dense sums, so it only feeds the later stages.
    const PlaneVector q = p + step * (B1 * k1 + B3 * k3 + B4 * k4 + B5 * k5 + B6 * k6);
    if (!field.at(q, k7)) return false;
    start = p;
    end = q;
    endSlope = k7;
    h = step;
    // The E weights sum to zero, so a constant field gives no error beyond rounding.
    error = step * (E1 * k1 + E3 * k3 + E4 * k4 + E5 * k5 + E6 * k6 + E7 * k7);
    const PlaneVector difference = q - p;
    m_r2 = difference;
    // With m_r2, this makes the interpolant leave start with slope step * k1; m_r4 makes it arrive
    // with step * k7, so consecutive steps join smoothly.
    m_r3 = step * k1 - difference;
    m_r4 = difference - step * k7 - m_r3;
    // at() scales this term by theta² (1 - theta)², so it bends only the interior.
    m_r5 = step * (D1 * k1 + D3 * k3 + D4 * k4 + D5 * k5 + D6 * k6 + D7 * k7);
    return true;
}

PlaneVector DormandPrinceStep::at(long double theta) const {
    const long double rest = 1 - theta;
    // At theta = 0.5 this is start + m_r2/2 + m_r3/4 + m_r4/8 + m_r5/16. Theta is not clamped.
    return start + theta * (m_r2 + rest * (m_r3 + theta * (m_r4 + rest * m_r5)));
}

} // namespace drovan
