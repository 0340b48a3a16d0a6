// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace drovan {
struct FunctionFileContents;
}

namespace drovan::cli {

/// drovan-cli fct dump FILE, given the arguments after "fct" (from "dump" on). Returns the
/// exit status. Needs no drawing, so it runs without the toolkit.
int runFctDumpCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

/// The dump of a function file, one "key: value" line each, in this order:
///
///     amplitudeX: 4                  the eight view reals: amplitudeX, amplitudeY, centreX,
///     ...                            centreY, axesX, axesY, scaleX, scaleY
///     background: 0 0 0              red green blue
///     axesPen: 255 255 0 width 1     red green blue, width in pixels
///     functions: 2                   the number of records, template included
///   then for each record, in file order:
///     function: Default values       its name; the lines of the record follow indented
///       expression: x^2              the three trees printed as formula text ("Error" for
///       derivative1: 2*x             an empty tree)
///       derivative2: 2
///       traced: 1                    the flags, 0 or 1: traced, visible
///       visible: 1
///       nature: Function             Function, DiffEqOrder1, LevelCurve, LevelGradient or
///                                    DiffEqOrder2
///       recomputeOnZoom: 1           then recomputeOnZoom, continueAtSingularities,
///       ...                          stopOnRightButton, stopNearStart, stopNearDrawn
///       kind: 0                      the 0-based index in the Type list of the nature
///       step: 0.0100000000000000002
///       intervalFrom: undefined      "SCREEN" in the Functions dialog
///       intervalTo: 2
///       pen: 255 255 255 width 1
///       curves: 2                    the number of curves, then one line per curve, oldest
///       curve: 128                   first, with its number of points
///       curve: 3
///
/// Numbers are printed with "%.18Lg", UndefinedValue as "undefined".
void printFunctionFile(const FunctionFileContents& contents, std::ostream& out);

} // namespace drovan::cli
