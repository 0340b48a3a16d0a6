// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

/// The tags of the sections of an extension block. A new kind of data takes the next number;
/// a number once used is never given to anything else.
enum class ExtensionTag : std::uint16_t {
    /// The integrator chosen for functions (IntegratorSection).
    Integrators = 1,
    /// The parameters and the formulas that read them (ParameterSection).
    Parameters = 2,
    /// What made each run of stored curves (OriginSection), written with the parameters.
    Origins = 3,
};

/// Why the bytes after the last record of a function file are no extension block.
enum class ExtensionProblem : std::uint8_t {
    None,
    /// The bytes end inside the header or inside a section.
    Truncated,
    /// They do not start with ExtensionBlock::Magic.
    BadMagic,
    /// A version this program cannot read.
    BadVersion,
    /// A section longer than the bytes left, or bytes after the last section.
    BadLength,
    /// Two sections with one tag.
    DuplicateSection,
    /// A section whose contents are not what its tag says (IntegratorSection and the like).
    BadSection,
};

/// A short English text saying what the problem is.
std::string_view describe(ExtensionProblem problem);

/// What a function file holds beyond its records: after the last record, the magic, the u16
/// version, the u16 number of sections and the sections, each a u16 tag, a u32 length and
/// that many bytes of payload, all little-endian. A reader that stops after the records never
/// sees it, and a state without extension data writes no block at all, so its file is byte
/// for byte what it was before extension blocks existed. Sections of tags this program does
/// not know are skipped on reading.
class ExtensionBlock {
  public:
    static constexpr std::string_view Magic{"DRVNEXT\x1A", 8};
    static constexpr std::uint16_t Version = 1;
    /// The largest block read: far beyond any data a section holds, and a bound on what a
    /// damaged file makes the reader take.
    static constexpr std::size_t MaxBytes = std::size_t{16} << 20;
    /// A section's tag and length.
    static constexpr std::size_t SectionHeaderBytes = 2 + 4;

    struct Section {
        std::uint16_t tag;
        std::string payload;
    };

    bool empty() const { return m_sections.empty(); }
    /// Adds a section; one of each tag.
    void add(ExtensionTag tag, std::string payload);
    /// The payload of the section of that tag, or null.
    const std::string* find(ExtensionTag tag) const;

    /// How many bytes appendTo adds.
    std::size_t encodedSize() const;
    /// Appends the block to `bytes`; nothing when there are no sections.
    void appendTo(std::string& bytes) const;

    struct Read;
    /// Reads a whole block: every byte of `bytes` belongs to it.
    static Read read(std::string_view bytes);

  private:
    std::vector<Section> m_sections;
};

struct ExtensionBlock::Read {
    std::optional<ExtensionBlock> block;
    ExtensionProblem problem = ExtensionProblem::None;
};

/// Little-endian fields into a section's payload.
class PayloadWriter {
  public:
    std::string bytes;
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void byte(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    /// The 10 bytes of an extended real.
    void real(long double v);
};

/// Fields out of a payload; once a field is missing or malformed `ok` is false and every
/// later field reads as zero.
class PayloadReader {
  public:
    explicit PayloadReader(std::string_view bytes) : m_bytes(bytes) {}
    bool ok = true;
    std::uint16_t u16();
    std::uint32_t u32();
    std::uint8_t byte();
    /// A canonical, not NaN extended real.
    long double real();
    void skip(std::size_t n) { take(n); }
    std::size_t left() const { return m_bytes.size() - m_at; }
    /// Whether every byte was read and each was sound.
    bool done() const { return ok && m_at == m_bytes.size(); }

  private:
    const unsigned char* take(std::size_t n);
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

} // namespace drovan
