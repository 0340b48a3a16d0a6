// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of `drovan-cli expr --sweep` as a whole process: the same sweep of one formula,
// written in C++, printing the same summary line.
//
//     native_sweep FORMULA FROM TO COUNT [Y]
//
// FORMULA is one of the benchmark formulas, in drovan-cli's spelling; x runs over
// FROM + (i·(TO − FROM))/COUNT as in drovan-cli, and y holds Y (default 0).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

struct Formula {
    const char* text;
    long double (*native)(long double x, long double y);
};

const Formula formulas[] = {
    // Grouped as the parser groups it, (x^3-2*x^2)+(3*x-4), so that the sums agree to the bit.
    {"x^3-2*x^2+3*x-4",
     [](long double x, long double) { return (std::pow(x, 3.0L) - 2 * std::pow(x, 2.0L)) + (3 * x - 4); }},
    {"(x^2+1)/(x-3)", [](long double x, long double) { return (std::pow(x, 2.0L) + 1) / (x - 3); }},
    {"sin(x)*cos(y)", [](long double x, long double y) { return std::sin(x) * std::cos(y); }},
    {"sqrt(x*x+y*y)", [](long double x, long double y) { return std::sqrt(x * x + y * y); }},
    {"(exp(-x^2))/(1+y^2)",
     [](long double x, long double y) { return std::exp(-std::pow(x, 2.0L)) / (1 + std::pow(y, 2.0L)); }},
};

void printValue(const char* key, long double v) {
    if (v == std::numeric_limits<long double>::infinity())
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
    const Formula* formula = nullptr;
    for (const Formula& f : formulas)
        if (std::strcmp(f.text, argv[1]) == 0) formula = &f;
    if (!formula) {
        std::fprintf(stderr, "native_sweep: no native code for %s\n", argv[1]);
        return 2;
    }
    const long double from = std::strtold(argv[2], nullptr);
    const long double to = std::strtold(argv[3], nullptr);
    const std::uint64_t count = std::strtoull(argv[4], nullptr, 10);
    const long double y = argc > 5 ? std::strtold(argv[5], nullptr) : 0;
    constexpr long double Undefined = std::numeric_limits<long double>::infinity();
    std::uint64_t defined = 0;
    long double sum = 0, min = Undefined, max = Undefined;
    const long double n = static_cast<long double>(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const long double x = from + (static_cast<long double>(i) * (to - from)) / n;
        const long double v = formula->native(x, y);
        if (v == Undefined || std::isnan(v)) continue;
        sum += v;
        if (defined == 0 || v < min) min = v;
        if (defined == 0 || v > max) max = v;
        ++defined;
    }
    std::printf("sweep: count=%llu defined=%llu", static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(defined));
    printValue("sum", sum);
    printValue("min", min);
    printValue("max", max);
    std::printf("\n");
    return 0;
}
