// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMessageBox;
class QString;
class QWidget;

namespace drovan {

/// The width a window needs for a window manager to show the whole caption in its title bar:
/// the text in a bold form of the application's font, and room for the icon and the buttons.
int captionWidth(const QString& caption);

/// Gives a dialog its natural size, widened where its caption needs it; call it once its
/// layout is complete. The user may still make it narrower.
void fitCaption(QWidget& dialog);

/// The same for a message box, which sizes itself whenever it is shown.
void fitCaption(QMessageBox& box);

} // namespace drovan
