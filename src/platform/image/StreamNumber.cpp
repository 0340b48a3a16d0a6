// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image/StreamNumber.h"

#include <QString>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace drovan {

namespace {

constexpr std::uint64_t PowersOfTen[] = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000, 10'000'000'000};
constexpr std::uint64_t SixDigits = 100'000;
static_assert(std::endian::native == std::endian::little,
              "the figures are the bytes of a word, the first lowest");

// "00" to "99".
constexpr auto Pairs = [] {
    std::array<std::array<char, 2>, 100> pairs{};
    for (int i = 0; i < 100; ++i)
        pairs[i] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)};
    return pairs;
}();

// |value| × 10^power rounded to an integer, half away from zero, exactly: a double is its
// 53-bit significand times a power of two, and for magnitudes between 1e-4 and 1e5 the
// product with 10^10 at most and the shift by at most 66 bits stay within 128 bits.
std::uint64_t scaledRounded(std::uint64_t significand, int shift, int power) {
    const unsigned __int128 product = static_cast<unsigned __int128>(significand) * PowersOfTen[power];
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    return static_cast<std::uint64_t>((product + half) >> shift);
}

char* writeThroughStream(char* out, double value) {
    QString text;
    QTextStream stream(&text);
    stream << value;
    stream.flush();
    const QByteArray bytes = text.toLatin1();
    const std::size_t length = std::min(static_cast<std::size_t>(bytes.size()), MaxStreamNumberLength);
    std::memcpy(out, bytes.constData(), length);
    return out + length;
}

} // namespace

char* writeStreamNumber(char* out, double value) {
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-4 && magnitude < 1e5)) return writeThroughStream(out, value);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int binaryExponent = static_cast<int>(bits >> 52) - 1023;
    const int shift = 52 - binaryExponent;
    // The decimal exponent of the first digit: log10(2) × the binary exponent, rounded down,
    // is it or one less; the six rounded digits, 100000 to 999999, say which.
    int exponent = (binaryExponent * 1233) >> 12;
    std::uint64_t digits = scaledRounded(significand, shift, 5 - exponent);
    while (digits >= 10 * SixDigits || digits < SixDigits) {
        exponent += digits >= 10 * SixDigits ? 1 : -1;
        digits = scaledRounded(significand, shift, 5 - exponent);
    }
    // The six figures as the bytes of one word, the first lowest, then written with fixed
    // stores of eight bytes: the caller's room allows it, and copies of a varying length
    // would cost more than the figures.
    char figures[8] = {};
    std::memcpy(figures, Pairs[digits / 10'000].data(), 2);
    std::memcpy(figures + 2, Pairs[digits / 100 % 100].data(), 2);
    std::memcpy(figures + 4, Pairs[digits % 100].data(), 2);
    // The figures written: down to the last that is not a trailing zero of a fraction.
    int kept = 6;
    while (kept > 1 && kept > exponent + 1 && figures[kept - 1] == '0')
        --kept;
    std::uint64_t word;
    std::memcpy(&word, figures, 8);
    char* at = out;
    if (value < 0) *at++ = '-';
    if (exponent >= 0) {
        // The point after the figures of the whole part, left out when no fraction follows.
        const int whole = exponent + 1;
        const std::uint64_t low = word & ((std::uint64_t{1} << (8 * whole)) - 1);
        const std::uint64_t point = std::uint64_t{'.'} << (8 * whole);
        const std::uint64_t fraction = (word >> (8 * whole)) << (8 * whole + 8);
        const std::uint64_t text = low | point | fraction;
        std::memcpy(at, &text, 8);
        return at + (kept > whole ? kept + 1 : whole);
    }
    std::memcpy(at, "0.000000", 8);
    at += 1 - exponent;
    std::memcpy(at, &word, 8);
    return at + kept;
}

} // namespace drovan
