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
    : m_view(view), m_cells(view, std::fabs(cellSize), std::fabs(cellSize) / (256 * LDBL_EPSILON)) {}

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
        // The storage is reserved: only the cells' table may run out of memory.
        m_points.push_back({p.x, p.y, number, None});
        try {
            m_points.back().next = m_cells.link(p.x, p.y, index);
        } catch (const std::bad_alloc&) {
            m_points.pop_back();
            throw;
        }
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
    if (!m_cells.cellOf(x, y, centre) || !(std::fabs(limit) <= m_cells.cellSize() * 4))
        return scanAll(x, y, limitSquare, best);
    if (scanChain(m_cells.farChain(), x, y, limitSquare, best)) return true;
    if (m_cells.usedCells() == 0) return false;
    const Cell& low = m_cells.low();
    const Cell& high = m_cells.high();
    // Every point within the limit lies in a cell that meets the limit's square widened by
    // the rounding.
    const long double reach = std::fabs(limit) / m_cells.cellSize() + RoundingShare;
    const long double u = x / m_view.amplitudeX / m_cells.cellSize();
    const long double v = y / m_view.amplitudeY / m_cells.cellSize();
    const std::int64_t i0 = std::max(low.i, static_cast<std::int64_t>(std::floor(u - reach)));
    const std::int64_t i1 = std::min(high.i, static_cast<std::int64_t>(std::floor(u + reach)));
    const std::int64_t j0 = std::max(low.j, static_cast<std::int64_t>(std::floor(v - reach)));
    const std::int64_t j1 = std::min(high.j, static_cast<std::int64_t>(std::floor(v + reach)));
    for (std::int64_t i = i0; i <= i1; ++i)
        for (std::int64_t j = j0; j <= j1; ++j)
            if (scanChain(m_cells.chainOf({i, j}), x, y, limitSquare, best)) return true;
    return false;
}

long double FamilyCurveIndex::distance(long double x, long double y, long double limit) const {
    const long double limitSquare = limit * limit;
    const long double none = 1E+2000L;
    long double best = none * none;
    Cell centre{};
    if (!m_cells.cellOf(x, y, centre)) return scanAll(x, y, limitSquare, best) ? 0 : std::sqrt(best);
    if (scanChain(m_cells.farChain(), x, y, limitSquare, best)) return 0;
    if (m_cells.usedCells() == 0) return std::sqrt(best);
    const Cell& low = m_cells.low();
    const Cell& high = m_cells.high();
    // Rings of cells around the cell of (x, y), from the first that meets the occupied cells
    // outwards. After ring r every point left lies at least r cells (less the rounding) away
    // in one coordinate; the search ends when that is farther than the best distance met, or
    // when the rings have covered every occupied cell.
    const std::int64_t outside =
        std::max({low.i - centre.i, centre.i - high.i, low.j - centre.j, centre.j - high.j, std::int64_t{0}});
    for (std::int64_t r = outside;; ++r) {
        const std::int64_t i0 = std::max(low.i, centre.i - r);
        const std::int64_t i1 = std::min(high.i, centre.i + r);
        const std::int64_t j0 = std::max(low.j, centre.j - r);
        const std::int64_t j1 = std::min(high.j, centre.j + r);
        // The two rows of the ring, then its two columns without their corners.
        for (const std::int64_t j : {centre.j - r, centre.j + r}) {
            if (j < low.j || j > high.j) continue;
            for (std::int64_t i = i0; i <= i1; ++i)
                if (scanChain(m_cells.chainOf({i, j}), x, y, limitSquare, best)) return 0;
            if (r == 0) break;
        }
        for (const std::int64_t i : {centre.i - r, centre.i + r}) {
            if (i < low.i || i > high.i || r == 0) continue;
            for (std::int64_t j = std::max(j0, centre.j - r + 1); j <= std::min(j1, centre.j + r - 1); ++j)
                if (scanChain(m_cells.chainOf({i, j}), x, y, limitSquare, best)) return 0;
        }
        const bool covered = centre.i - r <= low.i && centre.i + r >= high.i && centre.j - r <= low.j &&
                             centre.j + r >= high.j;
        if (covered) break;
        const long double gap = (static_cast<long double>(r) - RoundingShare) * m_cells.cellSize();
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
