// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/PictureContents.h"

#include "functions/FunctionDef.h"

#include <algorithm>

namespace drovan {

// Records what a picture is painted from, tells whether a later one only adds curves on top, and
// draws just those. Recording and drawing both walk forEachDrawnCurve, so a position in `curves`
// is also a count drawCurvesAfter can skip.
PictureContents PictureContents::of(const PlotView& view, const FunctionList& functions, int width,
                                    int height) {
    PictureContents contents;
    contents.parameters = view.parameters();
    contents.pixelsX = view.pixelsX;
    contents.pixelsY = view.pixelsY;
    contents.originX = view.originX;
    contents.originY = view.originY;
    contents.width = width;
    contents.height = height;
    forEachDrawnCurve(functions, [&](const FunctionDef& function, const CurveRecord& curve) {
        contents.curves.push_back({curve.serial(), curve.size(), function.pen, curve.dashed});
    });
    return contents;
}

// The size test must precede std::equal, which would read past the end of a shorter `curves`.
// Earlier {A, C} against {A, B, C} fails at the second place, as B belongs under C.
bool PictureContents::extends(const PictureContents& earlier) const {
    // A NaN never matches: such a picture is drawn whole.
    return parameters == earlier.parameters && pixelsX == earlier.pixelsX && pixelsY == earlier.pixelsY &&
           originX == earlier.originX && originY == earlier.originY && width == earlier.width &&
           height == earlier.height && curves.size() >= earlier.curves.size() &&
           std::equal(earlier.curves.begin(), earlier.curves.end(), curves.begin());
}

void drawCurvesAfter(const PlotView& view, DrawingSurface& surface, const FunctionList& functions,
                     std::size_t skipped) {
    std::size_t index = 0;
    forEachDrawnCurve(functions, [&](const FunctionDef& function, const CurveRecord& curve) {
        // The index advances for skipped curves too: with 2 skipped of 3, only the last is drawn.
        if (index++ >= skipped) view.drawCurve(surface, curve, function.pen);
    });
}

} // namespace drovan
