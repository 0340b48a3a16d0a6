// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every function file must do, shared by the fuzzer and the tests of kept files: what is
// accepted writes back to a file that reads again, and saving and opening settle at once. The
// file's own texts may be written otherwise once (exp(x*y/2*(cos x)) reads as (x*y)/2 and is
// written so), but what the program writes reads back to the trees it printed, so the second
// save repeats the first.
#include "files/FunctionFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace drovan {

enum class RoundTrip {
    /// The bytes are no function file.
    Refused,
    /// Saved, opened and saved again: the same bytes.
    Settles,
    /// A save failed, did not read back, or the second save differs from the first.
    Unsettled,
};

inline RoundTrip functionFileRoundTrip(std::string_view bytes, const VariableCells& cells) {
    const auto save = [&cells](const FunctionFileContents& contents) {
        PlotView view;
        view.parameters() = contents;
        return writeFunctionFile(view, contents.functions, cells);
    };
    const std::optional<FunctionFileContents> contents = readFunctionFile(bytes, cells);
    if (!contents) return RoundTrip::Refused;
    const std::optional<std::string> first = save(*contents);
    if (!first) return RoundTrip::Unsettled;
    const std::optional<FunctionFileContents> reread = readFunctionFile(*first, cells);
    if (!reread) return RoundTrip::Unsettled;
    const std::optional<std::string> second = save(*reread);
    return second && *second == *first ? RoundTrip::Settles : RoundTrip::Unsettled;
}

} // namespace drovan
