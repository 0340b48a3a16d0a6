// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of 1,000,000 stored points: redrawing it into a 1920 x 1080 back buffer, writing
// and reading the function file that holds it, finding the nearest point under the mouse,
// and the resident memory each stored point costs.
#include "window/MouseTracking.h"
#include "window/PlotWindow.h"
#include "window/ScriptedHost.h"
#include "files/FunctionFile.h"
#include "platform/ScriptedServices.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

using namespace drovan;

constexpr int Points = 1'000'000;
constexpr int PointsPerCurve = 50'000;

/// Spirals of short segments over the whole view, as tracings store them.
void fillPicture(PlotWindow& window) {
    auto function = std::make_unique<FunctionDef>(makeFromTemplate("spirals", window.functions[0]));
    function->nature = LevelCurve;
    for (int c = 0; c < Points / PointsPerCurve; ++c) {
        auto curve = std::make_unique<CurveRecord>();
        for (int i = 0; i < PointsPerCurve; ++i) {
            const long double t = i * 0.01L;
            const long double radius = 0.2L + 3.6L * i / PointsPerCurve;
            curve->appendPoint(radius * std::cos(t + c), radius * std::sin(t + c), t);
        }
        function->curves.append(std::move(curve));
    }
    window.functions.append(std::move(function));
}

struct Picture {
    ScriptedServices services;
    ScriptedHost host;
    PlotWindow window{services, host};
    Picture() {
        host.attach(&window);
        window.resizeView(1920, 1080);
        fillPicture(window);
    }
};

Picture& picture() {
    static Picture shared;
    return shared;
}

void redrawPicture(benchmark::State& state) {
    Picture& p = picture();
    for (auto _ : state) p.window.redrawPicture();
    state.SetItemsProcessed(state.iterations() * Points);
}
BENCHMARK(redrawPicture)->Unit(benchmark::kMillisecond);

void writeFunctionFile(benchmark::State& state) {
    Picture& p = picture();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::optional<std::string> file = writeFunctionFile(p.window.view, p.window.functions, p.window.cells);
        bytes = file ? file->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(writeFunctionFile)->Unit(benchmark::kMillisecond);

void readFunctionFile(benchmark::State& state) {
    Picture& p = picture();
    const std::string file = writeFunctionFile(p.window.view, p.window.functions, p.window.cells).value_or("");
    for (auto _ : state) {
        std::optional<FunctionFileContents> contents = readFunctionFile(file, p.window.cells);
        benchmark::DoNotOptimize(contents);
    }
}
BENCHMARK(readFunctionFile)->Unit(benchmark::kMillisecond);

void mouseMove(benchmark::State& state) {
    Picture& p = picture();
    p.window.traceMode = 0;
    int i = 0;
    for (auto _ : state) {
        showCoordinates(p.window, 400 + (i % 1000), 200 + (i % 700));
        ++i;
    }
}
BENCHMARK(mouseMove)->Unit(benchmark::kMicrosecond);

void resizeWindow(benchmark::State& state) {
    Picture& p = picture();
    int i = 0;
    for (auto _ : state) {
        // Alternate between two sizes so that every resize is a real change.
        p.window.resizeView(1920 - (i % 2) * 100, 1080 - (i % 2) * 60);
        ++i;
    }
    p.window.resizeView(1920, 1080);
}
BENCHMARK(resizeWindow)->Unit(benchmark::kMillisecond);

void nearestPointInTraceMode(benchmark::State& state) {
    Picture& p = picture();
    p.window.traceMode = 1;
    int i = 0;
    for (auto _ : state) {
        showCoordinates(p.window, 400 + (i % 1000), 200 + (i % 700));
        ++i;
    }
}
BENCHMARK(nearestPointInTraceMode)->Unit(benchmark::kMillisecond);

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

} // namespace

int main(int argc, char** argv) {
    {
        // Resident memory per stored point, measured on a window of its own before anything else.
        ScriptedServices services;
        ScriptedHost host;
        PlotWindow window{services, host};
        const long before = residentBytes();
        fillPicture(window);
        const long after = residentBytes();
        std::printf("resident memory per stored point: %.1f bytes\n", double(after - before) / Points);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
