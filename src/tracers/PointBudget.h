// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "functions/FunctionDef.h"

#include <cstddef>
#include <cstdint>

namespace drovan {

/// What a stored point costs in memory: its three extended reals and its share of the
/// blocks that hold them, with room to spare for drawing and saving the picture.
inline constexpr std::size_t BytesPerStoredPoint = 64;
/// The fewest points the picture may hold, whatever the machine says: two full branches of
/// a point tracing (256 MB).
inline constexpr std::size_t MinPointBudget = 4'000'000;
/// The most points the picture may hold (16 GB); no picture shows more.
inline constexpr std::size_t MaxPointBudget = 256'000'000;

/// The points the whole picture may hold with `memoryBytes` of memory: an eighth of it at
/// BytesPerStoredPoint a point, within [MinPointBudget, MaxPointBudget]. The rest is left to
/// the program, to drawing and to saving, which holds a copy of the points while it writes.
std::size_t pointBudgetFor(std::uint64_t memoryBytes);

/// The point budget of this machine: pointBudgetFor the physical memory, or the address
/// space or data size the process is limited to when that is less. Computed once.
std::size_t machinePointBudget();

/// The points stored in all curves of all the functions.
std::size_t storedPoints(const FunctionList& functions);

/// The caption and text of the message that ends a tracing which reached the budget or found
/// no memory left.
inline constexpr const char* PointBudgetCaption = "No memory left";
inline constexpr const char* PointBudgetText =
    "The picture holds as many points as the memory allows, so the drawing was stopped. "
    "The points drawn so far are kept; delete curves or choose a larger step to draw more.";

} // namespace drovan
