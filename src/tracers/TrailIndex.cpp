// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/TrailIndex.h"

#include "tracers/TracerFramework.h"

#include <cfloat>
#include <cmath>
#include <new>

namespace drovan {

// Cells twice as wide as the limit: a point within the limit of another lies in the same
// cell or a neighbouring one as long as the rounding of the normalised coordinates stays
// below the limit, which holds within the reach of the cells.
TrailIndex::TrailIndex(const PlotView& view, long double limit)
    : m_view(view), m_limitSquare(limit * limit),
      m_cells(view, 2 * std::fabs(limit), std::fabs(limit) / (64 * LDBL_EPSILON)) {}

void TrailIndex::add(long double x, long double y) {
    if (m_points.size() >= None) throw std::bad_alloc();
    const auto index = static_cast<std::uint32_t>(m_points.size());
    m_points.push_back({x, y, None});
    try {
        m_points.back().next = m_cells.link(x, y, index);
    } catch (const std::bad_alloc&) {
        m_points.pop_back();
        throw;
    }
}

bool TrailIndex::nearChain(std::uint32_t last, long double x, long double y) const {
    for (std::uint32_t i = last; i != None; i = m_points[i].next) {
        ++m_examined;
        if (m_limitSquare >= normalisedSquare(m_view, x - m_points[i].x, y - m_points[i].y)) return true;
    }
    return false;
}

bool TrailIndex::near(long double x, long double y) const {
    GridCells::Cell cell{};
    if (!m_cells.cellOf(x, y, cell)) {
        for (const Point& p : m_points) {
            ++m_examined;
            if (m_limitSquare >= normalisedSquare(m_view, x - p.x, y - p.y)) return true;
        }
        return false;
    }
    if (nearChain(m_cells.farChain(), x, y)) return true;
    for (std::int64_t di = -1; di <= 1; ++di)
        for (std::int64_t dj = -1; dj <= 1; ++dj)
            if (nearChain(m_cells.chainOf({cell.i + di, cell.j + dj}), x, y)) return true;
    return false;
}

} // namespace drovan
