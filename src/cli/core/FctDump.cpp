// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/core/FctDump.h"

#include "cli/core/CliArguments.h"
#include "expr/Printer.h"
#include "files/FunctionFile.h"

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

namespace drovan::cli {

namespace {

// The message Open shows for a file it refuses.
constexpr std::string_view InvalidFile = "Invalid file.";

// Prints a function file as text. runFctDumpCommand drops the word "dump" and turns usage errors
// into an exit status; runDump reads the file, applies its parameter section if it has one, and
// hands the contents to printFunctionFile. That writes the view first, then each function with its
// curves and their origins, and the parameters last. The small helpers each write a piece of a
// line or a whole line, and values outside the known natures are printed as "unknown" instead of
// stopping the dump.
const char* natureName(std::uint8_t nature) {
    switch (nature) {
    case Function:
        return "Function";
    case DiffEqOrder1:
        return "DiffEqOrder1";
    case LevelCurve:
        return "LevelCurve";
    case LevelGradient:
        return "LevelGradient";
    case DiffEqOrder2:
        return "DiffEqOrder2";
    default:
        return "unknown";
    }
}

// Ends without a newline, so that printPen can add the width to the same line. The conversion to
// int makes the stream write digits even for a character-sized component.
void printColour(std::ostream& out, Rgb colour) {
    out << int{colour.red} << ' ' << int{colour.green} << ' ' << int{colour.blue};
}

// The key brings its own indentation: "axesPen" for the file, "  pen" inside a function.
void printPen(std::ostream& out, std::string_view key, const Pen& pen) {
    out << key << ": ";
    printColour(out, pen.colour);
    out << " width " << pen.width << '\n';
}

// The command of a run of curves by the name of its script command, the point it started
// from, its setting, the curves it holds and the numbers in the run of those deleted.
void printOrigin(std::ostream& out, const CurveOrigin& origin) {
    // Indexed by the value of CurveCommand, so the names must stand in the order of that
    // enumeration. The assertion below catches a missing name but not two that are swapped.
    constexpr const char* commands[] = {"unrecorded", "click",  "family",   "level",     "crossing",
                                        "inflection", "limits", "overview", "nullclines"};
    static_assert(std::size(commands) == LastCurveCommand + 1);
    const CurveCommand command = origin.command;
    out << "  origin: " << commands[static_cast<int>(command)];
    // These four commands print no starting point. Overview still prints a setting below, so the
    // two conditions are separate.
    if (command != CurveCommand::Unrecorded && command != CurveCommand::LimitCurves &&
        command != CurveCommand::Overview && command != CurveCommand::Nullclines)
        out << " at " << formatValue(origin.x) << ' ' << formatValue(origin.y);
    if (command == CurveCommand::Family || command == CurveCommand::LevelSearch ||
        command == CurveCommand::Overview)
        out << " setting " << formatValue(origin.setting);
    out << " curves " << heldCurves(origin);
    // A family started at 1 2 with setting 0.5, holding 3 curves after its curve 4 was deleted,
    // prints "origin: family at 1 2 setting 0.5 curves 3 deleted 4".
    if (!origin.deleted.empty()) {
        out << " deleted";
        for (const std::uint32_t member : origin.deleted)
            out << ' ' << member;
    }
    out << '\n';
}

void printFunction(std::ostream& out, const FunctionDef& f) {
    // A stream writes a std::uint8_t as a character, so without int a flag of 1 would come out as
    // an unreadable control character.
    const auto flag = [&](std::string_view key, std::uint8_t value) {
        out << "  " << key << ": " << int{value} << '\n';
    };
    out << "function: " << f.name << '\n';
    out << "  expression: " << printExpression(*f.expression) << '\n';
    out << "  derivative1: " << printExpression(*f.derivative1) << '\n';
    out << "  derivative2: " << printExpression(*f.derivative2) << '\n';
    flag("traced", f.traced);
    flag("visible", f.visible);
    out << "  nature: " << natureName(f.nature) << '\n';
    flag("recomputeOnZoom", f.recomputeOnZoom);
    flag("continueAtSingularities", f.continueAtSingularities);
    flag("stopOnRightButton", f.stopOnRightButton);
    flag("stopNearStart", f.stopNearStart);
    flag("stopNearDrawn", f.stopNearDrawn);
    out << "  kind: " << f.kind << '\n';
    out << "  step: " << formatValue(f.step) << '\n';
    out << "  intervalFrom: " << formatValue(f.intervalFrom) << '\n';
    out << "  intervalTo: " << formatValue(f.intervalTo) << '\n';
    printPen(out, "  pen", f.pen);
    // Only a choice the file's extension block holds: a file without one dumps as it did.
    if (!f.integrator.isDefault()) {
        // Indexed by the method's value: the names must follow the order of its enumeration, and a
        // new method needs its name added here.
        constexpr const char* methods[] = {"drawn", "rk4", "adaptive"};
        out << "  integrator: " << methods[static_cast<int>(f.integrator.method)] << " tolerance "
            << formatValue(f.integrator.tolerance) << '\n';
    }
    out << "  curves: " << f.curves.count() << '\n';
    // Only the number of points is printed for a curve, not their coordinates; an empty curve
    // gives 0.
    for (const auto& curve : f.curves)
        out << "  curve: " << curve->size() << '\n';
    // Only what a file with parameters records: a file without them dumps as it did.
    for (const CurveOrigin& origin : f.origins)
        printOrigin(out, origin);
}

int runDump(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const std::string_view file = singleOperand(args, "fct dump", "FILE");
    // Declared before the contents and so destroyed after them: the cells given to the reader
    // exist for as long as the contents do.
    VariableCells cells;
    std::optional<FunctionFileContents> contents = readFunctionFileAt(std::string(file), cells);
    // An empty result gives the same message whatever the cause, and ExitFailure, which keeps it
    // apart from a wrong command line. Nothing has been written to `out` yet.
    if (!contents) {
        err << InvalidFile << '\n';
        return ExitFailure;
    }
    // Comes before printing because it is handed the functions and the cells that the dump is
    // about to use. A file without the section skips it.
    if (contents->parameters)
        applyParameterSection(*contents->parameters, contents->functions, cells, ParameterValues::FromFile);
    printFunctionFile(*contents, out);
    return ExitSuccess;
}

} // namespace

void printFunctionFile(const FunctionFileContents& contents, std::ostream& out) {
    // Writes one unindented line for a real of the file itself; the lines of a function are
    // written by printFunction.
    const auto real = [&](std::string_view key, long double value) {
        out << key << ": " << formatValue(value) << '\n';
    };
    real("amplitudeX", contents.amplitudeX);
    real("amplitudeY", contents.amplitudeY);
    real("centreX", contents.centreX);
    real("centreY", contents.centreY);
    real("axesX", contents.axesX);
    real("axesY", contents.axesY);
    real("scaleX", contents.scaleX);
    real("scaleY", contents.scaleY);
    out << "background: ";
    printColour(out, contents.backgroundBrush.colour);
    out << '\n';
    printPen(out, "axesPen", contents.axesPen);
    out << "functions: " << contents.functions.count() << '\n';
    for (const auto& function : contents.functions)
        printFunction(out, *function);
    // The parameters come last, so a file without the section simply ends after its functions.
    if (!contents.parameters) return;
    // One line each, such as "parameter: k = 2 from 0 to 10 step 0.5".
    for (const StoredParameter& p : contents.parameters->parameters)
        out << "parameter: " << p.name << " = " << formatValue(p.value) << " from "
            << formatValue(p.range.from) << " to " << formatValue(p.range.to) << " step "
            << formatValue(p.range.step) << '\n';
}

int runFctDumpCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    try {
        // The first argument is dropped without being looked at, so the caller must pass at least
        // one and have made sure that it is "dump".
        return runDump(args.subspan(1), out, err);
    } catch (const UsageError& e) {
        err << "drovan-cli: " << e.what() << '\n';
        return ExitUsage;
    }
}

} // namespace drovan::cli
