// SPDX-License-Identifier: GPL-3.0-or-later
// Stored points and the function file written from them, against the bytes recorded from the
// program before its curve store and its writer were made faster: every point keeps its 10
// bytes, and the file stays the same byte for byte.
#include "files/FunctionFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace drovan {
namespace {

// Guards the exact bytes of stored curve points and of the function file. A fixed pseudo-random
// sequence yields reals as raw bits, which go into curves as long doubles by appending and
// prepending, with the expected order kept beside them. One test reads the points back and
// compares bits, the other writes the same functions out and compares size and hash. Both depend
// on the order of the draws, so an added or moved draw breaks the recorded numbers.
struct RealBits {
    std::uint64_t significand;
    std::uint16_t signExponent;
};

// Relies on the 80-bit extended format in little-endian order: 8 bytes of significand, then 2 of
// sign and exponent. For example, significand 1 << 63 with signExponent 0x3FFF is 1.0.
long double realOf(RealBits bits) {
    long double value = 0;
    std::memcpy(&value, &bits.significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &bits.signExponent, 2);
    return value;
}

RealBits bitsOf(long double value) {
    RealBits bits{};
    std::memcpy(&bits.significand, &value, 8);
    std::memcpy(&bits.signExponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
    return bits;
}

// A fixed sequence of the canonical non-NaN reals of every class: signed zeros, denormals,
// the smallest normals, infinities and normals of any exponent.
class RealSequence {
  public:
    // Takes exactly two draws a call, even where the class ignores the second. Bit 0 of the first
    // gives the sign and bits 1 to 3 the class, so classes 5 to 7 fall to the default.
    RealBits next() {
        const std::uint64_t r = step();
        const std::uint16_t sign = (r & 1) ? 0x8000 : 0;
        const std::uint64_t significand = step();
        switch (r >> 1 & 7) {
        case 0:
            return {0, sign};
        case 1:
            return {significand >> 1, sign};
        case 2:
            // Just the top bit of the significand may be set here; with any other bit the value
            // would be a NaN.
            return {std::uint64_t{1} << 63, static_cast<std::uint16_t>(sign | 0x7FFF)};
        case 3:
            return {significand | std::uint64_t{1} << 63, static_cast<std::uint16_t>(sign | 1)};
        case 4:
            return {significand | std::uint64_t{1} << 63,
                    static_cast<std::uint16_t>(sign | (0x3FFF + (r >> 8) % 64 - 32))};
        default:
            return {significand | std::uint64_t{1} << 63,
                    static_cast<std::uint16_t>(sign | (1 + (r >> 8) % 0x7FFE))};
        }
    }

  private:
    std::uint64_t step() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    // Must not be zero: the shifts and XORs would then return zero for ever.
    std::uint64_t m_state = 0x9E3779B97F4A7C15u;
};

struct StoredPicture {
    FunctionList functions;
    // The points of each curve in drawing order, as the bits they were given with.
    std::vector<std::vector<RealBits>> expected;
};

StoredPicture buildPicture() {
    StoredPicture picture;
    picture.functions.append(std::make_unique<FunctionDef>(makeTemplate()));
    RealSequence reals;
    const int sizes[] = {0, 1, 63, 64, 65, 4095, 4096, 4097, 70000, 9000, 2};
    int next = 0;
    for (int f = 0; f < 3; ++f) {
        auto function =
            std::make_unique<FunctionDef>(makeFromTemplate("f" + std::to_string(f), picture.functions[0]));
        function->nature = LevelCurve;
        for (int c = 0; c < 4 && next < static_cast<int>(std::size(sizes)); ++c) {
            auto curve = std::make_unique<CurveRecord>();
            std::vector<RealBits> front, back;
            for (int i = 0; i < sizes[next]; ++i) {
                // Separate declarators are evaluated left to right, so the draws go x, y, param.
                const RealBits x = reals.next(), y = reals.next(), param = reals.next();
                // Decided by bits of x, so it costs no draw. A zero prepends, and an infinity
                // appends, since 2^56 % 3 is 1.
                const bool prepend = (x.significand >> 7) % 3 == 0;
                if (prepend)
                    curve->prependPoint(realOf(x), realOf(y), realOf(param));
                else
                    curve->appendPoint(realOf(x), realOf(y), realOf(param));
                (prepend ? front : back).insert((prepend ? front : back).end(), {x, y, param});
            }
            std::vector<RealBits> points;
            // front holds triples in call order, but each prepended point went before the earlier
            // ones. Prepending A then B and appending C must read B, A, C, so the triples are
            // taken from the back.
            for (std::size_t i = front.size(); i >= 3; i -= 3)
                points.insert(points.end(), front.begin() + static_cast<std::ptrdiff_t>(i - 3),
                              front.begin() + static_cast<std::ptrdiff_t>(i));
            points.insert(points.end(), back.begin(), back.end());
            picture.expected.push_back(std::move(points));
            function->curves.append(std::move(curve));
            ++next;
        }
        picture.functions.append(std::move(function));
    }
    return picture;
}

// Comparing values would not do, as -0 equals +0 under ==.
bool sameBits(RealBits a, RealBits b) {
    return a.significand == b.significand && a.signExponent == b.signExponent;
}

TEST(StoredBytes, EveryStoredRealKeepsItsTenBytes) {
    const StoredPicture picture = buildPicture();
    std::size_t curve = 0;
    for (int f = 1; f < picture.functions.count(); ++f)
        for (const auto& record : picture.functions[f].curves) {
            const std::vector<RealBits>& expected = picture.expected[curve++];
            ASSERT_EQ(record->size() * 3, expected.size());
            std::size_t i = 0;
            for (const CurvePoint& p : *record) {
                ASSERT_TRUE(sameBits(bitsOf(p.x), expected[i]) && sameBits(bitsOf(p.y), expected[i + 1]) &&
                            sameBits(bitsOf(p.param), expected[i + 2]))
                    << "curve " << curve - 1 << " point " << i / 3;
                i += 3;
            }
        }
}

// The cast keeps bytes from 0x80 up from being sign-extended into the upper bits, and the product
// wraps modulo 2^64.
std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    return hash;
}

TEST(StoredBytes, FunctionFileIsTheOneRecorded) {
    const StoredPicture picture = buildPicture();
    PlotView view;
    view.amplitudeX = 3;
    view.amplitudeY = 0.7L;
    const VariableCells cells;
    const std::optional<std::string> file = writeFunctionFile(view, picture.functions, cells);
    ASSERT_TRUE(file);
    // The 91483 points at 30 bytes each account for 2744490 of these bytes.
    EXPECT_EQ(file->size(), 2744952u);
    EXPECT_EQ(fnv1a(*file), 10787845607724721700u);
    // The file is written into one string of about its size, not grown through copies.
    EXPECT_GE(file->capacity(), file->size());
    EXPECT_LE(file->capacity(), file->size() + 4096);
}

} // namespace
} // namespace drovan
