// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/core/FctDump.h"

#include "cli/core/CliArguments.h"
#include "expr/Printer.h"
#include "files/FunctionFile.h"

#include <optional>
#include <string>

namespace drovan::cli {

namespace {

// The message Open shows for a file it refuses.
constexpr std::string_view InvalidFile = "Invalid file.";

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

void printColour(std::ostream& out, Rgb colour) {
    out << int{colour.red} << ' ' << int{colour.green} << ' ' << int{colour.blue};
}

void printPen(std::ostream& out, std::string_view key, const Pen& pen) {
    out << key << ": ";
    printColour(out, pen.colour);
    out << " width " << pen.width << '\n';
}

void printFunction(std::ostream& out, const FunctionDef& f) {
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
        constexpr const char* methods[] = {"drawn", "rk4", "adaptive"};
        out << "  integrator: " << methods[static_cast<int>(f.integrator.method)] << " tolerance "
            << formatValue(f.integrator.tolerance) << '\n';
    }
    out << "  curves: " << f.curves.count() << '\n';
    for (const auto& curve : f.curves)
        out << "  curve: " << curve->size() << '\n';
}

int runDump(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const std::string_view file = singleOperand(args, "fct dump", "FILE");
    const VariableCells cells;
    const std::optional<FunctionFileContents> contents = readFunctionFileAt(std::string(file), cells);
    if (!contents) {
        err << InvalidFile << '\n';
        return ExitFailure;
    }
    printFunctionFile(*contents, out);
    return ExitSuccess;
}

} // namespace

void printFunctionFile(const FunctionFileContents& contents, std::ostream& out) {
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
}

int runFctDumpCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    try {
        return runDump(args.subspan(1), out, err);
    } catch (const UsageError& e) {
        err << "drovan-cli: " << e.what() << '\n';
        return ExitUsage;
    }
}

} // namespace drovan::cli
