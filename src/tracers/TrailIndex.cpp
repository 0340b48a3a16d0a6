// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/TrailIndex.h"

#include "tracers/TracerFramework.h"

#include <cfloat>
#include <cmath>
#include <new>

namespace drovan {

// Cells twice as wide as the limit: a point within the limit of another lies in the same
// cell or a neighbouring one as long as the rounding of the normalised coordinates stays
// below the limit, which holds within m_reach of the origin.
TrailIndex::TrailIndex(const PlotView& view, long double limit)
    : m_view(view), m_limitSquare(limit * limit), m_cellSize(2 * std::fabs(limit)),
      m_reach(std::fabs(limit) / (64 * LDBL_EPSILON)), m_slots(64) {}

bool TrailIndex::cellOf(long double x, long double y, Cell& cell) const {
    const long double u = x / m_view.amplitudeX;
    const long double v = y / m_view.amplitudeY;
    if (!(m_cellSize > 0) || !(std::fabs(u) <= m_reach) || !(std::fabs(v) <= m_reach)) return false;
    cell = {static_cast<std::int64_t>(std::floor(u / m_cellSize)),
            static_cast<std::int64_t>(std::floor(v / m_cellSize))};
    return true;
}

// The slot that holds the cell, or the empty slot where it would go (linear probing; the
// table is never more than half full).
std::size_t TrailIndex::slotOf(const Cell& cell) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = (static_cast<std::size_t>(cell.i) * 0x9E3779B97F4A7C15ull ^
                        static_cast<std::size_t>(cell.j) * 0xC2B2AE3D27D4EB4Full) &
                       mask;
    while (m_slots[slot].last != None && !(m_slots[slot].cell == cell))
        slot = (slot + 1) & mask;
    return slot;
}

void TrailIndex::grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    for (const Slot& s : old)
        if (s.last != None) m_slots[slotOf(s.cell)] = s;
}

void TrailIndex::add(long double x, long double y) {
    if (m_points.size() >= None) throw std::bad_alloc();
    const auto index = static_cast<std::uint32_t>(m_points.size());
    Cell cell{};
    if (!cellOf(x, y, cell)) {
        m_points.push_back({x, y, m_lastFar});
        m_lastFar = index;
        return;
    }
    if (2 * (m_usedSlots + 1) > m_slots.size()) grow();
    Slot& slot = m_slots[slotOf(cell)];
    m_points.push_back({x, y, slot.last});
    if (slot.last == None) {
        slot.cell = cell;
        ++m_usedSlots;
    }
    slot.last = index;
}

bool TrailIndex::nearChain(std::uint32_t last, long double x, long double y) const {
    for (std::uint32_t i = last; i != None; i = m_points[i].next) {
        ++m_examined;
        if (m_limitSquare >= normalisedSquare(m_view, x - m_points[i].x, y - m_points[i].y)) return true;
    }
    return false;
}

bool TrailIndex::near(long double x, long double y) const {
    Cell cell{};
    if (!cellOf(x, y, cell)) {
        for (const Point& p : m_points) {
            ++m_examined;
            if (m_limitSquare >= normalisedSquare(m_view, x - p.x, y - p.y)) return true;
        }
        return false;
    }
    if (nearChain(m_lastFar, x, y)) return true;
    for (std::int64_t di = -1; di <= 1; ++di) {
        for (std::int64_t dj = -1; dj <= 1; ++dj) {
            const Slot& slot = m_slots[slotOf({cell.i + di, cell.j + dj})];
            if (nearChain(slot.last, x, y)) return true;
        }
    }
    return false;
}

} // namespace drovan
