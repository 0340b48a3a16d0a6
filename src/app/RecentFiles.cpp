// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RecentFiles.h"

#include "app/UserSettings.h"

#include <QVariant>

#include <filesystem>
#include <system_error>

namespace drovan::recentFiles {

namespace {

// Keeps the list in the settings alone: load() reads it whole, and remember() and forget() change
// that copy and store() it again.
constexpr const char* Key = "recentFiles";

void store(const QList<QByteArray>& files) {
    QVariantList list;
    for (const QByteArray& file : files)
        list.append(file);
    userSettings().setValue(QLatin1String(Key), list);
}

} // namespace

QList<QByteArray> load() {
    // A list written as texts reads as their UTF-8 forms.
    QList<QByteArray> files;
    for (const QVariant& file : userSettings().value(QLatin1String(Key)).toList())
        files.append(file.toByteArray());
    return files;
}

void remember(const std::string& path) {
    std::error_code error;
    // With an error code this does not throw; on failure the path is kept as given.
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const QByteArray name = QByteArray::fromStdString(error ? path : absolute.lexically_normal().string());
    QList<QByteArray> files = load();
    // Removing the name before prepending it avoids duplicates. Normalised, /a/b/../c and /a/c
    // count as one file.
    files.removeAll(name);
    files.prepend(name);
    while (files.size() > Count)
        files.removeLast();
    store(files);
}

bool forget(const QByteArray& path) {
    QList<QByteArray> files = load();
    if (files.removeAll(path) == 0) return false;
    store(files);
    return true;
}

} // namespace drovan::recentFiles
