// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <deque>
#include <memory>

namespace drovan {

struct CurvePoint {
    long double x;
    long double y;
    /// Curvilinear abscissa or time, as the tracer that stored the point defines it.
    long double param;
};

/// One stored curve: its points in the order in which the curve is drawn. The points live in
/// blocks rather than one allocation each (about 50 bytes a point instead of about 80), with
/// constant-time prepend and append. An empty record allocates nothing, so that a file full
/// of empty curves costs no more memory than its size.
class CurveRecord {
public:
    CurveRecord() = default;
    CurveRecord(const CurveRecord& other) { *this = other; }
    CurveRecord& operator=(const CurveRecord& other) {
        if (this != &other) m_points = other.empty() ? nullptr : std::make_unique<Points>(*other.m_points);
        return *this;
    }
    CurveRecord(CurveRecord&&) noexcept = default;
    CurveRecord& operator=(CurveRecord&&) noexcept = default;

    void prependPoint(long double x, long double y, long double param) { points().push_front({x, y, param}); }
    void appendPoint(long double x, long double y, long double param) { points().push_back({x, y, param}); }
    void freePoints() { m_points.reset(); }

    bool empty() const { return !m_points || m_points->empty(); }
    std::size_t size() const { return m_points ? m_points->size() : 0; }
    /// The first point; the record must not be empty.
    const CurvePoint& head() const { return m_points->front(); }
    const CurvePoint& last() const { return m_points->back(); }
    const CurvePoint& operator[](std::size_t i) const { return (*m_points)[i]; }

    auto begin() const { return m_points ? m_points->cbegin() : noPoints().cbegin(); }
    auto end() const { return m_points ? m_points->cend() : noPoints().cend(); }

private:
    using Points = std::deque<CurvePoint>;
    Points& points() {
        if (!m_points) m_points = std::make_unique<Points>();
        return *m_points;
    }
    static const Points& noPoints() {
        static const Points none;
        return none;
    }
    std::unique_ptr<Points> m_points;
};

/// A deep copy of the record's points, in the same order.
inline CurveRecord copyPoints(const CurveRecord& record) { return record; }

} // namespace drovan
