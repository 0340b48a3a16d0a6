// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace drovan {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// A colour as one word 0xRRGGBB, for rows of pixels compared and hashed whole.
constexpr std::uint32_t packedRgb(Rgb colour) {
    return std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 | colour.blue;
}
constexpr Rgb unpackedRgb(std::uint32_t word) {
    return {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint8_t>(word)};
}

/// Widest pen the program makes: wider typed widths draw this wide, and every pen stays
/// within what a function file can store.
inline constexpr int MaxPenWidth = 255;

/// A solid pen: only colour and width are kept (files store nothing else).
struct Pen {
    Rgb colour{255, 255, 255};
    int width = 1;
    friend bool operator==(const Pen&, const Pen&) = default;
};

/// A solid brush.
struct Brush {
    Rgb colour{0, 0, 0};
    friend bool operator==(const Brush&, const Brush&) = default;
};

} // namespace drovan
