// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/PlotView.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace drovan {

/// The points a walk has visited, kept by cells of the view's normalised plane, so that
/// "has the walk come back within `limit` of its trail" looks at the points of nine cells
/// instead of the whole trail. It answers exactly as `nearOwnCurve` on the same points: a
/// walk of n steps costs n look-ups instead of n²/2 distances.
class TrailIndex {
  public:
    TrailIndex(const PlotView& view, long double limit);

    void add(long double x, long double y);
    /// Whether some point added lies within `limit` of (x, y) in the normalised metric.
    bool near(long double x, long double y) const;
    std::size_t size() const { return m_size; }

  private:
    struct Point {
        long double x, y;
    };
    struct Cell {
        std::int64_t i, j;
        friend bool operator==(const Cell&, const Cell&) = default;
    };
    struct CellHash {
        std::size_t operator()(const Cell& c) const {
            return std::hash<std::int64_t>()(c.i) ^ (std::hash<std::int64_t>()(c.j) * 0x9E3779B97F4A7C15ull);
        }
    };

    /// The cell of a point; false for a point so far out that the rounding of its normalised
    /// coordinates could put a neighbour beyond the next cell (it is kept apart and always
    /// examined).
    bool cellOf(long double x, long double y, Cell& cell) const;
    bool nearAny(const std::vector<Point>& points, long double x, long double y) const;

    const PlotView& m_view;
    const long double m_limitSquare;
    const long double m_cellSize;
    const long double m_reach;
    std::unordered_map<Cell, std::vector<Point>, CellHash> m_cells;
    std::vector<Point> m_far;
    std::size_t m_size = 0;
};

} // namespace drovan
