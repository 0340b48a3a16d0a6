// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <vector>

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

/// One stored curve: its points in the order in which the curve is drawn, with constant-time
/// prepend and append. Points are packed as the 10 bytes of each of their three extended reals
/// (30 bytes a point, where a CurvePoint object takes 48) in chunks of up to ChunkPoints, so
/// a million points are a few hundred allocations. Points are read by value. An empty record
/// allocates nothing, so that a file full of empty curves costs no more memory than its size.
class CurveRecord {
  public:
    /// The bytes of one extended real that carry its value; the rest of its object is padding.
    static constexpr std::size_t RealBytes = 10;
    static constexpr std::size_t PointBytes = 3 * RealBytes;
    /// Consecutive points share a box of BoxPoints slots; a search for the nearest point
    /// looks at the points of a block only when its box can hold a nearer one.
    static constexpr std::size_t BoxPoints = 64;
    static constexpr std::size_t ChunkPoints = 64 * BoxPoints;

    CurveRecord() = default;

    /// Drawn dashed by the smooth view (a nullcline); the back buffer draws every curve solid,
    /// and the function file does not keep it.
    bool dashed = false;
    CurveRecord(const CurveRecord& other) { *this = other; }
    CurveRecord& operator=(const CurveRecord& other) {
        if (this != &other) {
            m_points = other.empty() ? nullptr : std::make_unique<Points>(*other.m_points);
            dashed = other.dashed;
        }
        return *this;
    }
    CurveRecord(CurveRecord&&) noexcept = default;
    CurveRecord& operator=(CurveRecord&&) noexcept = default;

    void prependPoint(long double x, long double y, long double param) {
        Points& stored = storage();
        stored.makeRoomAtFront();
        Chunk& chunk = stored.chunks.front();
        chunk.store(--chunk.begin, x, y, param);
        ++stored.size;
    }
    void appendPoint(long double x, long double y, long double param) {
        Points& stored = storage();
        stored.makeRoomAtBack();
        Chunk& chunk = stored.chunks.back();
        chunk.store(chunk.end++, x, y, param);
        ++stored.size;
    }
    void freePoints() { m_points.reset(); }

    bool empty() const { return !m_points || m_points->size == 0; }
    std::size_t size() const { return m_points ? m_points->size : 0; }
    /// The first point; the record must not be empty.
    CurvePoint head() const { return pointAt(bytesOf(0)); }
    CurvePoint last() const { return pointAt(bytesOf(size() - 1)); }
    CurvePoint operator[](std::size_t i) const { return pointAt(bytesOf(i)); }

    /// The point whose packed bytes start there.
    static CurvePoint pointAt(const unsigned char* bytes) {
        return {realAt(bytes), realAt(bytes + RealBytes), realAt(bytes + 2 * RealBytes)};
    }
    static long double realAt(const unsigned char* bytes) {
        long double value;
        std::memcpy(&value, bytes, RealBytes);
        return value;
    }
    /// Writes the RealBytes of the value there, and nothing around them.
    static void storeReal(unsigned char* bytes, long double value) {
#if defined(__x86_64__) && defined(__GNUC__)
        // The x87 store writes the ten bytes where they go. A copy through memory would read
        // back the ten bytes just stored as eight and two, which waits until the store is done:
        // a tracing stores three reals a step.
        asm("fstpt %0" : "=m"(*reinterpret_cast<unsigned char(*)[RealBytes]>(bytes)) : "t"(value) : "st");
#else
        std::memcpy(bytes, &value, RealBytes);
#endif
    }

  private:
    struct Chunk;

  public:
    /// Reads the points in order, by value.
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CurvePoint;
        using difference_type = std::ptrdiff_t;
        using reference = CurvePoint;
        struct pointer {
            CurvePoint point;
            const CurvePoint* operator->() const { return &point; }
        };

        Iterator() = default;
        CurvePoint operator*() const { return pointAt(m_at); }
        pointer operator->() const { return {pointAt(m_at)}; }
        Iterator& operator++() {
            m_at += PointBytes;
            if (m_at == m_chunkEnd) enter(m_chunk + 1);
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_at == b.m_at; }

      private:
        friend class CurveRecord;
        Iterator(const std::vector<Chunk>* chunks, std::size_t chunk) : m_chunks(chunks) { enter(chunk); }
        void enter(std::size_t chunk);
        const std::vector<Chunk>* m_chunks = nullptr;
        std::size_t m_chunk = 0;
        const unsigned char* m_at = nullptr;
        const unsigned char* m_chunkEnd = nullptr;
    };
    Iterator begin() const {
        return m_points ? Iterator(&m_points->chunks, 0) : Iterator();
    }
    Iterator end() const {
        return m_points ? Iterator(&m_points->chunks, m_points->chunks.size()) : Iterator();
    }

    /// The points in runs of consecutive packed bytes: run(bytes, count) for each run, in
    /// order; point k of a run starts at bytes + k * PointBytes.
    template <typename Run> void forEachRun(Run run) const {
        if (!m_points) return;
        for (const Chunk& chunk : m_points->chunks)
            if (chunk.end > chunk.begin) run(chunk.slot(chunk.begin), chunk.end - chunk.begin);
    }
    /// The same for the points from index `from` to before `to` (to <= size()).
    template <typename Run> void forEachRun(std::size_t from, std::size_t to, Run run) const {
        if (from >= to) return;
        const std::vector<Chunk>& chunks = m_points->chunks;
        const std::size_t firstCount = chunks.front().end - chunks.front().begin;
        std::size_t chunk = from < firstCount ? 0 : 1 + (from - firstCount) / ChunkPoints;
        std::size_t slot =
            from < firstCount ? chunks.front().begin + from : (from - firstCount) % ChunkPoints;
        for (std::size_t left = to - from; left > 0; slot = chunks[++chunk].begin) {
            const std::size_t count = std::min(left, chunks[chunk].end - slot);
            run(chunks[chunk].slot(slot), count);
            left -= count;
            if (left == 0) break;
        }
    }

    /// Tells apart the point sequences this process has stored: a sequence gets a new serial
    /// when its first point is stored or it is copied, and then only grows at its ends until
    /// it is freed. Equal serial and size therefore mean the same points, which lets a picture
    /// know what it already shows. 0 for an empty record.
    std::uint64_t serial() const {
        return m_points ? m_points->serial : 0;
    }

    /// The points in order, block by block: visit(point) for each point of each block for
    /// which wanted(box) is true; wanted sees the blocks in order, after the points before.
    /// The box of a block at an end of the curve that is not full covers the whole plane. The
    /// box of a full block is made by the first scan that needs it, so that storing points
    /// (a file read, a tracing) pays nothing for them.
    template <typename Wanted, typename Visit> void scanBlocks(Wanted wanted, Visit visit) const {
        if (!m_points) return;
        constexpr long double inf = std::numeric_limits<long double>::infinity();
        constexpr PointBox everywhere{-inf, inf, -inf, inf};
        for (const Chunk& chunk : m_points->chunks) {
            for (std::size_t block = chunk.begin / BoxPoints; block * BoxPoints < chunk.end; ++block) {
                if (!wanted(chunk.full(block) ? chunk.settled(block) : everywhere)) continue;
                const std::size_t from = std::max(chunk.begin, block * BoxPoints);
                const std::size_t to = std::min(chunk.end, (block + 1) * BoxPoints);
                for (const unsigned char* at = chunk.slot(from); at != chunk.slot(to); at += PointBytes)
                    visit(pointAt(at));
            }
        }
    }

  private:
    // One allocation: the packed points of `capacity` slots, then the box of each block. Only
    // the first chunk may have free slots at its front, only the last at its back; every chunk
    // between them is full, with ChunkPoints.
    struct Chunk {
        std::unique_ptr<unsigned char[]> memory;
        std::size_t capacity = 0;
        std::size_t begin = 0;
        std::size_t end = 0;
        // Which blocks have their box made.
        mutable std::uint64_t made = 0;
        static_assert(ChunkPoints / BoxPoints <= 64, "one bit a block");

        static std::size_t boxOffset(std::size_t capacity) {
            return (capacity * PointBytes + alignof(PointBox) - 1) / alignof(PointBox) * alignof(PointBox);
        }
        static std::size_t blocks(std::size_t capacity) { return (capacity + BoxPoints - 1) / BoxPoints; }
        explicit Chunk(std::size_t slotCount)
            : memory(new unsigned char[boxOffset(slotCount) + blocks(slotCount) * sizeof(PointBox)]),
              capacity(slotCount) {
            for (std::size_t b = 0; b < blocks(slotCount); ++b)
                new (boxes() + b) PointBox{};
        }
        Chunk(const Chunk& other) : Chunk(other.capacity) {
            begin = other.begin;
            end = other.end;
            made = other.made;
            std::memcpy(memory.get(), other.memory.get(),
                        boxOffset(capacity) + blocks(capacity) * sizeof(PointBox));
        }
        Chunk(Chunk&&) noexcept = default;
        Chunk& operator=(Chunk&&) noexcept = default;

        unsigned char* slot(std::size_t i) { return memory.get() + i * PointBytes; }
        const unsigned char* slot(std::size_t i) const { return memory.get() + i * PointBytes; }
        // The boxes are a cache that a scan fills in, whatever the constness of the record.
        PointBox* boxes() const {
            return std::launder(reinterpret_cast<PointBox*>(memory.get() + boxOffset(capacity)));
        }
        bool full(std::size_t block) const {
            return block * BoxPoints >= begin && (block + 1) * BoxPoints <= end;
        }
        // The box of a full block, made the first time it is asked for: a full block gets no
        // more points, so it stays right. Keeping boxes up to date point by point would load and
        // store extended reals for every point stored.
        const PointBox& settled(std::size_t block) const {
            const std::uint64_t bit = std::uint64_t{1} << block;
            if ((made & bit) == 0) {
                boxes()[block] = boxOf(block);
                made |= bit;
            }
            return boxes()[block];
        }
        PointBox boxOf(std::size_t block) const {
            constexpr long double inf = std::numeric_limits<long double>::infinity();
            long double minX = inf, maxX = -inf, minY = inf, maxY = -inf;
            for (std::size_t i = block * BoxPoints; i < (block + 1) * BoxPoints; ++i) {
                const long double x = realAt(slot(i));
                const long double y = realAt(slot(i) + RealBytes);
                // Selects rather than branches: whether a point widens the box is a coin toss.
                minX = x < minX ? x : minX;
                maxX = x > maxX ? x : maxX;
                minY = y < minY ? y : minY;
                maxY = y > maxY ? y : maxY;
            }
            return {minX, maxX, minY, maxY};
        }
        void store(std::size_t i, long double x, long double y, long double param) {
            unsigned char* at = slot(i);
            storeReal(at, x);
            storeReal(at + RealBytes, y);
            storeReal(at + 2 * RealBytes, param);
        }
        // A chunk of `slotCount` slots holding the same points, from slot `first` on.
        Chunk movedTo(std::size_t slotCount, std::size_t first) const {
            Chunk grown(slotCount);
            const std::size_t count = end - begin;
            std::memcpy(grown.slot(first), slot(begin), count * PointBytes);
            grown.begin = first;
            grown.end = first + count;
            return grown;
        }
    };

    struct Points {
        Points() = default;
        Points(const Points& other) : chunks(other.chunks), size(other.size) {}
        std::vector<Chunk> chunks;
        std::size_t size = 0;
        std::uint64_t serial = nextSerial();

        // An end chunk grows by doubling up to ChunkPoints, so that a short curve takes little
        // more than its points; beyond that a new chunk starts.
        static constexpr std::size_t FirstChunkPoints = 8;
        // The common case inline, the growth out of line.
        void makeRoomAtBack() {
            if (!chunks.empty() && chunks.back().end < chunks.back().capacity) return;
            growAtBack();
        }
        void makeRoomAtFront() {
            if (!chunks.empty() && chunks.front().begin > 0) return;
            growAtFront();
        }
        [[gnu::noinline]] void growAtBack() {
            if (chunks.empty()) {
                chunks.emplace_back(FirstChunkPoints);
            } else if (Chunk& last = chunks.back(); last.capacity < ChunkPoints) {
                last = last.movedTo(std::min(2 * last.capacity, ChunkPoints), last.begin);
            } else {
                chunks.emplace_back(ChunkPoints);
            }
        }
        [[gnu::noinline]] void growAtFront() {
            if (chunks.empty()) {
                chunks.emplace_back(FirstChunkPoints);
                chunks.front().begin = chunks.front().end = FirstChunkPoints;
            } else if (Chunk& first = chunks.front(); first.capacity < ChunkPoints) {
                const std::size_t slotCount = std::min(2 * first.capacity, ChunkPoints);
                // A chunk that is also the last keeps its free slots at the back for appends.
                const std::size_t back = first.capacity - first.end;
                first = first.movedTo(slotCount, slotCount - (first.end - first.begin) - back);
            } else {
                Chunk added(ChunkPoints);
                added.begin = added.end = ChunkPoints;
                chunks.insert(chunks.begin(), std::move(added));
            }
        }
    };

    const unsigned char* bytesOf(std::size_t i) const {
        const std::vector<Chunk>& chunks = m_points->chunks;
        const std::size_t first = chunks.front().end - chunks.front().begin;
        if (i < first) return chunks.front().slot(chunks.front().begin + i);
        const std::size_t rest = i - first;
        return chunks[1 + rest / ChunkPoints].slot(rest % ChunkPoints);
    }
    // Identities, not state: no two sequences may share one, whatever owns them.
    static std::uint64_t nextSerial() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    Points& storage() {
        if (!m_points) m_points = std::make_unique<Points>();
        return *m_points;
    }

    std::unique_ptr<Points> m_points;
};

inline void CurveRecord::Iterator::enter(std::size_t chunk) {
    // Skips empty chunks (a first chunk that found no memory for its point).
    while (chunk < m_chunks->size() && (*m_chunks)[chunk].begin == (*m_chunks)[chunk].end)
        ++chunk;
    m_chunk = chunk;
    if (chunk == m_chunks->size()) {
        m_at = m_chunkEnd = nullptr;
        return;
    }
    const Chunk& c = (*m_chunks)[chunk];
    m_at = c.slot(c.begin);
    m_chunkEnd = c.slot(c.end);
}

/// A deep copy of the record's points, in the same order.
inline CurveRecord copyPoints(const CurveRecord& record) {
    return record;
}

} // namespace drovan
