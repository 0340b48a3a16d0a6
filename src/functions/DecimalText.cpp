// SPDX-License-Identifier: GPL-3.0-or-later
#include "functions/DecimalText.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace drovan {

namespace {
// Converts between text and extended-precision or int values. readDecimal finds the end of the
// numeric prefix itself and gives strtold only that piece, so the library never sees forms it
// would accept beyond plain decimals: "0x10" stops after the 0 and reads as 0.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
std::size_t skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return i;
}
} // namespace

long double readDecimal(std::string_view text) {
    std::size_t i = skipBlanks(text);
    const std::size_t start = i;
    const auto digit = [&](std::size_t k) { return k < text.size() && isDigit(text[k]); };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false;
    while (digit(i))
        ++i, digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (digit(i))
            ++i, digits = true;
    }
    // Digits on either side of the point will do, so "5." and ".5" are numbers, while "-." gives
    // 0.
    if (!digits) return 0;
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent joins the number only when a digit follows: "2e+3x" gives 2000, but "2e+"
        // keeps end after the 2 and gives 2.
        std::size_t k = i + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        if (digit(k)) {
            while (digit(k))
                ++k;
            end = k;
        }
    }
    // strtold needs a terminating NUL, which a string_view does not promise.
    const std::string number(text.substr(start, end - start));
    return std::strtold(number.c_str(), nullptr);
}

long double readDecimal(std::string_view text, std::size_t limit) {
    return readDecimal(text.substr(0, limit));
}

int readDecimalInteger(std::string_view text) {
    std::size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Testing after each digit keeps value within INT_MAX before the next multiplication, so
        // the long long cannot overflow.
        if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

std::string formatLg(long double value) {
    // %Lg keeps six significant digits: 1234567 becomes "1.23457e+06".
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%Lg", value);
    return buffer;
}

} // namespace drovan
