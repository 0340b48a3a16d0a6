// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace drovan {

/// Writes the bytes to a temporary file in the target's folder, flushes it to disk and only
/// then renames it over the target; on any failure the target is left as it was.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

/// The whole content of a file, or nullopt when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

} // namespace drovan
