// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

#include <string>

namespace drovan {

/// The line next to a dialog's buttons that says why its OK or Confirm change was refused
/// (object name "reason"); hidden while there is nothing to say.
class ReasonLine final : public QLabel {
    Q_OBJECT

  public:
    explicit ReasonLine(QWidget* parent);
    /// Shows the reason, or hides the line for an empty one.
    void say(const std::string& reason);
};

} // namespace drovan
