// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of `drovan-cli expr --sweep` as a whole process: the same sweep of one formula,
// written in plain C++ with the formula inlined into the loop, printing the same summary line.
//
//     native_sweep FORMULA FROM TO COUNT [Y]
//
// FORMULA is one of the benchmark formulas, in drovan-cli's spelling; x runs over
// FROM + (i·(TO − FROM))/COUNT as in drovan-cli, and y holds Y (default 0). Each formula is
// written as a compiler would be given it by hand: squares and cubes as products, no call
// through a pointer, grouped as drovan-cli reads the text so that the sums agree to the bit.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr long double Undefined = std::numeric_limits<long double>::infinity();

struct Summary {
    std::uint64_t defined = 0;
    long double sum = 0, min = Undefined, max = Undefined;
};

template <typename Formula>
Summary sweep(Formula formula, long double from, long double to, std::uint64_t count, long double y) {
    Summary s;
    const long double n = static_cast<long double>(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const long double x = from + (static_cast<long double>(i) * (to - from)) / n;
        const long double v = formula(x, y);
        if (v == Undefined || std::isnan(v)) continue;
        s.sum += v;
        if (s.defined == 0 || v < s.min) s.min = v;
        if (s.defined == 0 || v > s.max) s.max = v;
        ++s.defined;
    }
    return s;
}

void printValue(const char* key, long double v) {
    if (v == Undefined)
        std::printf(" %s=undefined", key);
    else
        std::printf(" %s=%.18Lg", key, v);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: native_sweep FORMULA FROM TO COUNT [Y]\n");
        return 2;
    }
    const long double from = std::strtold(argv[2], nullptr);
    const long double to = std::strtold(argv[3], nullptr);
    const std::uint64_t count = std::strtoull(argv[4], nullptr, 10);
    const long double y = argc > 5 ? std::strtold(argv[5], nullptr) : 0;
    const char* text = argv[1];
    const auto is = [text](const char* name) { return std::strcmp(text, name) == 0; };
    Summary s;
    if (is("x^3-2*x^2+x-5"))
        s = sweep([](long double x, long double) { return ((x * x * x - 2 * (x * x)) + x) - 5; }, from, to,
                  count, y);
    else if (is("(x*x+1)/(x*x+4)"))
        s = sweep([](long double x, long double) { return (x * x + 1) / (x * x + 4); }, from, to, count, y);
    else if (is("sin(x)*cos(y)"))
        s = sweep([](long double x, long double y) { return std::sin(x) * std::cos(y); }, from, to, count, y);
    else if (is("sqrt(x*x+y*y)"))
        s = sweep([](long double x, long double y) { return std::sqrt(x * x + y * y); }, from, to, count, y);
    else if (is("exp(-x^2)/(1+y^2)"))
        // drovan-cli reads the quotient as the argument of exp.
        s = sweep([](long double x, long double y) { return std::exp(-(x * x) / (1 + y * y)); }, from, to,
                  count, y);
    else {
        std::fprintf(stderr, "native_sweep: no native code for %s\n", text);
        return 2;
    }
    std::printf("sweep: count=%llu defined=%llu", static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(s.defined));
    printValue("sum", s.sum);
    printValue("min", s.min);
    printValue("max", s.max);
    std::printf("\n");
    return 0;
}
