// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Canvas.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace drovan {

/// A rectangle of client pixels that an export holds.
struct ClientRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

/// The PNG file of a drawing of the client rectangle, scaled to width × height pixels (the
/// canvas's pixel ratio is that scale); nullopt when it cannot be made.
std::optional<std::string> smoothPng(const ClientRect& rect, int width, int height,
                                     const std::function<void(Canvas&)>& draw);

/// The SVG document of a drawing of the client rectangle, one SVG unit a client pixel: each
/// polyline as a polyline element, text as text elements in the UI font's family; nullopt
/// when it cannot be made, or not in the memory left. `points`, about how many points the
/// polylines hold (the stored points of the picture), keeps room for their text from the
/// start.
std::optional<std::string> smoothSvg(const ClientRect& rect, const std::function<void(Canvas&)>& draw,
                                     std::size_t points = 0);

} // namespace drovan
