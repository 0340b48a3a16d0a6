// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/RecentFiles.h"
#include "platform/TeeSurface.h"
#include "platform/image/ImageSurface.h"
#include "platform/image/SmoothSurface.h"
#include "platform/qt/QtServices.h"
#include "window/CommandDispatcher.h"
#include "window/PlotWindow.h"
#include "window/WindowHost.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <array>
#include <map>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace drovan {

class ParameterDock;

class FunctionsDialogView;

/// The program's name and version: the main window's title.
inline constexpr const char* ApplicationName = "Drovan " DROVAN_VERSION;

/// The desktop main window (object name "VeltraFenetre"): the menu "MENU_1", and a client
/// area below it that holds the control panel over its left PANEL_WIDTH pixels, the status line
/// along the top of the rest, and the plot area painted from the window core it owns. It is
/// the core's WindowHost, and its QtServices are the core's UserServices.
///
/// The plot area shows the window image: the back buffer and the marker as the core's paint
/// leaves them, plus what the core draws on it directly during long actions.
class MainWindow final : public QMainWindow {
    Q_OBJECT

  public:
    /// Shows at most one synchronous repaint per this many milliseconds while the core draws
    /// directly; the others become an ordinary update.
    static constexpr int FlushInterval = 15;
    /// Wheel notches that come quicker than this many milliseconds one after the other become
    /// one zoom, so that a series re-traces once.
    static constexpr int WheelPause = 120;
    /// How long the status line shows why an input was refused before its own text returns.
    static constexpr int ReasonTime = 5000;

    MainWindow();
    ~MainWindow() override;

    /// Shows that state as if opened from a file, under the title given: the window of a time
    /// plot.
    void showState(FunctionFileContents contents, const QString& title);

    PlotWindow& core() { return m_core; }
    QtServices& services() { return m_services; }
    WindowHost& host() { return m_host; }
    const ImageSurface& windowImage() const { return m_window; }
    /// The smooth view as the window shows it under its overlay (labels, legend, marks,
    /// marker): the core's smooth picture and what was drawn on it since.
    SmoothSurface& smoothImage() { return m_smoothWindow; }
    /// Where the core draws directly: the window image with "Exact pixels", else both it and
    /// the smooth image.
    DrawingSurface& windowSurface();
    /// The widget below the menu bar whose size is the core's client size.
    QWidget* clientArea() const;
    /// The panel's Stop button, shown while a long operation runs.
    QPushButton* stopButton() const { return m_stopButton; }
    /// The menu entry of a command number, or null.
    QAction* commandAction(Command command) const;
    /// The "Recent files" submenu at the end of the File menu: the last files opened, saved or
    /// merged, most recent first, kept in the user's settings.
    QMenu* recentFilesMenu() const { return m_recentMenu; }
    /// At most this many recent files are listed.
    static constexpr int RecentFileCount = recentFiles::Count;
    /// The "Examples" submenu of the File menu, after "Recent files": each example function
    /// file of the examples folder, opened as Open opens a file.
    QMenu* examplesMenu() const { return m_examplesMenu; }
    /// The parameters' dock, hidden until the Functions menu shows it.
    ParameterDock* parameterDock() const { return m_parameters; }
    /// share/drovan/examples beside the folder of the program, as it is installed and as the
    /// build writes it.
    static QString installedExamplesFolder();
    /// Lists the examples of that folder in the Examples submenu (the installed one at start).
    void setExamplesFolder(const QString& folder);
    /// The Help menu's Manual (F1): a window that shows the manual of the program.
    void showManual();
    /// The Help menu's About box.
    void showAbout();
    /// A menu command as its menu entry or accelerator sends it; a grey command does nothing.
    void runCommand(Command command);

    /// `drovan FILE`: the first of the program's arguments (after the ones Qt took) is opened
    /// as Open would open it; an unreadable file answers "Invalid file." and the start-up
    /// state stays. Nothing is done without an argument. The arguments are the bytes the
    /// program was given, so that a name in any encoding reaches the file system unchanged.
    void openAtStart(const std::vector<std::string>& arguments);

    /// Before the state is put aside (the window closes, or a file is opened over it): when it
    /// has unsaved changes, "Save changes?" with Save, Discard and Cancel. True when the state
    /// may go: it was saved, or the user discarded it, or there was nothing to save.
    bool settleUnsavedChanges(const QString& caption);

    /// Test and documentation hook (main starts it when the environment variable
    /// DROVAN_SCREENSHOT names a file): once the client area has been painted, the whole window
    /// is grabbed into that PNG file and the application's event loop ends, with exit code 0,
    /// or 1 when the file could not be written.
    void screenshotAfterFirstPaint(const QString& path);

  protected:
    /// Keeps Ctrl+Delete from the panel's edits: it is the accelerator of command 109 wherever
    /// the focus is, and does nothing while 109 is grey.
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Asks about unsaved changes first; Cancel keeps the window open. The Functions dialog
    /// closes with the window.
    void closeEvent(QCloseEvent* event) override;
    /// The plot area takes the keyboard focus when the window first shows.
    void showEvent(QShowEvent* event) override;

  private:
    class ClientArea;
    class FunctionCombo;

    class Host final : public WindowHost {
      public:
        explicit Host(MainWindow& window) : m_window(window) {}
        void repaint() override;
        DrawingSurface& windowSurface() override { return m_window.windowSurface(); }
        void flushWindow() override;
        void panelChanged() override;
        void closeFunctionsDialog() override;
        void fileUsed(const std::string& path) override;
        void workRunning(bool running) override;
        void openTimePlot(FunctionFileContents contents) override;

      private:
        MainWindow& m_window;
    };

    /// The Zoom and Axes dialogs as modal views; "Define..." as the modeless Functions dialog.
    class Dialogs final : public CommandDialogs {
      public:
        explicit Dialogs(MainWindow& window) : m_window(window) {}
        bool zoomDialog(PlotWindow& core) override;
        bool axesDialog(PlotWindow& core) override;
        void functionsDialog(PlotWindow& core) override;
        bool pngSize(PlotWindow& core, ImageSize& size) override;

      private:
        MainWindow& m_window;
    };

    void createMenu();
    void rememberFile(const std::string& path);
    void forgetFile(const QByteArray& path);
    /// Keeps "Classic formula syntax" in the user's settings for the next start.
    void rememberFormulaReading();
    void showRecentFiles();
    void openRecentFile(const QByteArray& path);
    /// The title names the file last opened or saved, with a mark while there are unsaved changes.
    void showTitle();
    /// The navigation keys act on the plot area at once.
    void focusPlotArea();
    /// "Save", "Examples" and "Quit" after the File menu's entries; the Help menu.
    void createStandardEntries();
    void createParameterDock();
    void createPanel();
    /// Copies what the core changed in the panel texts, the function list and the menu state
    /// into the widgets.
    void showPanel();
    void showFunctionList();
    void showReason(const QString& reason);
    void refillWindow();
    void flushWindow();

    void clientResized(int width, int height);
    void clientPainted();
    /// A left press in the client area at (px, py): the core's click dispatcher (onClick).
    void plotClicked(int px, int py);
    /// Command 105: the modeless Functions dialog, made once and restored while it is open.
    void defineFunctions();
    /// Keeps the function list's selection on the current function.
    void showCurrentFunction();

    QtServices m_services;
    Host m_host{*this};
    PlotWindow m_core{m_services, m_host};
    Dialogs m_dialogs{*this};
    ImageSurface m_window;
    SmoothSurface m_smoothWindow;
    TeeSurface m_bothImages{m_window, m_smoothWindow};

    ClientArea* m_client = nullptr;
    QLabel* m_status = nullptr;
    std::array<QLabel*, 4> m_coordLines{};
    FunctionCombo* m_combo = nullptr;
    QLineEdit* m_valueEdit = nullptr;
    QLineEdit* m_fromX = nullptr;
    QLineEdit* m_fromY = nullptr;
    QLabel* m_paramCaption = nullptr;
    QLabel* m_paramValue = nullptr;
    QPushButton* m_stopButton = nullptr;
    std::map<Command, QAction*> m_actions;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_examplesMenu = nullptr;
    ParameterDock* m_parameters = nullptr;
    QPointer<QWidget> m_manual;
    /// The panel as the widgets show it, so that only what the core changed is copied and
    /// text the user typed into the value edit stays until the core writes it again.
    PanelState m_shown;
    std::vector<std::string> m_shownEntries;
    QPointer<FunctionsDialogView> m_functionsDialog;
    QElapsedTimer m_sinceFlush;
    QTimer m_reasonTimer;
    QString m_screenshotPath;
    bool m_screenshotScheduled = false;
};

} // namespace drovan
