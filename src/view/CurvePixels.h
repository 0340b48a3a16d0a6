// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "view/PlotView.h"

#include <cmath>
#include <cstdint>

namespace drovan {

/// The pixels of world points, each the one `PlotView::screenX` and `screenY` give, for the
/// many points of a curve: a product with the pixels a unit spans (the pixel extent times the
/// reciprocal of the amplitude) in place of the product and quotient, truncated in double.
/// Below 2^31 the extended roundings move the value by less than 2^-29 of a pixel and the
/// rounding to double by at most 2^-22, less than the margin kept from the nearest integer:
/// the truncation is then the same. Only a value within the margin of an integer (or out of
/// that range, or undefined) gets the exact transform. The view must not change while the
/// mapping is in use.
class CurvePixels {
  public:
    explicit CurvePixels(const PlotView& view)
        : m_view(view), m_originX(view.originX), m_originY(view.originY), m_centreX(view.centreX),
          m_centreY(view.centreY), m_scaleX(view.pixelsX * (1 / view.amplitudeX)),
          m_scaleY(view.pixelsY * (1 / view.amplitudeY)),
          // A reciprocal below the normal range has lost relative precision.
          m_usable(view.amplitudeX < 0x1p16000L && view.amplitudeY < 0x1p16000L) {}

    /// screenX(x) in `pixel`; false when the exact transform was needed.
    bool x(long double x, std::int32_t& pixel) const {
        // The origin is an integer, loaded as one.
        if (truncated(static_cast<long double>(m_originX) + (x - m_centreX) * m_scaleX, pixel)) return true;
        pixel = m_view.screenX(x);
        return false;
    }
    /// screenY(y) in `pixel`; false when the exact transform was needed.
    bool y(long double y, std::int32_t& pixel) const {
        if (truncated(static_cast<long double>(m_originY) - (y - m_centreY) * m_scaleY, pixel)) return true;
        pixel = m_view.screenY(y);
        return false;
    }

  private:
    bool truncated(long double v, std::int32_t& pixel) const {
        constexpr double margin = 0x1p-20;
        const double rounded = static_cast<double>(v);
        if (!(m_usable && rounded > -2147483000.0 && rounded < 2147483000.0)) return false;
        const auto whole = static_cast<std::int32_t>(rounded);
        const double fraction = std::fabs(rounded - whole);
        if (!(fraction > margin && fraction < 1 - margin)) return false;
        pixel = whole;
        return true;
    }

    const PlotView& m_view;
    const std::int32_t m_originX, m_originY;
    const long double m_centreX, m_centreY, m_scaleX, m_scaleY;
    const bool m_usable;
};

} // namespace drovan
