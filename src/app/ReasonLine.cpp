// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReasonLine.h"

#include "app/Translations.h"

#include <QPalette>

namespace drovan {

// Shows a refusal as red, word-wrapped plain text, so markup characters in a reason appear as
// typed. It starts hidden, and say() translates each reason before deciding whether to show it.
ReasonLine::ReasonLine(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("reason"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(192, 0, 0));
    setPalette(colours);
    hide();
}

void ReasonLine::say(const std::string& reason) {
    const QString text = shownText(reason);
    if (text != this->text()) setText(text);
    setVisible(!text.isEmpty());
}

} // namespace drovan
