// SPDX-License-Identifier: GPL-3.0-or-later
// A target that aborts on an input starting with "abort": the replay of such an input must
// fail its test.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.starts_with("abort")) std::abort();
    return 0;
}
