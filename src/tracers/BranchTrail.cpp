// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/BranchTrail.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace drovan {
namespace {

// A point within a step of the trail's points: every segment of the trail that a point
// lies close to has an end this near, for segments up to almost two steps long, which is
// the longest any tracer takes.
constexpr double Reach = 1;
// Cells of four steps: the square of half-side Reach around a point meets at most two
// columns and two rows of them, and a cell holds a few points of each passage.
constexpr double CellSteps = 4;
constexpr double ReachInCells = Reach / CellSteps;
// Room for the points of a curve across the view at the default step, without regrowing.
constexpr std::size_t InitialSlots = 64;
// The points looked at: most of the cost of the trail is in the look, and a branch that has
// settled goes on settled, so a few points more before it ends cost nothing.
constexpr std::size_t LookEvery = 4;
// A return that begins on a segment starting within this many steps of path from the first
// point comes back to the start: the first segment is a tangent step off the curve, and the
// return is looked at only every LookEvery points.
constexpr double StartSteps = 2 + LookEvery;
// Farther out (in cells) a coordinate is not placed: its cell number must fit the integers.
constexpr double FarthestCell = 1e15;

} // namespace

BranchTrail::BranchTrail(const PlotView& view, long double step)
    : m_inverseAx(1 / view.amplitudeX), m_inverseAy(1 / view.amplitudeY), m_step(static_cast<double>(step)),
      m_cellSize(CellSteps * static_cast<double>(step)), m_inverseCell(1 / m_cellSize),
      m_slots(InitialSlots) {
    m_points.reserve(InitialSlots);
}

bool BranchTrail::place(long double x, long double y, double& u, double& v) const {
    u = static_cast<double>((x - m_x0) * m_inverseAx);
    v = static_cast<double>((y - m_y0) * m_inverseAy);
    return std::isfinite(u) && std::isfinite(v) && std::fabs(u) < FarthestCell * m_cellSize &&
           std::fabs(v) < FarthestCell * m_cellSize;
}

BranchTrail::Cell BranchTrail::cellOf(double u, double v) const {
    return {static_cast<std::int64_t>(std::floor(u * m_inverseCell)),
            static_cast<std::int64_t>(std::floor(v * m_inverseCell))};
}

// Linear probing in a table never more than half full.
std::size_t BranchTrail::slotOf(const Cell& cell) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = (static_cast<std::size_t>(cell.i) * 0x9E3779B97F4A7C15ull ^
                        static_cast<std::size_t>(cell.j) * 0xC2B2AE3D27D4EB4Full) &
                       mask;
    while (m_slots[slot].last != None && !(m_slots[slot].cell == cell))
        slot = (slot + 1) & mask;
    return slot;
}

void BranchTrail::grow() {
    m_currentSlot = None;
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    for (const Slot& s : old)
        if (s.last != None) m_slots[slotOf(s.cell)] = s;
}

// The slot of the cell of the last point added, kept while the points stay in that cell and
// the table is not rebuilt: most steps do not leave their cell.
std::size_t BranchTrail::slotOfCurrent(const Cell& cell) {
    if (!(m_currentSlot != None && cell == m_currentCell)) {
        m_currentCell = cell;
        m_currentSlot = slotOf(cell);
    }
    return m_currentSlot;
}

void BranchTrail::insert(const Cell& cell, double u, double v, double path) {
    if (m_points.size() >= None - 1) throw std::bad_alloc();
    if (2 * (m_usedSlots + 1) > m_slots.size()) grow();
    Slot& slot = m_slots[slotOfCurrent(cell)];
    m_points.push_back({u, v, static_cast<float>(path), slot.last});
    if (slot.last == None) {
        slot.cell = cell;
        slot.firstPath = static_cast<float>(path);
        ++m_usedSlots;
    }
    slot.last = static_cast<std::uint32_t>(m_points.size() - 1);
}

void BranchTrail::restart(long double x, long double y) {
    m_x0 = x;
    m_y0 = y;
    m_path = 0;
    m_points.clear();
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_usedSlots = 0;
    m_currentSlot = None;
    m_previousBack = false;
    m_backAtStart = false;
    m_watching = true;
    try {
        insert({0, 0}, 0, 0, 0);
    } catch (const std::bad_alloc&) {
        m_watching = false;
    }
}

// Whether (u, v), reached from the last point by (du, dv), lies within SettleFraction of a
// step of the segment from point a to point a + 1, going the same way.
bool BranchTrail::nearSegment(std::uint32_t a, double u, double v, double du, double dv) const {
    const Point& p = m_points[a];
    const Point& q = m_points[a + 1];
    const double sx = q.u - p.u;
    const double sy = q.v - p.v;
    if (sx * du + sy * dv <= 0) return false;
    const double length2 = sx * sx + sy * sy;
    const double t = std::clamp(((u - p.u) * sx + (v - p.v) * sy) / length2, 0.0, 1.0);
    const double ex = u - p.u - t * sx;
    const double ey = v - p.v - t * sy;
    const double limit = SettleFraction * m_step;
    return ex * ex + ey * ey <= limit * limit;
}

// Whether (u, v) is back on one of the segments that leave the start point's neighbourhood
// (the first one is a tangent step off the curve, so its successors count too).
bool BranchTrail::backAtStart(double u, double v, double du, double dv, double path) const {
    const double behind = path - SettleBehind * m_step;
    for (std::uint32_t a = 0; a + 1 < m_points.size(); ++a) {
        if (m_points[a].path > StartSteps * m_step || m_points[a + 1].path > behind) return false;
        if (nearSegment(a, u, v, du, dv)) return true;
    }
    return false;
}

bool BranchTrail::nearChain(std::uint32_t k, double u, double v, double du, double dv, double behind) const {
    const double reach2 = Reach * Reach * m_step * m_step;
    const auto last = static_cast<std::uint32_t>(m_points.size() - 1);
    for (; k != None; k = m_points[k].next) {
        const Point& p = m_points[k];
        // The segments from a point are examined when it lies within Reach steps.
        if (p.path > behind || (p.u - u) * (p.u - u) + (p.v - v) * (p.v - v) > reach2) continue;
        if (k < last && m_points[k + 1].path <= behind && nearSegment(k, u, v, du, dv)) return true;
        if (k > 0 && nearSegment(k - 1, u, v, du, dv)) return true;
    }
    return false;
}

bool BranchTrail::backOnTrail(const Cell& cell, double u, double v, double du, double dv, double path) {
    const double behind = path - SettleBehind * m_step;
    // The cells within Reach steps of the point: its own, and those across a near edge.
    const double fu = u * m_inverseCell - static_cast<double>(cell.i);
    const double fv = v * m_inverseCell - static_cast<double>(cell.j);
    const int i0 = fu < ReachInCells ? -1 : 0;
    const int i1 = fu > 1 - ReachInCells ? 1 : 0;
    const int j0 = fv < ReachInCells ? -1 : 0;
    const int j1 = fv > 1 - ReachInCells ? 1 : 0;
    for (int i = i0; i <= i1; ++i) {
        for (int j = j0; j <= j1; ++j) {
            const Slot& slot =
                i == 0 && j == 0 ? m_slots[slotOfCurrent(cell)] : m_slots[slotOf({cell.i + i, cell.j + j})];
            if (slot.last == None || slot.firstPath > behind) continue;
            if (nearChain(slot.last, u, v, du, dv, behind)) return true;
        }
    }
    return false;
}

TrailReturn BranchTrail::add(long double x, long double y) {
    if (!m_watching) return TrailReturn::None;
    double u = 0;
    double v = 0;
    if (!place(x, y, u, v)) {
        m_watching = false;
        return TrailReturn::None;
    }
    const Point& previous = m_points.back();
    const double du = u - previous.u;
    const double dv = v - previous.v;
    const double path = m_path + std::sqrt(du * du + dv * dv);
    const Cell cell = cellOf(u, v);
    // Only every LookEvery-th point is looked at; until the path is SettleBehind steps long no
    // point of the trail is old enough.
    bool settled = false;
    if (m_points.size() % LookEvery == 0 && path >= SettleBehind * m_step) {
        const bool back = backOnTrail(cell, u, v, du, dv, path);
        if (back && !m_previousBack) m_backAtStart = backAtStart(u, v, du, dv, path);
        settled = back && m_previousBack;
        m_previousBack = back;
    }
    m_path = path;
    try {
        insert(cell, u, v, path);
    } catch (const std::bad_alloc&) {
        m_watching = false;
    }
    if (!settled) return TrailReturn::None;
    return m_backAtStart ? TrailReturn::Closed : TrailReturn::Settled;
}

} // namespace drovan
