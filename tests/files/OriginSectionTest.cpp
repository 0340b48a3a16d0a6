// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/OriginSection.h"

#include "files/ExtensionBlock.h"
#include "files/FunctionFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace drovan {
namespace {

// A system with a parameter, whose curves come from a crossing search (one branch deleted),
// a click and a file without origins, and an explicit function.
class OriginFile : public ::testing::Test {
  protected:
    OriginFile() {
        // The template goes in first because the other functions are made from it; s then sits at
        // index 1 and line at index 2, the indices the tests use.
        functions.append(std::make_unique<FunctionDef>(makeTemplate()));
        auto system = std::make_unique<FunctionDef>(makeFromTemplate("s", functions[0]));
        system->nature = DiffEqOrder1;
        system->kind = static_cast<CurveKind>(DiffEqKind::System);
        // The formula is compiled before any run is recorded, since compiling empties a function's
        // origins.
        compileExpression(*system, "y, x", cells);
        addCurves(*system, 2);
        addCurves(*system, 4);
        // The run starts at curve 2 of the 6, so it made 4, and recordRun puts the 2 uncovered
        // curves before it into an Unrecorded run.
        recordRun(*system, {.command = CurveCommand::Crossing, .x = 0.25L, .y = -1.5L, .random = 0xDEADBEEF},
                  2);
        // forgetCurve comes before the removal, while index 3 still names the curve: 3 less the 2
        // unrecorded ones is number 1 in the crossing run.
        forgetCurve(*system, 3);
        system->curves.removeAt(3);
        addCurves(*system, 3);
        recordRun(*system, {.command = CurveCommand::Family, .x = 1, .y = 2, .setting = 0.1}, 5);
        // All 8 curves are already covered, so this run holds none but still counts as the fourth
        // origin.
        recordRun(*system, {.command = CurveCommand::LevelSearch, .setting = -3}, 8);
        functions.append(std::move(system));
        auto line = std::make_unique<FunctionDef>(makeFromTemplate("line", functions[0]));
        compileExpression(*line, "x", cells);
        functions.append(std::move(line));
    }
    static void addCurves(FunctionDef& function, int count) {
        for (int i = 0; i < count; ++i) {
            auto curve = std::make_unique<CurveRecord>();
            curve->appendPoint(i, -i, 0);
            curve->appendPoint(i + 1, 0.5L, 0.01L);
            function.curves.append(std::move(curve));
        }
    }
    // Defining k is what makes the writer add the extension block, and with it the origins. A test
    // that needs a file without parameters must write it before calling this.
    std::string saved() {
        EXPECT_EQ(cells.parameters.assign("k", 2), "");
        return *writeFunctionFile(view, functions, cells);
    }

    VariableCells cells;
    PlotView view;
    FunctionList functions;
};

TEST_F(OriginFile, OriginsComeBackWithTheParameters) {
    const std::vector<CurveOrigin> origins = functions[1].origins;
    ASSERT_EQ(origins.size(), 4u);
    EXPECT_EQ(origins[1].deleted, std::vector<std::uint32_t>{1});
    // Without parameters they are not written: the file is what it always was.
    const std::string without = *writeFunctionFile(view, functions, cells);
    EXPECT_EQ(without.find(ExtensionBlock::Magic), std::string::npos);
    // Writing again with no origins at all must give identical bytes; the saved copy is then put
    // back for the round trip.
    functions[1].origins.clear();
    EXPECT_EQ(*writeFunctionFile(view, functions, cells), without);
    functions[1].origins = origins;

    const std::optional<FunctionFileContents> read = readFunctionFile(saved(), cells);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->functions[1].origins, origins);
    EXPECT_TRUE(read->functions[2].origins.empty());
}

TEST_F(OriginFile, ACurveStoredInPiecesKeepsItsPiecesWithoutAnOrigin) {
    auto long_curve = std::make_unique<CurveRecord>();
    for (int i = 0; i < 70000; ++i)
        long_curve->appendPoint(i, 0, i);
    // This ninth curve is too long for one record and comes back as two, hence 10 curves after
    // reading. Its click run cannot cover both pieces as one curve, so they return as an
    // Unrecorded run of 2.
    functions[1].curves.append(std::move(long_curve));
    recordRun(functions[1], {.command = CurveCommand::Click, .x = 0, .y = 0}, 8);
    const std::optional<FunctionFileContents> read = readFunctionFile(saved(), cells);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->functions[1].curves.count(), 10);
    const std::vector<CurveOrigin>& origins = read->functions[1].origins;
    ASSERT_EQ(origins.size(), 5u);
    EXPECT_EQ(origins[4].command, CurveCommand::Unrecorded);
    EXPECT_EQ(origins[4].made, 2u);
}

// Origins that would make the block larger than a reader takes are left out: the file opens,
// its curves without them.
TEST_F(OriginFile, TooManyOriginsForTheBlockAreLeftOut) {
    // A run without deleted curves takes 41 bytes, so this many runs exceed MaxBytes by
    // themselves, whatever else the block holds.
    const std::size_t runs = ExtensionBlock::MaxBytes / 41 + 1;
    functions[1].origins.resize(functions[1].origins.size() + runs, {.command = CurveCommand::LevelSearch});
    const std::string bytes = saved();
    const std::optional<FunctionFileContents> read = readFunctionFile(bytes, cells);
    ASSERT_TRUE(read);
    // The function loses its whole list, not just the excess runs, while the parameters in the
    // same block survive.
    EXPECT_TRUE(read->functions[1].origins.empty());
    EXPECT_EQ(read->functions[1].curves.count(), functions[1].curves.count());
    ASSERT_TRUE(read->parameters);
}

// Every damage of the section refuses the whole file.
TEST_F(OriginFile, DamagedOriginsRefuseTheFile) {
    const std::string bytes = saved();
    const std::optional<ExtensionBlock::Read> block =
        ExtensionBlock::read(bytes.substr(bytes.find(ExtensionBlock::Magic)));
    ASSERT_TRUE(block && block->block);
    const std::string* section = block->block->find(ExtensionTag::Origins);
    ASSERT_NE(section, nullptr);
    // The section is the block's last: its payload ends the file. It holds one function: its
    // index, its run count, then the runs (the first is the two curves without an origin).
    const std::size_t payload = bytes.size() - section->size();
    const std::size_t firstRun = payload + 2 + 2 + 4;
    // The 41 bytes are the command (1), x, y and setting (10 each), random (4), made (4) and the
    // count of deleted numbers (2). Each deleted number adds 4, so the crossing run takes 45.
    const std::size_t secondRun = firstRun + 41;
    // Overwriting in place keeps the file's length, so the stored lengths still fit and the
    // changed value itself must cause the refusal. Replacements containing zero bytes need an
    // explicit length, or they would end at the first zero.
    auto with = [&](std::size_t at, std::string_view replacement) {
        std::string damaged = bytes;
        damaged.replace(at, replacement.size(), replacement);
        return damaged;
    };
    // Confirms the offsets before they are used; a shifted layout would damage other bytes and
    // could be refused for the wrong reason.
    ASSERT_EQ(bytes[secondRun], static_cast<char>(CurveCommand::Crossing));
    // Each case breaks one rule. Raising the first run's made from 2 to 3, for example, makes the
    // runs hold 3 + 3 + 3 + 0 = 9 curves where the function has 8.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut inside the section", bytes.substr(0, bytes.size() - 3)},
        {"an explicit function's origins", with(payload + 2, std::string("\x02\0", 2))},
        {"a function past the list", with(payload + 2, std::string("\x07\0", 2))},
        {"an unknown command", with(secondRun, "\x09")},
        {"a point that is NaN", with(secondRun + 1 + 6, "\xFF\xFF\xFF\xFF")},
        {"a family without spacing", with(secondRun + 41 + 4 + 1 + 20, std::string(10, '\0'))},
        {"more curves than the function has", with(firstRun + 1 + 30 + 4, "\x03")},
        {"more runs than it holds", with(payload + 4, "\x09")},
        {"deleted numbers out of order",
         with(secondRun + 1 + 30 + 8, std::string("\x02\0\x01\0\0\0\0\0\0\0", 10))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(readFunctionFile(c.bytes, cells));
    }
}

} // namespace
} // namespace drovan
