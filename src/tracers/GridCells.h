// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "view/PlotView.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace drovan {

/// The cells of the view's normalised plane (u = x / Ax, v = y / Ay) that a point index keeps
/// its points by: an open-addressing table from each occupied cell to the last point linked
/// into it, the chain of the points kept apart (too far out for their cell to be sure), and
/// the range of the occupied cells. The index stores its points with a `next` number each;
/// `link` gives the number of the point linked before into the same chain.
class GridCells {
  public:
    static constexpr std::uint32_t None = UINT32_MAX;

    struct Cell {
        std::int64_t i, j;
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    /// `cellSize`: the width of a cell in the normalised plane. `reach`: the largest
    /// normalised coordinate whose cell is used; a point beyond it goes to the far chain.
    GridCells(const PlotView& view, long double cellSize, long double reach);

    /// The cell of (x, y); false for a point beyond the reach (or with no cell size).
    bool cellOf(long double x, long double y, Cell& cell) const;
    /// Forgets every point linked; the table keeps its room.
    void clear();
    /// Links the point numbered `index` at (x, y) into the chain of its cell, or into the far
    /// chain; returns what the point's `next` must hold.
    std::uint32_t link(long double x, long double y, std::uint32_t index);
    /// Links the point numbered `index` into the chain of a cell its index numbers itself
    /// (`cellOf` is then not used); returns what the point's `next` must hold.
    std::uint32_t link(const Cell& cell, std::uint32_t index) {
        // A point in the cell of the point linked before it (most of a curve's are) finds its
        // slot without a look into the table. The table only grows before a new cell needs
        // room.
        if (m_lastSlot != NoSlot && m_slots[m_lastSlot].cell == cell) {
            Slot& slot = m_slots[m_lastSlot];
            const std::uint32_t next = slot.last;
            slot.last = index;
            return next;
        }
        return linkAnew(cell, index);
    }
    /// The last point linked into the cell, None for an empty cell.
    std::uint32_t chainOf(const Cell& cell) const { return m_slots[slotOf(cell)].last; }
    /// The same, and in `first` the first point linked into the cell (the end of its chain).
    std::uint32_t chainOf(const Cell& cell, std::uint32_t& first) const {
        const Slot& slot = m_slots[slotOf(cell)];
        first = slot.first;
        return slot.last;
    }
    /// The last point of the far chain, None when there is none.
    std::uint32_t farChain() const { return m_lastFar; }
    std::size_t usedCells() const { return m_usedSlots; }
    /// The lowest and highest cell numbers occupied (meaningful once a cell is used).
    const Cell& low() const { return m_low; }
    const Cell& high() const { return m_high; }
    long double cellSize() const { return m_cellSize; }
    const PlotView& view() const { return m_view; }

  private:
    /// A slot of the table: the cell and its last point.
    struct Slot {
        Cell cell;
        std::uint32_t last = None;
        std::uint32_t first = None;
    };

    std::size_t slotOf(const Cell& cell) const;
    std::uint32_t linkAnew(const Cell& cell, std::uint32_t index);
    void grow();

    static constexpr std::size_t NoSlot = SIZE_MAX;

    const PlotView& m_view;
    const long double m_cellSize;
    const long double m_reach;
    std::vector<Slot> m_slots;
    std::size_t m_usedSlots = 0;
    std::uint32_t m_lastFar = None;
    // The slot of the cell linked into last, NoSlot when none is (or the table has grown).
    std::size_t m_lastSlot = NoSlot;
    Cell m_low{0, 0};
    Cell m_high{-1, -1};
};

} // namespace drovan
