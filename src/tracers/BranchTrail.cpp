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
// Farther out (in cells) a coordinate is not placed: its cell number must fit the integers.
constexpr double FarthestCell = 1e15;
// A return that begins on a segment starting within this many steps of path from the first
// point comes back to the start: the first segment is a tangent step off the curve, and the
// return is looked at only every LookEvery points.
constexpr double StartSteps = 2 + BranchTrail::LookEvery;
// Room for the points of a curve across the view at the default step, without regrowing.
constexpr std::size_t InitialPoints = 512;

// floor(v) as an integer, for |v| well within the integers (every cell number is): std::floor
// is a call into the library on the machines without a rounding instruction.
std::int64_t floorOf(double v) {
    const auto truncated = static_cast<std::int64_t>(v);
    return truncated - (v < static_cast<double>(truncated) ? 1 : 0);
}

} // namespace

BranchTrail::BranchTrail(const PlotView& view, long double step)
    : m_view(view), m_inverseAx(1 / view.amplitudeX), m_inverseAy(1 / view.amplitudeY),
      m_step(static_cast<double>(step)), m_inverseCell(1 / (CellSteps * static_cast<double>(step))),
      m_farthest(FarthestCell / m_inverseCell) {}

// The cells are numbered from the branch's first point, in the normalised plane; the table
// does not see coordinates.
GridCells::Cell BranchTrail::cellOf(double u, double v) const {
    return {floorOf(u * m_inverseCell), floorOf(v * m_inverseCell)};
}

void BranchTrail::insert(double u, double v, double path) {
    if (m_points.size() >= None - 1) throw std::bad_alloc();
    const auto index = static_cast<std::uint32_t>(m_points.size());
    m_points.push_back({u, v, static_cast<float>(path), None});
    m_points.back().next = m_cells->link(cellOf(u, v), index);
}

void BranchTrail::restart(long double x, long double y) {
    m_x0 = x;
    m_y0 = y;
    m_path = 0;
    m_points.clear();
    m_previousBack = false;
    m_backAtStart = false;
    m_waitingCount = 0;
    m_watching = std::isfinite(m_inverseCell);
    if (!m_watching) return;
    try {
        // The table's own cell size and reach are not used: the cells come numbered. The
        // table of the branch before is emptied, keeping its room.
        if (m_cells)
            m_cells->clear();
        else
            m_cells.emplace(m_view, 0, 0);
        m_points.reserve(InitialPoints);
        insert(0, 0, 0);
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

bool BranchTrail::backOnTrail(double u, double v, double du, double dv, double path) const {
    const double behind = path - SettleBehind * m_step;
    const double reach = Reach * m_step;
    const GridCells::Cell low = cellOf(u - reach, v - reach);
    const GridCells::Cell high = cellOf(u + reach, v + reach);
    for (std::int64_t i = low.i; i <= high.i; ++i)
        for (std::int64_t j = low.j; j <= high.j; ++j) {
            // The points of a chain are laid in order, the first one longest ago: when it is
            // too recent, all are.
            std::uint32_t first = None;
            const std::uint32_t chain = m_cells->chainOf({i, j}, first);
            if (chain == None || m_points[first].path > behind) continue;
            if (nearChain(chain, u, v, du, dv, behind)) return true;
        }
    return false;
}

// The points waiting, then (u, v), the one looked at. Placed one by one, each as it would have
// been when it came: a point that cannot be placed ends the watch there.
TrailReturn BranchTrail::placeWaiting(double u, double v) {
    const std::size_t waiting = m_waitingCount;
    m_waitingCount = 0;
    for (std::size_t k = 0; k < waiting; ++k) {
        place(m_waiting[k].u, m_waiting[k].v);
        if (!m_watching) return TrailReturn::None;
    }
    return place(u, v);
}

// (u, v): the point in the normalised plane, from the branch's first point.
TrailReturn BranchTrail::place(double u, double v) {
    if (!(std::fabs(u) < m_farthest) || !(std::fabs(v) < m_farthest)) {
        m_watching = false;
        return TrailReturn::None;
    }
    const Point& previous = m_points.back();
    const double du = u - previous.u;
    const double dv = v - previous.v;
    const double path = m_path + std::sqrt(du * du + dv * dv);
    // Only every LookEvery-th point is looked at; until the path is SettleBehind steps long no
    // point of the trail is old enough.
    bool settled = false;
    if (m_points.size() % LookEvery == 0 && path >= SettleBehind * m_step) {
        const bool back = backOnTrail(u, v, du, dv, path);
        if (back && !m_previousBack) m_backAtStart = backAtStart(u, v, du, dv, path);
        settled = back && m_previousBack;
        m_previousBack = back;
    }
    m_path = path;
    try {
        insert(u, v, path);
    } catch (const std::bad_alloc&) {
        m_watching = false;
    }
    if (!settled) return TrailReturn::None;
    return m_backAtStart ? TrailReturn::Closed : TrailReturn::Settled;
}

} // namespace drovan
