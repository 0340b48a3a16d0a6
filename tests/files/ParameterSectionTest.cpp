// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ParameterSection.h"

#include "expr/Evaluator.h"
#include "expr/Printer.h"
#include "files/ExtensionBlock.h"
#include "files/FunctionFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace drovan {
namespace {

// A state with parameters: a differential equation and an explicit function that read them,
// and one that reads none.
class ParameterFile : public ::testing::Test {
  protected:
    ParameterFile() {
        functions.append(std::make_unique<FunctionDef>(makeTemplate()));
        add("lv", DiffEqOrder1, DiffEqKind::System, "b*x-x*y, x*y-y");
        add("plain", DiffEqOrder1, DiffEqKind::System, "-y,x");
        withoutParameters = *writeFunctionFile(view, functions, cells);
        EXPECT_EQ(cells.parameters.assign("b", 1.5L, ParameterRange{0.5L, 3, 0.1L}), "");
        EXPECT_EQ(cells.parameters.assign("omega", 2), "");
        add("wave", Function, 0, "sin(omega*x)");
        // The first function again, now that b reads.
        compileExpression(functions[1], "b*x-x*y, x*y-y", cells);
    }
    void add(const char* name, Nature nature, int kind, const char* formula) {
        auto function = std::make_unique<FunctionDef>(makeFromTemplate(name, functions[0]));
        function->nature = nature;
        function->kind = static_cast<CurveKind>(kind);
        compileExpression(*function, formula, cells);
        functions.append(std::move(function));
    }
    template <typename Kind> void add(const char* name, Nature nature, Kind kind, const char* formula) {
        add(name, nature, static_cast<int>(kind), formula);
    }

    VariableCells cells;
    PlotView view;
    FunctionList functions;
    std::string withoutParameters;
};

TEST_F(ParameterFile, AStateWithoutParametersWritesNoBlock) {
    VariableCells none;
    FunctionList plain;
    plain.append(std::make_unique<FunctionDef>(makeTemplate()));
    const std::string bytes = *writeFunctionFile(view, plain, none);
    EXPECT_EQ(bytes.find(ExtensionBlock::Magic), std::string::npos);
    // The records of the same functions before any parameter was defined are what they were.
    EXPECT_EQ(withoutParameters.find(ExtensionBlock::Magic), std::string::npos);
}

TEST_F(ParameterFile, ParametersAndTheirFormulasComeBack) {
    const std::string bytes = *writeFunctionFile(view, functions, cells);
    auto contents = readFunctionFile(bytes, cells);
    ASSERT_TRUE(contents);
    ASSERT_TRUE(contents->parameters);
    ASSERT_EQ(contents->parameters->parameters.size(), 2u);
    // Only the functions whose trees read a parameter are repeated.
    ASSERT_EQ(contents->parameters->formulas.size(), 2u);
    EXPECT_EQ(contents->parameters->formulas[0].index, 1);
    EXPECT_EQ(contents->parameters->formulas[1].index, 3);

    // Into a window of its own: the same parameters, formulas and derivatives, the same bytes.
    VariableCells other;
    FunctionList read = std::move(contents->functions);
    EXPECT_EQ(parameterConflict(*contents->parameters, other.parameters), "");
    applyParameterSection(*contents->parameters, read, other, ParameterValues::FromFile);
    ASSERT_EQ(other.parameters.size(), 2u);
    EXPECT_EQ(other.parameters[0].variable.name, "b");
    EXPECT_EQ(other.parameters[0].value, 1.5L);
    EXPECT_EQ(other.parameters[0].range, (ParameterRange{0.5L, 3, 0.1L}));
    EXPECT_EQ(other.parameters[1].range, cells.parameters[1].range);
    for (int i = 0; i < functions.count(); ++i) {
        SCOPED_TRACE(functions[i].name);
        EXPECT_EQ(printExpression(*read[i].expression), printExpression(*functions[i].expression));
        EXPECT_EQ(printExpression(*read[i].derivative1), printExpression(*functions[i].derivative1));
        EXPECT_FALSE(hasError(*read[i].expression) && !hasError(*functions[i].expression));
    }
    // The trees read the new window's cells.
    other.cellX = 0.25L;
    EXPECT_EQ(evaluate(*read[3].expression), std::sin(2 * 0.25L));
    other.parameters.assign("omega", 3);
    EXPECT_EQ(evaluate(*read[3].expression), std::sin(3 * 0.25L));
    other.parameters.assign("omega", 2);
    EXPECT_EQ(*writeFunctionFile(view, read, other), bytes);

    // A reader that stops after the records reads the functions, without parameters.
    const std::size_t block = bytes.find(ExtensionBlock::Magic);
    ASSERT_NE(block, std::string::npos);
    VariableCells bare;
    const auto records = readFunctionFile(std::string_view(bytes).substr(0, block), bare);
    ASSERT_TRUE(records);
    EXPECT_EQ(records->functions.count(), functions.count());
    EXPECT_FALSE(records->parameters);
}

TEST_F(ParameterFile, MergingKeepsTheWindowsValues) {
    const std::string bytes = *writeFunctionFile(view, functions, cells);
    auto contents = readFunctionFile(bytes, cells);
    ASSERT_TRUE(contents);
    VariableCells window;
    ASSERT_EQ(window.parameters.assign("b", 9), "");
    applyParameterSection(*contents->parameters, contents->functions, window, ParameterValues::KeepCurrent);
    EXPECT_EQ(window.parameters.find("b")->value, 9);
    EXPECT_EQ(window.parameters.find("omega")->value, 2);
    // A window whose parameter begins like the file's cannot take it.
    VariableCells clash;
    ASSERT_EQ(clash.parameters.assign("bb", 1), "");
    EXPECT_EQ(parameterConflict(*contents->parameters, clash.parameters),
              "The parameter b of the file: The parameter bb begins with that name.");
}

// Every damage of the section refuses the whole file; nothing of it is taken.
TEST_F(ParameterFile, DamagedSectionsRefuseTheFile) {
    const std::string bytes = *writeFunctionFile(view, functions, cells);
    const std::size_t block = bytes.find(ExtensionBlock::Magic);
    ASSERT_NE(block, std::string::npos);
    // Magic, version and count, then the section's tag and length: the payload starts with
    // the parameter count, then b's name length and name, its four reals.
    const std::size_t payload = block + 12 + 6;
    const std::size_t firstName = payload + 4;
    const std::size_t firstValue = firstName + 1;
    const std::size_t formulaCount = firstValue + 40 + 2 + 5 + 40;
    auto with = [&](std::size_t at, std::string_view replacement) {
        std::string damaged = bytes;
        damaged.replace(at, replacement.size(), replacement);
        return damaged;
    };
    ASSERT_EQ(bytes.substr(firstName, 1), "b");
    ASSERT_EQ(bytes.substr(firstName + 1 + 40 + 2, 5), "omega");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut inside the section", bytes.substr(0, bytes.size() - 3)},
        {"a name that is a variable", with(firstName, "x")},
        {"a name holding E", with(firstName, "E")},
        {"a second name that begins like the first", with(firstName + 1 + 40 + 2, "bmega")},
        {"a value that is NaN", with(firstValue + 6, "\xFF\xFF\xFF\xFF")},
        {"a range whose from is its to", with(firstValue + 10, bytes.substr(firstValue + 20, 10))},
        {"a function index past the list", with(formulaCount + 2, std::string("\x09\0", 2))},
        {"formula indices out of order", with(formulaCount + 2, std::string("\x03\0", 2))},
        {"more parameters than it holds", with(payload, std::string("\x03\0", 2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(readFunctionFile(c.bytes, cells));
    }
}

} // namespace
} // namespace drovan
