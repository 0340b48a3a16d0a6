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

/// A pen's width is a 16-bit field, as a function file stores it: a typed width is kept as
/// typed within these bounds, and only drawing makes a width below 1 one pixel wide.
inline constexpr int MinPenWidth = -32768;
inline constexpr int MaxPenWidth = 32767;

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
