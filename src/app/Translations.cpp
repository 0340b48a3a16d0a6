// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Translations.h"

#include "platform/qt/QtServices.h"
#include "window/Texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace drovan {

QString shownText(const std::string& text) {
    for (const std::string_view start : {text::FormulaRefused, text::NoSuchFunction})
        if (text.starts_with(start))
            return translatedText(std::string(start)) + QString::fromStdString(text.substr(start.size()));
    return translatedText(text);
}

Translations::~Translations() {
    QCoreApplication::removeTranslator(&m_program);
    QCoreApplication::removeTranslator(&m_qt);
}

bool Translations::install(const QLocale& locale) {
    if (!m_program.load(locale, QStringLiteral("drovan"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        return false;
    QCoreApplication::installTranslator(&m_program);
    if (m_qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qt);
    return true;
}

} // namespace drovan
