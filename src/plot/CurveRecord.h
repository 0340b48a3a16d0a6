// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <deque>

namespace drovan {

struct CurvePoint {
    long double x;
    long double y;
    /// Curvilinear abscissa or time, as the tracer that stored the point defines it.
    long double param;
};

/// One stored curve: its points in the order in which the curve is drawn. The points live in
/// blocks rather than one allocation each (48 bytes a point instead of about 80), with
/// constant-time prepend and append.
class CurveRecord {
public:
    CurveRecord() = default;
    CurveRecord(const CurveRecord&) = default;
    CurveRecord& operator=(const CurveRecord&) = default;
    CurveRecord(CurveRecord&&) noexcept = default;
    CurveRecord& operator=(CurveRecord&&) noexcept = default;

    void prependPoint(long double x, long double y, long double param) { m_points.push_front({x, y, param}); }
    void appendPoint(long double x, long double y, long double param) { m_points.push_back({x, y, param}); }
    void freePoints() { m_points.clear(); m_points.shrink_to_fit(); }

    bool empty() const { return m_points.empty(); }
    std::size_t size() const { return m_points.size(); }
    /// The first point; the record must not be empty.
    const CurvePoint& head() const { return m_points.front(); }
    const CurvePoint& last() const { return m_points.back(); }
    const CurvePoint& operator[](std::size_t i) const { return m_points[i]; }

    auto begin() const { return m_points.begin(); }
    auto end() const { return m_points.end(); }

private:
    std::deque<CurvePoint> m_points;
};

/// A deep copy of the record's points, in the same order.
inline CurveRecord copyPoints(const CurveRecord& record) { return record; }

} // namespace drovan
