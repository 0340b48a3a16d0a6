// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Translations.h"

#include "expr/Parameters.h"
#include "files/ParameterSection.h"
#include "platform/qt/QtServices.h"
#include "window/Texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <optional>
#include <string_view>

namespace drovan {

namespace {

bool isNamePart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The text the core made of a marked one by filling its %1 with a name (or a number) and a %2
// at its end with another text of the core: the marked text translated, the name as it is
// and the other text as it is shown; nullopt when the text was not made of that one.
std::optional<QString> shownFilled(const std::string& text, std::string_view marked) {
    const std::size_t at = marked.find("%1");
    const std::string_view start = marked.substr(0, at);
    std::string_view end = marked.substr(at + 2);
    const bool reason = end.ends_with("%2");
    if (reason) end.remove_suffix(2);
    if (!text.starts_with(start)) return std::nullopt;
    std::size_t nameEnd = start.size();
    while (nameEnd < text.size() && isNamePart(text[nameEnd]))
        ++nameEnd;
    const std::string_view rest = std::string_view(text).substr(nameEnd);
    if (nameEnd == start.size() || !(reason ? rest.starts_with(end) : rest == end)) return std::nullopt;
    const QString name = QString::fromStdString(text.substr(start.size(), nameEnd - start.size()));
    const QString translated = translatedText(std::string(marked));
    if (!reason) return translated.arg(name);
    return translated.arg(name, shownText(std::string(rest.substr(end.size()))));
}

} // namespace

QString shownText(const std::string& text) {
    for (const std::string_view start : {text::FormulaRefused, text::NoSuchFunction})
        if (text.starts_with(start))
            return translatedText(std::string(start)) + QString::fromStdString(text.substr(start.size()));
    if (std::optional<QString> shown = shownFilled(text, text::ParameterOfTheFile)) return *shown;
    for (const char* marked : parameterReasonsWithName())
        if (std::optional<QString> shown = shownFilled(text, marked)) return *shown;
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
