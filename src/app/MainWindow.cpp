// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"
#include "app/ClientArea.h"

#include "app/ParameterDock.h"

#include "app/AxesDialogView.h"
#include "app/FunctionsDialogView.h"
#include "app/HelpWindows.h"
#include "app/RecentFiles.h"
#include "app/Translations.h"
#include "app/UserSettings.h"
#include "app/ZoomDialogView.h"
#include "platform/qt/DialogCaption.h"
#include "window/ClickDispatcher.h"
#include "window/FileCommands.h"
#include "window/MenuCommands.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QValidator>

#include <functional>
#include <optional>

namespace drovan {

namespace {

// Joins the plot core to a Qt main window with menus, a side panel, a client area that shows the
// image, and dialogs. Menu commands go through runCommand to the core, and the Host methods lead
// back to refillWindow, flushWindow and showPanel. m_shown keeps what the panel last showed, so
// showPanel writes only the texts that differ. Opening a file from a menu first passes
// settleUnsavedChanges, as closing the window does. The menus are built before the dock and the
// panel, which rely on the actions in m_actions.
QString toQt(const std::string& text) {
    return QString::fromStdString(text);
}

/// The edit style that forces typed input to lower case.
class LowerCaseValidator final : public QValidator {
  public:
    using QValidator::QValidator;
    // Nothing is rejected: the text is changed in place and accepted, so a typed "SIN" stands in
    // the field as "sin".
    State validate(QString& input, int&) const override {
        input = input.toLower();
        return Acceptable;
    }
};

// The text is the untranslated source. createMenu passes it to tr, so it has to be marked with the
// context drovan::MainWindow or the translation is not found.
struct MenuEntry {
    Command command;
    const char* text;
};

// The order here is the order in the menu. Save is not in the table, since createStandardEntries
// adds it with its own shortcut.
constexpr MenuEntry FileEntries[] = {
    {CmdOpen, QT_TRANSLATE_NOOP("drovan::MainWindow", "&Open...")},
    {CmdSaveAs, QT_TRANSLATE_NOOP("drovan::MainWindow", "&Save as...")},
    {CmdMerge, QT_TRANSLATE_NOOP("drovan::MainWindow", "Open and &merge...")},
    {CmdSaveBitmap, QT_TRANSLATE_NOOP("drovan::MainWindow", "Save as &Bitmap...")},
    {CmdSavePng, QT_TRANSLATE_NOOP("drovan::MainWindow", "Save as &PNG...")},
    {CmdExportSvg, QT_TRANSLATE_NOOP("drovan::MainWindow", "Export as S&VG...")},
    {CmdExportCsv, QT_TRANSLATE_NOOP("drovan::MainWindow", "Export &curve as CSV...")},
};
// createParameterDock recognises this menu by its CmdDefine entry and adds the dock's check mark
// to it.
constexpr MenuEntry FunctionEntries[] = {
    {CmdDefine, QT_TRANSLATE_NOOP("drovan::MainWindow", "&Define...")},
    {CmdOverview, QT_TRANSLATE_NOOP("drovan::MainWindow", "&Overview...")},
    {CmdLimitCurves, QT_TRANSLATE_NOOP("drovan::MainWindow", "Draw &limit curves")},
    {CmdFamily, QT_TRANSLATE_NOOP("drovan::MainWindow", "Draw a &family...")},
    {CmdSearchLevel, QT_TRANSLATE_NOOP("drovan::MainWindow", "&Search for a level curve...")},
    {CmdCrossing, QT_TRANSLATE_NOOP("drovan::MainWindow", "Search for a crossing")},
    {CmdInflection, QT_TRANSLATE_NOOP("drovan::MainWindow", "Points of inflection")},
    {CmdNullclines, QT_TRANSLATE_NOOP("drovan::MainWindow", "Draw nullclines")},
    {CmdClassicSyntax, QT_TRANSLATE_NOOP("drovan::MainWindow", "Classic formula syntax")},
};
// The text after the tab is shown as the shortcut text, so Qt adds none of its own.
constexpr MenuEntry GraphicEntries[] = {
    {CmdTrace, QT_TRANSLATE_NOOP("drovan::MainWindow", "&Trace")},
    {CmdRedraw, QT_TRANSLATE_NOOP("drovan::MainWindow", "&Redraw")},
    {CmdZoom, QT_TRANSLATE_NOOP("drovan::MainWindow", "&Zoom parameters...")},
    {CmdAxes, QT_TRANSLATE_NOOP("drovan::MainWindow", "&Axes parameters...")},
    {CmdDeleteCurve, QT_TRANSLATE_NOOP("drovan::MainWindow", "&Delete curve under cursor\tCtrl+Suppr")},
    {CmdDeleteFunctionCurves, QT_TRANSLATE_NOOP("drovan::MainWindow", "Delete curves of &selected function")},
    {CmdScaleLabels, QT_TRANSLATE_NOOP("drovan::MainWindow", "Scale labels")},
    {CmdDirectionField, QT_TRANSLATE_NOOP("drovan::MainWindow", "Direction field")},
    {CmdTimePlot, QT_TRANSLATE_NOOP("drovan::MainWindow", "Time plot")},
    {CmdExactPixels, QT_TRANSLATE_NOOP("drovan::MainWindow", "Exact pixels")},
    {CmdLegend, QT_TRANSLATE_NOOP("drovan::MainWindow", "Legend")},
};

// The key names after the tab are only shown. The keys that work are set in createMenu, so the two
// have to be changed together.
constexpr MenuEntry EditEntries[] = {
    {CmdUndo, QT_TRANSLATE_NOOP("drovan::MainWindow", "&Undo\tCtrl+Z")},
    {CmdRedo, QT_TRANSLATE_NOOP("drovan::MainWindow", "&Redo\tCtrl+Shift+Z")},
};

// The constructor reads this key and rememberFormulaReading writes it. Under another name, the
// choice users have stored would no longer be found.
constexpr const char* ClassicSyntaxKey = "classicFormulaSyntax";

// The keypad flag is masked out, so Delete on the numeric keypad counts as well. Another modifier
// held beside Ctrl, such as Shift, makes it a different key.
bool isDeleteAccelerator(const QKeyEvent& event) {
    return event.key() == Qt::Key_Delete && (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

/// The pick-only function list (id 201). Opening or closing the list and taking the focus are
/// notifications without a selection.
class MainWindow::FunctionCombo final : public QComboBox {
  public:
    // May be empty, in which case notify does nothing.
    std::function<void()> onNotification;

    explicit FunctionCombo(QWidget* parent) : QComboBox(parent) {}

    // The handler runs before the popup opens, so a change it makes to the entries is already in
    // the list that appears.
    void showPopup() override {
        notify();
        QComboBox::showPopup();
    }
    // Here the order is reversed: the handler runs once the popup has been told to close.
    void hidePopup() override {
        QComboBox::hidePopup();
        notify();
    }

  protected:
    void focusInEvent(QFocusEvent* event) override {
        QComboBox::focusInEvent(event);
        notify();
    }

  private:
    void notify() {
        if (onNotification) onNotification();
    }
};

void MainWindow::Host::repaint() {
    m_window.refillWindow();
}
void MainWindow::Host::flushWindow() {
    m_window.flushWindow();
}
// Both steps allow for a window that is still being built: showPanel returns when there is no
// client area, and the dock is passed over while its pointer is null.
void MainWindow::Host::panelChanged() {
    m_window.showPanel();
    // An Open, an undo or a merge may have brought other parameters.
    if (m_window.m_parameters) m_window.m_parameters->refresh();
}
void MainWindow::Host::fileUsed(const std::string& path) {
    m_window.rememberFile(path);
}
// The stop button is made by createPanel, hence the check.
void MainWindow::Host::workRunning(bool running) {
    if (m_window.m_stopButton) m_window.m_stopButton->setVisible(running);
}
// The plot opens in a second main window without a parent. Nothing else owns it, so it deletes
// itself when closed.
void MainWindow::Host::openTimePlot(FunctionFileContents contents) {
    auto* plot = new MainWindow;
    plot->setAttribute(Qt::WA_DeleteOnClose);
    plot->showState(std::move(contents), QStringLiteral("Time plot"));
    plot->show();
}
void MainWindow::Host::closeFunctionsDialog() {
    // The dialog deletes itself when closed; its model must not outlive the list it indexes.
    if (m_window.m_functionsDialog) m_window.m_functionsDialog->close();
}

MainWindow::MainWindow() {
    setObjectName(QStringLiteral("VeltraFenetre"));
    setWindowTitle(QLatin1String(ApplicationName));
    m_services.setDialogParent(this);
    m_services.onReason = [this](const QString& reason) { showReason(shownText(reason.toStdString())); };
    // A reason covers the status line for ReasonTime and then gives way. It is never stored in
    // m_shown, so the timeout still finds the status line's own text there.
    m_reasonTimer.setSingleShot(true);
    m_reasonTimer.setInterval(ReasonTime);
    connect(&m_reasonTimer, &QTimer::timeout, this,
            [this] { m_status->setText(shownText(m_shown.statusLine)); });
    // Typed formulas read as a user of other plotters expects, unless the user chose the
    // reading of function files.
    m_core.formulaReading = userSettings().value(QLatin1String(ClassicSyntaxKey), false).toBool()
                                ? Reading::Classic
                                : Reading::Standard;
    createMenu();
    createParameterDock();
    // The window owns the client area as its central widget. It has to exist before createPanel,
    // which makes the panel's widgets its children.
    m_client = new ClientArea(*this);
    setCentralWidget(m_client);
    createPanel();
    // createPanel has just put these texts into the widgets, so m_shown starts as a copy of them
    // and showPanel writes only what changes from here on.
    m_shown = m_core.panel;
    showPanel();
    resize(900, 660);
}

void MainWindow::showState(FunctionFileContents contents, const QString& title) {
    // The functions are moved out here, so the lines below must not read contents.functions again.
    m_core.replaceFunctions(std::move(contents.functions));
    applyToView(contents, m_core.view);
    m_core.noteSettled(std::string());
    m_core.redraw();
    // Comes after the other steps, because a showPanel call sets the title too.
    setWindowTitle(title);
}

MainWindow::~MainWindow() {
    // The widgets would otherwise outlive the core and the services (they are released by
    // QWidget's destructor, after the members), and a focus change while they go could still
    // reach the core.
    delete takeCentralWidget();
    // The dock is hidden as it goes, which would resize a window that is no longer one.
    m_parameters->toggleViewAction()->disconnect(this);
}

QWidget* MainWindow::clientArea() const {
    return m_client;
}

// Gives null for a command that has no menu action, so the caller has to check.
QAction* MainWindow::commandAction(Command command) const {
    const auto found = m_actions.find(command);
    return found == m_actions.end() ? nullptr : found->second;
}

// Builds the menus from the tables and files each action in m_actions under its command. The calls
// of at() throw when a command is missing, so each command named there needs its entry in a table.
void MainWindow::createMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MENU_1"));
    const auto addMenu = [&](const char* title, const auto& entries) {
        QMenu* menu = bar->addMenu(tr(title));
        for (const MenuEntry& entry : entries) {
            QAction* action = menu->addAction(tr(entry.text));
            action->setObjectName(QString::number(entry.command));
            const Command command = entry.command;
            connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
            // If a command stood in two tables, emplace would keep only its first action, and
            // showPanel would not grey or check the second.
            m_actions.emplace(command, action);
        }
    };
    addMenu(QT_TR_NOOP("&File"), FileEntries);
    // The menu added last is the File menu at this point, so this line has to stay directly after
    // the call that adds it.
    m_recentMenu = bar->actions().back()->menu()->addMenu(tr("Recent files"));
    m_recentMenu->setObjectName(QStringLiteral("recentFiles"));
    showRecentFiles();
    addMenu(QT_TR_NOOP("F&unctions"), FunctionEntries);
    addMenu(QT_TR_NOOP("&Graphic"), GraphicEntries);
    addMenu(QT_TR_NOOP("&Edit"), EditEntries);
    // Qt flips the mark of a checkable action by itself on a click. The core decides what it
    // should be, and showPanel sets it again from there.
    m_actions.at(CmdTrace)->setCheckable(true);
    m_actions.at(CmdScaleLabels)->setCheckable(true);
    m_actions.at(CmdDirectionField)->setCheckable(true);
    m_actions.at(CmdExactPixels)->setCheckable(true);
    m_actions.at(CmdLegend)->setCheckable(true);
    m_actions.at(CmdClassicSyntax)->setCheckable(true);
    // Accelerator "Acc1". A grey action's shortcut does not fire, so a grey 109 is not sent.
    m_actions.at(CmdDeleteCurve)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    m_actions.at(CmdUndo)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Redo answers to two keys, of which the menu text names only the first.
    m_actions.at(CmdRedo)->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Has to follow the tables, since it extends the File menu and gives the CmdOpen action its
    // shortcut.
    createStandardEntries();
}

void MainWindow::createParameterDock() {
    m_parameters = new ParameterDock(m_core, this);
    addDockWidget(Qt::RightDockWidgetArea, m_parameters);
    // Hidden before the toggled signal is connected below, so that this first hide does not resize
    // the window.
    m_parameters->hide();
    // After the Functions menu's entries, the check mark that shows or hides the dock.
    QAction* toggle = m_parameters->toggleViewAction();
    toggle->setText(tr("Parameters"));
    toggle->setObjectName(QStringLiteral("parametersShown"));
    // The window grows by the dock, so that the plot keeps its size and shows what it showed;
    // it gives the room back when the dock is hidden. A maximised window keeps its size.
    connect(toggle, &QAction::toggled, this, [this](bool shown) {
        if (isMaximized() || isFullScreen()) return;
        // A dock about to appear is measured by its size hint, one that goes by its real width,
        // which the user may have dragged. With a hint of 240 and a separator of 6, a window of
        // 900 grows to 1146. If the dock is then widened to 300, the plot has 840 left, and hiding
        // the dock takes off 306, which leaves the window at those 840.
        const int dock = shown ? m_parameters->sizeHint().width() : m_parameters->width();
        const int room = dock + style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
        resize(width() + (shown ? room : -room), height());
    });
    // The Functions menu is found by the entry it holds and not by its position, so the menus can
    // be reordered. A bar entry without a menu is passed over.
    for (QAction* menu : menuBar()->actions())
        if (menu->menu() && menu->menu()->actions().contains(m_actions.at(CmdDefine)))
            menu->menu()->addAction(toggle);
}

// Stores true for the classic reading. The constructor falls back to false, the standard reading,
// when nothing has been stored.
void MainWindow::rememberFormulaReading() {
    userSettings().setValue(QLatin1String(ClassicSyntaxKey), m_core.formulaReading == Reading::Classic);
}

namespace {
/// The examples that the build writes, with the titles their entries show.
struct Example {
    // Both the file's name in the examples folder and the object name of its menu entry.
    const char* file;
    const char* title;
};
constexpr Example Examples[] = {
    {"pendulum.fct", QT_TRANSLATE_NOOP("drovan::MainWindow", "Pendulum phase portrait")},
    {"saddle.fct", QT_TRANSLATE_NOOP("drovan::MainWindow", "Level curves of a saddle")},
    {"riccati-family.fct", QT_TRANSLATE_NOOP("drovan::MainWindow", "A family of y' = x − y²")},
    {"lissajous.fct", QT_TRANSLATE_NOOP("drovan::MainWindow", "Lissajous curve")},
};
} // namespace

void MainWindow::createStandardEntries() {
    // The File menu is the first on the bar because createMenu adds it first.
    QMenu* file = menuBar()->actions().front()->menu();
    file->addSeparator();
    QAction* save = file->addAction(tr("Save"));
    save->setObjectName(QString::number(CmdSave));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, [this] { runCommand(CmdSave); });
    // In m_actions, Save is greyed by showPanel like the commands from the tables.
    m_actions.emplace(CmdSave, save);
    m_actions.at(CmdOpen)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_examplesMenu = file->addMenu(tr("Examples"));
    m_examplesMenu->setObjectName(QStringLiteral("examples"));
    // Fills the submenu made just above. The method clears that menu first, so it cannot be called
    // any earlier.
    setExamplesFolder(installedExamplesFolder());
    file->addSeparator();
    QAction* quit = file->addAction(tr("Quit"));
    quit->setObjectName(QStringLiteral("quit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Quit goes through closeEvent, so it asks about unsaved changes as the title bar's button
    // does.
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("help"));
    QAction* manual = help->addAction(tr("&Manual"));
    manual->setObjectName(QStringLiteral("manual"));
    manual->setShortcut(QKeySequence(Qt::Key_F1));
    connect(manual, &QAction::triggered, this, &MainWindow::showManual);
    QAction* about = help->addAction(tr("&About Drovan"));
    about->setObjectName(QStringLiteral("about"));
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);
}

QString MainWindow::installedExamplesFolder() {
    // The folder is found relative to the executable: a program in /usr/bin looks in
    // /usr/bin/../share/drovan/examples, which is /usr/share/drovan/examples.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/drovan/examples");
}

// Rebuilds the submenu from nothing, so it can be called again with another folder. Examples whose
// file is not there are left out, and when none is found the submenu is greyed.
void MainWindow::setExamplesFolder(const QString& folder) {
    m_examplesMenu->clear();
    for (const Example& example : Examples) {
        const QString path = QDir(folder).filePath(QLatin1String(example.file));
        if (!QFileInfo::exists(path)) continue;
        QAction* action = m_examplesMenu->addAction(tr(example.title));
        action->setObjectName(QLatin1String(example.file));
        connect(action, &QAction::triggered, this, [this, path] {
            // These entries are not in m_actions, so showPanel does not grey them and the
            // command's state has to be asked here. It is asked first, so that the user is not
            // questioned about saving for an open that cannot happen.
            if (!m_core.commandEnabled(CmdOpen) || !settleUnsavedChanges(tr("Open"))) return;
            // An example is read, not written: it opens untitled, so that Save asks where to
            // keep what the user makes of it.
            if (openNamedFile(m_core, QFile::encodeName(QDir::cleanPath(path)).toStdString()))
                m_core.noteSettled(std::string());
            focusPlotArea();
        });
    }
    m_examplesMenu->setEnabled(!m_examplesMenu->isEmpty());
}

void MainWindow::showManual() {
    // One manual window serves for all calls: while it is open, asking again only brings it to the
    // front.
    if (m_manual) {
        m_manual->raise();
        m_manual->activateWindow();
        return;
    }
    m_manual = openManualWindow(this);
}

void MainWindow::showAbout() {
    showAboutBox(this);
}

// The list is stored first, because showRecentFiles loads it again to rebuild the menu.
void MainWindow::rememberFile(const std::string& path) {
    recentFiles::remember(path);
    showRecentFiles();
}

void MainWindow::forgetFile(const QByteArray& path) {
    if (recentFiles::forget(path)) showRecentFiles();
}

void MainWindow::showRecentFiles() {
    m_recentMenu->clear();
    const QList<QByteArray> files = recentFiles::load();
    // The entries are numbered from 1, and the digit is also the access key. No more than
    // recentFiles::Count are shown, even if more were stored.
    for (qsizetype i = 0; i < files.size() && i < recentFiles::Count; ++i) {
        const QByteArray path = files[i];
        // The number is filled in first and the path last, so a %1 or %2 inside a path is not
        // replaced. The decoded path is for display only; the action keeps the stored bytes, which
        // may not survive the decoding.
        QAction* action =
            m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFile::decodeName(path)));
        connect(action, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    m_recentMenu->setEnabled(!files.isEmpty());
}

void MainWindow::openRecentFile(const QByteArray& path) {
    // Like the examples, these entries check the command themselves, and do so before the question
    // about saving.
    if (!m_core.commandEnabled(CmdOpen) || !settleUnsavedChanges(tr("Open"))) return;
    // A file that no longer opens (moved, deleted, no longer readable) leaves the list.
    if (!openNamedFile(m_core, path.toStdString())) forgetFile(path);
    focusPlotArea();
}

// Makes the side panel as children of the client area, at fixed pixel positions down its left
// side. The start values come from m_core.panel, and later changes go through showPanel. Widgets
// made later lie above earlier ones, so the order matters where they overlap.
void MainWindow::createPanel() {
    const auto label = [this](const char* name, const QString& text, QRect geometry) {
        auto* widget = new QLabel(text, m_client);
        widget->setObjectName(QLatin1String(name));
        widget->setGeometry(geometry);
        return widget;
    };
    const auto edit = [this](const char* name, const QString& text, QRect geometry, int limit) {
        auto* widget = new QLineEdit(m_client);
        widget->setObjectName(QLatin1String(name));
        // The limit is set before the text, so a longer start text is cut as well.
        widget->setMaxLength(limit);
        widget->setText(text);
        widget->setGeometry(geometry);
        // The window sees the keys of the panel's edits before they do, which eventFilter needs
        // for the delete accelerator.
        widget->installEventFilter(this);
        return widget;
    };
    const PanelState& panel = m_core.panel;

    // Made first, so that it lies beneath the other widgets of the panel. Its fixed height of 8192
    // saves resizing it along with the window.
    QLabel* background = label("panel", {}, {0, 0, PANEL_WIDTH, 8192});
    background->setAutoFillBackground(true);
    m_status = label("statusLine", shownText(panel.statusLine), {PANEL_WIDTH, 0, 2048, STATUS_HEIGHT});
    m_status->setAutoFillBackground(true);
    // Shows a message that contains a less-than sign as it is, without looking for markup.
    m_status->setTextFormat(Qt::PlainText);
    static constexpr const char* CoordNames[] = {"xLine", "yLine", "rLine", "aLine"};
    for (int i = 0; i < 4; ++i) {
        // The lines are 25 pixels high, so the third one, with i at 2, starts at 50. All four end
        // at 100, where the caption below begins.
        m_coordLines[static_cast<std::size_t>(i)] =
            label(CoordNames[i], toQt(panel.coordLines[static_cast<std::size_t>(i)]), {5, 25 * i, 175, 25});
        m_coordLines[static_cast<std::size_t>(i)]->setTextFormat(Qt::PlainText);
    }
    label("functionCaption", tr("Function to draw :"), {5, 100, 175, 25});

    m_combo = new FunctionCombo(m_client);
    m_combo->setObjectName(QStringLiteral("201"));
    m_combo->setEditable(false);
    m_combo->setMaxVisibleItems(8);
    // The cap of 30 makes the box end at 155 at the latest, where the next caption starts, even in
    // a style with taller boxes.
    m_combo->setGeometry(5, 125, 170, std::min(m_combo->sizeHint().height(), 30));
    m_combo->onNotification = [this] { selectFunction(m_core, std::nullopt); };
    // The activated signal comes only from a choice the user makes, and also when the same entry
    // is chosen again. Index changes made by the program do not emit it.
    connect(m_combo, &QComboBox::activated, this,
            [this](int index) { selectFunction(m_core, m_combo->itemText(index).toStdString()); });

    label("valueCaption", tr("Value :"), {5, 155, 175, 25});
    m_valueEdit = edit("valueEdit", toQt(panel.valueText), {5, 180, 175, 25}, 50);
    m_valueEdit->setFrame(false);
    label("drawFromCaption", tr("Draw from :"), {5, 205, 175, 25});
    label("xCaption", tr("x="), {5, 235, 20, 25});
    label("yCaption", tr("y="), {5, 265, 20, 25});
    m_fromX = edit("fromXEdit", toQt(panel.fromX), {25, 230, 150, 30}, 30);
    m_fromY = edit("fromYEdit", toQt(panel.fromY), {25, 260, 150, 30}, 30);
    for (QLineEdit* from : {m_fromX, m_fromY})
        from->setValidator(new LowerCaseValidator(from));
    // The typed text goes to the core and to m_shown in one step. showPanel then sees no
    // difference and does not write over the field while the user types.
    connect(m_fromX, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_core.panel.fromX = m_shown.fromX = text.toStdString(); });
    connect(m_fromY, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_core.panel.fromY = m_shown.fromY = text.toStdString(); });
    m_paramCaption = label("paramCaption", tr("Curv. absc. or time :"), {5, 300, 175, 25});
    m_paramValue = label("paramValue", toQt(panel.paramValue), {5, 325, 175, 25});
    m_paramValue->setTextFormat(Qt::PlainText);

    // Shown while a long operation runs; QtServices takes its press (and Esc) as the request
    // to stop, since no other input reaches the window meanwhile.
    m_stopButton = new QPushButton(tr("Stop"), m_client);
    m_stopButton->setObjectName(QStringLiteral("stopButton"));
    m_stopButton->setGeometry(5, 355, 170, 28);
    // Without the focus policy, a press would take the keyboard focus away from where it was.
    m_stopButton->setFocusPolicy(Qt::NoFocus);
    m_stopButton->hide();
    m_services.setStopButton(m_stopButton);
}

// Brings the panel, the function list, the menu and the title in line with the core. Only texts
// that differ from m_shown are written, which spares repaints and leaves a field alone that
// already holds its text. Before the client area exists there is nothing to update.
void MainWindow::showPanel() {
    if (!m_client) return;
    const PanelState& panel = m_core.panel;
    if (panel.statusLine != m_shown.statusLine) {
        // A new status line replaces a reason that is still showing, so the timer has nothing left
        // to bring back.
        m_reasonTimer.stop();
        m_status->setText(shownText(panel.statusLine));
        m_shown.statusLine = panel.statusLine;
    }
    for (std::size_t i = 0; i < panel.coordLines.size(); ++i) {
        if (panel.coordLines[i] == m_shown.coordLines[i]) continue;
        m_coordLines[i]->setText(toQt(panel.coordLines[i]));
        m_shown.coordLines[i] = panel.coordLines[i];
    }
    if (panel.valueText != m_shown.valueText) {
        m_valueEdit->setText(toQt(panel.valueText));
        m_shown.valueText = panel.valueText;
    }
    // m_shown is not set here, because setText emits textChanged and the connection made in
    // createPanel records the new text. The same holds for the y field.
    if (panel.fromX != m_shown.fromX) m_fromX->setText(toQt(panel.fromX));
    if (panel.fromY != m_shown.fromY) m_fromY->setText(toQt(panel.fromY));
    if (panel.paramValue != m_shown.paramValue) {
        m_paramValue->setText(toQt(panel.paramValue));
        m_shown.paramValue = panel.paramValue;
    }
    if (panel.paramShown != m_shown.paramShown) {
        m_paramCaption->setVisible(panel.paramShown);
        m_paramValue->setVisible(panel.paramShown);
        m_shown.paramShown = panel.paramShown;
    }
    // The list has to be rebuilt before showCurrentFunction, which looks up the current name among
    // its items.
    if (m_core.comboEntries() != m_shownEntries) showFunctionList();
    showCurrentFunction();
    for (const auto& [command, action] : m_actions)
        action->setEnabled(m_core.commandEnabled(command));
    // setChecked emits toggled but not triggered, so setting the marks does not run the commands.
    m_actions.at(CmdTrace)->setChecked(m_core.traceChecked());
    m_actions.at(CmdScaleLabels)->setChecked(m_core.scaleLabelsShown);
    m_actions.at(CmdDirectionField)->setChecked(m_core.directionFieldShown);
    m_actions.at(CmdExactPixels)->setChecked(m_core.exactPixels);
    m_actions.at(CmdLegend)->setChecked(m_core.legendShown);
    m_actions.at(CmdClassicSyntax)->setChecked(m_core.formulaReading == Reading::Classic);
    showTitle();
}

// Shows a reason in place of the status line for ReasonTime. A second reason replaces the first
// and starts the time again. Nothing happens before createPanel has made the status line.
void MainWindow::showReason(const QString& reason) {
    if (!m_status) return;
    // An empty reason takes back the one shown: the status line's own text returns.
    if (reason.isEmpty()) {
        // An inactive timer means that no reason is showing, so there is nothing to take back.
        if (!m_reasonTimer.isActive()) return;
        m_reasonTimer.stop();
        m_status->setText(toQt(m_shown.statusLine));
        return;
    }
    m_status->setText(reason);
    m_reasonTimer.start();
}

// The file saddle.fct with unsaved changes gives "saddle.fct*", a dash and the application name.
// Without a file, changes give "Untitled*" in the same form, and with neither the title is the
// application name alone.
void MainWindow::showTitle() {
    const std::string& file = m_core.changes().file();
    const QString mark = m_core.changes().any() ? QStringLiteral("*") : QString();
    const QString application = QLatin1String(ApplicationName);
    QString title;
    if (!file.empty())
        title = QStringLiteral("%1%2 \u2014 %3")
                    .arg(QFileInfo(QFile::decodeName(QByteArray::fromStdString(file))).fileName(), mark,
                         application);
    else if (!mark.isEmpty())
        title = QStringLiteral("%1%2 \u2014 %3").arg(tr("Untitled"), mark, application);
    else
        title = application;
    if (windowTitle() != title) setWindowTitle(title);
}

// The client area handles the navigation keys, so it gets the focus back after commands and
// dialogs.
void MainWindow::focusPlotArea() {
    if (m_client) m_client->setFocus(Qt::OtherFocusReason);
}

// Tells the caller whether it may go on to replace or drop the current functions. That is so when
// nothing is unsaved, when the save succeeded, or when the user discards the changes; any other
// answer has to stop the caller.
bool MainWindow::settleUnsavedChanges(const QString& caption) {
    if (!m_core.changes().any()) return true;
    QMessageBox box(QMessageBox::Question, caption, tr("Save changes?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("saveChanges"));
    box.setDefaultButton(QMessageBox::Save);
    fitCaption(box);
    switch (box.exec()) {
    case QMessageBox::Save:
        // A cancelled or failed save keeps the state.
        return saveFile(m_core);
    case QMessageBox::Discard:
        return true;
    // Escape and closing the box arrive here too, as Cancel.
    default:
        return false;
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!settleUnsavedChanges(QLatin1String(ApplicationName))) {
        // An ignored close event keeps the window open.
        event->ignore();
        focusPlotArea();
        return;
    }
    // The dialog's model works on m_core, so it is closed while the core still exists.
    if (m_functionsDialog) m_functionsDialog->close();
    event->accept();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. The focus then stays where the user left it.
    if (!event->spontaneous()) focusPlotArea();
}

void MainWindow::showFunctionList() {
    const std::vector<std::string>& entries = m_core.comboEntries();
    // The selection stays on its name when that is still listed. With the template current
    // (after Open, or when the current function went) nothing is selected.
    const QString selected = m_combo->currentIndex() >= 0 ? m_combo->currentText() : QString();
    // Clearing and refilling move the current index; the blocker keeps these passing steps from
    // being signalled.
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
    for (const std::string& name : entries)
        m_combo->addItem(toQt(name));
    int index = -1;
    if (!selected.isEmpty() && !m_core.isTemplate(m_core.currentFunction()))
        index = m_combo->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The first item added to an empty combo box becomes the current one, so the index has to be
    // set even when it is -1.
    m_combo->setCurrentIndex(index);
    // Recorded so that the next showPanel finds no difference and does not rebuild the list.
    m_shownEntries = entries;
}

void MainWindow::refillWindow() {
    // The exact image is kept in both views, so that switching shows it at once.
    m_core.paint(m_window);
    if (!m_core.exactPixels) m_core.paintSmooth(m_smoothWindow);
    // Only queues a paint, so several refills in a row end in a single one.
    if (m_client) m_client->update();
}

// The surface depends on the mode, so a caller should ask for it again after exactPixels has
// changed and not keep the reference.
DrawingSurface& MainWindow::windowSurface() {
    if (m_core.exactPixels) return m_window;
    return m_bothImages;
}

// Shows the progress of drawing without repainting on each call. The direct repaint works even
// while a long operation keeps the event loop from running; calls that come too soon after it only
// queue an update. With an interval of 40 ms, a first call at 0 repaints, one at 10 is queued, and
// one at 50 repaints again.
void MainWindow::flushWindow() {
    if (!m_client) return;
    m_smoothWindow.flush();
    // Leaves out the side panel. The maximum keeps the width from going negative when the client
    // area is narrower than the panel.
    const QRect plotArea(PANEL_WIDTH, 0, std::max(m_client->width() - PANEL_WIDTH, 0), m_client->height());
    if (m_sinceFlush.isValid() && !m_sinceFlush.hasExpired(FlushInterval)) {
        m_client->update(plotArea);
        return;
    }
    m_client->repaint(plotArea);
    // The time starts after the repaint, so a slow repaint does not use up the interval before the
    // next one.
    m_sinceFlush.start();
}

void MainWindow::clientResized(int width, int height) {
    // Read again on each resize, since the window may have moved to a screen with another ratio,
    // and set before the core takes the new size. The window's own ratio serves while m_client is
    // not set.
    m_core.pixelRatio = m_client ? m_client->devicePixelRatioF() : devicePixelRatioF();
    m_core.resizeView(width, height);
    refillWindow();
}

void MainWindow::clientPainted() {
    if (m_screenshotPath.isEmpty() || m_screenshotScheduled) return;
    // The flag is needed because grab paints the client area once more and would otherwise
    // schedule a second picture.
    m_screenshotScheduled = true;
    // The zero timer lets the running paint event end first, since grabbing the window from inside
    // it would paint recursively. The exit status tells the calling process whether the picture
    // was written.
    QTimer::singleShot(0, this, [this] {
        const bool saved = grab().save(m_screenshotPath, "PNG");
        QCoreApplication::exit(saved ? 0 : 1);
    });
}

void MainWindow::openAtStart(const std::vector<std::string>& arguments) {
    // The first argument is the program itself, so the file is the second; further arguments are
    // not opened.
    if (arguments.size() < 2 || arguments[1].empty()) return;
    openNamedFile(m_core, arguments[1]);
}

void MainWindow::screenshotAfterFirstPaint(const QString& path) {
    // Only stores the path: the next paint of the client area takes the picture and then ends the
    // program.
    m_screenshotPath = path;
}

void MainWindow::plotClicked(int px, int py) {
    onClick(m_core, px, py);
}

// At most one Functions dialog belongs to the window. Asking again brings the open one to the
// front, so two models do not edit the same function list.
void MainWindow::defineFunctions() {
    if (m_functionsDialog) {
        m_functionsDialog->showRestored();
        return;
    }
    // The services go along so that prompts asked for in the dialog appear over it and not over
    // the main window.
    m_functionsDialog = new FunctionsDialogView(m_core, this, &m_services);
    connect(m_functionsDialog, &QDialog::finished, this, &MainWindow::focusPlotArea);
    m_functionsDialog->show();
}

// Selects the core's current function in the list, or nothing when the template is current. The
// match respects case, so f and F are different functions, and a name that is not listed gives -1.
void MainWindow::showCurrentFunction() {
    const FunctionDef* current = m_core.currentFunction();
    const int index = m_core.isTemplate(current)
                          ? -1
                          : m_combo->findText(toQt(current->name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index == m_combo->currentIndex()) return;
    // A selection that follows the core must not be signalled as if it were a change by the user.
    const QSignalBlocker blocker(m_combo);
    m_combo->setCurrentIndex(index);
}

// The dialog lives on the stack and is gone when the call returns; true means that the user
// accepted it.
bool MainWindow::Dialogs::zoomDialog(PlotWindow& core) {
    ZoomDialogView dialog(core, &m_window);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindow::Dialogs::axesDialog(PlotWindow& core) {
    AxesDialogView dialog(core, &m_window);
    return dialog.exec() == QDialog::Accepted;
}

// Offers the given size as text, such as 900x660, and reads the answer back into it. A cancelled
// prompt gives false silently, an unreadable answer gives false with a message. The size may be
// used only when the result is true.
bool MainWindow::Dialogs::pngSize(PlotWindow& core, ImageSize& size) {
    const std::optional<std::string> answer =
        core.services().inputText("Save as PNG", text::ImageSizePrompt,
                                  std::to_string(size.width) + "x" + std::to_string(size.height), 30);
    if (!answer) return false;
    if (!readImageSize(*answer, size.width, size.height)) {
        core.services().refuse(text::ImageSizeRefused);
        return false;
    }
    return true;
}

void MainWindow::Dialogs::functionsDialog(PlotWindow&) {
    m_window.defineFunctions();
}

// The way in for the menu actions. The question about unsaved changes comes before the command
// runs and only when Open is enabled, so a cancelled Open leaves everything as it was.
void MainWindow::runCommand(Command command) {
    if (command == CmdOpen && m_core.commandEnabled(CmdOpen) && !settleUnsavedChanges(tr("Open"))) {
        focusPlotArea();
        return;
    }
    // The qualified name is needed, since runCommand alone would find this method and not the free
    // function.
    drovan::runCommand(m_core, m_dialogs, command);
    if (command == CmdClassicSyntax) {
        // Called after the command, so the reading that gets stored is the one the command left
        // behind.
        rememberFormulaReading();
        // The open dialog's "Reads as" line follows the new reading at once.
        if (m_functionsDialog) m_functionsDialog->refresh();
    }
    // Whatever dialog the command showed has closed.
    focusPlotArea();
    // The check mark follows the core, also when the command did not toggle it.
    m_actions.at(CmdTrace)->setChecked(m_core.traceChecked());
}

// Watches the edits of the side panel, which createPanel registers here. Qt first offers a
// shortcut key to the focused widget as an override, and an edit that accepted it would keep the
// accelerator from firing.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The type is tested before the cast, because an event of another type need not be a
    // QKeyEvent.
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
        isDeleteAccelerator(*static_cast<QKeyEvent*>(event))) {
        // Refused as an override, the key goes to the accelerator; a key press means that 109
        // is grey, and the edit does not get the key either.
        event->ignore();
        // True ends the handling here, so the edit does not see the event.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace drovan
