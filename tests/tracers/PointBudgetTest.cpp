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
        {16 * GiB, 16 * GiB / 8 / 64},       // 33,554,432 points
        {24 * GiB + 123, 24 * GiB / 8 / 64}, // rounded down
        {1024 * GiB, MaxPointBudget},        // over the ceiling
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

} // namespace
} // namespace drovan
