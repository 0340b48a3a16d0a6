// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a function file. Whatever is accepted must write back to a file
// that reads again, and saving and opening must settle at once: the file's own texts may be
// written otherwise once (exp(x*y/2*(cos x)) reads as (x*y)/2 and is written so), but what
// the program writes reads back to the trees it printed, so the second save repeats the first.
#include "files/FunctionFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

drovan::PlotView viewOf(const drovan::FunctionFileContents& contents) {
    drovan::PlotView view;
    drovan::applyToView(contents, view);
    return view;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    drovan::VariableCells cells;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto contents = drovan::readFunctionFile(bytes, cells);
    if (!contents) return 0;
    const auto first = drovan::writeFunctionFile(viewOf(*contents), contents->functions, cells);
    if (!first) std::abort();
    const auto reread = drovan::readFunctionFile(*first, cells);
    if (!reread) std::abort();
    const auto second = drovan::writeFunctionFile(viewOf(*reread), reread->functions, cells);
    if (!second || *second != *first) std::abort();
    return 0;
}
