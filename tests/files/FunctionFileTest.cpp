// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FunctionFile.h"

#include "FunctionFileImage.h"
#include "FunctionFileRoundTrip.h"
#include "expr/Derivative.h"
#include "expr/Evaluator.h"
#include "expr/Printer.h"
#include "files/AtomicFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace drovan {
namespace {

using testing::CurveImage;
using testing::FileImage;
using testing::rawOf;
using testing::RawReal;
using testing::RecordImage;
namespace raw = testing::raw;

// Compares the ten bytes that carry an x87 extended value and leaves out the padding that fills
// the rest of a long double, whose content is arbitrary. Unlike ==, this tells -0.0 from 0.0 and
// lets a NaN match an identical NaN.
bool sameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

// Reading gives file contents, while writing takes a PlotView, so the tests that save a second
// time pass through here. The view starts from its defaults and applyToView lays the file's values
// over it.
PlotView viewOf(const FunctionFileContents& contents) {
    PlotView view;
    applyToView(contents, view);
    return view;
}

// The shortest list the format accepts: a file without any function is refused on reading, so the
// tests begin with the template and add to it. FileImage's default record is the byte form of this
// same state.
FunctionList startUpList() {
    FunctionList functions;
    functions.append(std::make_unique<FunctionDef>(makeTemplate()));
    return functions;
}

// Trees are compared through their printed text, reals bit by bit and the other fields by value.
// The ASSERT lines leave only this helper, not the calling test, so a caller carries on with its
// next function after a mismatch in the curves.
void expectSameFunction(const FunctionDef& read, const FunctionDef& written) {
    SCOPED_TRACE(written.name);
    EXPECT_EQ(read.name, written.name);
    for (auto [a, b] : {std::pair{read.expression.get(), written.expression.get()},
                        {read.derivative1.get(), written.derivative1.get()},
                        {read.derivative2.get(), written.derivative2.get()}}) {
        EXPECT_EQ(printExpression(*a), printExpression(*b));
    }
    EXPECT_TRUE(sameBits(read.step, written.step));
    EXPECT_TRUE(sameBits(read.intervalFrom, written.intervalFrom));
    EXPECT_TRUE(sameBits(read.intervalTo, written.intervalTo));
    EXPECT_EQ(read.pen, written.pen);
    EXPECT_EQ(read.traced, written.traced);
    EXPECT_EQ(read.visible, written.visible);
    EXPECT_EQ(read.nature, written.nature);
    EXPECT_EQ(read.recomputeOnZoom, written.recomputeOnZoom);
    EXPECT_EQ(read.continueAtSingularities, written.continueAtSingularities);
    EXPECT_EQ(read.stopOnRightButton, written.stopOnRightButton);
    EXPECT_EQ(read.stopNearStart, written.stopNearStart);
    EXPECT_EQ(read.stopNearDrawn, written.stopNearDrawn);
    EXPECT_EQ(read.kind, written.kind);
    // Must stop here on a mismatch, because the loop below indexes both lists with the count of
    // the one that was read. The size check inside the loop protects the point index in the same
    // way.
    ASSERT_EQ(read.curves.count(), written.curves.count());
    for (int c = 0; c < read.curves.count(); ++c) {
        const CurveRecord& a = read.curves[c];
        const CurveRecord& b = written.curves[c];
        ASSERT_EQ(a.size(), b.size()) << "curve " << c;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_TRUE(sameBits(a[i].x, b[i].x) && sameBits(a[i].y, b[i].y) &&
                        sameBits(a[i].param, b[i].param))
                << "curve " << c << " point " << i;
        }
    }
}

TEST(FunctionFileWrite, StartUpStateIsTheHandBuiltImage) {
    VariableCells cells;
    const auto bytes = writeFunctionFile(PlotView{}, startUpList(), cells);
    ASSERT_TRUE(bytes);
    // The expected bytes come from FileImage, which shares no code with the writer. A mistake made
    // alike in the writer and the reader would pass a round trip but not this comparison.
    EXPECT_EQ(*bytes, FileImage{}.bytes());

    // Spot checks that do not go through the image: 4.0 first, UndefinedValue after the step.
    ASSERT_EQ(bytes->size(), 96u + (2 + 14) + 3 * (2 + 5) + 2 + 3 * 10 + 8 + 2 + 8);
    // The length is given because the literal begins with a NUL and would otherwise give an empty
    // string. The significand 0x8000000000000000 comes first, low byte first, then 0x4001, which
    // is the bias 0x3FFF plus the exponent 2, hence 4.0.
    const std::string four("\x00\x00\x00\x00\x00\x00\x00\x80\x01\x40", 10);
    EXPECT_EQ(bytes->substr(0, 10), four);
    // Offset 135: 96 bytes up to and including the function count, 16 for the length and text of
    // the name, 21 for three "Error" texts and 2 for the curve count. The three reals that follow
    // are the step and the two interval ends, 10 bytes apart.
    const std::size_t stepAt = 96 + 16 + 21 + 2;
    EXPECT_EQ(bytes->substr(stepAt, 10), std::string("\x00\xD8\xA3\x70\x3D\x0A\xD7\xA3\xF8\x3F", 10));
    const std::string undefined("\x00\x00\x00\x00\x00\x00\x00\x80\xFF\x7F", 10);
    EXPECT_EQ(bytes->substr(stepAt + 10, 10), undefined);
    EXPECT_EQ(bytes->substr(stepAt + 20, 10), undefined);
}

TEST(FunctionFileRead, StartUpImageGivesTheStartUpState) {
    VariableCells cells;
    const auto contents = readFunctionFile(FileImage{}.bytes(), cells);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->amplitudeX, 4);
    EXPECT_EQ(contents->scaleY, 1);
    EXPECT_EQ(contents->backgroundBrush.colour, (Rgb{0, 0, 0}));
    EXPECT_EQ(contents->axesPen, (Pen{{255, 255, 0}, 1}));
    ASSERT_EQ(contents->functions.count(), 1);
    const FunctionDef& read = contents->functions[0];
    expectSameFunction(read, makeTemplate());
    // "Error" is an empty node again, not a parse of the word.
    EXPECT_EQ(read.expression->type, NodeError);
    // The printed text alone could not show this, since an error node with children might also
    // print the word.
    EXPECT_FALSE(read.expression->left || read.expression->right);
    EXPECT_EQ(read.intervalFrom, UndefinedValue);
}

// Holds a state whose values are picked to break a writer or reader that rounds, reorders or drops
// a field. Trees compiled or read with cells take their variables from it, so it has to be the
// same object throughout a test and has to outlive the trees.
class FunctionFileRoundTrip : public ::testing::Test {
  public:
    VariableCells cells;
    PlotView view;
    FunctionList functions;

    // Adds a function made from functions[0], so the list must already hold the template. Nature
    // and kind are set before compileExpression because which trees are derived, and by which
    // variable, depends on what sort of function it is.
    FunctionDef& add(std::string_view name, Nature nature, CurveKind kind, std::string_view formula) {
        auto function = std::make_unique<FunctionDef>(makeFromTemplate(name, functions[0]));
        function->nature = nature;
        function->kind = kind;
        compileExpression(*function, formula, cells);
        // Taken before the move, as the pointer is empty afterwards. The object itself stays where
        // it is on the heap, so the reference holds for as long as the list keeps the function.
        FunctionDef& added = *function;
        functions.append(std::move(function));
        return added;
    }

    void SetUp() override {
        functions = startUpList();
        // The eight reals differ from one another, so two swapped fields show. 0.1L has more
        // significant bits than a double can keep, 1e4000L is beyond a double's range, and the
        // negative zero is lost by anything that compares or copies by value rather than by sign.
        view.amplitudeX = 2.5L;
        view.amplitudeY = 1e-300L;
        view.centreX = -1e300L;
        view.centreY = 0.1L;
        view.axesX = -0.0L;
        view.axesY = 3;
        view.scaleX = 0.25L;
        view.scaleY = 1e4000L;
        view.backgroundBrush.colour = {12, 34, 56};
        view.axesPen = {{1, 2, 3}, 4};

        FunctionDef& sine = add("sine", Function, 0, "sin(x)*x");
        sine.pen = {{255, 0, 128}, 2};
        // The flags changed here and in the functions below are turned to the opposite of the
        // template's value, so a flag that was dropped and left at its default would be noticed.
        sine.traced = 1;
        sine.intervalFrom = -3.25L;
        // A denormal in the 80-bit format, whose smallest normal value is about 3.4e-4932. It is
        // stored with a zero exponent and a significand of 3, and any detour through double would
        // turn it into 0.
        sine.intervalTo = 1e-4950L;
        sine.curves.append(std::make_unique<CurveRecord>());
        CurveRecord& first = sine.curves[sine.curves.count() - 1];
        // The extremes of the format are placed in x, y and param in turn: a negative zero, the
        // smallest denormal, both signs of the undefined value and the largest finite number.
        first.appendPoint(0, -0.0L, std::numeric_limits<long double>::denorm_min());
        first.appendPoint(UndefinedValue, -UndefinedValue, std::numeric_limits<long double>::max());
        first.appendPoint(0.1L, 1.0L / 3, 6.28);
        // An empty curve after a filled one: its zero count has to be written and read, or the
        // curve would vanish and the count of curves would no longer match.
        sine.curves.append(std::make_unique<CurveRecord>());

        FunctionDef& field = add("field", DiffEqOrder1, 2, "x-y , x*y");
        field.step = 0.5L;
        field.intervalFrom = -UndefinedValue;
        field.stopNearDrawn = 1;
        field.continueAtSingularities = 0;
        auto curve = std::make_unique<CurveRecord>();
        // 500 points of three 10-byte reals take 15,000 bytes. Most of the x and y values have no
        // exact binary form, so a lost low bit anywhere in the run shows up.
        for (int i = 0; i < 500; ++i)
            curve->appendPoint(i / 7.0L, -i * 1e-3L, i);
        field.curves.append(std::move(curve));

        FunctionDef& level = add("Level r", LevelCurve, 0, "r");
        level.visible = 0;
        level.recomputeOnZoom = 0;
        // With this function and the next, the list holds one of each nature, 0 to 4, that the
        // reader accepts.
        add("gradient", LevelGradient, 0, "x^2+y*a");
        add("order 2", DiffEqOrder2, 0, "x");
        // Changed after the calls of add, which build on functions[0]. The first record now
        // differs from the built-in template, so it only comes back right if its own fields are
        // stored.
        functions[0].pen.width = 7;
        functions[0].step = 0.125L;
    }
};

TEST_F(FunctionFileRoundTrip, EveryFieldComesBackExactly) {
    const auto bytes = writeFunctionFile(view, functions, cells);
    ASSERT_TRUE(bytes);
    const auto contents = readFunctionFile(*bytes, cells);
    ASSERT_TRUE(contents);

    const PlotView readView = viewOf(*contents);
    // Compared by bits because axesX is -0.0, which EXPECT_EQ would accept as equal to a plain
    // zero.
    for (auto [a, b] : {std::pair{readView.amplitudeX, view.amplitudeX},
                        {readView.amplitudeY, view.amplitudeY},
                        {readView.centreX, view.centreX},
                        {readView.centreY, view.centreY},
                        {readView.axesX, view.axesX},
                        {readView.axesY, view.axesY},
                        {readView.scaleX, view.scaleX},
                        {readView.scaleY, view.scaleY}})
        EXPECT_TRUE(sameBits(a, b));
    EXPECT_EQ(contents->backgroundBrush.colour, view.backgroundBrush.colour);
    EXPECT_EQ(contents->axesPen, view.axesPen);
    ASSERT_EQ(contents->functions.count(), functions.count());
    for (int i = 0; i < functions.count(); ++i)
        expectSameFunction(contents->functions[i], functions[i]);

    // The same state written again is the same file.
    const auto again = writeFunctionFile(readView, contents->functions, cells);
    ASSERT_TRUE(again);
    // Compared inside EXPECT_TRUE so that a failure reports the two sizes instead of dumping two
    // long binary strings.
    EXPECT_TRUE(*again == *bytes) << "sizes " << again->size() << " and " << bytes->size();
}

TEST_F(FunctionFileRoundTrip, ReadTreesComputeWhatTheWrittenOnesDid) {
    // Read with the same cells the written formulas were compiled with, so one assignment to a
    // cell feeds both sets of trees in the loop below.
    const auto contents = readFunctionFile(*writeFunctionFile(view, functions, cells), cells);
    ASSERT_TRUE(contents);
    // The points lie in three different quadrants, so the angle and the signs of x and y vary as
    // well as their sizes.
    const struct { long double x, y; } points[] = {{0.7L, 1.9L}, {-1.3L, 0.35L}, {2.5L, -0.6L}};
    // Starts at 1 because the formula of the start-up function is a bare error node with nothing
    // to compute.
    for (int f = 1; f < functions.count(); ++f) {
        for (const auto& p : points) {
            cells.cellX = p.x;
            cells.cellY = p.y;
            // r and a are worked out from the same x and y, so the five variables describe one
            // point, as they would when plotting. t has no counterpart in the plane and simply
            // takes the value of x.
            cells.cellR = std::hypot(p.x, p.y);
            cells.cellA = std::atan2(p.y, p.x);
            cells.cellT = p.x;
            const FunctionDef& a = contents->functions[f];
            const FunctionDef& b = functions[f];
            for (auto [ta, tb] : {std::pair{a.expression.get(), b.expression.get()},
                                  {a.derivative1.get(), b.derivative1.get()},
                                  {a.derivative2.get(), b.derivative2.get()}}) {
                // k = 0 evaluates the tree as a whole, and 1 and 2 evaluate its list items, which
                // matters for a formula pair such as "x-y , x*y", where each half must survive on
                // its own.
                for (int k = 0; k <= 2; ++k) {
                    const ExprNode& ea = k == 0 ? *ta : listItem(*ta, k);
                    const ExprNode& eb = k == 0 ? *tb : listItem(*tb, k);
                    // Bits are compared because a result may be NaN, which is not equal to itself,
                    // and because the order of operations must be kept exactly: a regrouped sum
                    // could differ in its last bit.
                    EXPECT_TRUE(sameBits(evaluate(ea), evaluate(eb)))
                        << b.name << " " << printExpression(*tb);
                }
            }
        }
    }
}

TEST(FunctionFileRead, TextsAreParsedOverAllFiveVariablesAndDerivedTreesAreKept) {
    FileImage image;
    RecordImage record;
    record.name = "ode";
    record.flags[2] = DiffEqOrder1;
    // Each variable gets its own decimal place, so the digits of the result name the variables:
    // 5*10000 + 4*1000 + 3*100 + 2*10 + 1 = 54321. Two swapped variables would swap two digits.
    // The "7" is deliberately not a derivative of this formula.
    record.trees = {"t*10000+a*1000+r*100+y*10+x", "7", "Error"};
    // FileImage already starts with the template record, so an added record has index 1. The tests
    // below rely on this when they change records[1].
    image.records.push_back(record);
    VariableCells cells;
    const auto contents = readFunctionFile(image.bytes(), cells);
    ASSERT_TRUE(contents);
    const FunctionDef& read = contents->functions[1];
    cells.cellX = 1;
    cells.cellY = 2;
    cells.cellR = 3;
    cells.cellA = 4;
    cells.cellT = 5;
    EXPECT_EQ(evaluate(*read.expression), 54321);
    // Not the derivative of the expression: what the file says.
    EXPECT_EQ(printExpression(*read.derivative1), "7");
    EXPECT_EQ(read.derivative2->type, NodeError);
}

// The image every rejection case starts from: the start-up file and one function with a
// curve, which reads as a valid file.
FileImage rejectionBase() {
    FileImage image;
    RecordImage record;
    record.name = "f";
    record.trees = {"x", "1", "Error"};
    // The empty first member leaves the point count to be taken from the points, here 2. A case
    // that sets it makes the count disagree with the bytes that follow.
    record.curves.push_back(
        CurveImage{{}, {{raw::One, raw::Zero, raw::Zero}, {raw::Four, raw::One, raw::One}}});
    image.records.push_back(record);
    return image;
}

// Guards the rejection tests: were the base itself refused, each of their cases would pass without
// testing its own change.
TEST(FunctionFileRead, TheRejectionBaseIsValid) {
    VariableCells cells;
    const auto contents = readFunctionFile(rejectionBase().bytes(), cells);
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->functions.count(), 2);
    EXPECT_EQ(contents->functions[1].curves[0].size(), 2u);
}

TEST(FunctionFileRead, EveryTruncationIsRefused) {
    VariableCells cells;
    const std::string bytes = rejectionBase().bytes();
    // The base is 311 bytes long: 183 for the start-up file and 128 for the added record. Lengths
    // 0 to 310 are tried, so the cut falls inside and between fields, and the full length is left
    // to the test above.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(readFunctionFile(std::string_view(bytes).substr(0, n), cells))
            << "first " << n << " bytes";
}

TEST(FunctionFileRead, MalformedFilesAreRefused) {
    // The exponent 0x7FFF with the two top significand bits set is a quiet NaN. It differs from
    // raw::Undefined only by the second bit, so the reader has to look at the significand to tell
    // them apart.
    const RawReal nan{0xC000000000000000, 0x7FFF};
    // The sign is the top bit of the exponent word: 0x8000 + 0x4001 = 0xC001.
    const RawReal minusFour{0x8000000000000000, 0xC001};
    struct Case {
        const char* what;
        std::function<void(FileImage&)> change;
    };
    // Each case changes the valid base in one respect. Several limits are met from the other side
    // in UnusualButSoundValuesAreAccepted: a name of 49 bytes passes and 50 is refused, Function
    // kind 5 passes and 6 is refused. The undefined value is refused for an amplitude or a centre
    // but accepted for a step, an interval end or a point. The step has to be above MinimumStep,
    // so the limit itself is refused.
    std::vector<Case> cases = {
        {"no function at all",
         [](FileImage& f) {
             // The count is set to match the empty list, so the file is consistent in itself and
             // the refusal is due to its having no function.
             f.count = 0;
             f.records.clear();
         }},
        {"count beyond the bytes", [](FileImage& f) { f.count = 0xFFFF; }},
        {"count one above the records", [](FileImage& f) { f.count = 3; }},
        {"a byte after the last record", [](FileImage& f) { f.trailing = std::string(1, '\0'); }},
        {"curve count beyond the bytes", [](FileImage& f) { f.records[1].curveCount = 0xFFFF; }},
        {"curve count one above the curves", [](FileImage& f) { f.records[1].curveCount = 2; }},
        {"point count beyond the bytes", [](FileImage& f) { f.records[1].curves[0].count = 0xFFFF; }},
        {"point count one above the points", [](FileImage& f) { f.records[1].curves[0].count = 3; }},
        {"background red 256", [](FileImage& f) { f.background[0] = 256; }},
        {"axes pen blue 300", [](FileImage& f) { f.axesPen[2] = 300; }},
        {"function pen green 256", [](FileImage& f) { f.records[1].pen[1] = 256; }},
        {"nature 5", [](FileImage& f) { f.records[1].flags[2] = 5; }},
        {"nature 255", [](FileImage& f) { f.records[1].flags[2] = 255; }},
        {"Function kind 6", [](FileImage& f) { f.records[1].kind = 6; }},
        {"Function kind 65535", [](FileImage& f) { f.records[1].kind = 0xFFFF; }},
        {"DiffEqOrder1 kind 3",
         [](FileImage& f) {
             // The kind is judged against the nature: 3 is below the highest kind a Function may
             // have, 5, but beyond the 2 that DiffEqOrder1 allows. The level natures and
             // DiffEqOrder2 below already refuse 1.
             f.records[1].flags[2] = DiffEqOrder1;
             f.records[1].kind = 3;
         }},
        {"LevelCurve kind 1",
         [](FileImage& f) {
             f.records[1].flags[2] = LevelCurve;
             f.records[1].kind = 1;
         }},
        {"LevelGradient kind 1",
         [](FileImage& f) {
             f.records[1].flags[2] = LevelGradient;
             f.records[1].kind = 1;
         }},
        {"DiffEqOrder2 kind 1",
         [](FileImage& f) {
             f.records[1].flags[2] = DiffEqOrder2;
             f.records[1].kind = 1;
         }},
        {"name of 50 bytes", [](FileImage& f) { f.records[1].name = std::string(50, 'n'); }},
        {"name with a NUL", [](FileImage& f) { f.records[1].name = std::string("a\0b", 3); }},
        {"amplitude 0", [](FileImage& f) { f.view[0] = raw::Zero; }},
        {"amplitude -4", [minusFour](FileImage& f) { f.view[1] = minusFour; }},
        {"amplitude undefined", [](FileImage& f) { f.view[1] = raw::Undefined; }},
        {"scale 0", [](FileImage& f) { f.view[6] = raw::Zero; }},
        {"scale -4", [minusFour](FileImage& f) { f.view[7] = minusFour; }},
        {"centre undefined", [](FileImage& f) { f.view[2] = raw::Undefined; }},
        {"axes NaN", [nan](FileImage& f) { f.view[5] = nan; }},
        {"step 0", [](FileImage& f) { f.records[1].step = raw::Zero; }},
        {"step -4", [minusFour](FileImage& f) { f.records[1].step = minusFour; }},
        {"step of exactly 1E-8", [](FileImage& f) { f.records[0].step = rawOf(MinimumStep); }},
        {"step NaN", [nan](FileImage& f) { f.records[0].step = nan; }},
        {"interval end NaN", [nan](FileImage& f) { f.records[1].to = nan; }},
        {"point NaN", [nan](FileImage& f) { f.records[1].curves[0].points[1][2] = nan; }},
        {"unnormal",
         [](FileImage& f) {
             // By arithmetic this would be 0.5, but the top significand bit is clear while the
             // exponent is not zero. The regular form of 0.5 is 0x8000000000000000 with the
             // exponent 0x3FFE, and only regular forms are taken, so that a value has one encoding
             // and saves back to the same bytes.
             f.records[1].curves[0].points[0][0] = {0x4000000000000000, 0x3FFF};
         }},
        {"pseudo-zero",
         [](FileImage& f) {
             // A zero significand is a zero only with a zero exponent; the sign bit may be set.
             f.records[1].curves[0].points[0][1] = {0, 0x3FFF};
         }},
        {"pseudo-denormal",
         [](FileImage& f) {
             // The reverse of an unnormal: the top significand bit is set although the exponent is
             // zero, where a true denormal has it clear.
             f.records[1].curves[0].points[0][0] = {0x8000000000000001, 0};
         }},
        {"pseudo-infinity",
         [](FileImage& f) {
             // An interval end may be undefined, so it is the missing top significand bit that
             // decides here; raw::Undefined has the same exponent and is accepted in this field.
             f.records[1].from = {0, 0x7FFF};
         }},
        {"pseudo-NaN",
         [](FileImage& f) {
             // The exponent is that of a NaN, but the top significand bit is clear.
             f.view[3] = {0x4000000000000000, 0x7FFF};
         }},
    };
    // Index 2 is left out because it holds the nature, for which 2 is a valid value. The flag is
    // captured by value, since the function runs after this loop has ended.
    for (int flag : {0, 1, 3, 4, 5, 6, 7})
        cases.push_back({"flag 2", [flag](FileImage& f) { f.records[1].flags[flag] = 2; }});

    VariableCells cells;
    for (const Case& c : cases) {
        // A fresh base for each case, so that one change cannot be the reason the next file is
        // refused.
        FileImage image = rejectionBase();
        c.change(image);
        EXPECT_FALSE(readFunctionFile(image.bytes(), cells)) << c.what;
    }
}

TEST(FunctionFileRead, UnusualButSoundValuesAreAccepted) {
    struct Case {
        const char* what;
        std::function<void(FileImage&)> change;
        // Acceptance alone would not show that a value was clamped or replaced on the way, so each
        // case also looks at what was read.
        std::function<void(const FunctionFileContents&)> check;
    };
    const Case cases[] = {
        // Widths are 16-bit fields read as they stand; drawing makes one below 1 one pixel wide.
        {"pen width 0", [](FileImage& f) { f.records[1].pen[3] = 0; },
         [](const FunctionFileContents& c) { EXPECT_EQ(c.functions[1].pen.width, 0); }},
        {"pen width 300", [](FileImage& f) { f.records[1].pen[3] = 300; },
         [](const FunctionFileContents& c) { EXPECT_EQ(c.functions[1].pen.width, 300); }},
        {"pen width 0xFFFF is -1", [](FileImage& f) { f.axesPen[3] = 0xFFFF; },
         [](const FunctionFileContents& c) { EXPECT_EQ(c.axesPen.width, -1); }},
        {"pen width 0x8000 is the lowest", [](FileImage& f) { f.axesPen[3] = 0x8000; },
         [](const FunctionFileContents& c) { EXPECT_EQ(c.axesPen.width, MinPenWidth); }},
        {"overflowed interval end",
         [](FileImage& f) {
             // The exponent word 0xFFFF is the sign bit with 0x7FFF, which makes this the negative
             // of raw::Undefined.
             f.records[1].from = {0x8000000000000000, 0xFFFF};
         },
         [](const FunctionFileContents& c) { EXPECT_EQ(c.functions[1].intervalFrom, -UndefinedValue); }},
        {"overflowed step", [](FileImage& f) { f.records[1].step = raw::Undefined; },
         [](const FunctionFileContents& c) { EXPECT_EQ(c.functions[1].step, UndefinedValue); }},
        {"points undefined, denormal and negative zero",
         [](FileImage& f) {
             // A significand of 1 with a zero exponent is the smallest denormal, and a zero
             // significand with only the sign bit set is -0.0. Both are regular encodings and must
             // not be mistaken for the malformed ones of the previous test.
             f.records[1].curves[0].points[0] = {raw::Undefined, RawReal{1, 0}, RawReal{0, 0x8000}};
         },
         [](const FunctionFileContents& c) {
             const CurvePoint& p = c.functions[1].curves[0].head();
             EXPECT_EQ(p.x, UndefinedValue);
             EXPECT_EQ(p.y, std::numeric_limits<long double>::denorm_min());
             // -0.0 == 0 holds, so the sign has to be asked for separately.
             EXPECT_TRUE(p.param == 0 && std::signbit(p.param));
         }},
        {"empty curves", [](FileImage& f) { f.records[1].curves.assign(3, CurveImage{}); },
         [](const FunctionFileContents& c) {
             // Leaves only this lambda on failure, but that is enough to keep the next line from
             // indexing a curve that is not there.
             ASSERT_EQ(c.functions[1].curves.count(), 3);
             EXPECT_TRUE(c.functions[1].curves[2].empty());
         }},
        {"name of 49 bytes", [](FileImage& f) { f.records[1].name = std::string(49, 'n'); },
         [](const FunctionFileContents& c) { EXPECT_EQ(c.functions[1].name.size(), 49u); }},
        {"empty name and empty texts",
         [](FileImage& f) {
             // Clears the three texts as well, giving four lengths of zero in a row. Empty
             // derivative texts ask the reader to derive, here from a formula that is empty too,
             // and this must not make it refuse the file.
             f.records[1].name.clear();
             f.records[1].trees = {};
         },
         [](const FunctionFileContents& c) { EXPECT_TRUE(c.functions[1].name.empty()); }},
        {"text that does not parse", [](FileImage& f) { f.records[1].trees[0] = "sin((x"; },
         [](const FunctionFileContents& c) { EXPECT_TRUE(hasError(*c.functions[1].expression)); }},
        {"text with bytes no formula has",
         [](FileImage& f) { f.records[1].trees[1] = std::string("\0\xFF\x80(", 4); },
         [](const FunctionFileContents& c) { EXPECT_TRUE(hasError(*c.functions[1].derivative1)); }},
        {"last kinds of every nature",
         [](FileImage& f) {
             // Record 0 keeps nature 0, Function, and takes its highest kind, while record 1 takes
             // the highest of DiffEqOrder1.
             f.records[0].kind = 5;
             f.records[1].flags[2] = DiffEqOrder1;
             f.records[1].kind = 2;
         },
         [](const FunctionFileContents& c) {
             EXPECT_EQ(c.functions[0].kind, 5);
             EXPECT_EQ(c.functions[1].kind, 2);
         }},
        {"two functions of one name are left to the window",
         [](FileImage& f) { f.records[1].name = std::string(TemplateName); },
         [](const FunctionFileContents& c) { EXPECT_EQ(c.functions[1].name, c.functions[0].name); }},
    };
    VariableCells cells;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileImage image = rejectionBase();
        c.change(image);
        const auto contents = readFunctionFile(image.bytes(), cells);
        // Has to stop here when nothing was read, because the check dereferences the contents.
        ASSERT_TRUE(contents);
        c.check(*contents);
    }
}

TEST(FunctionFileRead, LongestTextsAreRead) {
    FileImage image = rejectionBase();
    std::string nested;
    // Stops at 65,532 bytes, which is 16,383 nested calls; one more would pass the 65,535 that a
    // 16-bit length can say. The other text fills the length exactly. Such depths must end in an
    // ordinary parse result, not exhaust the stack.
    while (nested.size() + 4 <= 0xFFFF)
        nested += "sin(";
    image.records[1].trees[0] = nested;
    image.records[1].trees[2] = std::string(0xFFFF, '(');
    VariableCells cells;
    const auto contents = readFunctionFile(image.bytes(), cells);
    ASSERT_TRUE(contents);
    EXPECT_TRUE(hasError(*contents->functions[1].derivative2));
}

// Printed, an error node inside a formula is the word "Error", which must read back as that
// error node and not as a product of variables beside a new one: otherwise the text would
// double with every save and open.
TEST_F(FunctionFileRoundTrip, PartlyErroneousFormulasDoNotGrowFromSaveToSave) {
    const FunctionDef& broken = add("broken", Function, 5, "sin(t, cos(t)");
    ASSERT_TRUE(hasError(*broken.expression));
    const std::string printed = printExpression(*broken.expression);
    // The formula must print as more than the bare word, or the test would only cover the plain
    // error node that the template already has.
    ASSERT_NE(printed, "Error");
    std::string bytes = *writeFunctionFile(view, functions, cells);
    std::vector<std::size_t> sizes;
    // Each cycle reads what the previous one wrote, so growth would add up from cycle to cycle and
    // show in the sizes even if one step were small.
    for (int cycle = 0; cycle < 4; ++cycle) {
        const auto contents = readFunctionFile(bytes, cells);
        ASSERT_TRUE(contents);
        // The broken formula was added last, so it is the last function in the list that was read.
        EXPECT_TRUE(hasError(*contents->functions[functions.count() - 1].expression));
        EXPECT_EQ(printExpression(*contents->functions[functions.count() - 1].expression), printed);
        bytes = *writeFunctionFile(viewOf(*contents), contents->functions, cells);
        sizes.push_back(bytes.size());
    }
    EXPECT_EQ(sizes, std::vector<std::size_t>(4, sizes[0]));
}

// A derivative of y/0 holds the undefined constant, written "inf": it must read back as that
// constant, so that Save, Open and Save write the same bytes.
TEST_F(FunctionFileRoundTrip, UndefinedConstantsSaveAlikeAfterOpening) {
    const FunctionDef& level = add("undefined", LevelCurve, 0, "y/0+x*y");
    // Checks that the formula does produce the constant; without it the comparisons below would
    // prove nothing about it.
    ASSERT_NE(printExpression(*level.derivative2).find("inf"), std::string::npos);
    const std::string bytes = *writeFunctionFile(view, functions, cells);
    const auto contents = readFunctionFile(bytes, cells);
    ASSERT_TRUE(contents);
    const FunctionDef& read = contents->functions[functions.count() - 1];
    // Compares the trees themselves, as equal text would not show that "inf" was read as a
    // constant.
    EXPECT_TRUE(treesEqual(*read.derivative1, *level.derivative1));
    EXPECT_TRUE(treesEqual(*read.derivative2, *level.derivative2));
    EXPECT_TRUE(*writeFunctionFile(viewOf(*contents), contents->functions, cells) == bytes);
}

// A balanced sum of constants: its text grows with the leaves, its depth only with their log.
ExprTree wideSum(int leaves) {
    // leaves has to be at least 1, because 0 halves to 0 and the recursion would not end.
    if (leaves == 1) return makeConstant(1.2345678901234567L);
    auto node = std::make_unique<ExprNode>(NodeAdd);
    node->left = wideSum(leaves / 2);
    // Takes what the halving left over, so an odd number loses no leaf: 3 becomes 1 and 2.
    node->right = wideSum(leaves - leaves / 2);
    return node;
}

TEST(FunctionFileWrite, ValuesTheReaderWouldRefuseAreNeverWritten) {
    struct Case {
        const char* what;
        std::function<void(PlotView&, FunctionDef&)> change;
    };
    // The writer has to apply the reader's rules, or a save would succeed and the file would not
    // open again. 8192 leaves are certain to exceed the limit: the sum holds four sums of 2048,
    // each of which prints to more than 32,767 bytes, as checked below.
    const Case cases[] = {
        {"expression text beyond 65535 bytes",
         [](PlotView&, FunctionDef& f) { f.expression = wideSum(8192); }},
        {"derivative text beyond 65535 bytes",
         [](PlotView&, FunctionDef& f) { f.derivative2 = wideSum(8192); }},
        {"name of 50 bytes", [](PlotView&, FunctionDef& f) { f.name = std::string(50, 'n'); }},
        {"name with a NUL", [](PlotView&, FunctionDef& f) { f.name = std::string("a\0b", 3); }},
        {"kind beyond its nature",
         [](PlotView&, FunctionDef& f) {
             // Both are set, as kind 1 is only out of range for some natures.
             f.nature = LevelCurve;
             f.kind = 1;
         }},
        {"negative kind", [](PlotView&, FunctionDef& f) { f.kind = -1; }},
        {"nature 5", [](PlotView&, FunctionDef& f) { f.nature = static_cast<Nature>(5); }},
        {"step 0", [](PlotView&, FunctionDef& f) { f.step = 0; }},
        {"NaN point",
         [](PlotView&, FunctionDef& f) {
             // The start-up function has no curves, so the one appended here has index 0. The NaN
             // is in y, which shows that points are checked as well as the fields of the record.
             f.curves.append(std::make_unique<CurveRecord>());
             f.curves[0].appendPoint(0, std::numeric_limits<long double>::quiet_NaN(), 0);
         }},
        {"amplitude 0", [](PlotView& v, FunctionDef&) { v.amplitudeX = 0; }},
        {"undefined scale", [](PlotView& v, FunctionDef&) { v.scaleY = UndefinedValue; }},
    };
    VariableCells cells;
    for (const Case& c : cases) {
        PlotView view;
        FunctionList functions = startUpList();
        c.change(view, functions[0]);
        EXPECT_FALSE(writeFunctionFile(view, functions, cells)) << c.what;
    }
    // Just below the limit is fine.
    FunctionList functions = startUpList();
    functions[0].expression = wideSum(2048);
    const std::size_t length = printExpression(*functions[0].expression).size();
    ASSERT_LT(length, 0xFFFFu);
    // Keeps the length above the signed 16-bit range, so a limit taken as 32,767 instead of 65,535
    // would fail here.
    ASSERT_GT(length, 0x7FFFu);
    EXPECT_TRUE(writeFunctionFile(PlotView{}, functions, cells));
}

TEST(FunctionFileWrite, CountsBeyond16BitsAreRefused) {
    VariableCells cells;
    FunctionList many = startUpList();
    // The list starts with one function and gains 65,535, which makes 65,536, one too many for the
    // count field. Removing one leaves exactly the largest count, which has to be written.
    for (int i = 1; i < 0x10000; ++i)
        many.append(std::make_unique<FunctionDef>());
    EXPECT_FALSE(writeFunctionFile(PlotView{}, many, cells));
    many.removeAt(1);
    EXPECT_TRUE(writeFunctionFile(PlotView{}, many, cells));

    FunctionList curves = startUpList();
    // Here the list of curves starts empty, so the loop reaches the limit of 65,535 itself and the
    // further curve goes beyond it.
    for (int i = 0; i < 0xFFFF; ++i)
        curves[0].curves.append(std::make_unique<CurveRecord>());
    EXPECT_TRUE(writeFunctionFile(PlotView{}, curves, cells));
    curves[0].curves.append(std::make_unique<CurveRecord>());
    EXPECT_FALSE(writeFunctionFile(PlotView{}, curves, cells));
}

// x^x^…^x of the longest formula the field takes, whose derivative prints far beyond the
// format's 16-bit lengths (about 93,000 characters).
std::string towerOf(const char* a, const char* b) {
    // Each round adds an operator and an operand, two characters as long as a and b are single
    // letters, which is what the bound in the loop counts on.
    std::string formula = a;
    for (int i = 1; formula.size() + 2 <= MaxFormulaLength; ++i)
        formula += std::string("^") + (i % 2 ? b : a);
    return formula;
}

// The derived trees of such a formula are stored as empty texts, and the reader derives
// them again: the same trees, and the same file when saved again.
TEST_F(FunctionFileRoundTrip, DerivativesTooLongForTheFormatAreDerivedAgain) {
    // Marks where the towers begin, so that the preconditions below are checked for them and not
    // for the functions from SetUp.
    const int first = functions.count();
    // The four towers differ in nature, kind or variable, since these decide what is derived. In a
    // record the texts come before the nature and the kind, so the reader cannot derive a missing
    // tree correctly until it has read further.
    add("tower", Function, 0, towerOf("x", "x"));
    add("ode", DiffEqOrder1, 0, towerOf("x", "x"));
    add("level", LevelCurve, 0, towerOf("x", "x"));
    add("polar", Function, 4, towerOf("r", "r"));
    for (int i = first; i < functions.count(); ++i) {
        ASSERT_FALSE(hasError(*functions[i].expression)) << i;
        // Without this the derivative would be stored as text and the test would pass without
        // deriving anything.
        ASSERT_GT(printExpression(*functions[i].derivative1).size(), MaxFileCount) << i;
    }
    const FunctionFileBytes file = encodeFunctionFile(view, functions, cells);
    ASSERT_TRUE(file.bytes);
    EXPECT_EQ(file.problem, SaveProblem::None);
    const auto contents = readFunctionFile(*file.bytes, cells);
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->functions.count(), functions.count());
    // Covers the functions from SetUp too, so short derivatives, which are stored as text, are
    // checked beside those derived again.
    for (int i = 0; i < functions.count(); ++i) {
        SCOPED_TRACE(functions[i].name);
        const FunctionDef& read = contents->functions[i];
        EXPECT_TRUE(treesEqual(*read.expression, *functions[i].expression));
        EXPECT_TRUE(treesEqual(*read.derivative1, *functions[i].derivative1));
        EXPECT_TRUE(treesEqual(*read.derivative2, *functions[i].derivative2));
    }
    // Saving again must leave the same texts empty. A writer that judged the trees it read
    // differently from the ones first saved would refuse or give other bytes.
    EXPECT_EQ(writeFunctionFile(viewOf(*contents), contents->functions, cells), file.bytes);
}

TEST(FunctionFileRead, EmptyDerivedTextsAreDerivedFromTheFormula) {
    FileImage image = rejectionBase();
    image.records[1].trees = {"x^3", "", ""};
    VariableCells cells;
    auto contents = readFunctionFile(image.bytes(), cells);
    ASSERT_TRUE(contents);
    // An explicit function derives derivative1 only; its derivative2 stays an empty node.
    EXPECT_EQ(printExpression(*contents->functions[1].derivative1), "3*x^2");
    EXPECT_EQ(contents->functions[1].derivative2->type, NodeError);

    // The same record with another nature: now the missing text is derived by x, while the "7"
    // beside it is kept although it is no derivative of the formula. Being empty is judged for
    // each text by itself.
    image.records[1].flags[2] = DiffEqOrder1;
    image.records[1].trees = {"x^2*y", "", "7"};
    contents = readFunctionFile(image.bytes(), cells);
    ASSERT_TRUE(contents);
    EXPECT_TRUE(treesEqual(*contents->functions[1].derivative1,
                           *derivative(*contents->functions[1].expression, cells.variableX)));
    EXPECT_EQ(printExpression(*contents->functions[1].derivative2), "7");

    // Each may cost a derivative's whole budget, so a file may hold only so many.
    FileImage many;
    // Each added record has one empty text, its derivative1, and the template record has none, so
    // the loop reaches exactly MaxRederivedTexts. The record added after it is the first one over.
    for (std::size_t i = 0; i < MaxRederivedTexts; ++i)
        many.records.push_back(image.records[1]);
    EXPECT_TRUE(readFunctionFile(many.bytes(), cells));
    many.records.push_back(image.records[1]);
    EXPECT_FALSE(readFunctionFile(many.bytes(), cells));
}

TEST(FunctionFileWrite, AStateTheFormatCannotHoldSaysWhy) {
    struct Case {
        const char* what;
        std::function<void(PlotView&, FunctionList&)> change;
        SaveProblem problem;
        int function; // index of the function named, or -1
    };
    // Appends to functions[1], which the loop below creates before a change is applied.
    const auto moreCurves = [](FunctionList& list, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            list[1].curves.append(std::make_unique<CurveRecord>());
    };
    // A derivative that is too long can be left out only if the reader would derive the same tree
    // again. wideSum is not the derivative of "x", so leaving it out would change the function and
    // the save is refused. A formula has nothing it could be derived from.
    const Case cases[] = {
        {"a derivative that is not the formula's",
         [](PlotView&, FunctionList& f) { f[1].derivative1 = wideSum(8192); }, SaveProblem::TextTooLong, 1},
        {"a derivative2 an explicit function does not derive",
         [](PlotView&, FunctionList& f) { f[1].derivative2 = wideSum(8192); }, SaveProblem::TextTooLong, 1},
        {"a formula", [](PlotView&, FunctionList& f) { f[1].expression = wideSum(8192); },
         SaveProblem::TextTooLong, 1},
        {"65536 curves", [&](PlotView&, FunctionList& f) { moreCurves(f, 0x10000); },
         SaveProblem::TooManyCurves, 1},
        {"65536 functions",
         [](PlotView&, FunctionList& f) {
             // Counts up from the two functions already in the list to 65,536.
             while (f.count() < 0x10000)
                 f.append(std::make_unique<FunctionDef>());
         },
         SaveProblem::TooManyFunctions, -1},
        {"a NaN step",
         [](PlotView&, FunctionList& f) { f[1].step = std::numeric_limits<long double>::quiet_NaN(); },
         SaveProblem::UnstorableValue, 1},
        {"a zero amplitude", [](PlotView& v, FunctionList&) { v.amplitudeX = 0; },
         SaveProblem::UnstorableValue, -1},
    };
    VariableCells cells;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotView view;
        FunctionList functions = startUpList();
        functions.append(std::make_unique<FunctionDef>(makeFromTemplate("f", functions[0])));
        // Compiled before the change, so that the change is the one thing that does not fit the
        // formula.
        compileExpression(functions[1], "x", cells);
        c.change(view, functions);
        const FunctionFileBytes file = encodeFunctionFile(view, functions, cells);
        EXPECT_FALSE(file.bytes);
        EXPECT_EQ(file.problem, c.problem);
        // The result points into the list that was passed in, so it can name the function at fault
        // but must not be used after that list has changed or gone. It is null when the trouble
        // lies in the view or in the number of functions.
        EXPECT_EQ(file.function, c.function < 0 ? nullptr : &functions[c.function]);
    }
}

// Open reads at most MaxFileSize bytes; the writer refuses what it would not read.
TEST(FunctionFileWrite, AFileLargerThanOpenReadsIsRefused) {
    VariableCells cells;
    FunctionList functions = startUpList();
    auto curve = std::make_unique<CurveRecord>();
    for (int i = 0; i < 1000; ++i)
        curve->appendPoint(i, i, i);
    functions[0].curves.append(std::move(curve));
    const auto bytes = writeFunctionFile(PlotView{}, functions, cells);
    ASSERT_TRUE(bytes);
    // The limit is inclusive: a file of exactly that size is still written.
    EXPECT_EQ(encodeFunctionFile(PlotView{}, functions, cells, bytes->size()).bytes, bytes);
    // The file is 30,185 bytes: 183 for the start-up state, 2 for the point count and 30,000 for
    // the points. The limits fall on the last byte, within the points at 5000, and right after the
    // first real at 10, so the size must be caught wherever it is passed.
    for (std::size_t largest : {bytes->size() - 1, std::size_t{5000}, std::size_t{10}}) {
        const FunctionFileBytes file = encodeFunctionFile(PlotView{}, functions, cells, largest);
        EXPECT_FALSE(file.bytes) << largest;
        EXPECT_EQ(file.problem, SaveProblem::TooLarge) << largest;
    }
}

TEST(FunctionFileWrite, PenWidthsAreStoredAsTheyAre) {
    // A width is a 16-bit field: written as it is (two's complement below 0) and read back
    // the same, so a saved file opens again with the widths the user typed.
    VariableCells cells;
    for (int width : {0, -3, 1, 255, 300, 1000, MaxPenWidth, MinPenWidth}) {
        FunctionList functions = startUpList();
        functions[0].pen.width = width;
        PlotView view;
        view.axesPen.width = width;
        const auto bytes = writeFunctionFile(view, functions, cells);
        ASSERT_TRUE(bytes);
        // The conversion wraps modulo 65,536: -3 becomes 0xFFFD, stored as FD FF, and 300 is
        // 0x012C, stored as 2C 01. The bytes are cast to unsigned char below because a plain char
        // may be signed, and FD would then compare as -3.
        const auto stored = static_cast<std::uint16_t>(width);
        // The axes pen's width follows the eight reals, the background and three colour u16.
        EXPECT_EQ(static_cast<unsigned char>((*bytes)[92]), stored & 0xFF) << width;
        EXPECT_EQ(static_cast<unsigned char>((*bytes)[93]), stored >> 8) << width;
        const auto contents = readFunctionFile(*bytes, cells);
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->functions[0].pen.width, width);
        EXPECT_EQ(contents->axesPen.width, width);
    }
}

// A tracing can store more points than a 16-bit count can say; the curve is stored as
// consecutive curves that share their joining points.
TEST(FunctionFileWrite, LongCurvesAreSplitIntoJoiningCurves) {
    struct Case {
        std::size_t points;
        std::vector<std::size_t> pieces;
    };
    // Each piece after the first repeats the last point of the one before and so adds one point
    // fewer than it holds. 65,536 points need a second piece of 2, two full pieces cover 65,535 +
    // 65,534 = 131,069, and one point more starts a third piece of 2.
    const Case cases[] = {
        {65535, {65535}},
        {65536, {65535, 2}},
        {131069, {65535, 65535}},
        {131070, {65535, 65535, 2}},
    };
    VariableCells cells;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        FunctionList functions = startUpList();
        auto curve = std::make_unique<CurveRecord>();
        for (std::size_t i = 0; i < c.points; ++i)
            curve->appendPoint(static_cast<long double>(i), -static_cast<long double>(i), i * 0.5L);
        // Copied before the move below hands the curve to the list.
        const CurveRecord original = *curve;
        // An empty curve in front shows that splitting neither drops it nor shifts the pieces: it
        // must come back as curve 0, with the pieces from index 1.
        functions[0].curves.append(std::make_unique<CurveRecord>());
        functions[0].curves.append(std::move(curve));

        const auto contents = readFunctionFile(*writeFunctionFile(PlotView{}, functions, cells), cells);
        ASSERT_TRUE(contents);
        const CurveVector& read = contents->functions[0].curves;
        ASSERT_EQ(read.count(), 1 + static_cast<int>(c.pieces.size()));
        EXPECT_TRUE(read[0].empty());
        std::vector<CurvePoint> joined;
        for (std::size_t k = 0; k < c.pieces.size(); ++k) {
            const CurveRecord& piece = read[1 + static_cast<int>(k)];
            ASSERT_EQ(piece.size(), c.pieces[k]);
            if (k > 0) {
                const CurvePoint& end = joined.back();
                EXPECT_TRUE(end.x == piece.head().x && end.y == piece.head().y &&
                            end.param == piece.head().param);
                // The joining point is the first of this piece as well, so one copy has to go
                // before the piece is added. With 131,069 points the two full pieces then give
                // 65,535 - 1 + 65,535.
                joined.pop_back();
            }
            joined.insert(joined.end(), piece.begin(), piece.end());
        }
        ASSERT_EQ(joined.size(), original.size());
        for (std::size_t i = 0; i < joined.size(); ++i)
            ASSERT_TRUE(joined[i].x == original[i].x && joined[i].y == original[i].y &&
                        joined[i].param == original[i].param)
                << i;
    }
}

// Files kept next to the fuzzer: its seeds, written by this program, and inputs it once
// found harmful. Each reads without harm, and saving and opening a file that reads settles at
// the first save: what the printer writes reads back to the trees it printed (the file's own
// text may be written otherwise once, as exp(x*y/2*(cos x)), which reads as (x*y)/2).
TEST(FunctionFileRead, KeptFilesReadWithoutHarm) {
    VariableCells cells;
    int seeds = 0;
    for (const char* folder : {DROVAN_FUZZ_CORPUS, DROVAN_FILES_REGRESSIONS}) {
        // A folder that is not there is passed over, but a missing corpus still fails the test
        // through the number of seeds at the end.
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            const auto bytes = readWholeFile(entry.path().string());
            ASSERT_TRUE(bytes);
            const RoundTrip trip = functionFileRoundTrip(*bytes, cells);
            // The folders are compared by content, as the two literals are separate pointers. A
            // seed has to be readable, while a file from the regression folder may be refused, as
            // long as it does not come back unsettled.
            if (std::string_view(folder) == DROVAN_FUZZ_CORPUS) {
                ASSERT_NE(trip, RoundTrip::Refused);
                ++seeds;
            }
            EXPECT_NE(trip, RoundTrip::Unsettled);
        }
    }
    EXPECT_GE(seeds, 3);
}

// Open reads a file a piece at a time; whatever the size of the pieces, it accepts and
// refuses what reading the whole text does, and builds the same state: the kept files, and
// every prefix of one of them and the file with a byte more, which must all be refused.
TEST(FunctionFileRead, ReadingInPiecesGivesWhatReadingWholeGives) {
    VariableCells cells;
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // the path can only be built after the call.
    char folderName[] = "/tmp/drovan-pieces-XXXXXX";
    ASSERT_TRUE(::mkdtemp(folderName));
    const std::filesystem::path folder(folderName);
    std::vector<std::string> texts;
    for (const char* kept : {DROVAN_FUZZ_CORPUS, DROVAN_FILES_REGRESSIONS}) {
        if (!std::filesystem::is_directory(kept)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(kept))
            texts.push_back(readWholeFile(entry.path().string()).value_or(""));
    }
    ASSERT_FALSE(texts.empty());
    // A copy, because the push_back calls below may move the strings that texts holds.
    const std::string whole = texts.front();
    // The step grows with n: 0 to 8 one at a time, then 10, 12, 14, 16, 19 and so on. Short
    // prefixes, which end in the leading fields, are covered closely, and a long file still adds
    // only a modest number of texts.
    for (std::size_t n = 0; n < whole.size(); n += 1 + n / 8)
        texts.push_back(whole.substr(0, n));
    texts.push_back(whole + '\0');
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE("text " + std::to_string(i) + " of " + std::to_string(texts[i].size()) + " bytes");
        const std::string path = (folder / "file.fct").string();
        {
            // The inner block closes the stream, and so flushes it, before the file is read. The
            // path is the same for each text, so the old content must be truncated or a shorter
            // text would keep the tail of a longer one.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << texts[i];
        }
        const auto expected = readFunctionFile(texts[i], cells);
        const auto expectedBytes =
            expected ? writeFunctionFile(viewOf(*expected), expected->functions, cells) : std::nullopt;
        // Pieces of 1 byte split each field wider than a byte, and pieces of 3 fall across the
        // 2-byte and 10-byte fields at shifting places. The larger sizes take a short file in a
        // single piece.
        for (const std::size_t chunk :
             {std::size_t{1}, std::size_t{3}, std::size_t{4096}, PieceReader::DefaultChunk}) {
            const auto read = readFunctionFileAt(path, cells, chunk);
            ASSERT_EQ(read.has_value(), expected.has_value()) << "chunk " << chunk;
            if (read) {
                // Both states are written out and the bytes compared, which covers the fields of
                // the view and of each function at once.
                EXPECT_TRUE(writeFunctionFile(viewOf(*read), read->functions, cells) == expectedBytes);
            }
        }
    }
    // A path that cannot be opened gives an empty result, like a refused file.
    EXPECT_FALSE(readFunctionFileAt((folder / "missing.fct").string(), cells));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace drovan
