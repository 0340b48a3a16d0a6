// SPDX-License-Identifier: GPL-3.0-or-later
// The flat program of a compiled expression as links that keep the result of the link before
// in a register (the accumulator), for one value at a time or for a few lanes at once. On the
// 80-bit format every value that goes to memory and back costs far more than the arithmetic,
// so a result is stored only where a later operation needs it again. Internal to the
// expression engine.
#pragma once

#include "expr/CompiledProgram.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace drovan::evaluation {

// Where a link finds an operand.
enum class From : std::uint8_t {
    Accumulator, // the result of the link before, admitted at the use
    Constant,    // read as it is: admitted when compiling, or the missing operand
    Fixed, // one value in memory for every lane (a cell, or a result computed once per batch), admitted at
           // the use
    Lanes, // one value for each lane (a slot of the scratch, or the swept values), admitted at the use
};

struct LinkSource {
    From from = From::Constant;
    bool swept = false;                         // Lanes: the swept values rather than a slot
    std::uint32_t slot = 0;                     // Lanes: the slot
    const long double* value = &UndefinedValue; // Constant, Fixed
};

// What a link does. The codes before General take the accumulator as their (left) operand and
// the other one from `right`; they are run with every lane in a register. General runs any
// rule from `left` and `right`, one lane after the other, through memory.
enum class LinkCode : std::uint8_t {
    Add,
    Sub,        // accumulator − right
    ReverseSub, // right − accumulator
    Mul,
    Div,        // accumulator ÷ right
    ReverseDiv, // right ÷ accumulator
    Neg,
    Abs,
    MulHeld, // accumulator × accumulator
    Square,  // x^2 multiplied out; runs as General where the power's overflow test needs the logarithm
    Cube,
    General,
};

// The check of the accumulator before a link: none, that it is not 0, or that it lies
// within bounds that need no exact check.
enum class HeldCheck : std::uint8_t { None, Zero, Range };

struct Link {
    LinkCode code = LinkCode::General;
    std::uint8_t rule = 0; // the FlatRule of the operation
    LinkSource left;
    LinkSource right;
    LinkSource own;     // RuleOwnValue: the node's own value or cell, read unchecked
    bool loads = false; // whether the accumulator first becomes `load`, admitted
    LinkSource load;
    std::int32_t store = -1; // the slot that keeps the result for later links, or -1
    // Whether the accumulator must be checked before this link: false where the links before
    // bound it inside the admission bounds (see boundLinks).
    HeldCheck checkHeld = HeldCheck::Range;
    bool checkOther = true; // whether a slot the link reads needs its check
    bool checkLoad = true;  // the same for `load`
};

// The links of one list of flat operations; the result of the last is the program's.
struct AccumulatorProgram {
    std::vector<Link> links;
    std::size_t slots = 0;   // values kept per lane
    bool hasGeneral = false; // whether a link runs as General
    // The values in memory that links running held read as From::Fixed, each once: where all
    // lie well inside the bounds when the program starts, the links read them unchecked.
    std::vector<const long double*> fixedValues;
};

// An accumulator program with its scratch, for one value at a time.
struct AccumulatorEntry {
    AccumulatorProgram program;
    std::vector<long double> slots;
};

// How a flat operand that is not an operation of the list reads: a constant, a cell (fixed,
// or the swept values), an operation computed elsewhere (fixed).
using OutsideSource = std::function<LinkSource(const FlatOperand&)>;

// The program of `ops` (indices into `flat`, in evaluation order). An operation of `ops` whose
// result `keep` says is read elsewhere is stored in `slotOf` (indexed like `flat`) as well.
AccumulatorProgram buildAccumulatorProgram(const std::vector<FlatOp>& flat,
                                           const std::vector<std::uint32_t>& ops,
                                           const OutsideSource& outside, const std::vector<bool>& keep,
                                           std::vector<std::int32_t>* slotOf = nullptr);

// Runs the program for one value: `slots` holds a value per slot, `swept` the swept value
// (null when nothing is swept).
long double runAccumulator1(const AccumulatorProgram& program, long double* slots, const long double* swept);
// The same for `groups` groups of four lanes, at most MaxGroups: 4 × groups results and swept
// values, four values per slot, and as many for each group where the program has a General
// link (4 × slots × groups values in all).
constexpr std::size_t MaxGroups = 64;
void runAccumulator4(const AccumulatorProgram& program, long double* accumulator, long double* slots,
                     const long double* swept, std::size_t groups);

} // namespace drovan::evaluation
