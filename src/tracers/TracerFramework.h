// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves/CurveVector.h"
#include "tracers/TracerState.h"
#include "view/PlotView.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

namespace drovan {

/// Squared length of (dx, dy) in the view's normalised metric (one amplitude is 1).
inline long double normalisedSquare(const PlotView& view, long double dx, long double dy) {
    const long double nx = dx / view.amplitudeX;
    const long double ny = dy / view.amplitudeY;
    return nx * nx + ny * ny;
}

/// Whether some point of the curve lies within `limit` of (x, y) in the normalised metric.
bool nearOwnCurve(const PlotView& view, const CurveRecord& curve, long double x, long double y,
                  long double limit);

/// 0 as soon as a point of the family curves lies within `limit` of (x, y); otherwise the
/// normalised distance to the nearest of them (1E+1000 when there is none).
long double distanceToFamilyCurves(const PlotView& view, const CurveVector& familyCurves, long double x,
                                   long double y, long double limit);

/// Whether (x, y) came back within step / 2 of the start point (x0, y0).
inline bool nearStartPoint(const PlotView& view, long double x0, long double y0, long double x, long double y,
                           long double step) {
    return normalisedSquare(view, x - x0, y - y0) <= step * step / 4;
}

/// nearStartPoint for one start point and step, with a cheap rejection first: a point more
/// than one step away along either axis (in the normalised metric) is never within half a
/// step, so only the points inside that box take the two divisions of the exact test. Every
/// answer is nearStartPoint's: the box is used only where its corners and the square of the
/// step are normal numbers, so that no rounding can bring a point outside it within reach.
///
/// Before the box, the test can look at the point's pixel (screenX and screenY of it): a
/// point whose pixel is as many pixels from the start point's as a step spans, and three more,
/// lies outside the box. The pixels are the transform's, rounded a few times in extended
/// precision and truncated, and no farther apart than the points' exact places on the screen
/// and one pixel more; the rounding of a step's pixels is covered by a relative margin.
class NearStartTest {
  public:
    NearStartTest(const PlotView& view, long double x0, long double y0, long double step)
        : m_view(view), m_x0(x0), m_y0(y0), m_step(step), m_reachX(reach(view.amplitudeX, step)),
          m_reachY(reach(view.amplitudeY, step)), m_pixelX0(view.screenX(x0)), m_pixelY0(view.screenY(y0)),
          m_pixelReachX(pixelReach(view, view.pixelsX, step, m_reachX)),
          m_pixelReachY(pixelReach(view, view.pixelsY, step, m_reachY)) {}

    bool operator()(long double x, long double y) const {
        if (std::fabs(x - m_x0) > m_reachX || std::fabs(y - m_y0) > m_reachY) return false;
        return nearStartPoint(m_view, m_x0, m_y0, x, y, m_step);
    }
    /// The same answer for (x, y) on the pixel (px, py).
    bool operator()(long double x, long double y, std::int32_t px, std::int32_t py) const {
        if (std::abs(std::int64_t{px} - m_pixelX0) >= m_pixelReachX ||
            std::abs(std::int64_t{py} - m_pixelY0) >= m_pixelReachY)
            return false;
        return (*this)(x, y);
    }

  private:
    static long double reach(long double amplitude, long double step) {
        constexpr long double Infinity = std::numeric_limits<long double>::infinity();
        const long double least = std::numeric_limits<long double>::min();
        const long double r = amplitude * step;
        return std::isfinite(r) && r >= least && step * step / 4 >= least ? r : Infinity;
    }
    // The pixels a step of the box spans, and three; no limit where the box is not used or the
    // transform is not an ordinary one (its amplitudes so small that a difference of
    // coordinates may lose its relative precision).
    static std::int64_t pixelReach(const PlotView& view, long double pixels, long double step,
                                   long double reach) {
        constexpr std::int64_t None = std::numeric_limits<std::int64_t>::max();
        const auto ordinary = [](long double amplitude) {
            return amplitude >= 0x1p-16000L && amplitude < 0x1p16000L;
        };
        if (!std::isfinite(reach) || !ordinary(view.amplitudeX) || !ordinary(view.amplitudeY) ||
            !std::isfinite(view.centreX) || !std::isfinite(view.centreY) || !(view.pixelsX > 0) ||
            !(view.pixelsY > 0) || !std::isfinite(pixels))
            return None;
        const long double spanned = step * pixels;
        if (!(spanned >= 0 && spanned < 1e15L)) return None;
        return static_cast<std::int64_t>(spanned * (1 + 0x1p-50L)) + 3;
    }

    const PlotView& m_view;
    const long double m_x0, m_y0, m_step, m_reachX, m_reachY;
    const std::int64_t m_pixelX0, m_pixelY0, m_pixelReachX, m_pixelReachY;
};

/// Which coordinate a point tracer's interval applies to.
enum class IntervalAxis { X, Y, None };

/// A rectangle a tracing stays within.
struct ScanBounds {
    long double minX = 0;
    long double maxX = 0;
    long double minY = 0;
    long double maxY = 0;
};

/// The scan bounds of a point tracer, set into the state: the view, narrowed by a defined
/// interval end on its axis; bounds the caller gives are kept except where an interval end is
/// defined.
void setPointScanBounds(const PlotView& view, TracerState& state, IntervalAxis axis, long double intervalFrom,
                        long double intervalTo, const std::optional<ScanBounds>& preset = std::nullopt);

/// Whether (x, y) is outside the open scan rectangle.
inline bool outsideScanBounds(const TracerState& state, long double x, long double y) {
    return x >= state.scanMaxX || x <= state.scanMinX || y >= state.scanMaxY || y <= state.scanMinY;
}

} // namespace drovan
