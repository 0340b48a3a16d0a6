// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QIcon;
class QWidget;

namespace drovan {

/// The program's icon in each of the sizes it is drawn in.
QIcon applicationIcon();

/// The manual of the program (object name "manual") in a window of its own, owned by
/// `parent`; it deletes itself when closed.
QWidget* openManualWindow(QWidget* parent);

/// The About box: the program, its version, its licence and its companion drovan-cli.
void showAboutBox(QWidget* parent);

} // namespace drovan
