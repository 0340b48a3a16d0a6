// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/CurveRecord.h"
#include "curves/CurveVector.h"
#include "curves/PointerVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

namespace drovan {
namespace {

// Reads the points by iteration, from head to last, so comparing the result with a list checks
// order and number in one step.
std::vector<long double> xsOf(const CurveRecord& record) {
    std::vector<long double> xs;
    for (const CurvePoint& p : record)
        xs.push_back(p.x);
    return xs;
}

// Counts its live instances, so that a test sees which operation releases an entry.
struct Tracked {
    // The counter belongs to the caller and is kept as a pointer, so it must outlive the instances
    // that count in it.
    explicit Tracked(int id, int& live) : id(id), live(&live) { ++live; }
    // A copy counts in the same counter as its source, which is how a deep copy of three entries
    // shows up as a count of 6.
    Tracked(const Tracked& other) : id(other.id), live(other.live) { ++*live; }
    ~Tracked() { --*live; }
    int id;
    int* live;
};

class TrackedVector : public ::testing::Test {
  protected:
    // Gives the new entries the ids 0 to n-1, equal to their indexes when the vector starts empty.
    // A failed ASSERT in here leaves this helper but not the test that called it.
    void fill(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(vector.append(std::make_unique<Tracked>(i, live)));
    }
    std::vector<int> ids() const {
        std::vector<int> result;
        for (const auto& item : vector)
            result.push_back(item->id);
        return result;
    }

    // Must stay declared before the vector: members are destroyed in reverse order, and the
    // entries still held then decrement this counter from their destructors.
    int live = 0;
    PointerVector<Tracked> vector;
};

// --- Curve records ----------------------------------------------------------------------

TEST(CurveRecordTest, PrependOnEmptyMakesTheHead) {
    CurveRecord record;
    EXPECT_TRUE(record.empty());
    record.prependPoint(1, 2, 3);
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record.head().x, 1);
    EXPECT_EQ(record.head().y, 2);
    EXPECT_EQ(record.head().param, 3);
    // The only point is both ends.
    EXPECT_EQ(record.last().x, 1);
    EXPECT_EQ(record.last().param, 3);
}

TEST(CurveRecordTest, PrependAndAppendKeepDrawingOrder) {
    CurveRecord record;
    record.prependPoint(2, 0, 0); // b
    record.prependPoint(1, 0, 0); // a
    record.appendPoint(3, 0, 0);  // c
    EXPECT_EQ(xsOf(record), std::vector<long double>({1, 2, 3}));
    EXPECT_EQ(record.head().x, 1);
    EXPECT_EQ(record.last().x, 3);
    // Indexes count from the head, so the prepend of 1 moved the point 2 from index 0 to index 1.
    EXPECT_EQ(record[1].x, 2);
}

TEST(CurveRecordTest, AppendToEmptyMakesTheHead) {
    CurveRecord record;
    record.appendPoint(5, 6, 7);
    EXPECT_EQ(record.head().x, 5);
    EXPECT_EQ(record.last().param, 7);
}

TEST(CurveRecordTest, ManyPointsOnBothEnds) {
    // A tracer grows a curve from the start point in both directions.
    CurveRecord record;
    // Starts at 1, so x runs from -5000 to -1 and then from 1 to 5000: 10000 points, with no x
    // twice. That lets the loop below demand strictly rising values.
    for (int i = 1; i <= 5000; ++i) {
        record.appendPoint(i, 0, i);
        record.prependPoint(-i, 0, -i);
    }
    ASSERT_EQ(record.size(), 10000u);
    // Lies below the smallest x, -5000, so the first comparison holds as well.
    long double previous = -10000;
    for (const CurvePoint& p : record) {
        EXPECT_LT(previous, p.x);
        EXPECT_EQ(p.param, p.x);
        previous = p.x;
    }
    EXPECT_EQ(record.head().x, -5000);
    EXPECT_EQ(record.last().x, 5000);
}

// Runs of appends and prepends of every length around the chunk sizes: every point is where a
// plain double-ended queue puts it, by index, by iteration and by packed runs, also in a copy.
TEST(CurveRecordTest, PointsStayInPlaceAcrossChunks) {
    const std::size_t runs[] = {1, 7, 8, 9, 100, 4095, 4096, 4097, 9000, 3, 12000, 1};
    // The runs alternate between the two ends. Starting once with an append and once with a
    // prepend tries each length at both ends.
    for (const bool prependFirst : {false, true}) {
        CurveRecord record;
        std::deque<long double> expected;
        bool prepend = prependFirst;
        // Goes on counting across the runs, so each x is unique and a misplaced point can't pass
        // for another. With y = -x and param = 2x, mixed-up coordinates show too.
        long double next = 0;
        for (const std::size_t run : runs) {
            for (std::size_t i = 0; i < run; ++i, ++next) {
                if (prepend) {
                    record.prependPoint(next, -next, 2 * next);
                    expected.push_front(next);
                } else {
                    record.appendPoint(next, -next, 2 * next);
                    expected.push_back(next);
                }
            }
            prepend = !prepend;
            ASSERT_EQ(record.size(), expected.size());
            // The step grows with the index: the first 64 indexes are checked one by one, from 64
            // on every second one, and near 6400 about every hundredth. This keeps the check after
            // each run short for a record of up to 33417 points.
            for (std::size_t i = 0; i < expected.size(); i += 1 + i / 64) {
                const CurvePoint p = record[i];
                ASSERT_EQ(p.x, expected[i]) << i;
                ASSERT_EQ(p.y, -expected[i]);
                ASSERT_EQ(p.param, 2 * expected[i]);
            }
            EXPECT_EQ(record.head().x, expected.front());
            EXPECT_EQ(record.last().x, expected.back());
        }
        const CurveRecord copy = record;
        // The cast gives both pointers the same type. The list would otherwise mix a pointer to
        // non-const with one to const, and its element type could not be deduced.
        for (const CurveRecord* r : {static_cast<const CurveRecord*>(&record), &copy}) {
            EXPECT_EQ(xsOf(*r), std::vector<long double>(expected.begin(), expected.end()));
            std::vector<long double> packed;
            // A run is handed over as raw bytes with the number of points in it. Points lie
            // PointBytes apart and are decoded by pointAt, not read through a CurvePoint pointer.
            r->forEachRun([&](const unsigned char* bytes, std::size_t count) {
                for (std::size_t k = 0; k < count; ++k)
                    packed.push_back(CurveRecord::pointAt(bytes + k * CurveRecord::PointBytes).x);
            });
            EXPECT_EQ(packed, xsOf(*r));
        }
        // The serial tells records apart, not contents: a copy with equal points still gets a
        // different one.
        EXPECT_NE(copy.serial(), record.serial());
    }
}

// Blocks are seen in order and hold their points in order; each box holds its block's points.
TEST(CurveRecordTest, BlocksCoverThePointsInOrderInsideTheirBoxes) {
    CurveRecord record;
    for (int i = 0; i < 500; ++i) {
        // Scatters the values, so that neighbours in a block lie far apart and its box has a real
        // extent: i = 1 gives 919 - 500.5 = 418.5, i = 2 gives 838 - 500.5 = 337.5.
        const long double v = (i * 7919) % 1000 - 500.5L;
        if (i % 3 == 0)
            record.prependPoint(v, -v, i);
        else
            record.appendPoint(-v, v, i);
    }
    // A point without a usable x must still be visited in its place, which the comparison of the
    // params checks. It brings the record to 501 points.
    record.appendPoint(std::numeric_limits<long double>::quiet_NaN(), 1, 500);
    const CurveRecord copy = record;
    for (const CurveRecord* r : {static_cast<const CurveRecord*>(&record), &copy}) {
        std::vector<long double> params;
        PointBox box{};
        int blocks = 0;
        // The first callback gets the box of a block and decides by its result whether the points
        // of that block follow in the second. The box is stored so that those points can be
        // compared with it.
        r->scanBlocks(
            [&](const PointBox& b) {
                box = b;
                ++blocks;
                return true;
            },
            [&](const CurvePoint& p) {
                params.push_back(p.param);
                // Comparisons with NaN are false, so this point would fail the box check whatever
                // the box is.
                if (std::isnan(p.x)) return;
                EXPECT_TRUE(p.x >= box.minX && p.x <= box.maxX && p.y >= box.minY && p.y <= box.maxY);
            });
        std::vector<long double> expected;
        for (const CurvePoint& p : *r)
            expected.push_back(p.param);
        EXPECT_EQ(params, expected);
        // The division rounds down to the number of full blocks that 501 points can fill; the
        // upper limit below leaves room for two more.
        EXPECT_GE(blocks, 501 / CurveRecord::BoxPoints);
        EXPECT_LE(blocks, 501 / CurveRecord::BoxPoints + 2);
        int visited = 0;
        // Accepts every other block by the parity of the countdown. A refused block must have its
        // points skipped, so some but not all of the 501 points are visited.
        r->scanBlocks([&](const PointBox&) { return blocks-- % 2 == 0; },
                      [&](const CurvePoint&) { ++visited; });
        EXPECT_GT(visited, 0);
        EXPECT_LT(visited, 501);
    }
}

TEST(CurveRecordTest, FreePointsEmptiesTheRecord) {
    CurveRecord record;
    record.appendPoint(1, 1, 1);
    record.appendPoint(2, 2, 2);
    record.freePoints();
    EXPECT_TRUE(record.empty());
    EXPECT_EQ(record.begin(), record.end());
    record.appendPoint(9, 9, 9); // usable again
    EXPECT_EQ(record.head().x, 9);
}

TEST(CurveRecordTest, CopiesAreDeepAndIndependent) {
    EXPECT_TRUE(copyPoints(CurveRecord{}).empty());

    CurveRecord original;
    original.appendPoint(1, 10, 100);
    original.appendPoint(2, 20, 200);
    CurveRecord copy = copyPoints(original);
    // Neither this third point nor the release after it may reach the copy, which keeps its two
    // points.
    original.appendPoint(3, 30, 300);
    original.freePoints();
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[1].x, 2);
    EXPECT_EQ(copy[1].y, 20);
    EXPECT_EQ(copy[1].param, 200);
}

TEST(CurveRecordTest, AssignmentReplacesTheOwnChain) {
    CurveRecord target;
    target.appendPoint(7, 7, 7);
    target.appendPoint(8, 8, 8);
    CurveRecord source;
    source.appendPoint(1, 2, 3);
    // The target held two points and the source one, so a single point afterwards shows
    // replacement, not appending.
    target = source;
    EXPECT_EQ(xsOf(target), std::vector<long double>({1}));
    source.appendPoint(4, 5, 6);
    EXPECT_EQ(target.size(), 1u);

    const CurveRecord& self = target;
    // An assignment that released its own points before copying would leave the record empty here.
    target = self;
    EXPECT_EQ(xsOf(target), std::vector<long double>({1}));
}

// --- Pointer vectors --------------------------------------------------------------------

TEST_F(TrackedVector, InsertAtEveryValidIndex) {
    fill(2);                                                             // 0 1
    ASSERT_TRUE(vector.insertAt(std::make_unique<Tracked>(7, live), 0)); // 7 0 1
    ASSERT_TRUE(vector.insertAt(std::make_unique<Tracked>(8, live), 2)); // 7 0 8 1
    ASSERT_TRUE(vector.insertAt(std::make_unique<Tracked>(9, live), 4)); // index = count appends
    EXPECT_EQ(ids(), std::vector<int>({7, 0, 8, 1, 9}));
    EXPECT_EQ(vector.count(), 5);
    EXPECT_EQ(live, 5);
}

TEST_F(TrackedVector, FailedInsertChangesNothing) {
    fill(3);
    // With three entries the valid indexes are 0 to 3, where 3 appends. So 4 is the first one too
    // high.
    for (const int index : {-1, 4, 1000}) {
        SCOPED_TRACE(index);
        auto item = std::make_unique<Tracked>(42, live);
        // std::move by itself transfers nothing. The item keeps its entry because insertAt takes
        // ownership only on success, and the count of 4 is the three stored entries plus this one.
        EXPECT_FALSE(vector.insertAt(std::move(item), index));
        EXPECT_EQ(ids(), std::vector<int>({0, 1, 2}));
        // The entry stays with the caller, alive.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->id, 42);
        EXPECT_EQ(live, 4);
    }
    // Null is refused even at a valid index, so code that walks the vector, as ids() does, can
    // dereference its entries.
    EXPECT_FALSE(vector.insertAt(nullptr, 0));
    EXPECT_FALSE(vector.append(nullptr));
    EXPECT_EQ(vector.count(), 3);
}

TEST_F(TrackedVector, RemoveReleasesAndClosesTheGap) {
    EXPECT_FALSE(vector.removeAt(0)); // empty
    fill(4);
    EXPECT_FALSE(vector.removeAt(4));
    EXPECT_FALSE(vector.removeAt(-1));
    EXPECT_EQ(live, 4);
    EXPECT_TRUE(vector.removeAt(1));
    EXPECT_EQ(ids(), std::vector<int>({0, 2, 3}));
    EXPECT_EQ(live, 3);
    // Indexes refer to the vector after the earlier removals: from 0 2 3, index 2 takes out id 3,
    // then index 0 takes out id 0, and id 2 remains.
    EXPECT_TRUE(vector.removeAt(2));
    EXPECT_TRUE(vector.removeAt(0));
    EXPECT_EQ(ids(), std::vector<int>({2}));
    EXPECT_EQ(live, 1);
}

TEST_F(TrackedVector, DetachHandsTheEntryOver) {
    EXPECT_EQ(vector.detachAt(0), nullptr);
    fill(3);
    EXPECT_EQ(vector.detachAt(3), nullptr);
    std::shared_ptr<Tracked> taken = vector.detachAt(1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->id, 1);
    EXPECT_EQ(ids(), std::vector<int>({0, 2}));
    // The detached entry has left the vector but is still alive in the caller's hands; the count
    // drops when the caller lets go of it.
    EXPECT_EQ(live, 3);
    taken.reset();
    EXPECT_EQ(live, 2);
}

TEST_F(TrackedVector, ClearReleasesEverything) {
    fill(5);
    vector.clear();
    EXPECT_EQ(vector.count(), 0);
    EXPECT_TRUE(vector.empty());
    EXPECT_EQ(live, 0);
    vector.clear();
    EXPECT_EQ(live, 0);
}

TEST_F(TrackedVector, LookupByIndexAndByPointer) {
    fill(3);
    EXPECT_EQ(vector.at(2)->id, 2);
    EXPECT_EQ(vector.at(3), nullptr);
    EXPECT_EQ(vector.at(-1), nullptr);
    EXPECT_EQ(vector.indexOf(vector.at(1)), 1);
    // Counts as a live instance but was not put into the vector, so the lookup must fail without
    // touching it.
    const Tracked stranger(5, live);
    EXPECT_EQ(vector.indexOf(&stranger), -1);
    EXPECT_EQ(vector.indexOf(nullptr), -1);
}

TEST_F(TrackedVector, CopyIsDeep) {
    fill(3);
    PointerVector<Tracked> copy = vector;
    // Three entries in the original and three new ones in the copy; shared entries would have left
    // the count at 3.
    EXPECT_EQ(live, 6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy[i].id, vector[i].id);
        EXPECT_NE(&copy[i], &vector[i]);
    }
    vector.clear();
    EXPECT_EQ(live, 3);
    EXPECT_EQ(copy.count(), 3);

    const PointerVector<Tracked>& alias = copy;
    copy = alias;
    // Self-assignment must keep the three entries and leave no extra instance alive.
    EXPECT_EQ(copy.count(), 3);
    EXPECT_EQ(live, 3);
}

TEST(CurveVectorTest, InsertCopyAtTakesADeepCopy) {
    CurveRecord record;
    record.appendPoint(1, 1, 1);
    CurveVector curves;
    // The vector is empty, so 0 is the one valid index; the refused insert must not leave an entry
    // behind.
    EXPECT_FALSE(curves.insertCopyAt(record, 1));
    EXPECT_EQ(curves.count(), 0);
    ASSERT_TRUE(curves.insertCopyAt(record, 0));
    record.appendPoint(2, 2, 2);
    EXPECT_EQ(curves[0].size(), 1u);
}

TEST(CurveVectorTest, CopyOfCurvesIsDeepAndClearCurvesEmpties) {
    CurveVector curves;
    for (int i = 0; i < 3; ++i) {
        auto record = std::make_unique<CurveRecord>();
        record->appendPoint(i, i, i);
        ASSERT_TRUE(curves.append(std::move(record)));
    }
    CurveVector copy = curves;
    // Changes the original after the copy was made. The copy's curve must still have one point,
    // and clearing the original must not empty the copy.
    curves[1].appendPoint(10, 10, 10);
    clearCurves(curves);
    EXPECT_EQ(curves.count(), 0);
    ASSERT_EQ(copy.count(), 3);
    EXPECT_EQ(copy[1].size(), 1u);
    EXPECT_EQ(copy[2].head().x, 2);
}

} // namespace
} // namespace drovan
