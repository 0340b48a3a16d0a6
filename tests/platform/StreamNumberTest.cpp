// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of an SVG written without a text stream against the text stream itself, which
// is what QSvgGenerator writes them with.
#include "platform/image/StreamNumber.h"

#include <QString>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace drovan {
namespace {

std::string streamed(double value) {
    QString text;
    QTextStream stream(&text);
    stream << value;
    stream.flush();
    return text.toStdString();
}

std::string written(double value) {
    char text[MaxStreamNumberLength];
    return std::string(text, writeStreamNumber(text, value));
}

TEST(StreamNumber, WritesTheDigitsOfATextStream) {
    struct Case {
        double value;
        const char* text;
    };
    // Ties round away from zero (printf would give 12345.2 and 1234.12); the forms change
    // at 1e-4 and 1e6; rounding may carry into a new first digit.
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {12345.25, "12345.3"},
        {-12345.25, "-12345.3"},
        {1234.125, "1234.13"},
        {1234.375, "1234.38"},
        {0.5, "0.5"},
        {1050.5, "1050.5"},
        {1e-4, "0.0001"},
        {9.99999e-5, "9.99999e-05"},
        {99999.95, "99999.9"},
        {99999.96, "100000"},
        {9999.9949, "9999.99"},
        {9999.995, "10000"},
        {0.000123456789, "0.000123457"},
        {1e5, "100000"},
        {123456.5, "123457"},
        {1234567, "1.23457e+06"},
        {-3.5e-14, "-3.5e-14"},
        {1920, "1920"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {std::nan(""), "nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(streamed(c.value), c.text) << c.value; // the reference itself
        EXPECT_EQ(written(c.value), c.text) << c.value;
    }
}

TEST(StreamNumber, AgreesWithATextStreamOnPlacesOfEveryKind) {
    std::mt19937_64 random(27);
    std::uniform_real_distribution<double> place(-6000, 6000);
    std::uniform_int_distribution<int> eighths(-48000, 48000);
    std::uniform_real_distribution<double> decade(-9, 9);
    std::uniform_int_distribution<std::uint64_t> anyBits;
    for (int i = 0; i < 200'000; ++i) {
        const double values[] = {
            place(random),
            // Exact binary fractions: the ties of the rounding.
            eighths(random) / 8.0,
            eighths(random) / 64.0 + 10000,
            eighths(random) / 1024.0,
            std::pow(10.0, decade(random)) * (i % 2 ? 1 : -1),
            std::bit_cast<double>(anyBits(random)),
        };
        for (const double value : values)
            ASSERT_EQ(written(value), streamed(value)) << std::hexfloat << value;
    }
}

TEST(StreamNumber, WritesOneNumberAfterAnother) {
    char text[2 * MaxStreamNumberLength + 1];
    char* at = writeStreamNumber(text, 180.25);
    *at++ = ',';
    at = writeStreamNumber(at, 1e-7);
    EXPECT_EQ(std::string(text, at), "180.25,1e-07");
}

} // namespace
} // namespace drovan
