// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/CurveCsv.h"

#include <cstdio>

namespace drovan {

std::string curvesCsv(const CurveVector& curves) {
    std::string text = CurveCsvHeader;
    // 21 significant digits tell every pair of 64-bit significands apart.
    char row[160];
    int number = 0;
    for (const auto& curve : curves) {
        ++number;
        for (const CurvePoint& p : *curve) {
            const int length =
                std::snprintf(row, sizeof row, "%d,%.20Le,%.20Le,%.20Le\n", number, p.x, p.y, p.param);
            text.append(row, static_cast<std::size_t>(length));
        }
    }
    return text;
}

} // namespace drovan
