// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ExtensionBlock.h"

#include "files/StoredReal.h"

#include <algorithm>
#include <cstring>

namespace drovan {

// Collects tagged sections and converts them to and from the bytes of an extension block. A block
// is filled with add and written by appendTo, while read rebuilds one from bytes and stops at the
// first problem, which describe puts into words. PayloadWriter and PayloadReader handle the
// little-endian fields. A failed read stays failed and yields zeros, so several fields can be
// taken before ok is tested once.
std::string_view describe(ExtensionProblem problem) {
    switch (problem) {
    case ExtensionProblem::None:
        return "no problem";
    case ExtensionProblem::Truncated:
        return "the extension block ends early";
    case ExtensionProblem::BadMagic:
        return "bytes after the last function that are no extension block";
    case ExtensionProblem::BadVersion:
        return "an extension block of an unknown version";
    case ExtensionProblem::BadLength:
        return "an extension section of a wrong length";
    case ExtensionProblem::DuplicateSection:
        return "an extension section given twice";
    case ExtensionProblem::BadSection:
        return "an extension section with invalid contents";
    }
    return "unknown problem";
}

// Does not look for an earlier section of the tag; the caller must add each tag once, since read
// refuses duplicates.
void ExtensionBlock::add(ExtensionTag tag, std::string payload) {
    m_sections.push_back({static_cast<std::uint16_t>(tag), std::move(payload)});
}

// The pointer leads into m_sections, so a later add may invalidate it.
const std::string* ExtensionBlock::find(ExtensionTag tag) const {
    for (const Section& section : m_sections)
        if (section.tag == static_cast<std::uint16_t>(tag)) return &section.payload;
    return nullptr;
}

// Must stay in step with appendTo: one section of 10 payload bytes gives 12 + 6 + 10 = 28.
std::size_t ExtensionBlock::encodedSize() const {
    if (m_sections.empty()) return 0;
    std::size_t size = Magic.size() + 2 + 2;
    for (const Section& section : m_sections)
        size += SectionHeaderBytes + section.payload.size();
    return size;
}

void ExtensionBlock::appendTo(std::string& bytes) const {
    if (m_sections.empty()) return;
    PayloadWriter out;
    out.bytes.append(Magic);
    out.u16(Version);
    out.u16(static_cast<std::uint16_t>(m_sections.size()));
    for (const Section& section : m_sections) {
        out.u16(section.tag);
        out.u32(static_cast<std::uint32_t>(section.payload.size()));
        out.bytes += section.payload;
    }
    bytes += out.bytes;
}

ExtensionBlock::Read ExtensionBlock::read(std::string_view bytes) {
    // The magic is compared on the bytes there are, so that a block cut inside its magic is
    // told from bytes that were never one.
    const std::size_t magicPart = std::min(bytes.size(), Magic.size());
    if (bytes.substr(0, magicPart) != Magic.substr(0, magicPart))
        return {std::nullopt, ExtensionProblem::BadMagic};
    if (bytes.size() > MaxBytes) return {std::nullopt, ExtensionProblem::BadLength};
    PayloadReader in(bytes.substr(magicPart));
    const std::uint16_t version = in.u16();
    const std::uint16_t count = in.u16();
    // A block cut to "DRV", or to nothing, passes the magic test and is reported here as
    // truncated.
    if (magicPart < Magic.size() || !in.ok) return {std::nullopt, ExtensionProblem::Truncated};
    if (version != Version) return {std::nullopt, ExtensionProblem::BadVersion};
    ExtensionBlock block;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t tag = in.u16();
        const std::uint32_t length = in.u32();
        if (!in.ok) return {std::nullopt, ExtensionProblem::Truncated};
        // Checked before the payload is copied, so a damaged length cannot cause a large
        // allocation.
        if (length > in.left()) return {std::nullopt, ExtensionProblem::BadLength};
        // The reader started after the magic, so the position in bytes is counted from the end. In
        // a 28-byte block with one 10-byte payload, 10 are left and the payload starts at 18. This
        // must come before the skip.
        const std::string_view payload = bytes.substr(bytes.size() - in.left(), length);
        in.skip(length);
        if (block.find(static_cast<ExtensionTag>(tag)))
            return {std::nullopt, ExtensionProblem::DuplicateSection};
        block.m_sections.push_back({tag, std::string(payload)});
    }
    if (in.left() != 0) return {std::nullopt, ExtensionProblem::BadLength};
    return {std::move(block), ExtensionProblem::None};
}

void PayloadWriter::u16(std::uint16_t v) {
    bytes.push_back(static_cast<char>(v & 0xFF));
    bytes.push_back(static_cast<char>(v >> 8));
}

void PayloadWriter::u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v & 0xFFFF));
    u16(static_cast<std::uint16_t>(v >> 16));
}

// Stores only the value's own bytes, leaving out the object's padding. Nothing is checked here,
// and PayloadReader::real refuses a NaN or a non-canonical value, so callers must not pass one.
void PayloadWriter::real(long double v) {
    unsigned char raw[sizeof(long double)];
    std::memcpy(raw, &v, sizeof v);
    bytes.append(reinterpret_cast<const char*>(raw), StoredRealBytes);
}

// Every field read passes through here. Comparing n with what is left avoids an overflowing sum,
// and a failure leaves the position where it was. The result points into the caller's bytes, which
// must outlive its use.
const unsigned char* PayloadReader::take(std::size_t n) {
    if (!ok || left() < n) {
        ok = false;
        return nullptr;
    }
    const auto* raw = reinterpret_cast<const unsigned char*>(m_bytes.data() + m_at);
    m_at += n;
    return raw;
}

std::uint16_t PayloadReader::u16() {
    const unsigned char* raw = take(2);
    return raw ? static_cast<std::uint16_t>(raw[0] | (raw[1] << 8)) : 0;
}

std::uint32_t PayloadReader::u32() {
    // Separate statements fix the order of the two reads, which a single expression would leave
    // open.
    const std::uint32_t low = u16();
    const std::uint32_t high = u16();
    return ok ? low | (high << 16) : 0;
}

std::uint8_t PayloadReader::byte() {
    const unsigned char* raw = take(1);
    return raw ? *raw : 0;
}

long double PayloadReader::real() {
    const unsigned char* raw = take(StoredRealBytes);
    if (!raw) return 0;
    // The raw bytes are judged before they are loaded as a long double.
    if (!canonicalReal(raw) || nanReal(raw)) {
        ok = false;
        return 0;
    }
    long double v = 0;
    std::memcpy(&v, raw, StoredRealBytes);
    return v;
}

} // namespace drovan
