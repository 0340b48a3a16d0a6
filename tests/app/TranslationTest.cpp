// SPDX-License-Identifier: GPL-3.0-or-later
// The German translation: with it installed every menu text of a new window is German, and
// nothing else changes (the menus' entries, their order, commands and shortcuts, the picture,
// the numbers of the panel); without it the window is English again.
#include "app/MainWindow.h"
#include "app/Translations.h"
#include "expr/Parameters.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace drovan {
namespace {

struct Entry {
    QString name;
    QString text;
    QKeySequence shortcut;
    bool enabled;
};

/// Every menu title and entry (separators left out, recent files too), depth first.
void collect(const QList<QAction*>& actions, std::vector<Entry>& entries) {
    for (QAction* action : actions) {
        if (action->isSeparator()) continue;
        entries.push_back({action->objectName(), action->text(), action->shortcut(), action->isEnabled()});
        if (QMenu* menu = action->menu(); menu && menu->objectName() != QStringLiteral("recentFiles"))
            collect(menu->actions(), entries);
    }
}

struct Shown {
    std::vector<Entry> menus;
    QImage picture;
    QString statusLine;
    QString xLine;
};

Shown showWindow() {
    MainWindow window;
    window.setExamplesFolder(QStringLiteral(DROVAN_EXAMPLES_FOLDER));
    window.resize(800, 600);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    // From elsewhere, so that the move is one even where the last window left the cursor.
    QTest::mouseMove(window.clientArea(), QPoint(390, 210));
    QTest::mouseMove(window.clientArea(), QPoint(400, 200));
    Shown shown;
    collect(window.menuBar()->actions(), shown.menus);
    shown.picture = window.windowImage().image().copy();
    shown.statusLine = window.clientArea()->findChild<QLabel*>(QStringLiteral("statusLine"))->text();
    shown.xLine = window.clientArea()->findChild<QLabel*>(QStringLiteral("xLine"))->text();
    return shown;
}

TEST(Translation, GermanChangesTheMenuTextsAndNothingElse) {
    const Shown english = showWindow();
    Shown german;
    {
        Translations translations;
        ASSERT_TRUE(translations.install(QLocale(QLocale::German, QLocale::Germany)));
        german = showWindow();
    }
    ASSERT_EQ(german.menus.size(), english.menus.size());
    for (std::size_t i = 0; i < english.menus.size(); ++i) {
        SCOPED_TRACE(english.menus[i].text.toStdString());
        EXPECT_EQ(german.menus[i].name, english.menus[i].name);
        EXPECT_NE(german.menus[i].text, english.menus[i].text);
        EXPECT_EQ(german.menus[i].shortcut, english.menus[i].shortcut);
        EXPECT_EQ(german.menus[i].enabled, english.menus[i].enabled);
    }
    EXPECT_EQ(german.menus.front().text, QStringLiteral("&Datei"));
    EXPECT_EQ(german.picture, english.picture);
    EXPECT_EQ(german.xLine, english.xLine);
    EXPECT_FALSE(english.xLine.isEmpty());
    EXPECT_EQ(
        german.statusLine,
        QStringLiteral("Unter Funktionen, Definieren, Neue Funktion eine Funktion zum Zeichnen definieren"));
    EXPECT_EQ(english.statusLine, QLatin1String(text::StartHint));

    // The translation goes with its object: the next window is English again.
    const Shown again = showWindow();
    for (std::size_t i = 0; i < english.menus.size(); ++i)
        EXPECT_EQ(again.menus[i].text, english.menus[i].text);
}

// The reasons a parameter is refused for are shown in German, the names in them as they are.
TEST(Translation, ParameterReasonsAreTranslatedWithTheirNames) {
    ParameterTable table;
    ASSERT_EQ(table.assign("bb", 1), "");
    const std::string tooLong(MaxParameterNameLength + 1, 'k');
    const auto reason = [&](std::string_view name) {
        return parameterNameProblem(name, formulaVariableNames(), table.variables());
    };
    const struct {
        std::string english;
        const char* german;
    } cases[] = {
        {reason("sin"), "sin ist ein Funktionsname."},
        {reason("cosh"), "Der Name beginnt mit dem Funktionsnamen cos, der zuerst gelesen wird."},
        {reason("alpha"), "Der Name beginnt mit der Variablen a, die zuerst gelesen wird."},
        {reason("Pi"), "Pi ist die Konstante pi."},
        {reason("b"), "Der Parameter bb beginnt mit diesem Namen."},
        {reason("bbc"), "Der Name beginnt mit dem Parameter bb."},
        {reason(tooLong), "Ein Parametername hat höchstens 32 Buchstaben."},
        {reason("k2"), "Ein Parametername besteht nur aus Buchstaben."},
        {parameterValueProblem(0, {1, 1, 0.1L}),
         "Der Bereich eines Parameters reicht von einer Zahl bis zu einer größeren."},
        {"The parameter b of the file: " + reason("b"),
         "Der Parameter b der Datei: Der Parameter bb beginnt mit diesem Namen."},
    };
    // Without a translation each is shown as the core wrote it.
    for (const auto& c : cases)
        EXPECT_EQ(shownText(c.english), QString::fromStdString(c.english));
    Translations translations;
    ASSERT_TRUE(translations.install(QLocale(QLocale::German, QLocale::Germany)));
    for (const auto& c : cases)
        EXPECT_EQ(shownText(c.english), QString::fromUtf8(c.german)) << c.english;
}

TEST(Translation, EnglishAndLanguagesWithoutATranslationInstallNone) {
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Japanese)}) {
        Translations translations;
        EXPECT_FALSE(translations.install(locale)) << locale.name().toStdString();
    }
}

} // namespace
} // namespace drovan
