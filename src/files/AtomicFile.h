// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace drovan {

/// The largest file readWholeFile reads, and so the largest file the program writes to be
/// read again: anything larger is no file of ours and would only exhaust memory.
inline constexpr std::size_t MaxFileSize = std::size_t{1} << 30;

/// Where the bytes wait before they take the target's name.
enum class Staging {
    /// An unnamed file in the target's folder, which a killed process leaves nothing of; a
    /// named one where the file system has no unnamed files.
    Unnamed,
    /// Always a named file beside the target, removed on failure and on SIGTERM, SIGINT or
    /// SIGHUP.
    Named,
};

/// Writes the bytes to a temporary file in the folder of the target, flushes it to disk and
/// only then renames it over the target; on any failure the target is left as it was. A
/// symbolic link is followed to its final target, which is replaced and the link kept. A
/// target with more than one hard link is rewritten in place instead, so that every name
/// keeps seeing the same file (a failure half-way can then leave it partly written). A
/// target that may not be written (no write permission bit, even for root) is refused.
/// On failure errno says why, as the system answered (EACCES for a refused target).
bool writeFileAtomically(const std::string& path, std::string_view bytes, Staging staging = Staging::Unnamed);

/// The whole content of a regular file of at most MaxFileSize bytes, or nullopt when it
/// cannot be read (or changes size while it is read), with errno saying why (EISDIR for a
/// folder, EFBIG for a larger file).
std::optional<std::string> readWholeFile(const std::string& path);

} // namespace drovan
