// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTranslator>

#include <string>

class QLocale;

namespace drovan {

/// A text of the core as the desktop program shows it, in the user's language; of the texts
/// that the core completes with a formula or a name, the start is translated and the rest
/// kept as it is, and of those it fills in (a parameter's reasons, with a name for their %1),
/// the text is translated and the name kept.
QString shownText(const std::string& text);

/// The program's translation for a locale, from its resources, and Qt's own (the buttons and
/// file dialogs) where the system has it, installed into the application while the object
/// lives. The program's English texts are the source texts, so English needs none.
class Translations {
  public:
    Translations() = default;
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    /// True when the program has a translation for one of the locale's languages.
    bool install(const QLocale& locale);

  private:
    QTranslator m_program;
    QTranslator m_qt;
};

} // namespace drovan
