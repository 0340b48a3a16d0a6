// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves/CurveRecord.h"
#include "curves/CurveVector.h"
#include "tracers/GridCells.h"
#include "tracers/TracerState.h"
#include "view/PlotView.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace drovan {

/// The points of the family curves of an overview, kept by cells of the view's normalised
/// plane, so that the proximity tests of families and of the tracers in family mode look at
/// a few cells instead of every stored point. It answers exactly as the plain scans of
/// `nearOwnCurve` over the curves and `distanceToFamilyCurves` on the same points.
///
/// Curves are numbered in the order they are added, as their places in `familyCurves`; a
/// curve taken out of `familyCurves` for a while is switched off and on again.
class FamilyCurveIndex {
  public:
    /// `cellSize`: the width of a cell in the normalised plane; queries are cheapest with
    /// limits of about half of it.
    FamilyCurveIndex(const PlotView& view, long double cellSize);

    /// Adds the points of the curve as the next curve number.
    void add(const CurveRecord& curve);
    /// Whether the points of that curve take part in the queries.
    void setActive(std::size_t curve, bool active);
    std::size_t curveCount() const { return m_active.size(); }
    /// The points the index has room for without growing its storage.
    std::size_t pointCapacity() const { return m_points.capacity(); }

    /// Whether some point of an active curve lies within `limit` of (x, y).
    bool near(long double x, long double y, long double limit) const;
    /// 0 when some point of an active curve lies within `limit` of (x, y); otherwise the
    /// normalised distance to the nearest one, as `distanceToFamilyCurves` gives it.
    long double distance(long double x, long double y, long double limit) const;

  private:
    static constexpr std::uint32_t None = GridCells::None;
    using Cell = GridCells::Cell;

    struct Point {
        long double x, y;
        std::uint32_t curve;
        /// The next point of the same cell (or of the far points), None at the end.
        std::uint32_t next;
    };

    // Examines a chain: true as soon as a point is within the limit, else lowers `best`.
    bool scanChain(std::uint32_t first, long double x, long double y, long double limitSquare,
                   long double& best) const;
    bool scanAll(long double x, long double y, long double limitSquare, long double& best) const;

    const PlotView& m_view;
    std::vector<Point> m_points;
    std::vector<bool> m_active;
    // Beyond their reach the rounding of a cell could exceed a 64th of a cell: such points
    // are kept apart and always examined.
    GridCells m_cells;
};

/// Whether some point of the family curves lies within `limit` of (x, y): through the
/// index when the state has one, else by scanning every point.
bool nearFamilyCurves(const PlotView& view, const TracerState& state, long double x, long double y,
                      long double limit);
/// `distanceToFamilyCurves` of the state's family curves, through the index when it has one.
long double familyCurvesDistance(const PlotView& view, const TracerState& state, long double x, long double y,
                                 long double limit);

/// Appends the curve at the end of the state's family curves, and to its index when it has one.
void appendFamilyCurve(TracerState& state, std::unique_ptr<CurveRecord> curve);

} // namespace drovan
