// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/PointBudget.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace drovan {
namespace {

TEST(PointBudget, AnEighthOfTheMemoryWithinTheFloorAndTheCeiling) {
    struct Case {
        std::uint64_t memory;
        std::size_t points;
    };
    constexpr std::uint64_t GiB = std::uint64_t{1} << 30;
    const Case cases[] = {
        {0, MinPointBudget},
        {GiB, MinPointBudget},               // 2,097,152 points, under the floor
        {12 * GiB + 123, 12 * GiB / 8 / 64}, // 25,165,824 points, rounded down
        {16 * GiB, 16 * GiB / 8 / 64},       // 33,554,432 points: what a file holds
        {24 * GiB + 123, MaxPointBudget},    // over the ceiling
        {1024 * GiB, MaxPointBudget},
        {~std::uint64_t{0}, MaxPointBudget},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointBudgetFor(c.memory), c.points) << c.memory;
}

TEST(PointBudget, TheMachineBudgetIsComputedOnceWithinItsBounds) {
    const std::size_t budget = machinePointBudget();
    EXPECT_GE(budget, MinPointBudget);
    EXPECT_LE(budget, MaxPointBudget);
    EXPECT_EQ(machinePointBudget(), budget);
}

// The message says which limit was met: the largest budget is what a function file holds.
TEST(PointBudget, TheMessageNamesTheLimitThatWasMet) {
    struct Case {
        NoRoom why;
        std::size_t budget;
        const char* text;
    };
    const Case cases[] = {
        {NoRoom::Budget, MaxPointBudget, FilePointBudgetText},
        {NoRoom::Budget, MaxPointBudget - 1, PointBudgetText},
        {NoRoom::Budget, MinPointBudget, PointBudgetText},
        {NoRoom::Memory, MaxPointBudget, PointBudgetText},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(noRoomText(c.why, c.budget), c.text) << c.budget;
}

} // namespace
} // namespace drovan
