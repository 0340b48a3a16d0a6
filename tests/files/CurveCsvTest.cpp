// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/CurveCsv.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

namespace drovan {
namespace {

// Writes curves of awkward long double values as CSV text and parses the rows again with the C
// library, expecting the same bits. The text must start with the header, and the rows must follow
// in the order of curves and points.
TEST(CurveCsv, RowsReadBackToTheSameExtendedValues) {
    // Values a shorter format would round: neighbours of one significand apart, thirds, the
    // extremes of the range, subnormals and a negative zero.
    const long double third = 1.0L / 3;
    const long double values[] = {third,
                                  std::nextafter(third, 1.0L),
                                  -2.0L / 3,
                                  std::nextafter(1.0L, 2.0L),
                                  LDBL_MAX,
                                  -LDBL_MIN,
                                  LDBL_TRUE_MIN,
                                  -0.0L,
                                  3.14159265358979323846264338327950288L,
                                  1E-4000L,
                                  123456789012345678.0L};
    CurveVector curves;
    for (int c = 0; c < 2; ++c) {
        auto curve = std::make_unique<CurveRecord>();
        // Each point takes three successive values, so the 11 values give 9 points. The second
        // curve negates the parameter, which tells its rows from those of the first.
        for (std::size_t i = 0; i + 2 < std::size(values); ++i)
            curve->appendPoint(values[i], values[i + 1], c == 0 ? values[i + 2] : -values[i + 2]);
        curves.append(std::move(curve));
    }
    // An empty curve must add no row; the failing getline at the end checks this.
    curves.append(std::make_unique<CurveRecord>());

    const std::string text = curvesCsv(curves);
    std::istringstream in(text);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // getline drops the newline that CurveCsvHeader includes.
    EXPECT_EQ(line + "\n", CurveCsvHeader);
    std::size_t rows = 0;
    for (int c = 0; c < 2; ++c) {
        const CurveRecord& curve = curves[c];
        for (std::size_t i = 0; i < curve.size(); ++i, ++rows) {
            ASSERT_TRUE(std::getline(in, line));
            SCOPED_TRACE(line);
            const char* at = line.c_str();
            char* end = nullptr;
            // Curves are numbered from 1 in the file.
            EXPECT_EQ(std::strtol(at, &end, 10), c + 1);
            const CurvePoint p = curve[i];
            for (const long double expected : {p.x, p.y, p.param}) {
                ASSERT_EQ(*end, ',');
                const long double read = std::strtold(end + 1, &end);
                // Compares the 10 bytes that an x87 extended value occupies and leaves out the
                // padding after them. Unlike ==, this tells -0.0 from 0.0.
                EXPECT_EQ(std::memcmp(&read, &expected, 10), 0) << static_cast<double>(expected);
            }
            EXPECT_EQ(*end, '\0');
        }
    }
    EXPECT_EQ(rows, 2 * (std::size(values) - 2));
    EXPECT_FALSE(std::getline(in, line));
}

} // namespace
} // namespace drovan
