// SPDX-License-Identifier: GPL-3.0-or-later
// What every point tracer stores and draws, recorded: the stored points, the window's picture
// as the curves were drawn on it step by step, the back buffer with the finished curves, and
// every place handed to a smooth surface. The step loops, their checks and their drawing are
// tuned for speed; none of that may move a point or a pixel.
#include "functions/DirectionField.h"
#include "platform/DrawingSurface.h"
#include "platform/image/ImageSurface.h"
#include "tracers/FieldCurves.h"
#include "tracers/TracerFixture.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace drovan {
namespace {

// FNV-1a step: each byte is xored in before the multiplication, and the product wraps modulo 2^64.
// The running hash comes in by reference, so consecutive calls give the same result as one call on
// the joined bytes, and a size of 0 leaves it unchanged. Order matters, so the same values fed in
// another order give another hash. Values are hashed as they lie in memory, which ties the
// recorded numbers to the machine's byte order and type sizes.
void mix(std::uint64_t& hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
}

// Rows are chained into one hash from y = 0 downwards. Neither width nor height goes into it, so
// two hashes can be compared only for surfaces of the same size, which hashes() ensures by giving
// every bitmap of a case the client size.
std::uint64_t pictureHash(const ImageSurface& surface) {
    std::uint64_t hash = testing::HashBasis;
    std::vector<std::uint32_t> row(static_cast<std::size_t>(surface.width()));
    for (int y = 0; y < surface.height(); ++y) {
        // The one row buffer is overwritten in full each time, so it must stay exactly
        // surface.width() long.
        surface.readRow(0, y, surface.width(), row.data());
        mix(hash, row.data(), row.size() * sizeof(std::uint32_t));
    }
    return hash;
}

// A smooth surface that keeps only a hash of the steps it is handed: the places to a
// fraction of a pixel, and the pixel steps, in order.
class SmoothSteps final : public DrawingSurface {
  public:
    // Read by hashes() once all starts of a case have been traced, so it covers them all in
    // drawing order.
    std::uint64_t hash = testing::HashBasis;

    // A fixed size, whatever client size the case has; the places hashed are those handed in,
    // neither clipped nor scaled here.
    int width() const override { return 1000; }
    int height() const override { return 800; }
    // Pen and raster op are kept only so that the getters return what was last set. They do not
    // enter the hash, so a change of pen width or colour shows up in the bitmaps' hashes and not
    // in this one.
    void setPen(const Pen& pen) override { m_pen = pen; }
    Pen pen() const override { return m_pen; }
    void setBrush(const Brush&) override {}
    void setRasterOp(RasterOp op) override { m_op = op; }
    RasterOp rasterOp() const override { return m_op; }
    // Lower case marks a whole-pixel call and upper case a smooth one, so drawing that switches
    // from one kind to the other changes the hash even when it reaches the same pixels.
    void moveTo(int x, int y) override { step('m', x, y); }
    void lineTo(int x, int y) override { step('l', x, y); }
    bool smooth() const override { return true; }
    // Both doubles are hashed with all their bits: a place that moves by one unit in the last
    // digit counts as a change, although its pixel stays the same. The pixel step's own line flag
    // goes in besides the argument, so a disagreement between the two is recorded as well.
    void smoothTo(double x, double y, bool line, const PathStep& pixel) override {
        mix(hash, &x, sizeof x);
        mix(hash, &y, sizeof y);
        step(line ? 'L' : 'M', pixel.x, pixel.y);
        mix(hash, &pixel.line, sizeof pixel.line);
    }
    // Rectangles and single pixels leave no trace in the hash, and pixel() returns a default
    // colour whatever was drawn.
    void rectangle(int, int, int, int) override {}
    Rgb pixel(int, int) const override { return {}; }
    void setPixel(int, int, Rgb) override {}

  private:
    // The kind goes in first as a single byte, then both coordinates.
    void step(char kind, int x, int y) {
        mix(hash, &kind, 1);
        mix(hash, &x, sizeof x);
        mix(hash, &y, sizeof y);
    }
    Pen m_pen;
    RasterOp m_op = RasterOp::Copy;
};

// Long double, because some starts, such as 1e-2000 and 1e2000, lie outside the range of double.
struct Start {
    long double x, y;
};

// Filled with designated initialisers, which must follow the order of the members here; a field
// left out keeps its default. Moving a member means reordering the cases that name it.
struct Case {
    const char* name;
    Nature nature;
    CurveKind kind;
    const char* text;
    // Traced in this order into one function, so the order is part of what the hashes record.
    std::vector<Start> starts;
    // The view: amplitudes, centre, client size and how the amplitudes follow it.
    long double ax = 4, ay = 4, cx = 0, cy = 0;
    int width = 580, height = 440;
    AdjustMode adjust = MinimalAmplitude;
    // The function's options.
    long double step = 0.01;
    int penWidth = 1;
    bool stopNearStart = true;
    bool stopNearDrawn = false;
    IntegratorMethod method = IntegratorMethod::AsDrawn;
    // Scan bounds wider than the view, so that curves pass over the panel and status line.
    std::optional<ScanBounds> bounds{};
    // A family curve along y = familyY while the tracings run.
    std::optional<long double> familyY{};
    // The formula reads r or a.
    bool polar = false;
    // Recorded: the points, the window, the back buffer, the smooth steps.
    std::uint64_t points = 0, window = 0, backBuffer = 0, smooth = 0;
};

class TracedPicturesTest : public ::testing::Test {
  protected:
    // The first four are compared with the recorded values; background serves only to show that
    // something was drawn.
    struct Hashes {
        std::uint64_t points, window, backBuffer, smooth, background;
    };

    // Every start of the case traced onto `surface`, on a back buffer and window of their
    // own, the view set up as the case says; the hash of the points stored.
    static PlotView view(const Case& c) {
        PlotView view;
        view.amplitudeX = c.ax;
        view.amplitudeY = c.ay;
        view.centreX = c.cx;
        view.centreY = c.cy;
        view.adjustMode = c.adjust;
        // Comes last, since the adjust mode decides how the amplitudes set above follow the client
        // size.
        view.fitToClient(c.width, c.height);
        return view;
    }

    // With a null `onto` the curves are drawn on `window` as they are traced. Otherwise they go to
    // `onto`, and `window` receives the background alone. The back buffer is filled in both cases.
    // Everything else is created afresh here, so no curve or state passes from one run to the
    // next.
    static std::uint64_t run(const Case& c, DrawingSurface* onto, ImageSurface& window,
                             ImageSurface& backBuffer) {
        // The qualified name is needed: the variable being declared already hides the static
        // function of the same name.
        const PlotView view = TracedPicturesTest::view(c);
        VariableCells cells;
        TracerState state;
        ScriptedServices services;
        view.drawBackground(backBuffer);
        view.drawBackground(window);
        DrawingSurface& surface = onto ? *onto : window;
        // The cells given here are the ones the formula is compiled against below, so the values
        // the tracers put in them are those the formula reads. The closing callback does nothing.
        TraceContext context{view, cells, state, services, backBuffer, surface, [] {}};
        if (c.familyY) {
            auto line = std::make_unique<CurveRecord>();
            // 801 points from x = -4 to x = 4, 0.01 apart. The curve goes into the tracer state
            // and not into f.curves, so it is not part of the points hash.
            for (int i = -400; i <= 400; ++i)
                line->appendPoint(i / 100.0L, *c.familyY, 0);
            state.familyCurves.append(std::move(line));
            state.checkFamilyCurves = true;
        }
        // Options that a case does not mention come from the template; the assignments below
        // override the rest.
        const FunctionDef templ = makeTemplate();
        FunctionDef f = makeFromTemplate("f", templ);
        f.nature = c.nature;
        f.kind = c.kind;
        f.step = c.step;
        f.pen.width = c.penWidth;
        f.stopNearStart = c.stopNearStart;
        f.stopNearDrawn = c.stopNearDrawn;
        f.integrator.method = c.method;
        compileExpression(f, c.text, cells);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The run therefore goes on after a failure.
        EXPECT_FALSE(hasError(*f.expression));
        PointTraceOptions options;
        options.bounds = c.bounds;
        options.polarCells = c.polar;
        for (const Start& s : c.starts)
            traceFieldCurve(context, f, surface, functionClassCode(f), s.x, s.y, options);
        // Each curve's hash is the seed for the next, so both the order of the curves and their
        // points count. If no curve was kept, the result is HashBasis itself, which the test looks
        // for.
        std::uint64_t hash = testing::HashBasis;
        for (const auto& curve : f.curves)
            hash = testing::pointsHash(*curve, hash);
        return hash;
    }

    // Traces the case twice, first on a bitmap window and then on the recording smooth surface,
    // each time with its own back buffer. The kind of surface may change how curves are drawn, but
    // neither the points stored nor the finished picture.
    static Hashes hashes(const Case& c) {
        ImageSurface window(c.width, c.height);
        ImageSurface backBuffer(c.width, c.height);
        const std::uint64_t points = run(c, nullptr, window, backBuffer);
        SmoothSteps smooth;
        // Only the background is drawn on it, as the second run draws its curves on `smooth`.
        ImageSurface unused(c.width, c.height);
        ImageSurface smoothBackBuffer(c.width, c.height);
        EXPECT_EQ(run(c, &smooth, unused, smoothBackBuffer), points);
        EXPECT_EQ(pictureHash(smoothBackBuffer), pictureHash(backBuffer));
        // Nothing but the background on a surface of that size.
        ImageSurface background(c.width, c.height);
        view(c).drawBackground(background);
        return {points, pictureHash(window), pictureHash(backBuffer), smooth.hash, pictureHash(background)};
    }
};

// Three times the default amplitude of 4. The level circle through (6, 0), for instance, has
// radius 6: beyond that amplitude, yet well inside these bounds.
const ScanBounds Wide{-12, 12, -12, 12};

// Recorded before the point tracers' per-step work was tuned.
TEST_F(TracedPicturesTest, PointsAndPicturesStayAsRecorded) {
    // The hashes belong to the exact starts, step, view and options of their case, so changing one
    // of these calls for recording again. Equal .window and .backBuffer values, as in "family
    // mode", mean that both pictures ended with the same pixels.
    const Case cases[] = {
        {.name = "circles",
         .nature = LevelCurve,
         .kind = 0,
         .text = "x*x+y*y",
         .starts = {{0.5L, 0}, {1, 0}, {2.5L, 0.3L}},
         .points = 0xc38caaa9f5ca94e9,
         .window = 0xd959fdd45c2b2ddf,
         .backBuffer = 0xdabea4d3721da013,
         .smooth = 0xb568204947203699},
        {.name = "ellipses, non-uniform view off centre",
         .nature = LevelCurve,
         .kind = 0,
         .text = "x*x/3+y*y",
         .starts = {{0.9L, -0.2L}, {2, 0.1L}},
         .ax = 3,
         .ay = 0.7L,
         .cx = 0.4L,
         .cy = -0.2L,
         .width = 701,
         .height = 503,
         .adjust = NonUniform,
         .points = 0xca556e4e8d16d204,
         .window = 0xe1fbcb5d7dc49ad7,
         .backBuffer = 0x788a70999c0b7782,
         .smooth = 0xeb8c32e00734905f},
        {.name = "saddles of sin x cos y, wide pen",
         .nature = LevelCurve,
         .kind = 0,
         .text = "sin(x)*cos(y)",
         .starts = {{0.3L, 0.2L}, {-1.2L, 2}, {0, 0}},
         .penWidth = 3,
         .points = 0xcde28078b1765f42,
         .window = 0x4b68737a5d316bf6,
         .backBuffer = 0xd27f869a8fd5e596,
         .smooth = 0x72e601b79f061a7},
        {.name = "polar level curve",
         .nature = LevelCurve,
         .kind = 0,
         .text = "r-a/3",
         .starts = {{1, 0.5L}, {-0.5L, 1.5L}},
         .polar = true,
         .points = 0x932383f9e9bdab53,
         .window = 0xda6aaafc49b5dcee,
         .backBuffer = 0xcfd63f57cbd7b109,
         .smooth = 0x96968eb0da5bed47},
        {.name = "circles beyond the view",
         .nature = LevelCurve,
         .kind = 0,
         .text = "x*x+y*y",
         .starts = {{6, 0}, {4.5L, 1}},
         .bounds = Wide,
         .points = 0xc422483092a30949,
         .window = 0x2339396640afe5c0,
         .backBuffer = 0x82d7c927381fbd34,
         .smooth = 0xe54e52696d19f423},
        {.name = "lines in a tiny view",
         .nature = LevelCurve,
         .kind = 0,
         .text = "x+2*y",
         .starts = {{0, 0}, {1e-2000L, 0}},
         .ax = 3e-2000L,
         .ay = 3e-2000L,
         .points = 0x94daca83bfc19ab9,
         .window = 0x7417344c87a3330e,
         .backBuffer = 0x2f81fe37989a6652,
         .smooth = 0x285e56451907eef8},
        {.name = "lines in a huge view",
         .nature = LevelCurve,
         .kind = 0,
         .text = "x-y*3",
         .starts = {{0, 0}, {1e2000L, 0}},
         .ax = 4e2000L,
         .ay = 2e2000L,
         .adjust = NonUniform,
         .points = 0x8f32b3de392a7ee0,
         .window = 0x2ec3f75a0b3cb7c9,
         .backBuffer = 0xbbc81c58f9f517e8,
         .smooth = 0x6f5c9f116b5f43ad},
        {.name = "circles far from the origin",
         .nature = LevelCurve,
         .kind = 0,
         .text = "(x-1000000)^2+y*y",
         .starts = {{1000000.0004L, 0}},
         .ax = 1e-3L,
         .ay = 1e-3L,
         .cx = 1000000,
         .points = 0xb9156a061412b050,
         .window = 0x15e1d929966995c7,
         .backBuffer = 0xa8c9ed42202e8b85,
         .smooth = 0x4007303ad79150f},
        {.name = "gradient lines",
         .nature = LevelGradient,
         .kind = 0,
         .text = "sin(x)*cos(y)",
         .starts = {{-3.7L, 0.3L}, {0.2L, 0.5L}, {1.3L, -0.9L}},
         .points = 0xb66d38a6d2d862fd,
         .window = 0xae49cf8eb55aec3f,
         .backBuffer = 0xf40b0d98cf1e19e4,
         .smooth = 0x7d93cf6204152807},
        {.name = "y' = -x/y",
         .nature = DiffEqOrder1,
         .kind = 0,
         .text = "-x/y",
         .starts = {{0, 0.2L}, {0, 1.5L}, {1, 3}},
         .points = 0xe7a0302789a310c9,
         .window = 0x4338fd6827249195,
         .backBuffer = 0x59c2cf081b8c568d,
         .smooth = 0x3156ecc22d6046a6},
        {.name = "y' = sin(xy) across the view",
         .nature = DiffEqOrder1,
         .kind = 0,
         .text = "sin(x*y)",
         .starts = {{-3.9L, -1.25L}, {-3.9L, 2.25L}},
         .points = 0x8ecffe03c488e2c,
         .window = 0x933a0da9ce034035,
         .backBuffer = 0x933a0da9ce034035,
         .smooth = 0x53dad7f6eba4d585},
        {.name = "x' = sin(xy), non-uniform",
         .nature = DiffEqOrder1,
         .kind = 1,
         .text = "sin(x*y)",
         .starts = {{0.5L, 0.5L}, {-1, 2}},
         .ax = 5,
         .ay = 2,
         .width = 640,
         .height = 480,
         .adjust = NonUniform,
         .points = 0xc90c40246dfa044,
         .window = 0x7dd89d2f73836d25,
         .backBuffer = 0xb2b3cf37da9264c8,
         .smooth = 0x60986e2d4973dd2c},
        {.name = "pendulum",
         .nature = DiffEqOrder1,
         .kind = 2,
         .text = "y,-sin(x)",
         .starts = {{0, 1.5L}, {0, 2.5L}, {2, 0}},
         .points = 0x18544e0b7242aa02,
         .window = 0xf73e77b7cdc1d4ca,
         .backBuffer = 0xe83a5db8e1aa9b79,
         .smooth = 0xb523577a8e2ccbc4},
        {.name = "settling into a focus and onto a limit cycle",
         .nature = DiffEqOrder1,
         .kind = 2,
         .text = "x*(1-x*x-y*y)-y , y*(1-x*x-y*y)+x",
         .starts = {{3, 1}, {0.1L, 0}},
         .points = 0x30bd1b78ba67355a,
         .window = 0xc1b50143889c8bac,
         .backBuffer = 0x426cbc28a1136a35,
         .smooth = 0x717aac3d995efbe2},
        {.name = "damped pendulum",
         .nature = DiffEqOrder1,
         .kind = 2,
         .text = "y , -sin(x)-0.25*y",
         .starts = {{1, 1}},
         .points = 0x9e2bd9f2f047400,
         .window = 0x836c72843930558,
         .backBuffer = 0x97695c42c808f510,
         .smooth = 0x400aadb4b5b00667},
        {.name = "closed orbits without the near-start test",
         .nature = DiffEqOrder1,
         .kind = 2,
         .text = "-y,x",
         .starts = {{1, 0}, {0, 2}},
         .stopNearStart = false,
         .points = 0x81679cc41dfec030,
         .window = 0x784843b501c08785,
         .backBuffer = 0xa944bccd33ae8217,
         .smooth = 0xe35c93a7797b6acf},
        {.name = "near the curve already drawn",
         .nature = DiffEqOrder1,
         .kind = 2,
         .text = "-y,x",
         .starts = {{1, 0}, {0.5L, 0.5L}},
         .stopNearDrawn = true,
         .points = 0x5f1edb851206db10,
         .window = 0x3f0159a65974d886,
         .backBuffer = 0x9d0d1246e16b80f8,
         .smooth = 0x10e47f4e13f1e8b4},
        {.name = "family mode",
         .nature = DiffEqOrder1,
         .kind = 0,
         .text = "x-y",
         .starts = {{-3, 2}, {-3, -3}, {1, 0.02L}},
         .familyY = 3.5L,
         .points = 0xfecb04569af017f2,
         .window = 0x2c0c20f861438a1c,
         .backBuffer = 0x2c0c20f861438a1c,
         .smooth = 0xd2b2594b23f43f05},
        {.name = "level curves in family mode",
         .nature = LevelCurve,
         .kind = 0,
         .text = "x*x+y*y",
         .starts = {{0.3L, 0}, {1.5L, 0}},
         .familyY = 1,
         .points = 0x697334ba5e730aa8,
         .window = 0x2aafe18efcf1486e,
         .backBuffer = 0x2aafe18efcf1486e,
         .smooth = 0x50e33e367bfce538},
        {.name = "Runge-Kutta, a coarse step beyond the view",
         .nature = DiffEqOrder1,
         .kind = 2,
         .text = "-y,x",
         .starts = {{5, 0}},
         .step = 0.05L,
         .method = IntegratorMethod::RungeKutta4,
         .bounds = Wide,
         .points = 0xbf89a5ee46d603f2,
         .window = 0x995cd97829c50e8d,
         .backBuffer = 0x7d33ac3b3d5acb84,
         .smooth = 0xc16c569df5b101f0},
    };
    for (const Case& c : cases) {
        // Also names the case in failures reported from inside hashes() and run().
        SCOPED_TRACE(c.name);
        const Hashes h = hashes(c);
        // Every case stores and draws something.
        EXPECT_NE(h.points, testing::HashBasis);
        // Without this, hashes recorded from an empty picture would go on matching.
        EXPECT_NE(h.backBuffer, h.background);
        // One check for all four, so a single failure prints the complete set, written as
        // initialisers that can replace those of the case. Leading zeros are not printed, which is
        // why some recorded values have fewer than 16 digits.
        EXPECT_TRUE(h.points == c.points && h.window == c.window && h.backBuffer == c.backBuffer &&
                    h.smooth == c.smooth)
            << std::hex << "now .points = 0x" << h.points << ", .window = 0x" << h.window
            << ", .backBuffer = 0x" << h.backBuffer << ", .smooth = 0x" << h.smooth;
    }
}

} // namespace
} // namespace drovan
