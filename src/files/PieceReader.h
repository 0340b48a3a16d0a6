// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

/// The bytes of a text in memory or of a regular file, handed out in order as contiguous
/// pieces. A file is read a piece at a time through a buffer that is only as large as the
/// largest piece asked for (at least `chunk` bytes), so reading a large file costs little
/// more memory than what is built from it.
class PieceReader {
  public:
    /// The default chunk of a file read.
    static constexpr std::size_t DefaultChunk = std::size_t{1} << 20;

    explicit PieceReader(std::string_view bytes);
    /// A regular file of at most MaxFileSize bytes; nullopt when it cannot be opened as one,
    /// with errno saying why where the system said.
    static std::optional<PieceReader> open(const std::string& path, std::size_t chunk = DefaultChunk);

    PieceReader(PieceReader&& other) noexcept;
    PieceReader& operator=(PieceReader&&) = delete;
    ~PieceReader();

    /// The next n bytes, valid until the next call; nullptr when fewer are left or the file
    /// cannot be read.
    const unsigned char* take(std::size_t n);
    /// Gives back the last `n` bytes taken (at most those of the last take).
    void giveBack(std::size_t n) { m_at -= n; }
    /// The bytes not taken yet, as measured when the file was opened.
    std::uint64_t left() const { return m_size - m_taken - (m_at - m_begin); }
    /// Whether every byte was taken and the file has no more than it had when opened.
    bool atEnd();
    /// Why the file could not be read to its end: a read error's errno, EFBIG for a file that
    /// grew while it was read, 0 for none.
    int error() const { return m_error; }

  private:
    PieceReader(int fd, std::uint64_t size, std::size_t chunk);
    bool fill(std::size_t n);

    int m_fd = -1;
    int m_error = 0;
    std::uint64_t m_size = 0;
    std::uint64_t m_taken = 0; // bytes before m_begin
    std::size_t m_chunk = 0;
    std::vector<unsigned char> m_buffer;
    const unsigned char* m_begin = nullptr; // the bytes read and not yet taken are [m_at, m_end)
    const unsigned char* m_at = nullptr;
    const unsigned char* m_end = nullptr;
};

} // namespace drovan
