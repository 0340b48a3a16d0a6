// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    static constexpr std::uint32_t None = UINT32_MAX;

    struct Point {
        long double x, y;
        /// The next point of the same cell (or of the far points), None at the end.
        std::uint32_t next;
    };
    struct Cell {
        std::int64_t i, j;
        friend bool operator==(const Cell&, const Cell&) = default;
    };
    /// A slot of the open-addressing table of cells: the cell and its last point.
    struct Slot {
        Cell cell;
        std::uint32_t last = None;
    };

    /// The cell of a point; false for a point so far out that the rounding of its normalised
    /// coordinates could put a neighbour beyond the next cell (it is kept apart and always
    /// examined).
    bool cellOf(long double x, long double y, Cell& cell) const;
    std::size_t slotOf(const Cell& cell) const;
    void grow();
    bool nearChain(std::uint32_t last, long double x, long double y) const;

    const PlotView& m_view;
    const long double m_limitSquare;
    const long double m_cellSize;
    const long double m_reach;
    std::vector<Point> m_points;
    std::vector<Slot> m_slots;
    std::size_t m_usedSlots = 0;
    std::uint32_t m_lastFar = None;
    mutable std::uint64_t m_examined = 0;
};

} // namespace drovan
