// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/FctCommand.h"

#include "cli/core/CliArguments.h"
#include "cli/core/FctDump.h"
#include "expr/Printer.h"
#include "files/AtomicFile.h"
#include "files/FunctionFile.h"
#include "platform/ScriptedServices.h"
#include "window/FileCommands.h"
#include "window/PlotWindow.h"
#include "window/ScriptedHost.h"

#include <cmath>
#include <optional>
#include <string>

namespace drovan::cli {

namespace {

// The size of the view when --size is left out. It goes through the same check against PANEL_WIDTH
// as a given one when the output is a PNG.
constexpr int DefaultWidth = 580;
constexpr int DefaultHeight = 440;
// No display is wider or higher; a larger picture would only exhaust memory.
constexpr int MaxSide = 8192;

// Reads one side of WxH; the whole word is passed along only for the error text. The range test is
// written as a negation so that a NaN, which fails both comparisons, is refused too. For
// "12.5x440" the first side reads as 12.5, truncates to 12 and is refused.
int readSide(std::string_view text, std::string_view size) {
    const std::optional<long double> value = readNumberPrefix(text);
    if (!value || !(*value >= 1 && *value <= MaxSide) || std::trunc(*value) != *value)
        throw UsageError("--size: expected WxH with whole numbers from 1 to " + std::to_string(MaxSide) +
                         ", got " + inQuotes(size));
    return static_cast<int>(*value);
}

// Compares without regard to case by lowering A to Z in the text only, so the suffix must be given
// in lower case. "PLOT.PNG" ends with ".png"; a text shorter than the suffix never matches.
bool endsWith(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
        if (c != suffix[i]) return false;
    }
    return true;
}

struct RenderOptions {
    std::string file;
    std::string output;
    bool png = false;
    int width = DefaultWidth;
    int height = DefaultHeight;
};

// Gathers the words in whatever order they come, then checks them together. The optionals tell a
// missing word from a repeated one, and the size is read only once FILE and OUT are known to be
// there.
RenderOptions readRenderOptions(std::span<const std::string_view> args) {
    RenderOptions options;
    std::optional<std::string_view> file, output, size;
    ArgumentCursor cursor(args);
    while (const std::optional<Argument> argument = cursor.next()) {
        const std::string_view text = argument->text;
        if (!argument->isOption) {
            if (file) throw UsageError("fct render: more than one FILE (" + inQuotes(text) + ")");
            file = text;
        } else if (text == "-o") {
            if (output) throw UsageError("fct render: -o given twice");
            output = cursor.valueOf(text);
        } else if (text == "--size") {
            if (size) throw UsageError("fct render: --size given twice");
            size = cursor.valueOf(text);
        } else {
            throw UsageError("fct render: unknown option " + inQuotes(text));
        }
    }
    if (!file) throw UsageError("fct render: missing FILE");
    if (!output) throw UsageError("fct render: missing -o OUT");
    if (size) {
        const auto sides = splitAt(*size, 'x');
        if (!sides) throw UsageError("--size: expected WxH, got " + inQuotes(*size));
        options.width = readSide(sides->first, *size);
        options.height = readSide(sides->second, *size);
    }
    options.png = endsWith(*output, ".png");
    if (!options.png && !endsWith(*output, ".bmp"))
        throw UsageError("fct render: OUT must end in .bmp or .png, got " + inQuotes(*output));
    // Tested after the size has been settled, so it covers the default width as well as a given
    // one, wherever --size stood on the line.
    if (options.png && options.width <= PANEL_WIDTH)
        throw UsageError("fct render: a PNG needs a width above the panel's " + std::to_string(PANEL_WIDTH) +
                         " pixels, got " + std::to_string(options.width));
    options.file = *file;
    options.output = *output;
    return options;
}

// The window opens the file and saves the picture through its own menu commands; only the
// file dialogs are answered by the script.
int render(const RenderOptions& options, std::ostream& err) {
    ScriptedServices services;
    ScriptedHost host;
    PlotWindow window(services, host);
    host.attach(&window);
    // The size comes before the file is opened: a picture too large for memory is reported without
    // touching the file, and the file is drawn at its final size.
    window.resizeView(options.width, options.height);
    if (window.backBuffer.isNull()) {
        err << "drovan-cli: no memory for a picture of " << options.width << 'x' << options.height << '\n';
        return ExitFailure;
    }
    services.queueFileName(options.file);
    openFile(window);
    // The only message Open can show is "Invalid file.".
    if (!services.log.empty()) {
        err << text::InvalidFile << '\n';
        return ExitFailure;
    }
    bool written = false;
    if (options.png) {
        // The back buffer of the whole client height, as the bitmap holds it.
        const std::optional<std::string> png = window.backBufferPng(0);
        written = png && writeFileAtomically(options.output, *png);
    } else {
        // The log was found empty after the opening, so whatever it holds after saveAsBitmap comes
        // from the saving and means that the bitmap was not written.
        services.queueFileName(options.output);
        saveAsBitmap(window);
        written = services.log.empty();
    }
    if (!written) {
        err << "drovan-cli: cannot write " << inQuotes(options.output) << '\n';
        return ExitFailure;
    }
    return ExitSuccess;
}

} // namespace

// Only UsageError is caught here and becomes ExitUsage; render reports a failure of the work
// itself through ExitFailure. The dump command receives its own action word in args, whereas the
// render options start after it.
int runFctCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty()) throw UsageError("fct: missing dump or render");
        const std::string_view action = args.front();
        if (action == "dump") return runFctDumpCommand(args, out, err);
        if (action == "render") return render(readRenderOptions(args.subspan(1)), err);
        throw UsageError("fct: unknown action " + inQuotes(action) + " (dump or render)");
    } catch (const UsageError& e) {
        err << "drovan-cli: " << e.what() << '\n';
        return ExitUsage;
    }
}

} // namespace drovan::cli
