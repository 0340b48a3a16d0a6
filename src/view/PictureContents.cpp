// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/PictureContents.h"

#include "functions/FunctionDef.h"

#include <algorithm>
#include <cstring>

namespace drovan {

namespace {

// Only the 10 bytes of an extended real: the rest of its object is padding. Bytes and not
// values are compared, so that 0 and -0 or two NaNs never pass for each other.
constexpr std::size_t RealBytes = 10;

} // namespace

PictureContents PictureContents::of(const PlotView& view, const FunctionList& functions, int width,
                                    int height) {
    PictureContents contents;
    const long double reals[] = {view.amplitudeX, view.amplitudeY, view.pixelsX, view.pixelsY, view.centreX,
                                 view.centreY,    view.axesX,      view.axesY,   view.scaleX,  view.scaleY};
    static_assert(sizeof reals / sizeof reals[0] * RealBytes == std::tuple_size_v<decltype(contents.reals)>);
    for (std::size_t i = 0; i < std::size(reals); ++i)
        std::memcpy(contents.reals.data() + i * RealBytes, &reals[i], RealBytes);
    contents.originX = view.originX;
    contents.originY = view.originY;
    contents.width = width;
    contents.height = height;
    contents.background = view.backgroundBrush;
    contents.axesPen = view.axesPen;
    forEachDrawnCurve(functions, [&](const FunctionDef& function, const CurveRecord& curve) {
        contents.curves.push_back({curve.serial(), curve.size(), function.pen, curve.dashed});
    });
    return contents;
}

bool PictureContents::extends(const PictureContents& earlier) const {
    return reals == earlier.reals && originX == earlier.originX && originY == earlier.originY &&
           width == earlier.width && height == earlier.height && background == earlier.background &&
           axesPen == earlier.axesPen && curves.size() >= earlier.curves.size() &&
           std::equal(earlier.curves.begin(), earlier.curves.end(), curves.begin());
}

void drawCurvesAfter(const PlotView& view, DrawingSurface& surface, const FunctionList& functions,
                     std::size_t skipped) {
    std::size_t index = 0;
    forEachDrawnCurve(functions, [&](const FunctionDef& function, const CurveRecord& curve) {
        if (index++ >= skipped) view.drawCurve(surface, curve, function.pen);
    });
}

} // namespace drovan
