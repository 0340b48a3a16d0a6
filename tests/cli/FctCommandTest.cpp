// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/FctCommand.h"

#include "CliSession.h"
#include "expr/Parser.h"
#include "files/FunctionFile.h"

#include <gtest/gtest.h>

#include <QImage>

#include <sstream>
#include <string>
#include <vector>

namespace drovan::cli {
namespace {

using testing::CliSession;
using testing::readBytes;
using testing::ScriptResult;
using testing::TempDir;
using testing::writeBytes;

// Runs the dump and render actions of the fct command in-process and checks their status, output
// and written files. Each test puts its function files in a temporary folder, saved by a script
// session, built by writeFunctionFile or written as raw bytes, and passes their paths to runFct.
// Dumps are compared with text spelled out here, and a rendered bitmap with the one a script
// session exports from the same file. The usage test needs no files, since its mistakes are found
// in the words alone.
struct CommandResult {
    int status;
    std::string out;
    std::string err;
};

// Takes strings because most paths are put together at run time. The views made from them point
// into words, which outlives the call.
CommandResult runFct(const std::vector<std::string>& words) {
    const std::vector<std::string_view> args(words.begin(), words.end());
    std::ostringstream out, err;
    const int status = runFctCommand(args, out, err);
    return {status, out.str(), err.str()};
}

// Also the source of the template's record in a later test, so a changed default is edited only
// here. The step is the double 0.01 printed to 18 digits, which is why it ends in a 2. No
// integrator line appears for the default choice.
constexpr const char* StartUpDump = "amplitudeX: 4\n"
                                    "amplitudeY: 4\n"
                                    "centreX: 0\n"
                                    "centreY: 0\n"
                                    "axesX: 0\n"
                                    "axesY: 0\n"
                                    "scaleX: 1\n"
                                    "scaleY: 1\n"
                                    "background: 0 0 0\n"
                                    "axesPen: 255 255 0 width 1\n"
                                    "functions: 1\n"
                                    "function: Default values\n"
                                    "  expression: Error\n"
                                    "  derivative1: Error\n"
                                    "  derivative2: Error\n"
                                    "  traced: 0\n"
                                    "  visible: 1\n"
                                    "  nature: Function\n"
                                    "  recomputeOnZoom: 1\n"
                                    "  continueAtSingularities: 1\n"
                                    "  stopOnRightButton: 1\n"
                                    "  stopNearStart: 1\n"
                                    "  stopNearDrawn: 0\n"
                                    "  kind: 0\n"
                                    "  step: 0.0100000000000000002\n"
                                    "  intervalFrom: undefined\n"
                                    "  intervalTo: undefined\n"
                                    "  pen: 255 255 255 width 1\n"
                                    "  curves: 0\n";

TEST(FctDump, TheStartUpStateAsSaved) {
    TempDir dir;
    CliSession cli;
    ASSERT_EQ(cli.run("save " + dir.file("start.fct")).out, "");
    const CommandResult dump = runFct({"dump", dir.file("start.fct")});
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(dump.out, StartUpDump);
    EXPECT_EQ(dump.err, "");
}

// Every field has a value of its own, so a line that printed the wrong field would show.
TEST(FctDump, EachFieldOnItsOwnLine) {
    // Declared before the list so that it is destroyed after it. The parser gets pointers to these
    // variables, and the writer is given the same cells.
    const VariableCells cells;
    const Variable* const vars[] = {&cells.variableX, &cells.variableY};
    PlotView view;
    view.amplitudeX = 1.5L;
    view.amplitudeY = 2.5L;
    view.centreX = -3;
    // A value without a finite decimal form, to show that the dump prints 18 digits.
    view.centreY = 1.0L / 3;
    view.axesX = 7;
    view.axesY = -8;
    view.scaleX = 0.25L;
    view.scaleY = 4;
    view.backgroundBrush = Brush{{1, 2, 3}};
    view.axesPen = Pen{{4, 5, 6}, 9};
    FunctionList functions;
    // The template comes first in the list, so its record precedes that of f in the dump and the
    // count is 2.
    functions.append(std::make_unique<FunctionDef>(makeTemplate()));
    auto f = std::make_unique<FunctionDef>(makeBlank());
    f->name = "a name with spaces";
    f->expression = parseExpression("x+y", vars);
    f->derivative1 = parseExpression("2*x", vars);
    f->derivative2 = parseExpression("y^3", vars);
    // Apart from stopOnRightButton, these flags are the opposite of the template's, so a dump that
    // printed defaults would show. stopOnRightButton is 1 between two zeros, so swapping it with
    // either neighbour would show too.
    f->traced = 1;
    f->visible = 0;
    f->nature = DiffEqOrder1;
    f->recomputeOnZoom = 0;
    f->continueAtSingularities = 0;
    f->stopOnRightButton = 1;
    f->stopNearStart = 0;
    f->stopNearDrawn = 1;
    f->kind = 2;
    f->step = 0.5L;
    f->intervalFrom = -2;
    f->intervalTo = 3.25L;
    f->pen = Pen{{10, 20, 30}, 7};
    // Curves of different lengths: the dump prints one line per curve with its number of points,
    // here 3 and then 1, so both the counts and the order are checked.
    CliSession::addCurve(*f, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    CliSession::addCurve(*f, {{5, 5, 0}});
    functions.append(std::move(f));
    const std::optional<std::string> bytes = writeFunctionFile(view, functions, cells);
    ASSERT_TRUE(bytes);
    TempDir dir;
    writeBytes(dir.file("f.fct"), *bytes);

    // Only the path is passed, so what is printed has gone through the written bytes and back.
    const CommandResult dump = runFct({"dump", dir.file("f.fct")});
    ASSERT_EQ(dump.status, 0);
    const std::string expected = "amplitudeX: 1.5\n"
                                 "amplitudeY: 2.5\n"
                                 "centreX: -3\n"
                                 "centreY: 0.333333333333333333\n"
                                 "axesX: 7\n"
                                 "axesY: -8\n"
                                 "scaleX: 0.25\n"
                                 "scaleY: 4\n"
                                 "background: 1 2 3\n"
                                 "axesPen: 4 5 6 width 9\n"
                                 "functions: 2\n";
    const std::string record = "function: a name with spaces\n"
                               "  expression: x+y\n"
                               "  derivative1: 2*x\n"
                               "  derivative2: y^3\n"
                               "  traced: 1\n"
                               "  visible: 0\n"
                               "  nature: DiffEqOrder1\n"
                               "  recomputeOnZoom: 0\n"
                               "  continueAtSingularities: 0\n"
                               "  stopOnRightButton: 1\n"
                               "  stopNearStart: 0\n"
                               "  stopNearDrawn: 1\n"
                               "  kind: 2\n"
                               "  step: 0.5\n"
                               "  intervalFrom: -2\n"
                               "  intervalTo: 3.25\n"
                               "  pen: 10 20 30 width 7\n"
                               "  curves: 2\n"
                               "  curve: 3\n"
                               "  curve: 1\n";
    // Cuts the template's record out of the start-up dump. The search text has a colon right after
    // "function", so it passes over the line "functions: 1" and stops at the first record.
    const std::string templateRecord =
        std::string(StartUpDump).substr(std::string(StartUpDump).find("function: "));
    EXPECT_EQ(dump.out, expected + templateRecord + record);
}

// The integrator line is printed for a choice other than the default and stands between the pen
// and the curves.
TEST(FctDump, AnIntegratorChoiceFollowsThePen) {
    const VariableCells cells;
    FunctionList functions;
    functions.append(std::make_unique<FunctionDef>(makeTemplate()));
    // The second choice keeps the default tolerance and differs in its method alone, which is
    // enough for the line to appear.
    for (const IntegratorChoice choice :
         {IntegratorChoice{IntegratorMethod::Adaptive, 1E-12L},
          IntegratorChoice{IntegratorMethod::RungeKutta4, DefaultTolerance}}) {
        // The pen comes from the template, which is why both expected texts have a white pen of
        // width 1.
        auto f = std::make_unique<FunctionDef>(makeFromTemplate("f", functions[0]));
        f->integrator = choice;
        functions.append(std::move(f));
    }
    TempDir dir;
    writeBytes(dir.file("f.fct"), *writeFunctionFile(PlotView{}, functions, cells));
    const CommandResult dump = runFct({"dump", dir.file("f.fct")});
    ASSERT_EQ(dump.status, 0);
    // Searching for the three lines as one text checks their order and that nothing stands between
    // them.
    EXPECT_NE(
        dump.out.find("  pen: 255 255 255 width 1\n  integrator: adaptive tolerance 1e-12\n  curves: 0\n"),
        std::string::npos)
        << dump.out;
    EXPECT_NE(dump.out.find("  pen: 255 255 255 width 1\n  integrator: rk4 tolerance 1e-10\n  curves: 0\n"),
              std::string::npos)
        << dump.out;
}

// What made each run of curves follows them, as a file with parameters records it.
TEST(FctDump, OriginsFollowTheCurves) {
    TempDir dir;
    CliSession cli;
    // The curves are made in three ways, a click, a crossing and an overview, and each becomes one
    // origin. The parameter must be set before the formula that uses k; it also gives the dump the
    // parameter line that the expected text ends with.
    ASSERT_EQ(cli.run("param k 1\n"
                      "define s diffeq1 2 \"y, k*x\"\nselect s\n"
                      "from 1 1\nclick 0 0\n"
                      "crossing\nfrom 0.25 0.25\nclick 0 0\n"
                      "overview 0.5\n"
                      "save \"" +
                      dir.file("f.fct") + "\"\n")
                  .status,
              0);
    // Index 0 is the template, so the first function defined by the script is at 1.
    const FunctionDef& s = cli.window().functions[1];
    // Stops the test on a wrong count, because origins[2] is read below.
    ASSERT_EQ(s.origins.size(), 3u);
    const CommandResult dump = runFct({"dump", dir.file("f.fct")});
    ASSERT_EQ(dump.status, 0);
    // The click made 1 curve and the crossing 4. How many an overview draws is not fixed here but
    // taken from the session, so the test checks that the file and the window agree. The closing
    // "parameter: k" shows that the parameters follow directly after the last origin.
    const std::string origins = "  origin: click at 1 1 curves 1\n"
                                "  origin: crossing at 0.25 0.25 curves 4\n"
                                "  origin: overview setting 0.5 curves " +
                                std::to_string(heldCurves(s.origins[2])) + "\nparameter: k";
    EXPECT_NE(dump.out.find(origins), std::string::npos) << dump.out;
}

// A file is accepted only if it is used up exactly: one byte less or one byte more is refused like
// an empty or missing one. The failure is status 1, apart from the 2 of a usage error.
TEST(FctDump, FilesThatCannotBeReadWhole) {
    TempDir dir;
    CliSession cli;
    ASSERT_EQ(cli.run("save " + dir.file("good.fct")).status, 0);
    const std::string good = readBytes(dir.file("good.fct"));
    writeBytes(dir.file("empty.fct"), "");
    writeBytes(dir.file("short.fct"), good.substr(0, good.size() - 1));
    writeBytes(dir.file("long.fct"), good + '\0');
    // The last path, with an empty name, is the folder itself, which exists but cannot be read as
    // a file.
    for (const std::string& path : {dir.file("missing.fct"), dir.file("empty.fct"), dir.file("short.fct"),
                                    dir.file("long.fct"), dir.file("")}) {
        SCOPED_TRACE(path);
        const CommandResult dump = runFct({"dump", path});
        EXPECT_EQ(dump.status, 1);
        // Nothing is printed even for the file that lacks just its final byte, so a caller never
        // gets the first part of a dump.
        EXPECT_EQ(dump.out, "");
        EXPECT_EQ(dump.err, "Invalid file.\n");
    }
}

// The files named here do not exist, yet the answer is a usage error and not "Invalid file.": the
// words are checked before a file is opened.
TEST(FctCommand, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The size is split at the x, so 0x440 is a width of 0 and not a hexadecimal number. Both
    // sides must be whole numbers from 1 to 8192. A PNG leaves out the panel, so a width of 180
    // would leave no column for the picture. The name must end in the extension with its dot, so
    // plain "png" is refused.
    const Case cases[] = {
        {{}, "drovan-cli: fct: missing dump or render\n"},
        {{"print", "a.fct"}, "drovan-cli: fct: unknown action 'print' (dump or render)\n"},
        {{"dump"}, "drovan-cli: fct dump: missing FILE\n"},
        {{"dump", "a.fct", "b.fct"}, "drovan-cli: fct dump: more than one FILE ('b.fct')\n"},
        {{"dump", "--all", "a.fct"}, "drovan-cli: fct dump: unknown option '--all'\n"},
        {{"render", "-o", "x.png"}, "drovan-cli: fct render: missing FILE\n"},
        {{"render", "a.fct"}, "drovan-cli: fct render: missing -o OUT\n"},
        {{"render", "a.fct", "-o"}, "drovan-cli: missing argument for -o\n"},
        {{"render", "a.fct", "-o", "x.png", "-o", "y.png"}, "drovan-cli: fct render: -o given twice\n"},
        {{"render", "a.fct", "-o", "x.jpg"},
         "drovan-cli: fct render: OUT must end in .bmp or .png, got 'x.jpg'\n"},
        {{"render", "a.fct", "-o", "png"},
         "drovan-cli: fct render: OUT must end in .bmp or .png, got 'png'\n"},
        {{"render", "a.fct", "--size", "580", "-o", "x.png"},
         "drovan-cli: --size: expected WxH, got '580'\n"},
        {{"render", "a.fct", "--size", "0x440", "-o", "x.png"},
         "drovan-cli: --size: expected WxH with whole numbers from 1 to 8192, got '0x440'\n"},
        {{"render", "a.fct", "--size", "580xhigh", "-o", "x.png"},
         "drovan-cli: --size: expected WxH with whole numbers from 1 to 8192, got '580xhigh'\n"},
        {{"render", "a.fct", "--size", "580.5x440", "-o", "x.png"},
         "drovan-cli: --size: expected WxH with whole numbers from 1 to 8192, got '580.5x440'\n"},
        {{"render", "a.fct", "--size", "9000x440", "-o", "x.png"},
         "drovan-cli: --size: expected WxH with whole numbers from 1 to 8192, got '9000x440'\n"},
        {{"render", "a.fct", "--size", "180x440", "-o", "x.png"},
         "drovan-cli: fct render: a PNG needs a width above the panel's 180 pixels, got 180\n"},
        {{"render", "a.fct", "--size", "1x1", "--size", "2x2", "-o", "x.bmp"},
         "drovan-cli: fct render: --size given twice\n"},
        {{"render", "a.fct", "--dpi", "96", "-o", "x.bmp"},
         "drovan-cli: fct render: unknown option '--dpi'\n"},
    };
    for (const Case& c : cases) {
        const CommandResult result = runFct(c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
    }
}

TEST(FctRender, BitmapIsTheMenusExportOfTheOpenedFile) {
    TempDir dir;
    CliSession source;
    FunctionDef& lev = source.addFunction("lev", LevelCurve, "x^2+y^2");
    // Red differs from the white default pen, the yellow axes and the black background, which lets
    // the pixel test below tell the curve from all of them.
    lev.pen = Pen{{255, 0, 0}, 1};
    // A level line at y = 1 from x = -2 to 2, well inside the start-up view, which reaches 4 to
    // each side. The points are put in directly, so the test does not depend on how curves are
    // computed.
    CliSession::addCurve(lev, {{-2, 1, 0}, {2, 1, 4}});
    ASSERT_EQ(source.run("save " + dir.file("f.fct")).status, 0);

    // The same bytes as opening the file in a window of that size and saving it from the menu.
    const CommandResult rendered =
        runFct({"render", dir.file("f.fct"), "--size", "481x300", "-o", dir.file("r.BMP")});
    ASSERT_EQ(rendered.status, 0);
    EXPECT_EQ(rendered.out + rendered.err, "");
    CliSession window;
    // The window gets its size before the file is opened, to match --size 481x300. The output name
    // r.BMP above also shows that the case of the extension does not matter.
    ASSERT_EQ(window.run("window 481 300\nopen " + dir.file("f.fct") + "\nbitmap " + dir.file("w.bmp")).out,
              "");
    const std::string bmp = readBytes(dir.file("r.BMP"));
    // An 8-bit BMP has 14 + 40 bytes of headers and 256 * 4 of palette, 1078 in all. The plot is
    // 481 - 180 = 301 pixels wide, and rows are padded to a multiple of 4 bytes, hence 304 for
    // each of the 300 rows.
    EXPECT_EQ(bmp.size(), 1078u + 304u * 300u);
    EXPECT_EQ(bmp, readBytes(dir.file("w.bmp")));

    // The PNG holds the plot area in full colour, the curve in its pen.
    ASSERT_EQ(runFct({"render", dir.file("f.fct"), "-o", dir.file("r.png")}).status, 0);
    const std::string png = readBytes(dir.file("r.png"));
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(dir.file("r.png")), "PNG"));
    // Without --size the window is 580 by 440, and the picture is the part to the right of the
    // panel, 400 pixels wide.
    EXPECT_EQ(image.width(), 580 - PANEL_WIDTH);
    EXPECT_EQ(image.height(), 440);
    // A session of its own, because the one above was resized to 481 by 300 and its view would map
    // points to other pixels.
    CliSession defaultSize;
    ASSERT_EQ(defaultSize.run("open " + dir.file("f.fct")).status, 0);
    const PlotView& view = defaultSize.window().view;
    // Screen positions count from the left edge of the window and the image starts at the right
    // edge of the panel, so the panel's width is subtracted. The point (0.5, 1) lies on the
    // segment, away from its ends and from both axes.
    const QRgb onCurve = image.pixel(view.screenX(0.5L) - PANEL_WIDTH, view.screenY(1));
    EXPECT_EQ(qRed(onCurve), 255);
    // This separates the curve from the axes and from a white pen, both of which have red 255 as
    // well but also green 255.
    EXPECT_EQ(qGreen(onCurve), 0);
    EXPECT_EQ(qBlue(onCurve), 0);
}

// Failures met while working on files give status 1 and one message, with nothing on standard
// output.
TEST(FctRender, UnreadableInputAndUnwritableOutputFail) {
    TempDir dir;
    CliSession cli;
    ASSERT_EQ(cli.run("save " + dir.file("f.fct")).status, 0);
    writeBytes(dir.file("bad.fct"), "not a function file");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The folder no/dir does not exist and is not created for the output. Both formats report it
    // in the same words, although they hold different pictures.
    const Case cases[] = {
        {{"render", dir.file("bad.fct"), "-o", dir.file("x.png")}, "Invalid file.\n"},
        {{"render", dir.file("missing.fct"), "-o", dir.file("x.bmp")}, "Invalid file.\n"},
        {{"render", dir.file("f.fct"), "-o", dir.file("no/dir/x.png")},
         "drovan-cli: cannot write '" + dir.file("no/dir/x.png") + "'\n"},
        {{"render", dir.file("f.fct"), "-o", dir.file("no/dir/x.bmp")},
         "drovan-cli: cannot write '" + dir.file("no/dir/x.bmp") + "'\n"},
    };
    for (const Case& c : cases) {
        const CommandResult result = runFct(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
    }
    // These are the outputs of the two rows with unreadable input: the input has to be read before
    // an output file is made, so a failed run leaves none behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.bmp")));
}

} // namespace
} // namespace drovan::cli
