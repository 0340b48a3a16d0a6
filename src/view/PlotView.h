// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves/CurveRecord.h"
#include "expr/VariableCells.h"
#include "platform/Colour.h"
#include "platform/DrawingSurface.h"

#include <cstdint>
#include <string>

namespace drovan {

struct FunctionDef;
template <typename T> class PointerVector;
using FunctionList = PointerVector<FunctionDef>;

/// Client x below this is the control panel.
inline constexpr int PANEL_WIDTH = 180;
/// Client y below this (right of the panel) is the status line.
inline constexpr int STATUS_HEIGHT = 20;

enum AdjustMode : std::uint8_t {
    NonUniform = 0,
    MinimalAmplitude = 1,
    MaximalAmplitude = 2,
};

/// What a function file keeps of the view, and what Open gives it back: the zoom and axes
/// parameters and the colours. One value, so that whatever compares or copies them (the file,
/// a merge, the kept picture) sees every field.
struct ViewParameters {
    long double amplitudeX = 4;
    long double amplitudeY = 4;
    long double centreX = 0;
    long double centreY = 0;
    long double axesX = 0;
    long double axesY = 0;
    long double scaleX = 1;
    long double scaleY = 1;
    Brush backgroundBrush{{0, 0, 0}};
    Pen axesPen{{255, 255, 0}, 1};

    friend bool operator==(const ViewParameters&, const ViewParameters&) = default;
    /// The same zoom: amplitudes and centre.
    bool sameZoom(const ViewParameters& other) const {
        return amplitudeX == other.amplitudeX && amplitudeY == other.amplitudeY && centreX == other.centreX &&
               centreY == other.centreY;
    }
};

/// How the plane of the functions maps onto the plot area, and how the axes look: the saved
/// parameters, and what the client area's size gives them.
struct PlotView : ViewParameters {
    long double pixelsX = 1;
    long double pixelsY = 1;
    std::int32_t originX = PANEL_WIDTH + 1;
    std::int32_t originY = STATUS_HEIGHT + 1;
    AdjustMode adjustMode = MinimalAmplitude;

    ViewParameters& parameters() { return *this; }
    const ViewParameters& parameters() const { return *this; }

    long double worldX(std::int32_t px) const;
    long double worldY(std::int32_t py) const;
    std::int32_t screenX(long double x) const;
    std::int32_t screenY(long double y) const;

    /// Continues a polyline to the world point; a point over the panel or the status line
    /// only moves, which breaks the line there.
    void lineToWorld(DrawingSurface& surface, long double x, long double y) const;
    /// XOR cross of 10 pixels; drawing it twice restores the picture. The caller has
    /// selected axesPen.
    void drawMarker(DrawingSurface& surface, long double x, long double y) const;
    void drawCurve(DrawingSurface& surface, const CurveRecord& record, const Pen& pen) const;
    void drawFunctionCurves(DrawingSurface& surface, const FunctionDef& function) const;

    /// Origin and pixel extents for a client area of that size (the part of resizeView
    /// after the new back buffer exists).
    void fitToClient(int width, int height);
    /// Background, axes, ticks and the stored curves of every function but the template,
    /// into the back buffer (redrawPicture without the cursor).
    void drawPicture(DrawingSurface& backBuffer, const FunctionList& functions) const;
    /// The first part of drawPicture: background, axes and ticks.
    void drawBackground(DrawingSurface& backBuffer) const;
    /// The last part of drawPicture: the stored curves of every function but the template.
    void drawStoredCurves(DrawingSurface& backBuffer, const FunctionList& functions) const;

    long double radiusMin() const;
    long double radiusMax() const;
};

/// floor(log10|v|) truncated to an integer.
std::int16_t exponent10(long double v);
/// Digits after the point for a coordinate near centre on a range of that width.
int displayPrecision(long double centre, long double range);

struct CoordinateTexts {
    std::string x, y, r, a;
};
/// The four lines of the coordinates display; writes cellR, and cellA unless the point is
/// the origin.
CoordinateTexts formatCoordinates(const PlotView& view, long double x, long double y, VariableCells& cells);

} // namespace drovan
