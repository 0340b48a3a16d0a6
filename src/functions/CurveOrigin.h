// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace drovan {

struct FunctionDef;

/// The command that made a run of a function's stored curves. The numbers are those the
/// function file stores; a number once used is never given to anything else.
enum class CurveCommand : std::uint8_t {
    /// Curves stored without their origin (read from a file that has none): each is traced
    /// again from its own start point, the point stored with curve parameter 0.
    Unrecorded = 0,
    /// A click in drawing mode: one curve from the point.
    Click = 1,
    /// A click after "Draw a family..."; the setting is the spacing.
    Family = 2,
    /// A click after "Search for a level curve..."; the setting is the level.
    LevelSearch = 3,
    Crossing = 4,
    Inflection = 5,
    /// "Draw limit curves", which needs no point.
    LimitCurves = 6,
    /// "Overview..."; the setting is the spacing.
    Overview = 7,
    /// "Draw nullclines", which needs no point.
    Nullclines = 8,
};
inline constexpr std::uint8_t LastCurveCommand = 8;

/// What made a run of consecutive stored curves of a function, enough to make it again:
/// the command, the point it started from (the click, after trace mode and the "Draw from"
/// fields), its setting, and the state of the random sequence the searches draw from, so
/// that the same command on the same formula gives the same curves bit for bit.
struct CurveOrigin {
    CurveCommand command = CurveCommand::Click;
    long double x = 0;
    long double y = 0;
    long double setting = 0;
    std::uint32_t random = 0;
    /// The curves the run made when it last ran (for Unrecorded, the curves it stands for).
    std::uint32_t made = 0;
    /// The curves of those the user deleted since, by their number in the run, ascending;
    /// a run made again leaves them out. A number at or beyond `made` waits for a run that
    /// makes that many.
    std::vector<std::uint32_t> deleted{};

    bool operator==(const CurveOrigin&) const = default;
};

/// The stored curves a run holds: those it made and the user kept.
int heldCurves(const CurveOrigin& origin);
/// The stored curves the function's origins account for, from its first curve on.
int coveredCurves(const FunctionDef& function);

/// Notes that the curves of the function from index `firstNew` on were made by `origin`
/// (which gets their count); curves before them that no origin accounts for become one
/// Unrecorded run first. A run that made nothing is noted too, so that it runs again.
void recordRun(FunctionDef& function, CurveOrigin origin, int firstNew);
/// The curve at that index is about to be removed: its run keeps a note of it, and goes
/// with its last curve.
void forgetCurve(FunctionDef& function, int index);

} // namespace drovan
