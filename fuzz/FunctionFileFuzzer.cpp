// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a function file: whatever is accepted must save, open and save
// again to the same bytes (functionFileRoundTrip).
#include "FunctionFileRoundTrip.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    drovan::VariableCells cells;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (drovan::functionFileRoundTrip(bytes, cells) == drovan::RoundTrip::Unsettled) std::abort();
    return 0;
}
