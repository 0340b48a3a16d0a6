// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tracers/GridCells.h"
#include "view/PlotView.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace drovan {

/// What a point added to a `BranchTrail` found.
enum class TrailReturn {
    None,
    /// The branch has settled onto its trail.
    Settled,
    /// It has, and its return began on the trail's first segments: the branch has come back
    /// to its start point along the way it left, so it is a closed orbit through that point.
    Closed,
};

/// The points of the branch being traced, in the order they were reached, kept by cells of
/// the view's normalised plane, to tell when the branch has settled onto a closed path it
/// has already traced: a spiral onto a limit cycle, or the small circle an orbit into a
/// focus ends on once its steps are down to their floor. Such a branch goes round for ever,
/// each turn within a fraction of a pixel of the one before, until the point limit.
///
/// A point counts as back on the trail when it lies within `SettleFraction` of a step of a
/// segment of the trail laid at least `SettleBehind` steps of path earlier, and the two go
/// the same way. Every fourth point is looked at, and the branch has settled when two of
/// those in a row are back on it: a curve that only crosses its trail (through a saddle, at
/// a jump across an undefined point) is near it over a stretch four steps long only if it
/// crosses at an angle below a degree.
///
/// The trail is a side record: it never changes a stored point, only where a branch ends.
/// Coordinates are kept as doubles relative to the branch's first point, which resolves a
/// fraction of the smallest step anywhere within the scan bounds.
class BranchTrail {
  public:
    /// The part of a step within which a point is back on the trail.
    static constexpr double SettleFraction = 1.0 / 32;
    /// How far back along the path, in steps, the trail must have been laid.
    static constexpr double SettleBehind = 4;
    /// The points looked at: most of the cost of the trail is in the look, and a branch that
    /// has settled goes on settled, so a few points more before it ends cost nothing.
    static constexpr std::size_t LookEvery = 4;

    BranchTrail(const PlotView& view, long double step);

    /// Empties the trail and starts it at the branch's first point.
    void restart(long double x, long double y);
    /// Adds the branch's next point and tells whether the branch has settled onto its
    /// trail. Once a point cannot be placed (not finite, far beyond the scan bounds) or no
    /// memory is left, the trail stops watching and answers None until the next restart.
    /// Called at every step: the point goes on in doubles, so that no extended real crosses
    /// a call.
    TrailReturn add(long double x, long double y) {
        if (!m_watching) return TrailReturn::None;
        const double u = static_cast<double>((x - m_x0) * m_inverseAx);
        const double v = static_cast<double>((y - m_y0) * m_inverseAy);
        // Only every LookEvery-th point is looked at (the trail then holds a multiple of
        // LookEvery points); the ones before it wait, and are placed with it.
        if (m_waitingCount < LookEvery - 1) {
            m_waiting[m_waitingCount++] = {u, v};
            return TrailReturn::None;
        }
        return placeWaiting(u, v);
    }

  private:
    static constexpr std::uint32_t None = GridCells::None;

    struct Point {
        double u, v;
        /// The length of the path from the first point, in the normalised plane; a float
        /// resolves a tenth of a step at the point limit, far finer than SettleBehind.
        float path;
        /// The previous point of the same cell, None at the end of the chain.
        std::uint32_t next;
    };

    TrailReturn placeWaiting(double u, double v);
    TrailReturn place(double u, double v);
    GridCells::Cell cellOf(double u, double v) const;
    void insert(double u, double v, double path);
    bool nearChain(std::uint32_t k, double u, double v, double du, double dv, double behind) const;
    bool backOnTrail(double u, double v, double du, double dv, double path) const;
    bool backAtStart(double u, double v, double du, double dv, double path) const;
    bool nearSegment(std::uint32_t a, double u, double v, double du, double dv) const;

    const PlotView& m_view;
    // The scales of the normalised plane; a product with them is as good as the quotient
    // for a record that only decides where a branch ends.
    const long double m_inverseAx;
    const long double m_inverseAy;
    const double m_step;
    const double m_inverseCell;
    // Farther out a coordinate is not placed.
    const double m_farthest;
    long double m_x0 = 0;
    long double m_y0 = 0;
    /// The length of the path to the last point, summed without the rounding of a float.
    double m_path = 0;
    std::vector<Point> m_points;
    std::optional<GridCells> m_cells;
    bool m_watching = false;
    // The points added since the last look, not yet placed.
    struct Waiting {
        double u, v;
    };
    Waiting m_waiting[LookEvery - 1] = {};
    std::size_t m_waitingCount = 0;
    bool m_previousBack = false;
    // The run of points back on the trail began on its first segment.
    bool m_backAtStart = false;
};

} // namespace drovan
