// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "functions/FunctionDef.h"
#include "platform/Translatable.h"

#include <cstddef>
#include <cstdint>

namespace drovan {

/// What a stored point costs in memory: its three extended reals and its share of the
/// blocks that hold them, with room to spare for drawing and saving the picture.
inline constexpr std::size_t BytesPerStoredPoint = 64;
/// The fewest points the picture may hold, whatever the machine says: two full branches of
/// a point tracing (256 MB).
inline constexpr std::size_t MinPointBudget = 4'000'000;
/// What a point costs in a function file, whose largest size is 1 GiB (`MaxFileSize`): its
/// 30 bytes, and two more that leave a sixteenth of the file for the formulas, the view and
/// the curve headers.
inline constexpr std::size_t FileBytesPerPoint = 32;
/// The most points the picture may hold (2 GB of memory): what the largest function file
/// holds, so that Save keeps every picture the budget allows.
inline constexpr std::size_t MaxPointBudget = (std::size_t{1} << 30) / FileBytesPerPoint;

/// The points the whole picture may hold with `memoryBytes` of memory: an eighth of it at
/// BytesPerStoredPoint a point, within [MinPointBudget, MaxPointBudget]. The rest is left to
/// the program, to drawing and to saving, which holds a copy of the points while it writes.
std::size_t pointBudgetFor(std::uint64_t memoryBytes);

/// The point budget of this machine: pointBudgetFor the physical memory, or the address
/// space or data size the process is limited to when that is less. Computed once.
std::size_t machinePointBudget();

/// The points stored in all curves of the function.
std::size_t storedPoints(const FunctionDef& function);
/// The points stored in all curves of all the functions.
std::size_t storedPoints(const FunctionList& functions);

/// The caption and text of the message that ends a tracing which reached the budget or found
/// no memory left.
inline constexpr const char* PointBudgetCaption = DROVAN_TEXT("No memory left");
inline constexpr const char* PointBudgetText =
    DROVAN_TEXT("The picture holds as many points as the memory allows, so the drawing was stopped. "
                "The points drawn so far are kept; delete curves or choose a larger step to draw more.");
/// The text instead when the budget reached is MaxPointBudget, what a function file holds.
inline constexpr const char* FilePointBudgetText =
    DROVAN_TEXT("The picture holds as many points as a function file can keep, so the drawing was stopped. "
                "The points drawn so far are kept; delete curves or choose a larger step to draw more.");

/// Why a tracing found no room for its next point.
enum class NoRoom {
    /// The picture holds its point budget.
    Budget,
    /// The memory ran out first.
    Memory,
};

/// The text of the message for a tracing that found no room, with that point budget.
inline const char* noRoomText(NoRoom why, std::size_t budget) {
    return why == NoRoom::Budget && budget >= MaxPointBudget ? FilePointBudgetText : PointBudgetText;
}

} // namespace drovan
