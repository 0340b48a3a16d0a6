// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>

namespace drovan {

/// The user's settings of the desktop program (tests point Qt at a folder of their own).
inline QSettings userSettings() {
    return QSettings(QStringLiteral("Drovan"), QStringLiteral("Drovan"));
}

} // namespace drovan
