// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

#include <string>

namespace drovan {

/// The last files opened, saved or merged, most recent first, kept in the user's settings as
/// the bytes of their names (a name need not be UTF-8).
namespace recentFiles {

/// At most this many are kept.
inline constexpr int Count = 5;

QList<QByteArray> load();
/// Puts the file first, by its absolute name, and keeps at most Count.
void remember(const std::string& path);
/// Takes the file off the list; false when it was not on it.
bool forget(const QByteArray& path);

} // namespace recentFiles

} // namespace drovan
