// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Colour.h"
#include "platform/DrawingSurface.h"

#include <functional>
#include <optional>

namespace drovan {

/// The colour preview of the Axes and Pen color dialogs: the background colour crossed by
/// one diagonal stroke of the pen.
class ColourControl {
  public:
    /// Called by refresh: the widget showing the control repaints it.
    std::function<void()> onRefresh;

    void setColour(Rgb colour) { m_brush = Brush{colour}; }
    void setBrushFrom(const Brush& brush) { m_brush = Brush{brush.colour}; }
    void setPenFrom(const Pen& pen) { m_pen = Pen{pen.colour, pen.width}; }
    void refresh() {
        if (onRefresh) onRefresh();
    }

    const Brush& brush() const { return m_brush; }
    const std::optional<Pen>& pen() const { return m_pen; }

    /// Paints the area [left, right) × [top, bottom): the brush with a black outline, then
    /// the diagonal from its top-left to its bottom-right corner with the pen.
    void paint(DrawingSurface& surface, int left, int top, int right, int bottom) const;

  private:
    Brush m_brush{{0, 0, 0}};
    std::optional<Pen> m_pen;
};

} // namespace drovan
