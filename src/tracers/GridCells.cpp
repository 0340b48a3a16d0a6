// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/GridCells.h"

#include <algorithm>
#include <cmath>

namespace drovan {

// The table starts at 64 slots and grow() only doubles it, so its size stays a power of two, as
// the mask in slotOf needs. The view is held by reference and must outlive this object.
GridCells::GridCells(const PlotView& view, long double cellSize, long double reach)
    : m_view(view), m_cellSize(cellSize), m_reach(reach), m_slots(64) {}

bool GridCells::cellOf(long double x, long double y, Cell& cell) const {
    const long double u = x / m_view.amplitudeX;
    const long double v = y / m_view.amplitudeY;
    // The comparisons are negated so that a NaN coordinate or cell size fails them too and never
    // reaches the integer casts.
    if (!(m_cellSize > 0) || !(std::fabs(u) <= m_reach) || !(std::fabs(v) <= m_reach)) return false;
    // Rounds down rather than towards zero: with cells 0.5 wide, u = -0.2 falls in cell -1 and u =
    // 0.2 in cell 0, where a bare cast would put both in 0.
    cell = {static_cast<std::int64_t>(std::floor(u / m_cellSize)),
            static_cast<std::int64_t>(std::floor(v / m_cellSize))};
    return true;
}

// The slot that holds the cell, or the empty slot where it would go (linear probing; the
// table is never more than half full).
std::size_t GridCells::slotOf(const Cell& cell) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = (static_cast<std::size_t>(cell.i) * 0x9E3779B97F4A7C15ull ^
                        static_cast<std::size_t>(cell.j) * 0xC2B2AE3D27D4EB4Full) &
                       mask;
    while (m_slots[slot].last != None && !(m_slots[slot].cell == cell))
        slot = (slot + 1) & mask;
    return slot;
}

void GridCells::clear() {
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_usedSlots = 0;
    m_lastFar = None;
    m_lastSlot = NoSlot;
    m_low = {0, 0};
    m_high = {-1, -1};
}

void GridCells::grow() {
    // Rehashing moves the cells, so a remembered slot number would point at the wrong one.
    m_lastSlot = NoSlot;
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    for (const Slot& s : old)
        if (s.last != None) m_slots[slotOf(s.cell)] = s;
}

std::uint32_t GridCells::link(long double x, long double y, std::uint32_t index) {
    Cell cell{};
    if (!cellOf(x, y, cell)) {
        const std::uint32_t next = m_lastFar;
        m_lastFar = index;
        return next;
    }
    return link(cell, index);
}

// The link of a point into another cell than the one linked into before.
std::uint32_t GridCells::linkAnew(const Cell& cell, std::uint32_t index) {
    // Growth comes before the slot is looked up, since it would make that slot stale. With 64
    // slots, 32 used cells give 66 > 64 and the table doubles.
    if (2 * (m_usedSlots + 1) > m_slots.size()) grow();
    m_lastSlot = slotOf(cell);
    Slot& slot = m_slots[m_lastSlot];
    const std::uint32_t next = slot.last;
    if (slot.last == None) {
        slot.cell = cell;
        slot.first = index;
        ++m_usedSlots;
        // The first cell replaces the empty range; merging with it would stretch the range to cell
        // (0, 0).
        if (m_usedSlots == 1) {
            m_low = m_high = cell;
        } else {
            m_low = {std::min(m_low.i, cell.i), std::min(m_low.j, cell.j)};
            m_high = {std::max(m_high.i, cell.i), std::max(m_high.j, cell.j)};
        }
    }
    slot.last = index;
    return next;
}

} // namespace drovan
