// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/FamilyCurveIndex.h"

#include "tracers/TracerFramework.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

namespace drovan {
namespace {

// The rounding of the normalised coordinates of two points and of their distance, as a
// share of a cell, that the cell bounds make room for.
constexpr long double RoundingShare = 1.0L / 16;

} // namespace

FamilyCurveIndex::FamilyCurveIndex(const PlotView& view, long double cellSize)
    : m_view(view), m_cellSize(std::fabs(cellSize)), m_reach(std::fabs(cellSize) / (256 * LDBL_EPSILON)),
      m_slots(64) {}

bool FamilyCurveIndex::cellOf(long double x, long double y, Cell& cell) const {
    const long double u = x / m_view.amplitudeX;
    const long double v = y / m_view.amplitudeY;
    if (!(m_cellSize > 0) || !(std::fabs(u) <= m_reach) || !(std::fabs(v) <= m_reach)) return false;
    cell = {static_cast<std::int64_t>(std::floor(u / m_cellSize)),
            static_cast<std::int64_t>(std::floor(v / m_cellSize))};
    return true;
}

std::size_t FamilyCurveIndex::slotOf(const Cell& cell) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = (static_cast<std::size_t>(cell.i) * 0x9E3779B97F4A7C15ull ^
                        static_cast<std::size_t>(cell.j) * 0xC2B2AE3D27D4EB4Full) &
                       mask;
    while (m_slots[slot].last != None && !(m_slots[slot].cell == cell))
        slot = (slot + 1) & mask;
    return slot;
}

std::uint32_t FamilyCurveIndex::chainOf(const Cell& cell) const {
    return m_slots[slotOf(cell)].last;
}

void FamilyCurveIndex::grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    for (const Slot& s : old)
        if (s.last != None) m_slots[slotOf(s.cell)] = s;
}

void FamilyCurveIndex::add(const CurveRecord& curve) {
    if (m_active.size() >= None || m_points.size() + curve.size() >= None) throw std::bad_alloc();
    const auto number = static_cast<std::uint32_t>(m_active.size());
    // Grows geometrically: an overview adds thousands of short curves, and growing to the
    // exact size each time would copy every point stored so far for each of them.
    const std::size_t needed = m_points.size() + curve.size();
    if (needed > m_points.capacity()) m_points.reserve(std::max(needed, 2 * m_points.capacity()));
    m_active.push_back(true);
    for (const CurvePoint& p : curve) {
        const auto index = static_cast<std::uint32_t>(m_points.size());
        Cell cell{};
        if (!cellOf(p.x, p.y, cell)) {
            m_points.push_back({p.x, p.y, number, m_lastFar});
            m_lastFar = index;
            continue;
        }
        if (2 * (m_usedSlots + 1) > m_slots.size()) grow();
        Slot& slot = m_slots[slotOf(cell)];
        m_points.push_back({p.x, p.y, number, slot.last});
        if (slot.last == None) {
            slot.cell = cell;
            ++m_usedSlots;
            if (m_usedSlots == 1) {
                m_low = m_high = cell;
            } else {
                m_low = {std::min(m_low.i, cell.i), std::min(m_low.j, cell.j)};
                m_high = {std::max(m_high.i, cell.i), std::max(m_high.j, cell.j)};
            }
        }
        slot.last = index;
    }
}

void FamilyCurveIndex::setActive(std::size_t curve, bool active) {
    if (curve < m_active.size()) m_active[curve] = active;
}

bool FamilyCurveIndex::scanChain(std::uint32_t first, long double x, long double y, long double limitSquare,
                                 long double& best) const {
    for (std::uint32_t i = first; i != None; i = m_points[i].next) {
        const Point& p = m_points[i];
        if (!m_active[p.curve]) continue;
        const long double g = normalisedSquare(m_view, x - p.x, y - p.y);
        if (g <= limitSquare) return true;
        best = std::min(best, g);
    }
    return false;
}

bool FamilyCurveIndex::scanAll(long double x, long double y, long double limitSquare,
                               long double& best) const {
    for (const Point& p : m_points) {
        if (!m_active[p.curve]) continue;
        const long double g = normalisedSquare(m_view, x - p.x, y - p.y);
        if (g <= limitSquare) return true;
        best = std::min(best, g);
    }
    return false;
}

bool FamilyCurveIndex::near(long double x, long double y, long double limit) const {
    const long double limitSquare = limit * limit;
    long double best = 0;
    Cell centre{};
    if (!cellOf(x, y, centre) || !(std::fabs(limit) <= m_cellSize * 4))
        return scanAll(x, y, limitSquare, best);
    if (scanChain(m_lastFar, x, y, limitSquare, best)) return true;
    if (m_usedSlots == 0) return false;
    // Every point within the limit lies in a cell that meets the limit's square widened by
    // the rounding.
    const long double reach = std::fabs(limit) / m_cellSize + RoundingShare;
    const long double u = x / m_view.amplitudeX / m_cellSize;
    const long double v = y / m_view.amplitudeY / m_cellSize;
    const std::int64_t i0 = std::max(m_low.i, static_cast<std::int64_t>(std::floor(u - reach)));
    const std::int64_t i1 = std::min(m_high.i, static_cast<std::int64_t>(std::floor(u + reach)));
    const std::int64_t j0 = std::max(m_low.j, static_cast<std::int64_t>(std::floor(v - reach)));
    const std::int64_t j1 = std::min(m_high.j, static_cast<std::int64_t>(std::floor(v + reach)));
    for (std::int64_t i = i0; i <= i1; ++i)
        for (std::int64_t j = j0; j <= j1; ++j)
            if (scanChain(chainOf({i, j}), x, y, limitSquare, best)) return true;
    return false;
}

long double FamilyCurveIndex::distance(long double x, long double y, long double limit) const {
    const long double limitSquare = limit * limit;
    const long double none = 1E+2000L;
    long double best = none * none;
    Cell centre{};
    if (!cellOf(x, y, centre)) return scanAll(x, y, limitSquare, best) ? 0 : std::sqrt(best);
    if (scanChain(m_lastFar, x, y, limitSquare, best)) return 0;
    if (m_usedSlots == 0) return std::sqrt(best);
    // Rings of cells around the cell of (x, y), from the first that meets the occupied cells
    // outwards. After ring r every point left lies at least r cells (less the rounding) away
    // in one coordinate; the search ends when that is farther than the best distance met, or
    // when the rings have covered every occupied cell.
    const std::int64_t outside = std::max(
        {m_low.i - centre.i, centre.i - m_high.i, m_low.j - centre.j, centre.j - m_high.j, std::int64_t{0}});
    for (std::int64_t r = outside;; ++r) {
        const std::int64_t i0 = std::max(m_low.i, centre.i - r);
        const std::int64_t i1 = std::min(m_high.i, centre.i + r);
        const std::int64_t j0 = std::max(m_low.j, centre.j - r);
        const std::int64_t j1 = std::min(m_high.j, centre.j + r);
        // The two rows of the ring, then its two columns without their corners.
        for (const std::int64_t j : {centre.j - r, centre.j + r}) {
            if (j < m_low.j || j > m_high.j) continue;
            for (std::int64_t i = i0; i <= i1; ++i)
                if (scanChain(chainOf({i, j}), x, y, limitSquare, best)) return 0;
            if (r == 0) break;
        }
        for (const std::int64_t i : {centre.i - r, centre.i + r}) {
            if (i < m_low.i || i > m_high.i || r == 0) continue;
            for (std::int64_t j = std::max(j0, centre.j - r + 1); j <= std::min(j1, centre.j + r - 1); ++j)
                if (scanChain(chainOf({i, j}), x, y, limitSquare, best)) return 0;
        }
        const bool covered = centre.i - r <= m_low.i && centre.i + r >= m_high.i && centre.j - r <= m_low.j &&
                             centre.j + r >= m_high.j;
        if (covered) break;
        const long double gap = (static_cast<long double>(r) - RoundingShare) * m_cellSize;
        if (gap > 0 && gap * gap * (1 - 1E-9L) > best) break;
    }
    return std::sqrt(best);
}

bool nearFamilyCurves(const PlotView& view, const TracerState& state, long double x, long double y,
                      long double limit) {
    if (state.familyIndex) return state.familyIndex->near(x, y, limit);
    for (const auto& curve : state.familyCurves)
        if (nearOwnCurve(view, *curve, x, y, limit)) return true;
    return false;
}

long double familyCurvesDistance(const PlotView& view, const TracerState& state, long double x, long double y,
                                 long double limit) {
    if (state.familyIndex) return state.familyIndex->distance(x, y, limit);
    return distanceToFamilyCurves(view, state.familyCurves, x, y, limit);
}

void appendFamilyCurve(TracerState& state, std::unique_ptr<CurveRecord> curve) {
    const CurveRecord& added = *curve;
    if (state.familyIndex) state.familyIndex->add(added);
    state.familyCurves.append(std::move(curve));
}

} // namespace drovan
