// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/TrailIndex.h"

#include "plot/TracerFramework.h"

#include <cfloat>
#include <cmath>

namespace drovan {

// Cells twice as wide as the limit: a point within the limit of another lies in the same
// cell or a neighbouring one as long as the rounding of the normalised coordinates stays
// below the limit, which holds within m_reach of the origin.
TrailIndex::TrailIndex(const PlotView& view, long double limit)
    : m_view(view), m_limitSquare(limit * limit), m_cellSize(2 * std::fabs(limit)),
      m_reach(std::fabs(limit) / (64 * LDBL_EPSILON)) {}

bool TrailIndex::cellOf(long double x, long double y, Cell& cell) const {
    const long double u = x / m_view.amplitudeX;
    const long double v = y / m_view.amplitudeY;
    if (!(m_cellSize > 0) || !(std::fabs(u) <= m_reach) || !(std::fabs(v) <= m_reach)) return false;
    cell = {static_cast<std::int64_t>(std::floor(u / m_cellSize)),
            static_cast<std::int64_t>(std::floor(v / m_cellSize))};
    return true;
}

void TrailIndex::add(long double x, long double y) {
    Cell cell{};
    if (cellOf(x, y, cell))
        m_cells[cell].push_back({x, y});
    else
        m_far.push_back({x, y});
    ++m_size;
}

bool TrailIndex::nearAny(const std::vector<Point>& points, long double x, long double y) const {
    for (const Point& p : points)
        if (m_limitSquare >= normalisedSquare(m_view, x - p.x, y - p.y)) return true;
    return false;
}

bool TrailIndex::near(long double x, long double y) const {
    if (nearAny(m_far, x, y)) return true;
    Cell cell{};
    if (!cellOf(x, y, cell)) {
        for (const auto& [key, points] : m_cells)
            if (nearAny(points, x, y)) return true;
        return false;
    }
    for (std::int64_t di = -1; di <= 1; ++di) {
        for (std::int64_t dj = -1; dj <= 1; ++dj) {
            const auto found = m_cells.find({cell.i + di, cell.j + dj});
            if (found != m_cells.end() && nearAny(found->second, x, y)) return true;
        }
    }
    return false;
}

} // namespace drovan
