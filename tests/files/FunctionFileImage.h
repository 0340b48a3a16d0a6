// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace drovan::testing {

/// A 10-byte real given by its fields, so that tests can write encodings that arithmetic
/// never produces.
struct RawReal {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
};

inline RawReal rawOf(long double v) {
    RawReal r;
    std::memcpy(&r.significand, &v, 8);
    std::memcpy(&r.signExponent, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
    return r;
}

namespace raw {
inline constexpr RawReal Zero{0, 0};
inline constexpr RawReal One{0x8000000000000000, 0x3FFF};
inline constexpr RawReal Four{0x8000000000000000, 0x4001};
inline constexpr RawReal Undefined{0x8000000000000000, 0x7FFF};
/// The double nearest 0.01, widened.
inline constexpr RawReal Step{0xA3D70A3D70A3D800, 0x3FF8};
} // namespace raw

struct CurveImage {
    /// The point count written, when it is to differ from the points that follow.
    std::optional<std::uint16_t> count;
    std::vector<std::array<RawReal, 3>> points;
};

/// One function record, field by field; the defaults are the template "Default values".
struct RecordImage {
    std::string name = "Default values";
    std::array<std::string, 3> trees{"Error", "Error", "Error"};
    std::optional<std::uint16_t> curveCount;
    std::vector<CurveImage> curves;
    RawReal step = raw::Step;
    RawReal from = raw::Undefined;
    RawReal to = raw::Undefined;
    /// traced, visible, nature, recomputeOnZoom, continueAtSingularities, stopOnRightButton,
    /// stopNearStart, stopNearDrawn.
    std::array<std::uint8_t, 8> flags{0, 1, 0, 1, 1, 1, 1, 0};
    std::uint16_t kind = 0;
    std::array<std::uint16_t, 4> pen{255, 255, 255, 1};
};

/// A function file built by hand; the defaults are the file of the start-up state.
struct FileImage {
    std::array<RawReal, 8> view{raw::Four, raw::Four, raw::Zero, raw::Zero,
                                raw::Zero, raw::Zero, raw::One,  raw::One};
    std::array<std::uint16_t, 3> background{0, 0, 0};
    std::array<std::uint16_t, 4> axesPen{255, 255, 0, 1};
    std::optional<std::uint16_t> count;
    std::vector<RecordImage> records{RecordImage{}};
    std::string trailing;

    std::string bytes() const {
        std::string out;
        const auto u16 = [&out](std::uint16_t v) {
            out.push_back(static_cast<char>(v & 0xFF));
            out.push_back(static_cast<char>(v >> 8));
        };
        const auto real = [&out](RawReal r) {
            for (int i = 0; i < 8; ++i)
                out.push_back(static_cast<char>((r.significand >> (8 * i)) & 0xFF));
            out.push_back(static_cast<char>(r.signExponent & 0xFF));
            out.push_back(static_cast<char>(r.signExponent >> 8));
        };
        const auto text = [&](const std::string& t) {
            u16(static_cast<std::uint16_t>(t.size()));
            out += t;
        };
        for (RawReal r : view)
            real(r);
        for (auto c : background)
            u16(c);
        for (auto c : axesPen)
            u16(c);
        u16(count.value_or(static_cast<std::uint16_t>(records.size())));
        for (const RecordImage& record : records) {
            text(record.name);
            for (const std::string& t : record.trees)
                text(t);
            u16(record.curveCount.value_or(static_cast<std::uint16_t>(record.curves.size())));
            for (const CurveImage& curve : record.curves) {
                u16(curve.count.value_or(static_cast<std::uint16_t>(curve.points.size())));
                for (const auto& point : curve.points)
                    for (RawReal r : point)
                        real(r);
            }
            real(record.step);
            real(record.from);
            real(record.to);
            for (auto f : record.flags)
                out.push_back(static_cast<char>(f));
            u16(record.kind);
            for (auto c : record.pen)
                u16(c);
        }
        return out + trailing;
    }
};

} // namespace drovan::testing
