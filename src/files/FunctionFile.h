// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/VariableCells.h"
#include "files/AtomicFile.h"
#include "files/ParameterSection.h"
#include "files/PieceReader.h"
#include "functions/FunctionDef.h"
#include "platform/Colour.h"
#include "view/PlotView.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drovan {

/// Names come from 50-byte buffers; a longer name in a file is refused.
inline constexpr std::size_t MaxFunctionNameLength = 49;

/// The largest count a function file stores (functions, curves of one function, points of
/// one curve) and its longest text.
inline constexpr std::size_t MaxFileCount = 0xFFFF;

/// The stored curves a curve of that many points becomes: a curve longer than a point count
/// can say is stored as consecutive curves that share their joining points.
std::size_t storedPieces(std::size_t points);

/// Everything a function file holds: the view's parameters and the functions.
struct FunctionFileContents : ViewParameters {
    FunctionList functions;
    /// The parameters of the file and the formulas that read them, which its records hold as
    /// formulas that do not read (applyParameterSection makes them read); none in a file
    /// saved without parameters.
    std::optional<ParameterSectionContents> parameters;
};

/// Gives the view the zoom and axes parameters and the colours of a file.
void applyToView(const FunctionFileContents& contents, PlotView& view);

/// Why a state cannot be saved.
enum class SaveProblem : std::uint8_t {
    None,
    /// More functions than the 16-bit count can say.
    TooManyFunctions,
    /// A function with more curves than a 16-bit count can say, once its long curves are split.
    TooManyCurves,
    /// A text of a function prints longer than a 16-bit length can say, and it cannot be
    /// rebuilt from the formula when read.
    TextTooLong,
    /// A value of the function (or of the view when there is no function) that readFunctionFile
    /// refuses.
    UnstorableValue,
    /// The file would be larger than MaxFileSize, which no Open reads.
    TooLarge,
    /// Memory ran out while the bytes were put together.
    NoMemory,
};

/// A saved state: its bytes, or why there are none and the function at fault (null when the
/// fault is the view's or the whole list's).
struct FunctionFileBytes {
    std::optional<std::string> bytes;
    SaveProblem problem = SaveProblem::None;
    const FunctionDef* function = nullptr;
};

/// More derived texts than this, stored empty to be derived again, make a file too costly to
/// read: each may take a derivative's whole node budget.
inline constexpr std::size_t MaxRederivedTexts = 32;

/// The bytes of a function file for this view and list, whose trees read these cells, and
/// after the last record the extension block when a function has an integrator choice; none
/// when a value is one that readFunctionFile refuses, so that no file is written that cannot
/// be opened again. A curve of more than 65535 points is stored as consecutive curves that
/// share their joining points. A derived tree that prints longer than the format's 16-bit
/// lengths and is what the formula derives to is stored as an empty text, which the reader
/// derives again (at most MaxRederivedTexts of them). A file of more than `largest` bytes
/// (readWholeFile's limit unless a test asks for less) is refused as TooLarge.
FunctionFileBytes encodeFunctionFile(const PlotView& view, const FunctionList& functions,
                                     const VariableCells& cells, std::size_t largest = MaxFileSize);

/// encodeFunctionFile without the reason.
std::optional<std::string> writeFunctionFile(const PlotView& view, const FunctionList& functions,
                                             const VariableCells& cells);

/// Reads a whole function file. Its trees read the given cells, which must outlive them.
/// nullopt when the bytes are not a complete, well-formed file of at most MaxFileSize bytes
/// (no function, bytes after the last record that are no sound extension block, a value the program never
/// writes: colour components above 255, a nature or kind out of range, a flag above 1, a name over
/// MaxFunctionNameLength bytes or with a NUL, NaN or a non-canonical 10-byte real, amplitudes
/// or scales not positive and finite, centre or axes not finite, a step not above
/// MinimumStep, more than MaxRederivedTexts empty derived texts). Nothing is allocated from a
/// count before the bytes it promises are known to be there. A text that parses to an
/// erroneous tree is read as one empty node; an empty derived text is the tree the formula
/// derives to (one empty node for a field the formula does not derive).
std::optional<FunctionFileContents> readFunctionFile(std::string_view bytes, const VariableCells& cells);

/// readFunctionFile of the file at `path` (a regular file of at most MaxFileSize bytes), read
/// a piece of `chunk` bytes at a time, so that opening costs little memory beyond the state
/// it builds; every check is made before the caller sees the contents. nullopt with errno
/// saying why where the file could not be opened or read to its end (as readWholeFile
/// does), and with errno 0 where its bytes are no function file.
std::optional<FunctionFileContents> readFunctionFileAt(const std::string& path, const VariableCells& cells,
                                                       std::size_t chunk = PieceReader::DefaultChunk);

} // namespace drovan
