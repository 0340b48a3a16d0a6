// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/IntegratorSection.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace drovan {

// Turns the non-default integrator choices of a function list into a payload and sets them again
// from one. The reader gathers every entry in a local vector and touches the list only once the
// whole payload has passed, so a refused payload changes nothing. Method and tolerance go through
// the same range test when a list is checked for storing and when a payload is read, so the two
// tests must change together.
std::optional<std::string> integratorSection(const FunctionList& functions) {
    PayloadWriter out;
    std::uint16_t count = 0;
    out.u16(0);
    for (int i = 0; i < functions.count(); ++i) {
        const IntegratorChoice& choice = functions[i].integrator;
        if (choice.isDefault()) continue;
        out.u16(static_cast<std::uint16_t>(i));
        out.byte(static_cast<std::uint8_t>(choice.method));
        out.real(choice.tolerance);
        ++count;
    }
    if (count == 0) return std::nullopt;
    // The count is known only after the loop, so the two bytes reserved by the first u16 are
    // filled in here, low byte first: 258 entries give 2, then 1.
    out.bytes[0] = static_cast<char>(count & 0xFF);
    out.bytes[1] = static_cast<char>(count >> 8);
    return std::move(out.bytes);
}

const FunctionDef* unstorableIntegrator(const FunctionList& functions) {
    for (const auto& function : functions) {
        const IntegratorChoice& choice = function->integrator;
        if (static_cast<int>(choice.method) >= IntegratorMethodCount || !validTolerance(choice.tolerance))
            return function.get();
    }
    return nullptr;
}

bool applyIntegratorSection(std::string_view payload, FunctionList& functions) {
    PayloadReader in(payload);
    const std::uint16_t count = in.u16();
    std::vector<std::pair<int, IntegratorChoice>> choices;
    // Starting at -1 lets index 0 come first; after that each index must exceed the last, which
    // also refuses duplicates.
    int previous = -1;
    for (std::uint16_t i = 0; i < count && in.ok; ++i) {
        const int index = in.u16();
        const std::uint8_t method = in.byte();
        const long double tolerance = in.real();
        if (!in.ok || index <= previous || index >= functions.count() || method >= IntegratorMethodCount ||
            !validTolerance(tolerance))
            return false;
        choices.push_back({index, {static_cast<IntegratorMethod>(method), tolerance}});
        previous = index;
    }
    if (!in.done()) return false;
    for (const auto& [index, choice] : choices)
        functions[index].integrator = choice;
    return true;
}

} // namespace drovan
