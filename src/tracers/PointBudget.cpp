// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/PointBudget.h"

#include <algorithm>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace drovan {
namespace {

// The memory the process may use: the physical memory, lowered by a limit on its address
// space or data size. 0 when the system says nothing.
std::uint64_t usableMemory() {
    std::uint64_t memory = 0;
#if defined(__unix__) || defined(__APPLE__)
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 for a value it cannot give; memory then stays 0, meaning unknown.
    if (pages > 0 && pageSize > 0)
        memory = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            const auto bytes = static_cast<std::uint64_t>(limit.rlim_cur);
            // An unknown size takes the limit as it is, because a minimum with 0 would discard it.
            memory = memory == 0 ? bytes : std::min(memory, bytes);
        }
    }
#endif
    return memory;
}

} // namespace

std::size_t pointBudgetFor(std::uint64_t memoryBytes) {
    // 8 GiB gives 16,777,216 points; 1 GiB gives 2,097,152, which the clamp raises to 4,000,000.
    // Unknown memory, 0, also ends at the minimum.
    const std::uint64_t points = memoryBytes / 8 / BytesPerStoredPoint;
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(points, MinPointBudget, MaxPointBudget));
}

std::size_t machinePointBudget() {
    // Initialised on the first call, so a process limit changed later has no effect on the budget.
    static const std::size_t budget = pointBudgetFor(usableMemory());
    return budget;
}

std::size_t storedPoints(const FunctionDef& function) {
    std::size_t points = 0;
    // Counted afresh on every call, at a cost that grows with the number of curves, not of points.
    for (const auto& curve : function.curves)
        points += curve->size();
    return points;
}

std::size_t storedPoints(const FunctionList& functions) {
    std::size_t points = 0;
    for (const auto& function : functions)
        points += storedPoints(*function);
    return points;
}

} // namespace drovan
