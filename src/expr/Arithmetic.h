// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace drovan {

/// π, the extended value nearest it (a double literal would lose its last eleven bits).
inline constexpr long double Pi = 3.14159265358979323846264338327950288L;

inline constexpr long double square(long double v) {
    return v * v;
}

} // namespace drovan
