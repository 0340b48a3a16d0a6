// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DrawingSurface.h"
#include "view/PlotView.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

/// One number of the scale: its value written at its place on an axis.
struct ScaleLabel {
    /// The pixel of the value on its axis.
    int atX = 0;
    int atY = 0;
    /// The top left pixel of the text.
    int textX = 0;
    int textY = 0;
    std::string text;
    bool onXAxis = true;
    /// The value written; its place is the tick of the smooth view.
    long double value = 0;
};

/// How large the labels' texts are: the pixel font of the drawing surfaces, or the system's
/// UI font of the smooth view.
struct LabelMetrics {
    std::function<int(std::string_view)> width = [](std::string_view text) { return textWidth(text); };
    int height = TextCellHeight;
};

/// The numbers along both axes of the plot area of a client area of that size: values on a
/// 1-2-5 sequence spaced so that their texts never touch, written with as many digits as the
/// spacing needs, each above the horizontal axis or left of the vertical one (at the edge of
/// the plot area when the axis is out of view). The number of the crossing stands left of the
/// vertical axis, clear of it. A value whose place lies off the plot area is left out.
/// `onPictureTicks` puts them on the back buffer's own ticks instead (the view centre plus
/// whole multiples of the scale, every 1, 2 or 5 times a power of ten of them), written with
/// the digits the centre and the scale need.
std::vector<ScaleLabel> scaleLabels(const PlotView& view, int clientWidth, int clientHeight,
                                    const LabelMetrics& metrics = {}, bool onPictureTicks = false);
/// The labels on the back buffer's ticks, each with a short tick on its own, in the axes
/// pen's colour; the window shows them over the exact picture, so the back buffer and the
/// bitmap export never hold them.
void drawScaleLabels(DrawingSurface& surface, const PlotView& view, int clientWidth, int clientHeight);

} // namespace drovan
