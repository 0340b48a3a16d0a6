// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a function file. Whatever is accepted must write back to a file
// that reads again, and saving and opening must settle: the printer may write a product
// a*(b/c) as a*b/c, which reads back as (a*b)/c, so the first rewrite can still change a
// text, but the second must not.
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
    std::optional<std::string> written[3];
    const drovan::FunctionFileContents* state = &*contents;
    std::optional<drovan::FunctionFileContents> reread[2];
    for (int i = 0; i < 3; ++i) {
        written[i] = drovan::writeFunctionFile(viewOf(*state), state->functions, cells);
        if (!written[i]) std::abort();
        if (i == 2) break;
        reread[i] = drovan::readFunctionFile(*written[i], cells);
        if (!reread[i]) std::abort();
        state = &*reread[i];
    }
    if (*written[2] != *written[1]) std::abort();
    return 0;
}
