// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ExtensionBlock.h"

#include "files/FunctionFile.h"
#include "files/IntegratorSection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace drovan {
namespace {

// Checks the block of tagged sections that can follow the records of a function file, first by
// itself and then inside whole files. The block tests build bytes with blockWith and read them
// back, intact or with a few bytes overwritten at known offsets. The file tests share a fixture
// that saves its function list before any integrator is chosen. Those bytes serve as the reference
// for later saves, and their length tells where the block begins.
std::string blockWith(std::initializer_list<std::pair<std::uint16_t, std::string>> sections) {
    ExtensionBlock block;
    for (const auto& [tag, payload] : sections)
        block.add(static_cast<ExtensionTag>(tag), payload);
    std::string bytes;
    block.appendTo(bytes);
    return bytes;
}

TEST(ExtensionBlock, AnEmptyBlockWritesNothing) {
    std::string bytes = "records";
    ExtensionBlock{}.appendTo(bytes);
    EXPECT_EQ(bytes, "records");
}

TEST(ExtensionBlock, SectionsComeBackWithTheirTagsAndPayloads) {
    // The payloads include a zero byte and an empty string, and tag 300 needs both bytes of its
    // field.
    const std::string bytes = blockWith({{1, std::string("a\0b", 3)}, {7, ""}, {300, "payload"}});
    // Magic, version, count, then each section's tag, length and payload.
    EXPECT_EQ(bytes.size(), 8u + 2 + 2 + (6 + 3) + 6 + (6 + 7));
    EXPECT_EQ(bytes.substr(0, 8), ExtensionBlock::Magic);
    const ExtensionBlock::Read read = ExtensionBlock::read(bytes);
    ASSERT_TRUE(read.block) << describe(read.problem);
    ASSERT_TRUE(read.block->find(ExtensionTag::Integrators));
    EXPECT_EQ(*read.block->find(ExtensionTag::Integrators), std::string("a\0b", 3));
    // An empty payload is still found, unlike the absent tag 2 below, for which find gives
    // nothing.
    EXPECT_EQ(*read.block->find(static_cast<ExtensionTag>(7)), "");
    EXPECT_EQ(*read.block->find(static_cast<ExtensionTag>(300)), "payload");
    EXPECT_FALSE(read.block->find(static_cast<ExtensionTag>(2)));
}

TEST(ExtensionBlock, DamagedBlocksAreRefusedWithTheirReason) {
    // Offsets used below: magic 0, version 8, count 10; the first section has its tag at 12,
    // length at 14 and payload at 18; the second has its tag at 22, length at 24 and payload at
    // 28. The block is 30 bytes long.
    const std::string good = blockWith({{1, "abcd"}, {2, "xy"}});
    // Overwrites bytes in place, so the length of the block stays the same and the one changed
    // field is what the reader trips over.
    auto with = [&](std::size_t at, std::string_view bytes) {
        std::string damaged = good;
        damaged.replace(at, bytes.size(), bytes);
        return damaged;
    };
    // A short input counts as truncated if it agrees with the magic so far, otherwise as bad
    // magic. Setting the first length to 5 takes in the low byte of the second tag. The next
    // header is then read from offset 23, and its length gets the 'x' as top byte, far more than
    // what is left.
    const struct {
        const char* what;
        std::string bytes;
        ExtensionProblem problem;
    } cases[] = {
        {"a wrong magic byte", with(3, "?"), ExtensionProblem::BadMagic},
        {"bytes that are no block", "\1\2\3", ExtensionProblem::BadMagic},
        {"a block cut inside its magic", good.substr(0, 5), ExtensionProblem::Truncated},
        {"a block cut inside its header", good.substr(0, 11), ExtensionProblem::Truncated},
        {"a block cut inside a section header", good.substr(0, 12 + 3), ExtensionProblem::Truncated},
        {"version 0", with(8, std::string("\0\0", 2)), ExtensionProblem::BadVersion},
        {"version 2", with(8, std::string("\2\0", 2)), ExtensionProblem::BadVersion},
        {"a section longer than the block", with(14, std::string("\5\0\0\0", 4)),
         ExtensionProblem::BadLength},
        {"a length in the upper bytes", with(14, std::string("\4\0\0\1", 4)), ExtensionProblem::BadLength},
        {"a block cut inside a payload", good.substr(0, good.size() - 1), ExtensionProblem::BadLength},
        {"a byte after the last section", good + "z", ExtensionProblem::BadLength},
        {"more sections than there are", with(10, std::string("\3\0", 2)), ExtensionProblem::Truncated},
        {"one tag twice", with(22, std::string("\1\0", 2)), ExtensionProblem::DuplicateSection},
    };
    for (const auto& c : cases) {
        const ExtensionBlock::Read read = ExtensionBlock::read(c.bytes);
        EXPECT_FALSE(read.block) << c.what;
        EXPECT_EQ(read.problem, c.problem) << c.what << ": " << describe(read.problem);
    }
    // No proper prefix may pass as a shorter valid block, and neither may the empty string.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(ExtensionBlock::read(good.substr(0, n)).block) << n << " bytes";
}

class IntegratorFile : public ::testing::Test {
  protected:
    // The template has to be appended first, since the three functions are made from functions[0].
    // The list ends up with four entries, indices 0 to 3.
    IntegratorFile() {
        functions.append(std::make_unique<FunctionDef>(makeTemplate()));
        for (const char* name : {"circle", "slope", "plain"}) {
            auto function = std::make_unique<FunctionDef>(makeFromTemplate(name, functions[0]));
            function->nature = DiffEqOrder1;
            function->kind = static_cast<CurveKind>(DiffEqKind::System);
            compileExpression(*function, "-y,x", cells);
            functions.append(std::move(function));
        }
        // Has to be saved while the choices are still the defaults, before a test calls choose().
        withoutChoices = *writeFunctionFile(view, functions, cells);
    }
    // Functions 0 and 3 keep their defaults, so the section holds two entries, for indices 1 and
    // 2.
    void choose() {
        functions[1].integrator = {IntegratorMethod::Adaptive, 3E-12L};
        functions[2].integrator = {IntegratorMethod::RungeKutta4, DefaultTolerance};
    }

    VariableCells cells;
    PlotView view;
    FunctionList functions;
    std::string withoutChoices;
};

TEST_F(IntegratorFile, ChoicesComeBackAfterTheUnchangedRecords) {
    choose();
    const std::string bytes = *writeFunctionFile(view, functions, cells);
    // A reader that stops after the records sees the file of the same state without choices.
    ASSERT_GT(bytes.size(), withoutChoices.size());
    // The block is purely appended: the records before it do not change by a single byte.
    EXPECT_EQ(bytes.substr(0, withoutChoices.size()), withoutChoices);
    EXPECT_TRUE(readFunctionFile(std::string_view(bytes).substr(0, withoutChoices.size()), cells));

    const auto contents = readFunctionFile(bytes, cells);
    ASSERT_TRUE(contents);
    for (int i = 0; i < functions.count(); ++i) {
        const IntegratorChoice& read = contents->functions[i].integrator;
        EXPECT_EQ(read.method, functions[i].integrator.method) << i;
        // Ten bytes are the extended value without its padding.
        EXPECT_EQ(std::memcmp(&read.tolerance, &functions[i].integrator.tolerance, 10), 0) << i;
    }
    // Saving what was read gives the same file again.
    EXPECT_EQ(*writeFunctionFile(view, contents->functions, cells), bytes);
}

TEST_F(IntegratorFile, DefaultChoicesWriteNoBlock) {
    // Set and then reset: the value at the time of saving decides, not whether it was touched
    // before.
    functions[3].integrator = {IntegratorMethod::Adaptive, 1E-6L};
    functions[3].integrator = {};
    EXPECT_EQ(*writeFunctionFile(view, functions, cells), withoutChoices);
}

TEST_F(IntegratorFile, AChoiceNoFileCouldHoldIsNotSaved) {
    // Zero, a negative value, one above the permitted range and infinity. Saving is refused as a
    // whole, and the result points to the function in the list that caused it.
    for (long double tolerance : {0.0L, -1E-10L, 0.5L, std::numeric_limits<long double>::infinity()}) {
        functions[1].integrator = {IntegratorMethod::Adaptive, tolerance};
        const FunctionFileBytes saved = encodeFunctionFile(view, functions, cells);
        EXPECT_FALSE(saved.bytes) << tolerance;
        EXPECT_EQ(saved.problem, SaveProblem::UnstorableValue);
        EXPECT_EQ(saved.function, &functions[1]);
    }
}

TEST_F(IntegratorFile, DamagedBlocksAndSectionsAreRefusedWhole) {
    choose();
    const std::string bytes = *writeFunctionFile(view, functions, cells);
    const std::size_t block = withoutChoices.size();
    // The section's payload: the count, then index, method and tolerance of each entry.
    const std::size_t payload = block + 12 + 6;
    auto with = [&](std::size_t at, std::string_view replacement) {
        std::string damaged = bytes;
        damaged.replace(at, replacement.size(), replacement);
        return damaged;
    };
    // An entry takes 13 bytes: 2 for the index, 1 for the method, 10 for the tolerance. The second
    // index is therefore at payload + 2 + 13, and setting it to 1 repeats the first. Byte 9 of the
    // tolerance holds the sign and the upper exponent bits, so 0x7F there makes the value
    // enormous.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a wrong magic", with(block, "X")},
        {"an unknown version", with(block + 8, std::string("\x09\0", 2))},
        {"a block cut short", bytes.substr(0, bytes.size() - 1)},
        {"a section length too long", with(block + 14, std::string("\xFF\0\0\0", 4))},
        {"an index past the list", with(payload + 2, std::string("\4\0", 2))},
        {"indices out of order", with(payload + 2 + 13, std::string("\1\0", 2))},
        {"an unknown method", with(payload + 4, "\3")},
        {"a tolerance out of range", with(payload + 5 + 9, "\x7F")},
        {"fewer entries than counted", with(payload, "\3")},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(readFunctionFile(c.bytes, cells)) << c.what;
    }
    // An unknown section is skipped: a later program's data does not stop this one.
    std::string later = withoutChoices;
    // This block has no integrator section at all, which is valid too.
    ExtensionBlock unknown;
    unknown.add(static_cast<ExtensionTag>(999), "later data");
    unknown.appendTo(later);
    EXPECT_TRUE(readFunctionFile(later, cells));
}

} // namespace
} // namespace drovan
