// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>

namespace drovan {

/// The smallest and largest x and y of some stored points (NaN coordinates left out).
struct PointBox {
    long double minX, maxX, minY, maxY;
};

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

    void prependPoint(long double x, long double y, long double param) {
        Points& stored = storage();
        const std::int64_t slot = stored.frontSlot - 1;
        stored.boxAt(slot, x, y);
        stored.points.push_front({x, y, param});
        stored.frontSlot = slot;
    }
    void appendPoint(long double x, long double y, long double param) {
        Points& stored = storage();
        stored.boxAt(stored.frontSlot + static_cast<std::int64_t>(stored.points.size()), x, y);
        stored.points.push_back({x, y, param});
    }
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

    /// Consecutive points share a box of about BoxPoints; a search for the nearest point
    /// looks at the points of a block only when its box can hold a nearer one.
    static constexpr std::int64_t BoxPoints = 64;
    /// The points in order, block by block: visit(point) for each point of each block for
    /// which wanted(box) is true; wanted sees the blocks in order, after the points before.
    template <typename Wanted, typename Visit>
    void scanBlocks(Wanted wanted, Visit visit) const {
        if (empty()) return;
        const Points& stored = *m_points;
        const std::int64_t front = stored.frontSlot;
        const std::int64_t back = front + static_cast<std::int64_t>(stored.points.size());
        for (std::size_t b = 0; b < stored.boxes.size(); ++b) {
            const std::int64_t blockStart = (stored.firstBlock + static_cast<std::int64_t>(b)) * BoxPoints;
            const std::int64_t from = std::max(front, blockStart);
            const std::int64_t to = std::min(back, blockStart + BoxPoints);
            if (from >= to || !wanted(stored.boxes[b])) continue;
            for (std::int64_t slot = from; slot < to; ++slot)
                visit(stored.points[static_cast<std::size_t>(slot - front)]);
        }
    }

private:
    using Deque = std::deque<CurvePoint>;
    static std::int64_t blockOf(std::int64_t slot) {
        return slot >= 0 ? slot / BoxPoints : -((-slot + BoxPoints - 1) / BoxPoints);
    }
    struct Points {
        Points() = default;
        Points(const Points& other)
            : points(other.points), boxes(other.boxes), frontSlot(other.frontSlot), firstBlock(other.firstBlock) {}
        Deque points;
        // The box of the points of each block of BoxPoints slots; a prepended point takes the
        // slot before the head's, so blocks keep their points whatever the end they grow at.
        std::deque<PointBox> boxes;
        std::int64_t frontSlot = 0;
        std::int64_t firstBlock = 0;
        // Widens the box of the block of that slot (made when new) by the point; a box may be
        // wider than its points (a point that found no memory), never narrower.
        void boxAt(std::int64_t slot, long double x, long double y) {
            const std::int64_t block = blockOf(slot);
            constexpr long double inf = std::numeric_limits<long double>::infinity();
            if (boxes.empty()) {
                boxes.push_back({inf, -inf, inf, -inf});
                firstBlock = block;
            } else if (block < firstBlock) {
                boxes.push_front({inf, -inf, inf, -inf});
                firstBlock = block;
            } else if (block - firstBlock == static_cast<std::int64_t>(boxes.size())) {
                boxes.push_back({inf, -inf, inf, -inf});
            }
            PointBox& box = boxes[static_cast<std::size_t>(block - firstBlock)];
            if (x < box.minX) box.minX = x;
            if (x > box.maxX) box.maxX = x;
            if (y < box.minY) box.minY = y;
            if (y > box.maxY) box.maxY = y;
        }
        // Identities, not state: no two sequences may share one, whatever owns them.
        std::uint64_t serial = [] {
            static std::atomic<std::uint64_t> next{1};
            return next.fetch_add(1, std::memory_order_relaxed);
        }();
    };
    Points& storage() {
        if (!m_points) m_points = std::make_unique<Points>();
        return *m_points;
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
