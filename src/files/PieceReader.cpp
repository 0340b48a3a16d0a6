// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PieceReader.h"

#include "files/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace drovan {

PieceReader::PieceReader(std::string_view bytes)
    : m_size(bytes.size()), m_begin(reinterpret_cast<const unsigned char*>(bytes.data())), m_at(m_begin),
      m_end(m_begin + bytes.size()) {}

PieceReader::PieceReader(int fd, std::uint64_t size, std::size_t chunk)
    : m_fd(fd), m_size(size), m_chunk(std::max<std::size_t>(chunk, 1)) {}

PieceReader::PieceReader(PieceReader&& other) noexcept
    : m_fd(other.m_fd), m_error(other.m_error), m_size(other.m_size), m_taken(other.m_taken),
      m_chunk(other.m_chunk), m_buffer(std::move(other.m_buffer)), m_begin(other.m_begin), m_at(other.m_at),
      m_end(other.m_end) {
    other.m_fd = -1;
}

PieceReader::~PieceReader() {
    if (m_fd >= 0) ::close(m_fd);
}

std::optional<PieceReader> PieceReader::open(const std::string& path, std::size_t chunk) {
    // Non-blocking so that a FIFO under that name is refused below instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int reason = errno;
        ::close(fd);
        errno = reason;
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > MaxFileSize) {
        const int reason = S_ISDIR(info.st_mode) ? EISDIR : S_ISREG(info.st_mode) ? EFBIG : EINVAL;
        ::close(fd);
        errno = reason;
        return std::nullopt;
    }
    return PieceReader(fd, static_cast<std::uint64_t>(info.st_size), chunk);
}

// Moves the bytes not taken to the front of the buffer and reads until n of them are there.
// A file never yields more than the size it had when opened: bytes beyond make it unreadable.
bool PieceReader::fill(std::size_t n) {
    if (m_fd < 0 || left() < n) return false;
    const std::size_t kept = static_cast<std::size_t>(m_end - m_at);
    const std::size_t wanted = std::max(n, m_chunk);
    if (m_buffer.size() < wanted) {
        std::vector<unsigned char> larger(wanted);
        std::copy(m_at, m_end, larger.begin());
        m_buffer = std::move(larger);
    } else {
        std::memmove(m_buffer.data(), m_at, kept);
    }
    m_taken += static_cast<std::uint64_t>(m_at - m_begin);
    m_begin = m_at = m_buffer.data();
    std::size_t have = kept;
    const std::size_t room =
        static_cast<std::size_t>(std::min<std::uint64_t>(m_buffer.size(), m_size - m_taken));
    while (have < room) {
        const ssize_t got = ::read(m_fd, m_buffer.data() + have, room - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) m_error = errno;
        if (got <= 0) break;
        have += static_cast<std::size_t>(got);
    }
    m_end = m_begin + have;
    return have >= n;
}

const unsigned char* PieceReader::take(std::size_t n) {
    static constexpr unsigned char Nothing = 0;
    if (n == 0) return m_at ? m_at : &Nothing;
    if (static_cast<std::size_t>(m_end - m_at) < n && !fill(n)) return nullptr;
    const unsigned char* piece = m_at;
    m_at += n;
    return piece;
}

bool PieceReader::atEnd() {
    if (left() != 0) return false;
    if (m_fd < 0) return true;
    // The file may have grown since it was measured.
    unsigned char probe;
    ssize_t got;
    do
        got = ::read(m_fd, &probe, 1);
    while (got < 0 && errno == EINTR);
    if (got != 0) m_error = got > 0 ? EFBIG : errno;
    return got == 0;
}

} // namespace drovan
