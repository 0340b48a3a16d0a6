// SPDX-License-Identifier: GPL-3.0-or-later
// What a CompiledExpression is made of, for the evaluators of the expression engine that run
// it: the steps that call one another, which small programs that share no result run, and the
// same program as a flat list in evaluation order, which the others and the BatchEvaluator
// run as accumulator links (AccumulatorProgram.h). Internal to the expression engine.
#pragma once

#include "expr/Evaluator.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace drovan {

namespace evaluation {

enum class Kind : std::uint8_t { Constant, Cell, Step };
constexpr int KindCount = 3;

// The rule of a flat operation: a node type from NodeAdd to NodeExp10, or one of these.
enum FlatRule : std::uint8_t {
    RuleSquare = 64, // x^2 multiplied out
    RuleCube,        // x^3 multiplied out
    RuleOwnValue,    // a NodeConst or NodeVar given operands: they are admitted, then `own` is read
};

// One operand of a flat operation: a constant already admitted (or the missing operand,
// UndefinedValue, never admitted), a cell, or the result of an earlier operation.
struct FlatOperand {
    Kind kind = Kind::Constant;
    const long double* value = nullptr; // the constant or the cell
    std::uint32_t op = 0;               // the operation, for Kind::Step
};

struct FlatOp {
    std::uint8_t rule = 0;
    FlatOperand left;
    FlatOperand right;
    const long double* own = nullptr; // RuleOwnValue: the node's value or cell
};

// An entry of the flat program: a constant, a cell read unchecked, or the result of an
// operation, with the operations it needs in evaluation order.
struct FlatEntry {
    FlatOperand result;
    std::vector<std::uint32_t> ops;
};

struct AccumulatorEntry;

} // namespace evaluation

struct CompiledExpression::Step {
    union Operand {
        const Step* step;
        const long double* value; // a cell, or a constant already admitted
    };
    long double (*run)(const Step&) = nullptr;
    Operand left{nullptr};
    Operand right{nullptr};
    union {
        const long double* own = nullptr; // the value or the cell of a NodeConst or NodeVar with operands
        evaluation::AccumulatorEntry* accumulated; // runAccumulated
    };
};

struct CompiledExpression::Program {
    // Steps point at one another and at the constants: neither vector grows once the program
    // is built.
    std::vector<Step> steps;
    std::vector<long double> constants;
    const Step* root = nullptr;
    const Step* first = nullptr;
    const Step* second = nullptr;
    // The same program in evaluation order, each distinct subtree once, and its three
    // entries (the tree, its first and its second element) in the order of root, first, second.
    std::vector<evaluation::FlatOp> flat;
    std::array<evaluation::FlatEntry, 3> flatEntries;
    // The flat program of each entry as accumulator links, which the entry's step runs.
    std::array<std::unique_ptr<evaluation::AccumulatorEntry>, 3> accumulated;
    Program();
    ~Program();
};

} // namespace drovan
