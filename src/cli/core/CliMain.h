// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace drovan::cli {

using Subcommand = int (*)(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

struct SubcommandEntry {
    std::string_view name;
    Subcommand run;
};

/// The whole command line after the program's name: --help, --version, or the subcommand it
/// names, from `table`. Returns the exit status.
int runCli(std::span<const std::string_view> args, std::span<const SubcommandEntry> table);

/// Whether the command line needs the drawing half of drovan-cli (a window replayed by `run`,
/// a picture rendered by `fct render`), which loads the toolkit's image layer; `expr`,
/// `fct dump`, --help and --version need nothing of it.
bool needsDrawing(std::span<const std::string_view> args);

/// Replaces the process with the drawing half, drovan-cli-draw, given the same arguments:
/// found beside this program (in the build tree) or where it is installed. Returns only when
/// it cannot be started, after saying so on standard error, with the exit status.
int runDrawingHalf(char** argv);

} // namespace drovan::cli
