// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tracers/GridCells.h"
#include "view/PlotView.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace drovan {

/// The points a walk has visited, kept by cells of the view's normalised plane, so that
/// "has the walk come back within `limit` of its trail" looks at the points of nine cells
/// instead of the whole trail. It answers exactly as `nearOwnCurve` on the same points: a
/// walk of n steps costs n look-ups instead of n²/2 distances. Its storage grows as a vector
/// does (doubling), so a step allocates nothing but now and then.
class TrailIndex {
  public:
    TrailIndex(const PlotView& view, long double limit);

    void add(long double x, long double y);
    /// Whether some point added lies within `limit` of (x, y) in the normalised metric.
    bool near(long double x, long double y) const;
    std::size_t size() const { return m_points.size(); }
    /// The points `near` has measured the distance to so far.
    std::uint64_t examined() const { return m_examined; }

  private:
    static constexpr std::uint32_t None = GridCells::None;

    struct Point {
        long double x, y;
        /// The next point of the same cell (or of the far points), None at the end.
        std::uint32_t next;
    };

    bool nearChain(std::uint32_t last, long double x, long double y) const;

    const PlotView& m_view;
    const long double m_limitSquare;
    std::vector<Point> m_points;
    GridCells m_cells;
    mutable std::uint64_t m_examined = 0;
};

} // namespace drovan
