// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ColourControl.h"

namespace drovan {

// Fills a rectangle with the brush inside a black outline, then draws the pen's diagonal over it,
// or stops there while no pen is set.
void ColourControl::paint(DrawingSurface& surface, int left, int top, int right, int bottom) const {
    surface.setRasterOp(RasterOp::Copy);
    surface.setBrush(m_brush);
    surface.setPen(Pen{{0, 0, 0}, 1});
    surface.rectangle(left, top, right, bottom);
    if (!m_pen) return;
    surface.setPen(*m_pen);
    surface.moveTo(left, top);
    surface.lineTo(right, bottom);
}

} // namespace drovan
