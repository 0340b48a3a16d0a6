// SPDX-License-Identifier: GPL-3.0-or-later
#include "functions/CurveOrigin.h"

#include "functions/FunctionDef.h"

#include <algorithm>

namespace drovan {

// Keeps the origins of a function in step with its stored curves. No run stores its start index:
// it follows from adding up heldCurves over the runs before it, so their order must match the
// curves' order. recordRun is called once the new curves are stored, since it takes their number
// from the curve count, and forgetCurve while the curve is still counted.
int heldCurves(const CurveOrigin& origin) {
    const auto lost = std::count_if(origin.deleted.begin(), origin.deleted.end(),
                                    [&](std::uint32_t member) { return member < origin.made; });
    return static_cast<int>(origin.made - static_cast<std::uint32_t>(lost));
}

int coveredCurves(const FunctionDef& function) {
    int covered = 0;
    for (const CurveOrigin& origin : function.origins)
        covered += heldCurves(origin);
    return covered;
}

void recordRun(FunctionDef& function, CurveOrigin origin, int firstNew) {
    // With firstNew 4 and one curve covered, an Unrecorded run of 3 fills the gap, so the new run
    // starts at index 4.
    if (const int covered = coveredCurves(function); covered < firstNew)
        function.origins.push_back(
            {.command = CurveCommand::Unrecorded, .made = static_cast<std::uint32_t>(firstNew - covered)});
    origin.made = static_cast<std::uint32_t>(std::max(function.curves.count() - firstNew, 0));
    origin.deleted.clear();
    function.origins.push_back(std::move(origin));
}

void forgetCurve(FunctionDef& function, int index) {
    int first = 0;
    for (auto run = function.origins.begin(); run != function.origins.end(); ++run) {
        const int held = heldCurves(*run);
        if (index >= first + held) {
            first += held;
            continue;
        }
        if (held == 1) {
            function.origins.erase(run);
            return;
        }
        // The kept members in order are the numbers below `made` that were not deleted.
        std::uint32_t member = 0;
        // This ends because the run holds more than index - first curves. With made 5, deleted {1}
        // and position 2, members 0, 2 and 3 are counted, giving 3.
        for (int kept = -1;; ++member)
            if (!std::binary_search(run->deleted.begin(), run->deleted.end(), member) &&
                ++kept == index - first)
                break;
        // Inserting at the lower bound keeps the list ascending, which the binary search above
        // relies on.
        run->deleted.insert(std::lower_bound(run->deleted.begin(), run->deleted.end(), member), member);
        return;
    }
}

} // namespace drovan
