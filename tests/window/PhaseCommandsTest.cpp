// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/PhaseCommands.h"

#include "platform/RecordingSurface.h"
#include "view/FieldPicture.h"
#include "window/ClickDispatcher.h"
#include "window/CommandDispatcher.h"
#include "window/MenuCommands.h"
#include "window/WindowFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace drovan {
namespace {

// Checks the direction field, the crossing search and the nullclines of the selected function.
// Pictures are compared as PNG bytes: picture() encodes the window's back buffer and
// plainPicture() a fresh drawing of the view without a field, so equal strings mean that no trace
// of the field is left. Where the order of drawing matters a recording surface stands in for the
// image, and pixelsOf counts the field's dimmed pen colour. The field depends on the selection, so
// the tests select a function, through use or selectFunction, before they look at it.
class PhaseCommands : public testing::CommandFixture {
  protected:
    std::string picture() const {
        return *window.backBuffer.encodePng(0, 0, window.clientWidth, window.clientHeight);
    }
    // The picture as the view alone draws it: background, axes, ticks and stored curves.
    std::string plainPicture() const {
        ImageSurface image(window.clientWidth, window.clientHeight);
        window.view.drawPicture(image, window.functions);
        return *image.encodePng(0, 0, window.clientWidth, window.clientHeight);
    }
    int pixelsOf(Rgb colour) const {
        int n = 0;
        for (int y = 0; y < window.clientHeight; ++y)
            for (int x = 0; x < window.clientWidth; ++x)
                n += window.backBuffer.pixel(x, y) == colour ? 1 : 0;
        return n;
    }
};

TEST_F(PhaseCommands, TheDirectionFieldIsDrawnUnderTheCurvesOfTheSelectedFunctionWhileItIsOn) {
    FunctionDef& f = use("f", DiffEqOrder1, 0, "x-y");
    f.pen = Pen{{255, 0, 0}, 1};
    // Two points make a single segment, so in the recording below the last segment is the curve
    // and the one before it must already belong to the field.
    f.curves.append(std::make_unique<CurveRecord>(curveOf({{-3, -3, 0}, {3, 3, 1}})));
    window.redraw();
    EXPECT_FALSE(window.directionFieldShown);
    EXPECT_TRUE(window.commandEnabled(CmdDirectionField));
    const std::string before = picture();
    // The starting point for the comparisons: with the field off, the window shows just what the
    // view draws.
    EXPECT_EQ(before, plainPicture());

    const int repaints = host.repaints;
    runCommand(window, dialogs, CmdDirectionField);
    EXPECT_TRUE(window.directionFieldShown);
    EXPECT_GT(host.repaints, repaints);
    const Rgb dim = dimColour({255, 0, 0}, {0, 0, 0});
    // More than 2550 pixels in the dimmed pen colour, far more than a few stray segments would
    // give.
    EXPECT_GT(pixelsOf(dim), 15 * 17 * 10);
    // The stored curve lies over the field: drawn after it, with its own pen.
    testing::RecordingSurface recording(window.clientWidth, window.clientHeight);
    window.drawPictureOn(recording);
    const std::vector<testing::RecordingSurface::Segment>& segments = recording.segments();
    // The checks below read the last two entries, so an empty recording has to end the test here.
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(segments.back().pen, f.pen);
    EXPECT_EQ(segments[segments.size() - 2].pen, (Pen{dim, 1}));

    // Off again: the picture of the view alone, pixel for pixel.
    runCommand(window, dialogs, CmdDirectionField);
    EXPECT_EQ(picture(), before);
}

TEST_F(PhaseCommands, TheFieldFollowsTheSelectionTheSizeAndTheRedraw) {
    use("slope", DiffEqOrder1, 0, "x");
    FunctionDef& spin = use("spin", DiffEqOrder1, 2, "-y, x");
    spin.pen = Pen{{0, 255, 0}, 1};
    runCommand(window, dialogs, CmdDirectionField);
    const std::string spinField = picture();
    selectFunction(window, std::string("slope"));
    const std::string slopeField = picture();
    EXPECT_NE(slopeField, spinField);
    EXPECT_EQ(pixelsOf(dimColour({0, 255, 0}, {0, 0, 0})), 0);
    selectFunction(window, std::string("spin"));
    EXPECT_EQ(picture(), spinField);

    // A new formula for the selected function, as Confirm change gives it.
    compileExpression(spin, "y, -x", window.cells);
    window.select(window.currentFunction());
    EXPECT_NE(picture(), spinField);

    // The template selected: no field.
    window.select(nullptr);
    EXPECT_EQ(picture(), plainPicture());

    // A larger window gets segments in its new part too.
    selectFunction(window, std::string("spin"));
    window.resizeView(900, 700);
    int beyond = 0;
    for (int y = 440; y < 700; ++y)
        for (int x = 580; x < 900; ++x)
            beyond += window.backBuffer.pixel(x, y) == dimColour({0, 255, 0}, {}) ? 1 : 0;
    EXPECT_GT(beyond, 100);

    // The cells the panel shows are left alone by a redraw.
    window.cells.cellX = 0.25L;
    window.cells.cellA = -1;
    runCommand(window, dialogs, CmdRedraw);
    EXPECT_EQ(window.cells.cellX, 0.25L);
    EXPECT_EQ(window.cells.cellA, -1);
}

TEST_F(PhaseCommands, ExportsTakeTheFieldWhileItIsOn) {
    use("spin", DiffEqOrder1, 2, "-y, x");
    // A folder of this process's own, as test runs side by side share the temporary folder.
    const std::string dir = ::testing::TempDir() + "drovan-phase-exports-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    int n = 0;
    // The bytes of the three exports of the menu.
    const auto exports = [&] {
        std::vector<std::string> files;
        for (const Command command : {CmdSaveBitmap, CmdSavePng, CmdExportSvg}) {
            const std::string name = dir + "/export" + std::to_string(n++);
            services.queueFileName(name);
            runCommand(window, dialogs, command);
            std::ifstream in(name, std::ios::binary);
            files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            EXPECT_FALSE(files.back().empty()) << command;
        }
        return files;
    };
    const std::vector<std::string> plain = exports();
    runCommand(window, dialogs, CmdDirectionField);
    const std::vector<std::string> withField = exports();
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_NE(withField[i], plain[i]) << i;
    // The SVG holds a polyline for every segment and for each stroke of its head.
    EXPECT_GT(withField[2].size(), plain[2].size() + 3 * 200 * 20);
    runCommand(window, dialogs, CmdDirectionField);
    EXPECT_EQ(exports(), plain);
    std::filesystem::remove_all(dir);
}

TEST_F(PhaseCommands, ACrossingFoundIsReportedInTheStatusLine) {
    // A crossing that no two real directions leave is reported in the box as well, where
    // "No crossing found around this point" used to contradict the status line.
    struct Case {
        const char* formula;
        long double x, y;
        const char* status;
        const char* message;
        int curves;
    };
    const char* noDirection = "; no curve leaves it along a fixed direction";
    const Case cases[] = {
        {"y, -sin(x)", 3, 0.2L, "Saddle at (3.14159, 0): eigenvalues 1, -1", nullptr, 4},
        {"y, -sin(x)", 0.3L, -0.2L, "Centre at (0, 0): eigenvalues 0 \u00b1 1i", noDirection, 0},
        {"y, -sin(x)-0.5*y", 0.3L, 0.2L, "Stable focus at (0, 0): eigenvalues -0.25 \u00b1 0.968246i",
         noDirection, 0},
        // Nothing found: the hint as before.
        {"1, y", 0.3L, 0.2L, text::ClickHint, "No crossing found around this point", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        FunctionDef& f = use("f" + std::to_string(n++), DiffEqOrder1, 2, c.formula);
        services.log.clear();
        runCommand(window, dialogs, CmdCrossing);
        window.panel.fromX = std::to_string(static_cast<double>(c.x));
        window.panel.fromY = std::to_string(static_cast<double>(c.y));
        onClick(window, 400, 250);
        EXPECT_EQ(window.panel.statusLine, c.status);
        if (c.message == nullptr) {
            EXPECT_TRUE(services.log.empty());
        } else if (c.message == noDirection) {
            EXPECT_EQ(services.log,
                      std::vector<std::string>{"message: Crossing: " + std::string(c.status) + noDirection});
        } else {
            EXPECT_EQ(services.log, std::vector<std::string>{"message: Crossing: " + std::string(c.message)});
        }
        EXPECT_EQ(f.curves.count(), c.curves);
    }
}

TEST_F(PhaseCommands, DrawNullclinesIsEnabledLikeTheCrossingSearch) {
    EXPECT_FALSE(window.commandEnabled(CmdNullclines));
    const std::pair<Nature, CurveKind> natures[] = {{LevelCurve, 0},   {LevelGradient, 0}, {DiffEqOrder1, 0},
                                                    {DiffEqOrder1, 2}, {DiffEqOrder2, 0},  {Function, 0}};
    int n = 0;
    for (const auto& [nature, kind] : natures) {
        use("f" + std::to_string(n++), nature, kind, "x");
        EXPECT_EQ(window.commandEnabled(CmdNullclines), window.commandEnabled(CmdCrossing)) << n;
    }
    window.select(nullptr);
    EXPECT_FALSE(window.commandEnabled(CmdNullclines));
}

TEST_F(PhaseCommands, DrawNullclinesAppendsThePiecesToTheSelectedFunction) {
    FunctionDef& pendulum = use("pendulum", DiffEqOrder1, 2, "y, -sin(x)");
    const int functions = window.functions.count();
    window.clickMode = SearchCrossing;
    services.log.clear();
    runCommand(window, dialogs, CmdNullclines);
    EXPECT_EQ(pendulum.curves.count(), 4);
    EXPECT_EQ(window.functions.count(), functions);
    EXPECT_EQ(window.comboEntries(), std::vector<std::string>{"pendulum"});
    EXPECT_EQ(window.clickMode, DrawCurve);
    EXPECT_EQ(window.panel.statusLine, text::ClickHint);
    EXPECT_TRUE(services.log.empty());
    EXPECT_EQ(services.cursor(), CursorShape::Arrow);
    // Stored like any curve: a redraw shows them again.
    const std::string drawn = picture();
    runCommand(window, dialogs, CmdRedraw);
    EXPECT_EQ(picture(), drawn);

    // None in the view: said so.
    FunctionDef& none = use("none", DiffEqOrder1, 0, "x*x+y*y+1");
    runCommand(window, dialogs, CmdNullclines);
    EXPECT_EQ(none.curves.count(), 0);
    EXPECT_EQ(services.log,
              std::vector<std::string>{"message: Draw nullclines: No nullcline found in this view"});
}

} // namespace
} // namespace drovan
