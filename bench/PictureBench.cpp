// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of 1,000,000 stored points: redrawing it into a 1920 x 1080 back buffer, writing
// and reading the function file that holds it, finding the nearest point under the mouse,
// and the resident memory each stored point costs. A curve drawn with a very wide pen.
#include "BenchWindow.h"

#include "files/BitmapFile.h"
#include "files/FunctionFile.h"
#include "platform/image/ImageSurface.h"
#include "window/MouseTracking.h"
#include "window/PlotWindow.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <QPainter>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <vector>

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

struct Picture : BenchWindow {
    Picture() : BenchWindow(1920, 1080) { fillPicture(window); }
};

Picture& picture() {
    static Picture shared;
    return shared;
}

// The whole picture drawn from nothing, as a resize or a zoom needs it (a redraw that only
// adds curves starts from its last picture).
void redrawPicture(benchmark::State& state) {
    Picture& p = picture();
    for (auto _ : state)
        p.window.view.drawPicture(p.window.backBuffer, p.window.functions);
    state.SetItemsProcessed(state.iterations() * Points);
}
BENCHMARK(redrawPicture)->Unit(benchmark::kMillisecond);

// The same picture drawn smooth, as the window shows it: anti-aliased from the stored points
// at the screen's pixel ratio (the argument, in tenths), the whole picture made again.
void redrawSmoothPicture(benchmark::State& state) {
    Picture& p = picture();
    const double ratio = static_cast<double>(state.range(0)) / 10;
    SmoothSurface image(1920, 1080, ratio, PANEL_WIDTH, STATUS_HEIGHT);
    const SmoothArea area{1920, 1080, false};
    for (auto _ : state) {
        image.paint([&](Canvas& canvas) {
            drawSmoothBackground(canvas, p.window.view, area);
            drawSmoothAxes(canvas, p.window.view, area);
            drawSmoothCurves(canvas, p.window.view, p.window.functions, area);
        });
    }
    state.SetItemsProcessed(state.iterations() * Points);
}
BENCHMARK(redrawSmoothPicture)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// The floor of a redraw: the pixel of every stored point, nothing drawn.
void worldToPixel(benchmark::State& state) {
    Picture& p = picture();
    std::vector<CurvePoint> points;
    for (const auto& curve : p.window.functions[1].curves)
        for (const CurvePoint& point : *curve)
            points.push_back(point);
    const PlotView& view = p.window.view;
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const CurvePoint& point : points)
            sum += view.screenX(point.x) + view.screenY(point.y);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(worldToPixel)->Unit(benchmark::kMillisecond);

void writeFunctionFile(benchmark::State& state) {
    Picture& p = picture();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::optional<std::string> file =
            writeFunctionFile(p.window.view, p.window.functions, p.window.cells);
        bytes = file ? file->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(writeFunctionFile)->Unit(benchmark::kMillisecond);

// The same picture repeated to the given number of points: the time per point must not grow.
void writeLargeFunctionFile(benchmark::State& state) {
    Picture& p = picture();
    FunctionList functions;
    functions.append(std::make_unique<FunctionDef>(makeTemplate()));
    auto function = std::make_unique<FunctionDef>(makeFromTemplate("spirals", functions[0]));
    function->nature = LevelCurve;
    for (int copy = 0; copy < state.range(0) / Points; ++copy)
        for (const auto& curve : p.window.functions[1].curves)
            function->curves.insertCopyAt(*curve, function->curves.count());
    functions.append(std::move(function));
    for (auto _ : state) {
        std::optional<std::string> file = writeFunctionFile(p.window.view, functions, p.window.cells);
        benchmark::DoNotOptimize(file);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(writeLargeFunctionFile)
    ->Arg(Points)
    ->Arg(4 * Points)
    ->Arg(10 * Points)
    ->Unit(benchmark::kMillisecond);

void readFunctionFile(benchmark::State& state) {
    Picture& p = picture();
    const std::string file =
        writeFunctionFile(p.window.view, p.window.functions, p.window.cells).value_or("");
    for (auto _ : state) {
        std::optional<FunctionFileContents> contents = readFunctionFile(file, p.window.cells);
        benchmark::DoNotOptimize(contents);
    }
}
BENCHMARK(readFunctionFile)->Unit(benchmark::kMillisecond);

// What "Save as Bitmap" does apart from the file dialog and the writing: the encoding of the
// plot area of the back buffer, each row turning grey on the window as it is done.
void exportBitmap(benchmark::State& state) {
    Picture& p = picture();
    p.host.repaint();
    DrawingSurface& window = p.host.windowSurface();
    const int right = p.window.clientWidth;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file =
            encodeBitmap(p.window.backBuffer, p.window.clientWidth, p.window.clientHeight, [&](int y) {
                window.fillRow(PANEL_WIDTH, y, right - PANEL_WIDTH, {128, 128, 128});
            });
        bytes = file.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(exportBitmap)->Unit(benchmark::kMillisecond);

/// The surface calls of a generic surface: one virtual call a pixel, as the export made them
/// before it read rows.
class PixelByPixel final : public DrawingSurface {
  public:
    explicit PixelByPixel(DrawingSurface& inner) : m_inner(inner) {}
    int width() const override { return m_inner.width(); }
    int height() const override { return m_inner.height(); }
    void setPen(const Pen& pen) override { m_inner.setPen(pen); }
    Pen pen() const override { return m_inner.pen(); }
    void setBrush(const Brush& brush) override { m_inner.setBrush(brush); }
    void setRasterOp(RasterOp op) override { m_inner.setRasterOp(op); }
    RasterOp rasterOp() const override { return m_inner.rasterOp(); }
    void moveTo(int x, int y) override { m_inner.moveTo(x, y); }
    void lineTo(int x, int y) override { m_inner.lineTo(x, y); }
    void rectangle(int left, int top, int right, int bottom) override {
        m_inner.rectangle(left, top, right, bottom);
    }
    Rgb pixel(int x, int y) const override { return m_inner.pixel(x, y); }
    void setPixel(int x, int y, Rgb colour) override { m_inner.setPixel(x, y, colour); }

  private:
    DrawingSurface& m_inner;
};

void exportBitmapPixelByPixel(benchmark::State& state) {
    Picture& p = picture();
    p.host.repaint();
    PixelByPixel backBuffer(p.window.backBuffer);
    PixelByPixel window(p.host.windowSurface());
    const int right = p.window.clientWidth;
    for (auto _ : state) {
        const std::string file =
            encodeBitmap(backBuffer, p.window.clientWidth, p.window.clientHeight, [&](int y) {
                window.fillRow(PANEL_WIDTH, y, right - PANEL_WIDTH, {128, 128, 128});
            });
        benchmark::DoNotOptimize(file.data());
    }
}
BENCHMARK(exportBitmapPixelByPixel)->Unit(benchmark::kMillisecond);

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

// The floor of the search: the normalised distance of every point of one flat array, nothing
// skipped, at the probes of nearestPointInTraceMode.
void nearestPointPlainScan(benchmark::State& state) {
    Picture& p = picture();
    std::vector<CurvePoint> points;
    for (const auto& curve : p.window.functions[1].curves)
        for (const CurvePoint& point : *curve)
            points.push_back(point);
    const PlotView& view = p.window.view;
    int i = 0;
    for (auto _ : state) {
        const long double x = view.worldX(400 + (i % 1000));
        const long double y = view.worldY(200 + (i % 700));
        long double best = 1E+4000L;
        std::size_t nearest = 0;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const long double ex = (points[k].x - x) / view.amplitudeX;
            const long double ey = (points[k].y - y) / view.amplitudeY;
            const long double distance = ex * ex + ey * ey;
            if (distance < best) {
                best = distance;
                nearest = k;
            }
        }
        benchmark::DoNotOptimize(nearest);
        ++i;
    }
}
BENCHMARK(nearestPointPlainScan)->Unit(benchmark::kMillisecond);

// A spiral of 20,000 segments of a few pixels drawn with a pen 1000 pixels wide on a
// 1280 x 800 image, as a tracing draws it segment by segment: through the surface (1), and
// with QPainter painting each segment where it lies (0), which the surface did before.
void widePenCurve(benchmark::State& state) {
    constexpr int Segments = 20'000;
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i <= Segments; ++i) {
        const double t = i * 0.004;
        const double radius = 50 + 300.0 * i / Segments;
        points.emplace_back(640 + static_cast<int>(radius * std::cos(t)),
                            400 + static_cast<int>(radius * std::sin(t)));
    }
    const Pen pen{{200, 120, 40}, 1000};
    for (auto _ : state) {
        ImageSurface surface(1280, 800);
        if (state.range(0) == 1) {
            surface.setPen(pen);
            surface.moveTo(points[0].first, points[0].second);
            for (const auto& [x, y] : points)
                surface.lineTo(x, y);
        } else {
            QImage& image = surface.image();
            for (std::size_t i = 1; i < points.size(); ++i) {
                if (points[i] == points[i - 1]) continue;
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.setPen(QPen(QColor(200, 120, 40), 1000, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                painter.drawLine(
                    QLine(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second));
            }
        }
        benchmark::DoNotOptimize(surface.pixel(640, 400));
    }
}
BENCHMARK(widePenCurve)->ArgNames({"surface"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

} // namespace

int main(int argc, char** argv) {
    // The smooth picture's labels need the fonts of an application; no display is used.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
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
