// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "functions/FunctionDef.h"
#include "platform/Colour.h"
#include "view/PlotView.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace drovan {

/// Everything PlotView::drawPicture reads, in a form that tells two pictures apart: the view's
/// saved parameters and what the client area gave it, the size of the surface, and each stored
/// curve it draws (of a visible function, not empty) in drawing order, known by its serial and
/// size, with its pen. Two equal contents paint the same pixels.
struct PictureContents {
    struct DrawnCurve {
        std::uint64_t serial;
        std::size_t size;
        Pen pen;
        bool dashed;
        friend bool operator==(const DrawnCurve&, const DrawnCurve&) = default;
    };

    ViewParameters parameters;
    long double pixelsX = 0, pixelsY = 0;
    std::int32_t originX = 0, originY = 0;
    int width = 0, height = 0;
    std::vector<DrawnCurve> curves;

    static PictureContents of(const PlotView& view, const FunctionList& functions, int width, int height);

    /// True when the picture of this is the picture of `earlier` with curves drawn over it:
    /// the same view and size, and the curves of `earlier` are the first curves of this.
    bool extends(const PictureContents& earlier) const;
};

/// Calls drawn(function, curve) for each curve drawPicture draws (of a visible function, not
/// empty), in its order.
template <typename Drawn> void forEachDrawnCurve(const FunctionList& functions, Drawn drawn) {
    for (int i = 1; i < functions.count(); ++i) {
        const FunctionDef& function = functions[i];
        if (function.visible == 0) continue;
        for (const auto& curve : function.curves)
            if (!curve->empty()) drawn(function, *curve);
    }
}

/// Draws the curves drawPicture draws after its first `skipped` curves (counted as in
/// PictureContents::curves), in the same order and with the same pens.
void drawCurvesAfter(const PlotView& view, DrawingSurface& surface, const FunctionList& functions,
                     std::size_t skipped);

} // namespace drovan
