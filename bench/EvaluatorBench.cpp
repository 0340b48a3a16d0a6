// SPDX-License-Identifier: GPL-3.0-or-later
// evaluate() and the compiled evaluator against the same formulas as native long double code
// and as muparser (double precision). Each benchmark sweeps x over [-2, 2) and y over a few
// values so that nothing is constant-folded, and sums the results so that nothing is
// optimised away. After the runs, a table gives each figure as a ratio to the native code of
// the same run (the fastest repetition of each), with the geometric mean over the formulas.
#include "expr/BatchEvaluator.h"
#include "expr/Derivative.h"
#include "expr/Evaluator.h"
#include "expr/Parser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#ifdef DROVAN_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

using drovan::Variable;

// `text` and `muparserText` differ where the two syntaxes bind differently: the gaussian puts its
// exp in parentheses for Drovan, as the division by 1+y^2 would otherwise join the argument. All
// three forms of an entry must stay the same function, or its ratios compare different work.
struct Formula {
    const char* name;
    const char* text; // Drovan's syntax: a function name takes the rest of its term
    const char* muparserText;
    long double (*native)(long double x, long double y);
};

// The table has static storage, so the pointers to its entries that registerAll hands to the
// muparser runs stay valid while the benchmarks run.
const Formula formulas[] = {
    {"polynomial", "x^3-2*x^2+3*x-4", "x^3-2*x^2+3*x-4",
     [](long double x, long double) { return std::pow(x, 3.0L) - 2 * std::pow(x, 2.0L) + 3 * x - 4; }},
    {"rational", "(x^2+1)/(x-3)", "(x^2+1)/(x-3)",
     [](long double x, long double) { return (std::pow(x, 2.0L) + 1) / (x - 3); }},
    {"trigonometric", "sin(x)*cos(y)", "sin(x)*cos(y)",
     [](long double x, long double y) { return std::sin(x) * std::cos(y); }},
    {"hypotenuse", "sqrt(x*x+y*y)", "sqrt(x*x+y*y)",
     [](long double x, long double y) { return std::sqrt(x * x + y * y); }},
    {"gaussian", "(exp(-x^2))/(1+y^2)", "exp(-x^2)/(1+y^2)",
     [](long double x, long double y) { return std::exp(-std::pow(x, 2.0L)) / (1 + std::pow(y, 2.0L)); }},
};

// A polynomial of degree 64 in Horner's form (257 nodes) and its derivative as the engine
// builds it (about 8300 nodes, most of them repeated subtrees).
constexpr int HornerDegree = 64;

// Each value is a multiple of 1/128, exact in binary: 1 for k = 0, 1.4921875 for k = 63. The
// leading 1.5 used by the Horner functions is the same rule at k = 64.
long double hornerCoefficient(int k) {
    return 1 + k / 128.0L;
}

// Wraps the text so far once per coefficient, from the highest down: "1.5", then
// "(1.5)*x+1.4921875", then "((1.5)*x+1.4921875)*x+1.484375". Each round adds four nodes, hence 1
// + 4 * 64 = 257.
std::string hornerText() {
    std::string text = "1.5";
    for (int k = HornerDegree - 1; k >= 0; --k) {
        char coefficient[32];
        // A coefficient has at most seven decimals, so 17 digits write it exactly and the parsed
        // formula has the same coefficients as nativeHorner.
        std::snprintf(coefficient, sizeof coefficient, "%.17Lg", hornerCoefficient(k));
        text = "(" + text + ")*x+" + coefficient;
    }
    return text;
}

long double nativeHorner(long double x, long double) {
    long double p = 1.5L;
    for (int k = HornerDegree - 1; k >= 0; --k)
        p = p * x + hornerCoefficient(k);
    return p;
}

long double nativeHornerDerivative(long double x, long double) {
    long double p = 1.5L;
    long double d = 0;
    for (int k = HornerDegree - 1; k >= 0; --k) {
        // d must be updated before p, because the product rule needs the value p had before this
        // round. From p = 1.5 and d = 0, the first round gives d = 1.5 and the second d = 3x +
        // 1.4921875.
        d = d * x + p;
        p = p * x + hornerCoefficient(k);
    }
    return d;
}

constexpr int Points = 1024;

// Steps of 1/256 from -2 to 1.99609375. The denominator x-3 of the rational formula therefore
// never reaches zero.
long double sweepX(int i) {
    return -2.0L + (4.0L * i) / Points;
}
// Cycles through seven values, 0.5 to 2 in steps of 0.25.
long double sweepY(int i) {
    return 0.5L + (i % 7) * 0.25L;
}

// The variables hold the addresses of the numbers beside them, and `list` those of the variables,
// so a copy would still point into the original. Each benchmark declares its Cells before the
// trees, which makes it outlive them.
struct Cells {
    long double x = 0, y = 0, r = 0, a = 0, t = 0;
    const Variable vx{"x", &x}, vy{"y", &y}, vr{"r", &r}, va{"a", &a}, vt{"t", &t};
    const Variable* list[5] = {&vx, &vy, &vr, &va, &vt};
};

drovan::ExprTree parse(Cells& cells, const std::string& text, bool derive) {
    drovan::ExprTree tree = drovan::parseExpression(text, cells.list);
    // Inside a conditional expression a returned local is not moved implicitly, so the std::move
    // is needed to hand the tree over without a copy.
    return derive ? drovan::derivative(*tree, cells.vx) : std::move(tree);
}

// Parsing and derivation stay outside the timed loop. `scale` narrows x alone; y keeps its range.
void treeWalkBench(benchmark::State& state, std::string text, bool derive, long double scale) {
    Cells cells;
    const drovan::ExprTree tree = parse(cells, text, derive);
    long double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < Points; ++i) {
            cells.x = scale * sweepX(i);
            cells.y = sweepY(i);
            sum += drovan::evaluate(*tree);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * Points);
}

void compiledBench(benchmark::State& state, std::string text, bool derive, long double scale) {
    Cells cells;
    const drovan::ExprTree tree = parse(cells, text, derive);
    // Compiled before the loop, so the timing covers evaluation only, the writes to the cells
    // included.
    const drovan::CompiledExpression compiled(*tree);
    long double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < Points; ++i) {
            cells.x = scale * sweepX(i);
            cells.y = sweepY(i);
            sum += compiled.evaluate();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * Points);
}

// The same points through the batch evaluator, a batch of 256 values of x at a time. Only for
// formulas of x alone, whose native code the batches do not favour.
void batchBench(benchmark::State& state, std::string text, bool derive, long double scale) {
    Cells cells;
    const drovan::ExprTree tree = parse(cells, text, derive);
    const drovan::CompiledExpression compiled(*tree);
    // The address of cells.x tells the batch which variable the array of values replaces. The
    // other cells keep their initial 0.
    drovan::BatchEvaluator batch(compiled, &cells.x);
    constexpr int Batch = static_cast<int>(drovan::BatchEvaluator::MaxBatch);
    // The inner loops fill and sum whole batches, so a remainder would run past the last point and
    // make the item count wrong.
    static_assert(Points % Batch == 0);
    long double values[Batch], results[Batch];
    long double sum = 0;
    for (auto _ : state) {
        for (int start = 0; start < Points; start += Batch) {
            for (int j = 0; j < Batch; ++j)
                values[j] = scale * sweepX(start + j);
            batch.evaluate(values, results, Batch);
            for (long double v : results)
                sum += v;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * Points);
}

void nativeBench(benchmark::State& state, long double (*native)(long double, long double),
                 long double scale) {
    long double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < Points; ++i) {
            long double x = scale * sweepX(i), y = sweepY(i);
            // Makes x and y opaque to the compiler, which could otherwise work out results from
            // the predictable sweep ahead of time.
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
            sum += native(x, y);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * Points);
}

#ifdef DROVAN_HAVE_MUPARSER
void muparserBench(benchmark::State& state, const Formula* formula) {
    double x = 0, y = 0;
    mu::Parser parser;
    // The parser keeps the addresses of x and y, so assigning them in the loop is enough for
    // Eval() to see each new point.
    parser.DefineVar("x", &x);
    parser.DefineVar("y", &y);
    parser.SetExpr(formula->muparserText);
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < Points; ++i) {
            x = static_cast<double>(sweepX(i));
            y = static_cast<double>(sweepY(i));
            sum += parser.Eval();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * Points);
}
#endif

// `name` is the part of a benchmark's name after the slash, by which printRatios finds the timings
// of every kind.
struct Case {
    std::string name;
    bool inMean; // the five formulas the evaluator is judged on
};

// Must run before the benchmarks start. The prefixes "evaluate/", "compiled/", "batch/" and
// "native/" are the keys printRatios looks up, so renaming one here alone turns its column into
// nan. The muparser figures appear only in the console report, and the batch column has figures
// only for the two Horner cases.
std::vector<Case> registerAll() {
    std::vector<Case> cases;
    for (const Formula& f : formulas) {
        const std::string name = f.name;
        benchmark::RegisterBenchmark(("evaluate/" + name).c_str(), treeWalkBench, std::string(f.text), false,
                                     1.0L);
        benchmark::RegisterBenchmark(("compiled/" + name).c_str(), compiledBench, std::string(f.text), false,
                                     1.0L);
        benchmark::RegisterBenchmark(("native/" + name).c_str(), nativeBench, f.native, 1.0L);
#ifdef DROVAN_HAVE_MUPARSER
        benchmark::RegisterBenchmark(("muparser/" + name).c_str(), muparserBench, &f);
#endif
        cases.push_back({name, true});
    }
    // x over [-0.5, 0.5), where the polynomial of degree 64 stays moderate.
    const std::string horner = hornerText();
    for (const bool derive : {false, true}) {
        const std::string name = derive ? "horner-derivative" : "horner";
        benchmark::RegisterBenchmark(("evaluate/" + name).c_str(), treeWalkBench, horner, derive, 0.25L);
        benchmark::RegisterBenchmark(("compiled/" + name).c_str(), compiledBench, horner, derive, 0.25L);
        benchmark::RegisterBenchmark(("batch/" + name).c_str(), batchBench, horner, derive, 0.25L);
        benchmark::RegisterBenchmark(("native/" + name).c_str(), nativeBench,
                                     derive ? nativeHornerDerivative : nativeHorner, 0.25L);
        cases.push_back({name, false});
    }
    return cases;
}

// Keeps the fastest repetition of every benchmark, the figure least disturbed by the load.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> fastest;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as the standard deviation,
            // which would pass for a very short time if they were let in.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string name = run.run_name.function_name;
            const double time = run.GetAdjustedRealTime();
            const auto found = fastest.find(name);
            if (found == fastest.end() || time < found->second) fastest[name] = time;
        }
    }
};

void printRatios(const std::vector<Case>& cases, const std::map<std::string, double>& fastest) {
    // Gives nan when either timing is missing, as when a command-line filter leaves a benchmark
    // out. Times of 30 against a native 20 give 1.5.
    const auto ratio = [&](const std::string& kind, const std::string& name) {
        const auto a = fastest.find(kind + "/" + name);
        const auto b = fastest.find("native/" + name);
        return a == fastest.end() || b == fastest.end() ? NAN : a->second / b->second;
    };
    std::printf("\n%-20s %12s %12s %12s %12s\n", "ratio to native", "evaluate", "compiled", "compiled/ev",
                "batch");
    double logWalk = 0, logCompiled = 0;
    int counted = 0;
    for (const Case& c : cases) {
        const double walk = ratio("evaluate", c.name), compiled = ratio("compiled", c.name);
        std::printf("%-20s %12.3f %12.3f %12.3f %12.3f\n", c.name.c_str(), walk, compiled, compiled / walk,
                    ratio("batch", c.name));
        // A single nan would spoil the sums, so cases without both figures are left out.
        if (!c.inMean || std::isnan(walk) || std::isnan(compiled)) continue;
        logWalk += std::log(walk);
        logCompiled += std::log(compiled);
        ++counted;
    }
    // Averaging logarithms gives the geometric mean: ratios 2 and 8 yield 4. The third figure,
    // from the difference of the sums, equals the quotient of the first two. Without any counted
    // case the row is dropped, which avoids a division by zero.
    if (counted > 0)
        std::printf("%-20s %12.3f %12.3f %12.3f\n", "geometric mean (5)", std::exp(logWalk / counted),
                    std::exp(logCompiled / counted), std::exp((logCompiled - logWalk) / counted));
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<Case> cases = registerAll();
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from argv, so whatever is left is an error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The reporter's map is filled during the run, so the table can only come after it.
    printRatios(cases, reporter.fastest);
    return 0;
}
