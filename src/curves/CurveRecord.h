// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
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
        if (this != &other) m_points = other.empty() ? nullptr : std::make_unique<Points>(other.m_points->points);
        return *this;
    }
    CurveRecord(CurveRecord&&) noexcept = default;
    CurveRecord& operator=(CurveRecord&&) noexcept = default;

    void prependPoint(long double x, long double y, long double param) { points().push_front({x, y, param}); }
    void appendPoint(long double x, long double y, long double param) { points().push_back({x, y, param}); }
    void freePoints() { m_points.reset(); }

    bool empty() const { return !m_points || m_points->points.empty(); }
    std::size_t size() const { return m_points ? m_points->points.size() : 0; }
    /// The first point; the record must not be empty.
    const CurvePoint& head() const { return m_points->points.front(); }
    const CurvePoint& last() const { return m_points->points.back(); }
    const CurvePoint& operator[](std::size_t i) const { return m_points->points[i]; }

    auto begin() const { return m_points ? m_points->points.cbegin() : noPoints().cbegin(); }
    auto end() const { return m_points ? m_points->points.cend() : noPoints().cend(); }

    /// Tells apart the point sequences this process has stored: a sequence gets a new serial
    /// when its first point is stored or it is copied, and then only grows at its ends until
    /// it is freed. Equal serial and size therefore mean the same points, which lets a picture
    /// know what it already shows. 0 for an empty record.
    std::uint64_t serial() const { return m_points ? m_points->serial : 0; }

private:
    using Deque = std::deque<CurvePoint>;
    struct Points {
        explicit Points(Deque copied = {}) : points(std::move(copied)) {}
        Deque points;
        // Identities, not state: no two sequences may share one, whatever owns them.
        std::uint64_t serial = [] {
            static std::atomic<std::uint64_t> next{1};
            return next.fetch_add(1, std::memory_order_relaxed);
        }();
    };
    Deque& points() {
        if (!m_points) m_points = std::make_unique<Points>();
        return m_points->points;
    }
    static const Deque& noPoints() {
        static const Deque none;
        return none;
    }
    std::unique_ptr<Points> m_points;
};

/// A deep copy of the record's points, in the same order.
inline CurveRecord copyPoints(const CurveRecord& record) { return record; }

} // namespace drovan
