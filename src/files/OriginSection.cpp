// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/OriginSection.h"

#include "files/FunctionFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace drovan {
namespace {

// The bytes of a run without its deleted numbers.
constexpr std::size_t RunBytes = 1 + 3 * 10 + 4 + 4 + 2;

// The runs as the file stores them, which account for exactly the curves it stores: a run
// whose curves become more stored curves than they are, and curves no run accounts for, are
// stored as curves without an origin.
std::vector<CurveOrigin> storedRuns(const FunctionDef& function) {
    std::vector<CurveOrigin> runs;
    // Adds stored curves without an origin, extending the last run when it is already Unrecorded:
    // 2 pieces and then 3 give one run with made 5. Zero pieces add no run.
    const auto unrecorded = [&](std::size_t pieces) {
        if (pieces == 0) return;
        if (!runs.empty() && runs.back().command == CurveCommand::Unrecorded)
            runs.back().made += static_cast<std::uint32_t>(pieces);
        else
            runs.push_back({.command = CurveCommand::Unrecorded, .made = static_cast<std::uint32_t>(pieces)});
    };
    // Counts the stored curves that the curves from first up to, but not including, last become.
    const auto piecesOf = [&](int first, int last) {
        std::size_t pieces = 0;
        for (int c = first; c < last; ++c)
            pieces += storedPieces(function.curves[c].size());
        return pieces;
    };
    int first = 0;
    for (const CurveOrigin& origin : function.origins) {
        // The clamp keeps piecesOf inside the curve list when the runs claim more curves than the
        // function has; the length test below then turns such a run into Unrecorded.
        const int last = std::min(first + heldCurves(origin), function.curves.count());
        const std::size_t pieces = piecesOf(first, last);
        // A run keeps its origin only if it was not clipped and each of its curves is stored
        // whole. A run holding 3 curves, one of them stored in 2 pieces, gives 4 pieces against 3
        // curves and so becomes 4 Unrecorded ones.
        if (origin.command != CurveCommand::Unrecorded && last - first == heldCurves(origin) &&
            pieces == static_cast<std::size_t>(last - first))
            runs.push_back(origin);
        else
            unrecorded(pieces);
        first = last;
    }
    // Curves after the last run are counted too, since applyOriginSection refuses runs that do not
    // add up to the function's curves.
    unrecorded(piecesOf(first, function.curves.count()));
    return runs;
}

// For these commands the setting is a spacing, which the reader requires to be above 0; for the
// others it need only be finite.
bool spaced(CurveCommand command) {
    return command == CurveCommand::Family || command == CurveCommand::Overview;
}

} // namespace

std::optional<std::string> originSection(const FunctionList& functions) {
    PayloadWriter out;
    std::uint16_t count = 0;
    out.u16(0);
    // The second bound stops at the last index a u16 can hold.
    for (int i = 0; i < functions.count() && i <= std::numeric_limits<std::uint16_t>::max(); ++i) {
        const FunctionDef& function = functions[i];
        if (function.nature == Function || function.origins.empty()) continue;
        const std::vector<CurveOrigin> runs = storedRuns(function);
        out.u16(static_cast<std::uint16_t>(i));
        out.u32(static_cast<std::uint32_t>(runs.size()));
        for (const CurveOrigin& run : runs) {
            out.byte(static_cast<std::uint8_t>(run.command));
            out.real(run.x);
            out.real(run.y);
            out.real(run.setting);
            out.u32(run.random);
            out.u32(run.made);
            const std::size_t deleted = std::min<std::size_t>(run.deleted.size(), 0xFFFF);
            out.u16(static_cast<std::uint16_t>(deleted));
            for (std::size_t d = 0; d < deleted; ++d)
                out.u32(run.deleted[d]);
        }
        ++count;
    }
    if (count == 0) return std::nullopt;
    // Fills in the count reserved at the start, low byte first, now that the skipped functions are
    // known.
    out.bytes[0] = static_cast<char>(count & 0xFF);
    out.bytes[1] = static_cast<char>(count >> 8);
    return std::move(out.bytes);
}

// The functions must already hold their curves as read from the file, because natures and curve
// counts are checked against them. Results wait in a local vector until the whole payload has
// passed.
bool applyOriginSection(std::string_view payload, FunctionList& functions) {
    PayloadReader in(payload);
    const std::uint16_t count = in.u16();
    std::vector<std::pair<int, std::vector<CurveOrigin>>> read;
    int previous = -1;
    for (std::uint16_t i = 0; i < count && in.ok; ++i) {
        const int index = in.u16();
        const std::uint32_t runs = in.u32();
        // Every run takes at least RunBytes, 41 bytes, so the run count is checked against what is
        // left before the vector is sized: with 100 bytes left, at most 2 runs are accepted.
        if (!in.ok || index <= previous || index >= functions.count() ||
            functions[index].nature == Function || runs > in.left() / RunBytes)
            return false;
        previous = index;
        std::vector<CurveOrigin> origins(runs);
        // The sum is wider than the counts it adds, so many large runs cannot wrap round to a
        // matching total.
        long long covered = 0;
        for (CurveOrigin& origin : origins) {
            const std::uint8_t command = in.byte();
            origin.command = static_cast<CurveCommand>(command);
            origin.x = in.real();
            origin.y = in.real();
            origin.setting = in.real();
            origin.random = in.u32();
            origin.made = in.u32();
            const std::uint16_t deleted = in.u16();
            // The command is tested as the raw byte read. The deleted count is checked before the
            // resize, at four bytes a number: 10 bytes left allow 2.
            if (!in.ok || command > LastCurveCommand || !std::isfinite(origin.x) ||
                !std::isfinite(origin.y) || !std::isfinite(origin.setting) ||
                (spaced(origin.command) && !(origin.setting > 0)) || deleted > in.left() / 4)
                return false;
            origin.deleted.resize(deleted);
            for (std::uint32_t& member : origin.deleted)
                member = in.u32();
            // Strictly ascending order also refuses a number listed twice.
            for (std::size_t d = 1; d < origin.deleted.size(); ++d)
                if (origin.deleted[d] <= origin.deleted[d - 1]) return false;
            covered += heldCurves(origin);
        }
        if (!in.ok || covered != functions[index].curves.count()) return false;
        read.emplace_back(index, std::move(origins));
    }
    if (!in.done()) return false;
    for (auto& [index, origins] : read)
        functions[index].origins = std::move(origins);
    return true;
}

} // namespace drovan
