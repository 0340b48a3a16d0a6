// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves/CurveVector.h"
#include "tracers/PointBudget.h"

#include <cstddef>
#include <cstdint>

namespace drovan {

class FamilyCurveIndex;

/// The most points a branch of a point-initiated tracing stores, the start point included;
/// the branch that reaches it ends there and the other branch is still traced. A curve that
/// never ends by itself (one that neither leaves its bounds nor settles onto a path it has
/// traced, with no right-button press) would otherwise fill the memory; two million points are 20,000
/// amplitudes of curve at the default step, far more than any picture shows, and about 100 MB.
inline constexpr std::size_t MaxTracedPoints = 2'000'000;

/// What a main window keeps for the tracers between and during tracings.
struct TracerState {
    long double scanMaxX = 0;
    long double scanMaxY = 0;
    long double scanMinX = 0;
    long double scanMinY = 0;
    /// Curves of the overview in progress.
    CurveVector familyCurves;
    /// Point tracers stop near familyCurves (only while an overview runs).
    bool checkFamilyCurves = false;
    /// While set, holds the points of familyCurves (those not taken out for a while), and
    /// the proximity tests against familyCurves go through it.
    FamilyCurveIndex* familyIndex = nullptr;
    /// Whether families and overviews index their transversals and family curves; the
    /// benchmarks compare with the plain scans.
    bool indexFamilyCurves = true;
    /// Whether a point tracing that stops near the curve already drawn (`stopNearDrawn`)
    /// keeps its points by cells for that test, instead of scanning the whole curve at every
    /// step; the tests and benchmarks compare with the plain scan.
    bool indexDrawnPoints = true;
    /// Whether the scan of the outer ellipse of limit curves keeps its samples at least a
    /// 256th of a pixel apart, instead of half a step apart whatever the step; the tests and
    /// benchmarks compare with the scan at the step.
    bool boundEllipseScan = true;
    /// The stored points that the tests near the curve already drawn have measured the
    /// distance to, over every tracing (the plain scan counts the whole curve each time).
    std::uint64_t drawnPointsExamined = 0;
    /// MaxTracedPoints; tests lower it.
    std::size_t maxTracedPoints = MaxTracedPoints;
    /// Whether a branch that has settled onto a closed path it has already traced ends there
    /// (`BranchTrail`); tests and benchmarks compare with the branches traced without the watch.
    bool endSettledBranches = true;
    /// The most points the whole picture may hold; a tracing that would store more ends
    /// there with a message. Tests lower it.
    std::size_t pointBudget = machinePointBudget();
};

} // namespace drovan
