// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ScaleLabels.h"
#include "window/CommandDispatcher.h"
#include "window/FileCommands.h"
#include "window/PlotWindow.h"

#include "window/ReferenceSvg.h"
#include "window/WindowFixture.h"

#include <QImage>
#include <QXmlStreamReader>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace drovan {
namespace {

// Checks the picture exports of the plot window, once by calling plotAreaSvg and once through the
// menu commands with scripted file names. The SVG text goes through polylinesOf, which flattens
// the XML into pens and point counts, while the PNG files are loaded again and probed at one known
// pixel. The files go into dir, which the constructor creates and the destructor removes. A file
// name has to be queued before the command that asks for it.
class Export : public testing::CommandFixture {
  protected:
    // Each test and each run its own folder: ctest runs tests side by side, and several
    // builds may run theirs at once.
    std::string dir = ::testing::TempDir() + "drovan-export-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();

    Export() { std::filesystem::create_directories(dir); }
    ~Export() override { std::filesystem::remove_all(dir); }
};

struct Polyline {
    std::string stroke;
    std::string width;
    int points = 0;
};

// Every polyline of the document with the stroke of the group that holds it.
std::vector<Polyline> polylinesOf(const std::string& svg) {
    std::vector<Polyline> lines;
    // Stack of the open groups' stroke and width. A polyline takes the innermost entry as it
    // stands: a group without a stroke gives an empty string, not the stroke of the group around
    // it.
    std::vector<std::pair<std::string, std::string>> groups;
    QXmlStreamReader reader(QByteArray::fromStdString(svg));
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QStringLiteral("g")) {
            groups.emplace_back(reader.attributes().value("stroke").toString().toStdString(),
                                reader.attributes().value("stroke-width").toString().toStdString());
        } else if (reader.isEndElement() && reader.name() == QStringLiteral("g")) {
            groups.pop_back();
        } else if (reader.isStartElement() && reader.name() == QStringLiteral("polyline")) {
            const QString points = reader.attributes().value("points").toString().trimmed();
            lines.push_back({groups.empty() ? "" : groups.back().first,
                             groups.empty() ? "" : groups.back().second,
                             static_cast<int>(points.split(' ', Qt::SkipEmptyParts).size())});
        }
    }
    // atEnd() is also true after a parse error, so a malformed document ends the loop early; this
    // check tells that apart from a complete read.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return lines;
}

TEST_F(Export, TheSvgHoldsOnePolylinePerStoredCurvePieceWithItsPen) {
    FunctionDef& f = addFunction("f", DiffEqOrder1);
    f.pen = {{255, 0, 0}, 3};
    // Two pieces: the undefined point breaks the curve.
    f.curves.append(std::make_unique<CurveRecord>(
        curveOf({{-2, 1, 0}, {-1, 1.5L, 1}, {0, 1, 2}, {UndefinedValue, 0, 3}, {1, -1, 4}, {2, -2, 5}})));
    FunctionDef& g = addFunction("g", DiffEqOrder1);
    g.pen = {{0, 0, 255}, 1};
    g.curves.append(std::make_unique<CurveRecord>(curveOf({{-3, -3, 0}, {3, 3, 1}})));
    window.redraw();
    const std::optional<std::string> svg = plotAreaSvg(window);
    ASSERT_TRUE(svg);
    std::map<std::string, std::vector<int>> pointsByPen;
    for (const Polyline& line : polylinesOf(*svg))
        pointsByPen[line.stroke + "/" + line.width].push_back(line.points);
    EXPECT_EQ(pointsByPen["#ff0000/3"], (std::vector<int>{3, 2}));
    EXPECT_EQ(pointsByPen["#0000ff/1"], (std::vector<int>{2}));
    EXPECT_FALSE(pointsByPen["#ffff00/1"].empty());                     // the axes and ticks
    EXPECT_NE(svg->find("viewBox=\"0 0 400 420\""), std::string::npos); // the plot area alone
}

TEST_F(Export, WithoutFontsTheSvgIsTheGeneratorsBytesLabelsInPixels) {
    // Without an application there are no fonts: the labels are squares of the pixel font,
    // between the polylines of the axes and the curves.
    FunctionDef& f = addFunction("f", DiffEqOrder1);
    f.pen = {{255, 0, 0}, 2};
    auto curve = std::make_unique<CurveRecord>();
    for (int i = 0; i < 4000; ++i)
        curve->appendPoint(-4 + i * 0.002L, std::cos(i * 0.01L) * 3, i);
    f.curves.append(std::move(curve));
    window.redraw();
    const std::optional<std::string> svg = plotAreaSvg(window);
    ASSERT_TRUE(svg);
    EXPECT_TRUE(*svg == testing::referenceSvg(window));
    EXPECT_NE(svg->find("width=\"1\" height=\"1\""), std::string::npos);
    EXPECT_GT(polylinesOf(*svg).size(), 2u);
}

TEST_F(Export, PngAndSvgCommandsWriteTheirFilesAndShowTheLabelsWhileTheyAreOn) {
    // With "Exact pixels" the PNG is the back buffer as the window shows it, the labels in the
    // pixel font.
    runCommand(window, dialogs, CmdExactPixels);
    const std::string png = dir + "/plot.png";
    const std::string svg = dir + "/plot.svg";
    services.queueFileName(png);
    runCommand(window, dialogs, CmdSavePng);
    services.queueFileName(svg);
    runCommand(window, dialogs, CmdExportSvg);
    ASSERT_TRUE(std::filesystem::exists(png));
    ASSERT_TRUE(std::filesystem::exists(svg));

    QImage withLabels(QString::fromStdString(png));
    ASSERT_EQ(withLabels.width(), 580 - PANEL_WIDTH);
    runCommand(window, dialogs, CmdScaleLabels);
    EXPECT_FALSE(window.scaleLabelsShown);
    services.queueFileName(png);
    runCommand(window, dialogs, CmdSavePng);
    QImage without(QString::fromStdString(png));
    // The top of the "1" over the horizontal axis, one unit right of the origin (the glyph's
    // top row is lit in its middle column).
    const auto labels = scaleLabels(window.view, window.clientWidth, window.clientHeight);
    const auto one =
        std::find_if(labels.begin(), labels.end(), [](const ScaleLabel& l) { return l.text == "1"; });
    ASSERT_NE(one, labels.end());
    const int x = one->textX + 2 - PANEL_WIDTH;
    const int y = one->textY - STATUS_HEIGHT;
    EXPECT_EQ(without.pixel(x, y), qRgb(0, 0, 0));
    EXPECT_EQ(withLabels.pixel(x, y), qRgb(255, 255, 0));
    // The back buffer never holds them.
    EXPECT_EQ(window.backBuffer.pixel(x + PANEL_WIDTH, y + STATUS_HEIGHT), (Rgb{0, 0, 0}));

    services.queueFileName(dir + "/no/such/folder/plot.svg");
    runCommand(window, dialogs, CmdExportSvg);
    EXPECT_EQ(services.log.back(), "message: Export as SVG: Invalid file.");
}

TEST(ImageSize, ReadsTwoWholeSidesWithinTheLimit) {
    struct Case {
        const char* text;
        bool read;
        int width, height;
    };
    const Case cases[] = {
        {"800x600", true, 800, 600}, {" 1600 X 1240 ", true, 1600, 1240},
        {"1x16384", true, 1, 16384}, {"0x600", false, 0, 0},
        {"800x", false, 0, 0},       {"x600", false, 0, 0},
        {"16385x10", false, 0, 0},   {"800*600", false, 0, 0},
        {"800x600x3", false, 0, 0},  {"-800x600", false, 0, 0},
        {"12345678x9", false, 0, 0}, {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        int width = -1;
        int height = -1;
        EXPECT_EQ(readImageSize(c.text, width, height), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(width, c.width) << c.text;
            EXPECT_EQ(height, c.height) << c.text;
        } else {
            EXPECT_EQ(width, -1) << c.text; // nothing changes
        }
    }
}

} // namespace
} // namespace drovan
