// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/VariableCells.h"
#include "functions/FunctionDef.h"
#include "platform/Colour.h"
#include "plot/PlotView.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace drovan {

/// Names come from 50-byte buffers; a longer name in a file is refused.
inline constexpr std::size_t MaxFunctionNameLength = 49;

/// Everything a function file holds.
struct FunctionFileContents {
    long double amplitudeX = 4, amplitudeY = 4, centreX = 0, centreY = 0;
    long double axesX = 0, axesY = 0, scaleX = 1, scaleY = 1;
    Rgb background{0, 0, 0};
    Pen axesPen{{255, 255, 0}, 1};
    FunctionList functions;
};

/// Gives the view the zoom and axes parameters and the colours of a file.
void applyToView(const FunctionFileContents& contents, PlotView& view);

/// The bytes of a function file for this view and list; nullopt when a text is too long for
/// the format's 16-bit lengths (or a count for its 16-bit counts), or a value is one that
/// readFunctionFile refuses, so that no file is written that cannot be opened again. A curve
/// of more than 65535 points is stored as consecutive curves that share their joining points.
std::optional<std::string> writeFunctionFile(const PlotView& view, const FunctionList& functions);

/// Reads a whole function file. Its trees read the given cells, which must outlive them. nullopt when the bytes are not a complete, well-formed file
/// (no function, bytes after the last record, a value the program never writes: colour
/// components above 255, a nature or kind out of range, a flag above 1, a name over
/// MaxFunctionNameLength bytes or with a NUL, NaN or a non-canonical 10-byte real, amplitudes
/// or scales not positive and finite, centre or axes not finite, a step not above
/// MinimumStep). Nothing is allocated from a count before the bytes it promises are known to
/// be there. A text that parses to an erroneous tree is read as one empty node.
std::optional<FunctionFileContents> readFunctionFile(std::string_view bytes, const VariableCells& cells);

} // namespace drovan
