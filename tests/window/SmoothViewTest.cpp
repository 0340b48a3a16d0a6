// SPDX-License-Identifier: GPL-3.0-or-later
// The smooth view beside the exact one: the same stored curves, drawn anti-aliased at the
// screen's pixel ratio, with its ticks, labels, legend, dashes and rings, and the PNG and SVG
// made from the same drawing.
#include "platform/image/ImageSurface.h"
#include "platform/image/PainterCanvas.h"
#include "platform/image/SmoothSurface.h"
#include "window/ClickDispatcher.h"
#include "window/PhaseCommands.h"

#include "window/WindowFixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace drovan {
namespace {

class SmoothView : public testing::CommandFixture {
  protected:
    std::string dir = ::testing::TempDir() + "drovan-smooth-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    SmoothView() { std::filesystem::create_directories(dir); }
    ~SmoothView() override { std::filesystem::remove_all(dir); }

    /// The smooth picture of the window at that pixel ratio, as a paint shows it under its
    /// overlay.
    QImage smoothPicture(double ratio) {
        window.pixelRatio = ratio;
        SmoothSurface shown;
        window.paintSmooth(shown);
        return shown.image();
    }

    /// A function with the curve y = sin(x) stored densely across the view.
    FunctionDef& sine(Pen pen) {
        FunctionDef& f = addFunction("f", DiffEqOrder1);
        f.pen = pen;
        auto curve = std::make_unique<CurveRecord>();
        for (int i = 0; i <= 700; ++i) {
            const long double x = -3.5L + i * 0.01L;
            curve->appendPoint(x, std::sin(x), i);
        }
        f.curves.append(std::move(curve));
        return f;
    }
};

Rgb at(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
            static_cast<std::uint8_t>(qBlue(c))};
}

double distanceToSegment(CanvasPoint p, CanvasPoint a, CanvasPoint b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    const double t = length == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

TEST_F(SmoothView, AThickLineLiesAlongTheStoredPointsWhileTheExactViewKeepsItsPixels) {
    FunctionDef& f = sine({{255, 0, 0}, 5});
    window.redraw();
    // The exact view is the back buffer as the picture has always been drawn.
    ImageSurface exact(580, 440);
    window.view.drawPicture(exact, window.functions);
    EXPECT_EQ(window.backBuffer.image(), exact.image());

    std::vector<CanvasPoint> places;
    for (const CurvePoint& p : *f.curves.at(0))
        places.push_back(smoothPlace(window.view, p.x, p.y));
    // A pen wider than the smooth picture draws is drawn MaxSmoothPenWidth wide.
    for (const auto& [width, drawn] : {std::pair{5, 5}, std::pair{1000, MaxSmoothPenWidth}})
        for (const double ratio : {1.0, 2.0}) {
            SCOPED_TRACE(std::to_string(width) + " at " + std::to_string(ratio));
            f.pen.width = width;
            const QImage image = smoothPicture(ratio);
            ASSERT_EQ(image.width(), static_cast<int>(580 * ratio));
            int red = 0;
            for (int y = static_cast<int>(STATUS_HEIGHT * ratio); y < image.height(); ++y)
                for (int x = static_cast<int>(PANEL_WIDTH * ratio); x < image.width(); ++x) {
                    const Rgb c = at(image, x, y);
                    if (!(c.red > 128 && c.green < 100 && c.blue < 100)) continue;
                    ++red;
                    const CanvasPoint p{(x + 0.5) / ratio, (y + 0.5) / ratio};
                    // The shape of the ends is the pen's cap: the body of the line is checked.
                    if (p.x < places.front().x + drawn || p.x > places.back().x - drawn) continue;
                    double nearest = 1e9;
                    for (std::size_t i = 1; i < places.size(); ++i)
                        nearest = std::min(nearest, distanceToSegment(p, places[i - 1], places[i]));
                    // Half the width of the pen (its first pixel one device pixel), and the
                    // anti-aliased rim.
                    ASSERT_LE(nearest, (drawn - 1 + 1 / ratio) / 2 + 2 / ratio) << x << "," << y;
                }
            // Along the curve the line is solid: the pen covers a band of its width.
            EXPECT_GT(red, static_cast<int>((drawn - 1) * ratio * ratio * 300));
            for (std::size_t i = 0; i < places.size(); i += 25) {
                const CanvasPoint p = places[i];
                if (p.x < PANEL_WIDTH + 3 || p.y < STATUS_HEIGHT + 3) continue;
                const Rgb c = at(image, static_cast<int>(p.x * ratio), static_cast<int>(p.y * ratio));
                EXPECT_EQ(c, (Rgb{255, 0, 0})) << i;
            }
        }
}

TEST_F(SmoothView, AtPixelRatioTwoTheThinnestPenIsOneDevicePixelWide) {
    // A horizontal stored line whose place lies in the middle of a device row, and the
    // horizontal axis, which is set on the device grid.
    const PlotView& view = window.view;
    const long double y = (view.originY - 100.25L) / view.pixelsY * view.amplitudeY + view.centreY;
    FunctionDef& f = addFunction("f", DiffEqOrder1);
    f.pen = {{0, 255, 0}, 1};
    f.curves.append(std::make_unique<CurveRecord>(curveOf({{-3, y, 0}, {3, y, 1}})));
    FunctionDef& g = addFunction("g", DiffEqOrder1);
    g.pen = {{0, 0, 255}, 3};
    g.curves.append(std::make_unique<CurveRecord>(curveOf({{-3, y - 1, 0}, {3, y - 1, 1}})));
    window.legendShown = false;
    const QImage image = smoothPicture(2);
    const int column = 2 * (view.originX + 60);
    const auto lit = [&](Rgb colour) {
        int rows = 0;
        for (int row = 2 * STATUS_HEIGHT; row < image.height(); ++row)
            rows += at(image, column, row) == colour;
        return rows;
    };
    EXPECT_EQ(lit({0, 255, 0}), 1);
    EXPECT_EQ(lit({255, 255, 0}), 1); // the axis
    // A wider pen keeps one device pixel for its first pixel and two for each other.
    int blue = 0;
    for (int row = 2 * STATUS_HEIGHT; row < image.height(); ++row)
        blue += at(image, column, row).blue > 128;
    EXPECT_GE(blue, 5);
    EXPECT_LE(blue, 6);
}

TEST_F(SmoothView, TicksStandOnlyWhereTheNumbersAre) {
    // A zoom rescales the tick spacing: the back buffer's ticks sit at 0.75 from the centre.
    window.view.amplitudeX = window.view.amplitudeY = 3;
    window.view.scaleX = window.view.scaleY = 0.75L;
    window.redraw();
    for (const bool labels : {true, false}) {
        window.scaleLabelsShown = labels;
        const QImage image = smoothPicture(1);
        QImage probe(580, 440, QImage::Format_RGB32);
        QPainter painter(&probe);
        PainterCanvas canvas(painter, 1);
        std::set<int> numbers;
        for (const ScaleLabel& l : smoothScaleLabels(canvas, window.view, {580, 440, false}))
            if (l.onXAxis)
                numbers.insert(static_cast<int>(std::floor(smoothPlace(window.view, l.value, 0).x)));
        ASSERT_GE(numbers.size(), 5u);
        // Four pixels above the axis only the ticks are lit.
        const int row = window.view.screenY(0) - 4;
        std::set<int> ticks;
        for (int x = PANEL_WIDTH; x < 580; ++x)
            if (at(image, x, row) == Rgb{255, 255, 0} && x != window.view.screenX(0)) ticks.insert(x);
        numbers.erase(window.view.screenX(0));
        EXPECT_EQ(ticks, numbers) << labels;
    }
    // The exact view keeps its own ticks: one at 0.75 that no number names.
    EXPECT_EQ(window.backBuffer.pixel(window.view.screenX(0.75L), window.view.screenY(0) - 4),
              (Rgb{255, 255, 0}));
}

struct SvgContents {
    std::vector<std::string> texts;
    std::set<std::string> fontFamilies;
    int pixelRects = 0;
    int dashed = 0;
    std::vector<std::string> filledEllipses;
};

SvgContents parse(const std::string& svg) {
    SvgContents contents;
    std::vector<QXmlStreamAttributes> groups;
    QXmlStreamReader reader(QByteArray::fromStdString(svg));
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QStringLiteral("g")) groups.pop_back();
        if (!reader.isStartElement()) continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        const auto inherited = [&](const char* name) {
            if (attributes.hasAttribute(QLatin1String(name)))
                return attributes.value(QLatin1String(name)).toString();
            for (auto g = groups.rbegin(); g != groups.rend(); ++g)
                if (g->hasAttribute(QLatin1String(name))) return g->value(QLatin1String(name)).toString();
            return QString();
        };
        if (reader.name() == QStringLiteral("g")) {
            groups.push_back(attributes);
        } else if (reader.name() == QStringLiteral("text")) {
            contents.fontFamilies.insert(inherited("font-family").toStdString());
            contents.texts.push_back(reader.readElementText().trimmed().toStdString());
        } else if (reader.name() == QStringLiteral("rect")) {
            contents.pixelRects += attributes.value("width") == QStringLiteral("1") &&
                                   attributes.value("height") == QStringLiteral("1");
        } else if (reader.name() == QStringLiteral("polyline")) {
            const QString dashes = inherited("stroke-dasharray");
            contents.dashed += !dashes.isEmpty() && dashes != QStringLiteral("none");
        } else if (reader.name() == QStringLiteral("ellipse") || reader.name() == QStringLiteral("circle")) {
            contents.filledEllipses.push_back(inherited("fill").toStdString());
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return contents;
}

TEST_F(SmoothView, ExportsHoldThePlotAreaWithLabelsAsTextAndTheirGlyphsInThePng) {
    const std::optional<std::string> svg = plotAreaSvg(window);
    ASSERT_TRUE(svg);
    EXPECT_NE(svg->find("viewBox=\"0 0 400 420\""), std::string::npos);
    const SvgContents contents = parse(*svg);
    for (const char* number : {"-3", "-1", "1", "3"})
        EXPECT_NE(std::find(contents.texts.begin(), contents.texts.end(), number), contents.texts.end())
            << number;
    EXPECT_EQ(contents.fontFamilies, (std::set<std::string>{QGuiApplication::font().family().toStdString()}));
    EXPECT_EQ(contents.pixelRects, 0);

    const std::string png = dir + "/plot.png";
    ASSERT_TRUE(savePlotAreaPng(window, png));
    const QImage withLabels(QString::fromStdString(png));
    // Twice the plot area below the status line.
    EXPECT_EQ(withLabels.size(), QSize(800, 840));
    window.scaleLabelsShown = false;
    ASSERT_TRUE(savePlotAreaPng(window, png, 400, 420));
    const QImage without(QString::fromStdString(png));
    EXPECT_EQ(without.size(), QSize(400, 420));
    const QImage scaled = withLabels.scaled(400, 420, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The glyphs of "1" over the axis, one unit right of the origin.
    int glyph = 0;
    const int x1 = window.view.screenX(1) - PANEL_WIDTH;
    const int axis = window.view.screenY(0) - STATUS_HEIGHT;
    for (int y = axis - 30; y < axis - 6; ++y)
        for (int x = x1 - 8; x <= x1 + 8; ++x)
            glyph += qRed(scaled.pixel(x, y)) > 100 && qRed(without.pixel(x, y)) < 20;
    EXPECT_GT(glyph, 5);
}

TEST_F(SmoothView, TheLegendListsTheVisibleFunctionsWithCurves) {
    sine({{255, 0, 0}, 1}).name = "shown";
    FunctionDef& hidden = addFunction("hidden", DiffEqOrder1);
    hidden.curves.append(std::make_unique<CurveRecord>(curveOf({{0, 0, 0}, {1, 1, 1}})));
    hidden.visible = false;
    addFunction("empty", DiffEqOrder1);
    const std::vector<const FunctionDef*> listed = legendFunctions(window.functions);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]->name, "shown");
    const auto has = [](const std::vector<std::string>& texts, const std::string& name) {
        return std::find(texts.begin(), texts.end(), name) != texts.end();
    };
    SvgContents contents = parse(plotAreaSvg(window).value_or(""));
    EXPECT_TRUE(has(contents.texts, "shown"));
    EXPECT_FALSE(has(contents.texts, "hidden"));
    EXPECT_FALSE(has(contents.texts, "empty"));
    runCommand(window, dialogs, CmdLegend);
    EXPECT_FALSE(window.legendShown);
    contents = parse(plotAreaSvg(window).value_or(""));
    EXPECT_FALSE(has(contents.texts, "shown"));
}

TEST_F(SmoothView, NullclinesAreDashedAndAStableEquilibriumIsAFilledRing) {
    FunctionDef& f = use("focus", DiffEqOrder1, 2, "y , -x - 0.5*y");
    f.pen = {{0, 158, 115}, 1};
    runCommand(window, dialogs, CmdNullclines);
    ASSERT_FALSE(f.curves.empty());
    const int pieces = f.curves.count();
    runCommand(window, dialogs, CmdCrossing);
    onClick(window, window.view.screenX(0.3L), window.view.screenY(0.2L));
    ASSERT_EQ(window.equilibriumMarks.size(), 1u);
    EXPECT_TRUE(window.equilibriumMarks[0].stable);
    EXPECT_NEAR(static_cast<double>(window.equilibriumMarks[0].x), 0, 1e-9);
    for (int i = 0; i < f.curves.count(); ++i)
        EXPECT_EQ(f.curves[i].dashed, i < pieces) << i;

    const SvgContents contents = parse(plotAreaSvg(window).value_or(""));
    EXPECT_EQ(contents.dashed, pieces);
    EXPECT_EQ(contents.filledEllipses, (std::vector<std::string>{"#009e73"}));
    const std::string png = dir + "/marks.png";
    ASSERT_TRUE(savePlotAreaPng(window, png, 400, 420));
    const QImage image(QString::fromStdString(png));
    const CanvasPoint centre = smoothPlace(window.view, 0, 0);
    EXPECT_EQ(image.pixel(static_cast<int>(centre.x) - PANEL_WIDTH + 2,
                          static_cast<int>(centre.y) - STATUS_HEIGHT + 2) &
                  0xffffffu,
              0x009e73u);
    // The marks go with the function's curves.
    runCommand(window, dialogs, CmdDeleteFunctionCurves);
    EXPECT_TRUE(window.equilibriumMarks.empty());
}

TEST_F(SmoothView, TheDirectionFieldLiesUnderTheAxes) {
    use("spin", DiffEqOrder1, 2, "-y, x");
    runCommand(window, dialogs, CmdDirectionField);
    ASSERT_TRUE(window.fieldDrawn());
    const QImage image = smoothPicture(1);
    const int row = window.view.screenY(0);
    int differentFromAxis = 0;
    for (int x = PANEL_WIDTH; x < 580; ++x)
        differentFromAxis += at(image, x, row) != Rgb{255, 255, 0};
    EXPECT_EQ(differentFromAxis, 0);
    // The field is there, off the axes.
    int field = 0;
    for (int y = STATUS_HEIGHT; y < 440; ++y)
        for (int x = PANEL_WIDTH; x < 580; ++x)
            field += at(image, x, y) != Rgb{0, 0, 0} && at(image, x, y) != Rgb{255, 255, 0};
    EXPECT_GT(field, 500);
}

TEST_F(SmoothView, TheMarkerShowsOnAnyBackground) {
    for (const Rgb colour : {Rgb{0, 0, 0}, Rgb{255, 255, 255}, Rgb{255, 255, 0}, Rgb{90, 90, 90}}) {
        // The axes in the background's own colour: an XOR cross of that colour on it would be
        // black on black, and a cross in the axes colour invisible.
        window.view.backgroundBrush = {colour};
        window.view.axesPen = {colour, 1};
        window.highlight.x = 1;
        window.highlight.y = 1;
        QImage image(580, 440, QImage::Format_RGB32);
        image.fill(QColor(colour.red, colour.green, colour.blue));
        QPainter painter(&image);
        PainterCanvas canvas(painter, 1);
        window.paintSmoothOverlay(canvas);
        painter.end();
        const CanvasPoint p = smoothPlace(window.view, 1, 1);
        // The cross's border, a pixel to each side of its arms, stands out.
        int differing = 0;
        for (int d = -4; d <= 4; ++d)
            for (const int side : {-1, 1}) {
                differing += at(image, static_cast<int>(p.x) + d, static_cast<int>(p.y) + side) != colour;
                differing += at(image, static_cast<int>(p.x) + side, static_cast<int>(p.y) + d) != colour;
            }
        EXPECT_GE(differing, 24) << int(colour.red);
    }
}

} // namespace
} // namespace drovan
