// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace drovan {

/// How the solution curves of a first-order differential equation are integrated.
enum class IntegratorMethod : std::uint8_t {
    /// The first-order step with its turning rule, the program's own method.
    AsDrawn = 0,
    /// The classical Runge–Kutta method, each step one function step of arc length in the
    /// normalised plane.
    RungeKutta4 = 1,
    /// The embedded Dormand–Prince 5(4) pair with error control and dense output.
    Adaptive = 2,
};

inline constexpr int IntegratorMethodCount = 3;

/// The relative tolerance of the adaptive method unless the user sets one.
inline constexpr long double DefaultTolerance = 1E-10L;

/// The integrator of one function: kept with it, saved in the extension block of the function
/// file when it is not the default.
struct IntegratorChoice {
    IntegratorMethod method = IntegratorMethod::AsDrawn;
    long double tolerance = DefaultTolerance;

    bool isDefault() const { return method == IntegratorMethod::AsDrawn && tolerance == DefaultTolerance; }
    bool operator==(const IntegratorChoice&) const = default;
};

/// A tolerance the adaptive method can meet in extended precision and that still means one:
/// between 1E-18 and 1E-2.
inline bool validTolerance(long double tolerance) {
    return tolerance >= 1E-18L && tolerance <= 1E-2L;
}

} // namespace drovan
