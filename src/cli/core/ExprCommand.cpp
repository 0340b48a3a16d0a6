// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/core/ExprCommand.h"

#include "cli/core/CliArguments.h"
#include "expr/BatchEvaluator.h"
#include "expr/Derivative.h"
#include "expr/Evaluator.h"
#include "expr/ExprNode.h"
#include "expr/Parser.h"
#include "expr/Printer.h"
#include "expr/TotalDerivative.h"
#include "expr/VariableCells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drovan::cli {

namespace {

// Runs the expr subcommand: the arguments are read into ExprOptions, the formula is parsed once,
// and the tree is then printed, evaluated, derived and swept as asked. One VariableCells object,
// local to runExprCommand, is shared by all these steps: reading the options already writes values
// and parameters into it, and the evaluations that follow use them. The options must therefore be
// read completely before the formula is parsed. A malformed argument is thrown as a UsageError
// from whichever helper finds it and turned into a message and exit status in one place.
struct Sweep {
    const Variable* variable = nullptr;
    long double from = 0;
    long double to = 0;
    std::uint64_t count = 0;
};

// The result of readOptions. The variable pointers lead into the VariableCells they were looked up
// in, and the formula is a view of the argument's text, so both must outlive this object. An empty
// sweep or formula means that none was given, which is also how a second one is noticed.
struct ExprOptions {
    std::vector<const Variable*> parserList;
    std::vector<const Variable*> derivatives;
    bool total = false;
    std::optional<Sweep> sweep;
    Reading reading = Reading::Classic;
    std::optional<std::string_view> formula;
};

// Shared by the options that name a variable; `option` serves only to begin the error message, so
// the user sees which argument was wrong.
const Variable& variableNamed(const VariableCells& cells, std::string_view name, std::string_view option) {
    if (const Variable* v = cells.byName(name)) return *v;
    throw UsageError(std::string(option) + ": unknown variable " + inQuotes(name) + " (x, y, r, a or t)");
}

std::vector<const Variable*> readVariableList(const VariableCells& cells, std::string_view list) {
    std::vector<const Variable*> result;
    while (true) {
        // For "x,y" the first round takes x and leaves "y"; the second finds no comma, takes y and
        // returns. The list therefore has at least one entry, in the order given, with duplicates
        // kept.
        const auto split = splitAt(list, ',');
        const std::string_view name = split ? split->first : list;
        result.push_back(&variableNamed(cells, name, "--vars"));
        if (!split) return result;
        list = split->second;
    }
}

// --set writes the cell at once: the settings take effect in the order given, and nothing
// is printed before every argument has been read.
void applySetting(const VariableCells& cells, std::string_view setting) {
    const auto split = splitAt(setting, '=');
    if (!split) throw UsageError("--set: expected NAME=VALUE, got " + inQuotes(setting));
    // The name is checked before the number, so an error in both reports the name. The cell can be
    // written although the cells are const here, because a Variable holds a pointer to it and
    // constness does not reach through that pointer.
    const Variable& v = variableNamed(cells, split->first, "--set");
    const std::optional<long double> value = readWholeNumber(split->second);
    if (!value) throw UsageError("--set: malformed number " + inQuotes(split->second));
    *v.cell = *value;
}

// --param NAME=VALUE: a parameter the formula may use, defined as the window defines one.
void applyParameter(VariableCells& cells, std::string_view setting) {
    const auto split = splitAt(setting, '=');
    if (!split) throw UsageError("--param: expected NAME=VALUE, got " + inQuotes(setting));
    const std::optional<long double> value = readWholeNumber(split->second);
    if (!value) throw UsageError("--param: malformed number " + inQuotes(split->second));
    // assign answers with a text: empty when the parameter was accepted, otherwise the reason,
    // which goes into the message.
    if (const std::string problem = cells.parameters.assign(split->first, *value); !problem.empty())
        throw UsageError("--param: " + inQuotes(split->first) + ": " + problem);
}

// `what` is the field's name in the usage text, FROM or TO, for the message.
long double sweepBound(std::string_view text, std::string_view what) {
    const std::optional<long double> value = readNumberPrefix(text);
    if (!value) throw UsageError("--sweep: malformed " + std::string(what) + " " + inQuotes(text));
    return *value;
}

// The count is read like every other number, so 1e6 is a million; it must then be a
// whole number, since a fractional count would leave the step (TO - FROM)/COUNT unsettled.
std::uint64_t sweepCount(std::string_view text) {
    const std::optional<long double> value = readNumberPrefix(text);
    constexpr long double Limit = 9223372036854775807.0L; // 2^63 - 1, held exactly
    // The order matters: !(value >= 0) refuses NaN as well as negatives, and the limit refuses
    // infinity, so the cast below stays in range. 2.5 fails the last test because it truncates to
    // 2. Zero passes and gives a sweep without evaluations.
    if (!value || !(*value >= 0) || *value > Limit || std::trunc(*value) != *value)
        throw UsageError("--sweep: COUNT must be a whole number from 0, got " + inQuotes(text));
    return static_cast<std::uint64_t>(*value);
}

// Only these exact lower-case spellings match.
Reading readSyntax(std::string_view text) {
    if (text == "standard") return Reading::Standard;
    if (text == "classic") return Reading::Classic;
    throw UsageError("--syntax: expected standard or classic, got " + inQuotes(text));
}

Sweep readSweep(const VariableCells& cells, std::string_view text) {
    const auto name = splitAt(text, '=');
    if (!name) throw UsageError("--sweep: expected NAME=FROM:TO:COUNT, got " + inQuotes(text));
    // For "x=0:1:10" this gives "0" and "1:10", and the next split gives "1" and "10".
    const auto from = splitAt(name->second, ':');
    const auto to = from ? splitAt(from->second, ':') : std::nullopt;
    // A missing field leaves `to` empty; an extra one, as in 0:1:10:5, leaves a colon in the last
    // part. Both are refused before a number is read.
    if (!to || to->second.find(':') != std::string_view::npos)
        throw UsageError("--sweep: expected NAME=FROM:TO:COUNT, got " + inQuotes(text));
    Sweep sweep;
    sweep.variable = &variableNamed(cells, name->first, "--sweep");
    sweep.from = sweepBound(from->first, "FROM");
    // TO may lie below FROM; the values then descend.
    sweep.to = sweepBound(to->first, "TO");
    sweep.count = sweepCount(to->second);
    return sweep;
}

// Walks the arguments once, from left to right, and throws at the first bad one. Settings and
// parameters already applied by then stay in the cells, which does no harm since the caller gives
// up on any UsageError.
ExprOptions readOptions(VariableCells& cells, std::span<const std::string_view> args) {
    ExprOptions options;
    bool varsGiven = false;
    bool syntaxGiven = false;
    ArgumentCursor cursor(args);
    while (const std::optional<Argument> argument = cursor.next()) {
        const std::string_view text = argument->text;
        // Options may stand before or after the formula, because parsing waits until the loop is
        // over.
        if (!argument->isOption) {
            if (options.formula) throw UsageError("expr: more than one FORMULA (" + inQuotes(text) + ")");
            options.formula = text;
        } else if (text == "--vars") {
            if (varsGiven) throw UsageError("--vars given twice");
            varsGiven = true;
            options.parserList = readVariableList(cells, cursor.valueOf(text));
        } else if (text == "--set") {
            applySetting(cells, cursor.valueOf(text));
        } else if (text == "--param") {
            applyParameter(cells, cursor.valueOf(text));
        } else if (text == "--derive") {
            // Order and repetitions are kept, and the derivatives are printed in the same way.
            options.derivatives.push_back(&variableNamed(cells, cursor.valueOf(text), "--derive"));
        } else if (text == "--syntax") {
            if (syntaxGiven) throw UsageError("--syntax given twice");
            syntaxGiven = true;
            options.reading = readSyntax(cursor.valueOf(text));
        } else if (text == "--total") {
            options.total = true;
        } else if (text == "--sweep") {
            if (options.sweep) throw UsageError("--sweep given twice");
            options.sweep = readSweep(cells, cursor.valueOf(text));
        } else {
            throw UsageError("expr: unknown option " + inQuotes(text));
        }
    }
    if (!options.formula) throw UsageError("expr: missing FORMULA");
    // The flag, not the list, tells whether --vars was given; the five variables are filled in
    // only without it.
    if (!varsGiven)
        options.parserList = {&cells.variableX, &cells.variableY, &cells.variableR, &cells.variableA,
                              &cells.variableT};
    return options;
}

// With no defined value the sum stays 0 while min and max stay undefined, and they are printed so.
struct SweepSummary {
    std::uint64_t defined = 0;
    long double sum = 0;
    long double min = UndefinedValue;
    long double max = UndefinedValue;
};

// The whole-process benchmark of the evaluator: the tree is compiled once, as a function's
// trees are, the values are evaluated a batch at a time, and nothing in the loop allocates.
SweepSummary runSweep(const ExprNode& tree, const Sweep& sweep) {
    const CompiledExpression compiled(tree);
    BatchEvaluator batch(compiled, sweep.variable->cell);
    // A count of 0 never reaches the division below, as the loop then has no rounds.
    const long double count = static_cast<long double>(sweep.count);
    const long double from = sweep.from;
    const long double span = sweep.to - sweep.from;
    long double values[BatchEvaluator::MaxBatch];
    long double results[BatchEvaluator::MaxBatch];
    // The summary in locals, which stay in registers through the loop.
    std::uint64_t defined = 0;
    long double sum = 0, min = UndefinedValue, max = UndefinedValue;
    // The last batch may be shorter. The limit in sweepCount keeps `start` far from wrapping round
    // when a batch is added.
    for (std::uint64_t start = 0; start < sweep.count; start += BatchEvaluator::MaxBatch) {
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(BatchEvaluator::MaxBatch, sweep.count - start));
        // FROM is included and TO is not: 0:1:4 gives 0, 0.25, 0.5 and 0.75. Each value is
        // computed from its index rather than by adding a step, so rounding errors do not pile up
        // along the sweep.
        for (std::size_t j = 0; j < n; ++j)
            values[j] = from + (static_cast<long double>(start + j) * span) / count;
        batch.evaluate(values, results, n);
        for (std::size_t j = 0; j < n; ++j) {
            const long double v = results[j];
            // An undefined result is a marker and not a quantity, and a NaN would spoil the sum
            // for good; neither is counted as defined.
            if (v == UndefinedValue || std::isnan(v)) continue;
            sum += v;
            // The first defined value is taken without comparison, since min and max still hold
            // the undefined marker.
            if (defined == 0 || v < min) min = v;
            if (defined == 0 || v > max) max = v;
            ++defined;
        }
    }
    return {defined, sum, min, max};
}

// Writes two lines under one key, such as "d/dx: ..." and "d/dx value: ...", the second with the
// variables as they stand in the cells.
void printTree(std::ostream& out, std::string_view key, const ExprNode& tree) {
    out << key << ": " << printExpression(tree) << '\n';
    out << key << " value: " << formatValue(evaluate(tree)) << '\n';
}

} // namespace

int runExprCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    // The cells of the main window; the command needs no more of the window than them.
    VariableCells cells;
    ExprOptions options;
    // Only the reading of options is guarded, and it prints nothing to `out`, so a usage error
    // leaves standard output empty.
    try {
        options = readOptions(cells, args);
    } catch (const UsageError& e) {
        err << "drovan-cli: " << e.what() << '\n';
        return ExitUsage;
    }

    const ExprTree tree =
        parseExpression(*options.formula, options.parserList,
                        {.reading = options.reading, .parameters = cells.parameters.variables()});
    out << "printed: " << printExpression(*tree) << '\n';
    // A formula with an error is a result, not a failure: the lines below are still printed and
    // the status is still ExitSuccess. Scripts must read this line to tell.
    out << "error: " << (hasError(*tree) ? "yes" : "no") << '\n';
    out << "value: " << formatValue(evaluate(*tree)) << '\n';
    for (const Variable* v : options.derivatives)
        printTree(out, "d/d" + v->name, *derivative(*tree, *v));
    if (options.total) {
        printTree(out, "total d/dx", *deriveTotalX(*tree, cells.plane()));
        printTree(out, "total d/dy", *deriveTotalY(*tree, cells.plane()));
    }
    if (options.sweep) {
        const SweepSummary s = runSweep(*tree, *options.sweep);
        out << "sweep: count=" << options.sweep->count << " defined=" << s.defined
            << " sum=" << formatValue(s.sum) << " min=" << formatValue(s.min) << " max=" << formatValue(s.max)
            << '\n';
    }
    return ExitSuccess;
}

} // namespace drovan::cli
