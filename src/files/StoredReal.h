// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>

namespace drovan {

/// The bytes of an 80-bit extended real as files store it.
inline constexpr std::size_t StoredRealBytes = 10;

/// The x87 never produces these encodings by arithmetic: an explicit integer bit that
/// disagrees with the exponent (unnormals, pseudo-infinities, pseudo-NaNs, pseudo-denormals).
inline bool canonicalReal(const unsigned char* bytes) {
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    const bool integerBit = (significand >> 63) != 0;
    const bool zeroExponent = (signExponent & 0x7FFF) == 0;
    return integerBit != zeroExponent;
}

/// For a canonical encoding, exactly what std::isnan says of its value.
inline bool nanReal(const unsigned char* bytes) {
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    return (signExponent & 0x7FFF) == 0x7FFF && (significand << 1) != 0;
}

} // namespace drovan
