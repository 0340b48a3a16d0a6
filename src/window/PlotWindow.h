// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/Reading.h"
#include "expr/VariableCells.h"
#include "functions/FunctionDef.h"
#include "platform/Clock.h"
#include "platform/UserServices.h"
#include "platform/image/ImageSurface.h"
#include "platform/image/SmoothSurface.h"
#include "searches/LevelSearch.h"
#include "tracers/TraceContext.h"
#include "tracers/TracerState.h"
#include "view/PictureContents.h"
#include "view/PlotView.h"
#include "view/SmoothPicture.h"
#include "window/CommandNumbers.h"
#include "window/LongWork.h"
#include "window/Texts.h"
#include "window/TraceHighlight.h"
#include "window/UndoHistory.h"
#include "window/UnsavedChanges.h"
#include "window/WindowHost.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

enum ClickMode : std::uint8_t {
    DrawCurve = 0,
    DrawFamily = 1,
    SearchLevel = 2,
    SearchCrossing = 3,
    SearchInflection = 4,
};

/// The texts and lists of the control panel, as the window core sets them.
struct PanelState {
    std::string statusLine = text::StartHint;
    std::array<std::string, 4> coordLines;
    std::string valueText;
    std::string fromX = "mouse";
    std::string fromY = "mouse";
    std::string paramValue;
    bool paramShown = true;
};

/// The main window without its toolkit: the view, the functions, the variable cells, the
/// click and trace state, the back buffer and the panel texts. The desktop window, drovan-cli
/// and the tests each own one and drive it through these operations.
class PlotWindow {
  public:
    PlotWindow(UserServices& services, WindowHost& host);
    PlotWindow(const PlotWindow&) = delete;
    PlotWindow& operator=(const PlotWindow&) = delete;

    // --- state (read and written directly by the tracers, dialogs and commands) ---
    PlotView view;
    /// The highlighted stored point of trace mode (the marker cross) and its curve.
    TraceHighlight highlight;
    long double familySpacing = 0.1;
    /// The level that "Search for a level curve" asked for.
    long double searchLevel = 0;
    /// The program's one pseudo-random sequence (the jumps of the level searches).
    RandomSequence random;
    TracerState tracer;
    /// "Trace": mouse moves highlight the nearest stored point, and a click starts from it.
    bool traceMode = false;
    ClickMode clickMode = DrawCurve;
    VariableCells cells;
    /// The template first, then the user's functions. Whoever changes the list, a function's
    /// name or its nature other than through the window's own operations calls
    /// functionsChanged, and select when the current function went.
    FunctionList functions;
    PanelState panel;
    /// The numbers along the axes, shown over the picture ("Scale labels"), never kept in the
    /// back buffer or the window image.
    bool scaleLabelsShown = true;
    /// "Direction field": the field of the selected function is drawn into the picture
    /// under the stored curves.
    bool directionFieldShown = false;
    /// "Exact pixels": the window shows the back buffer itself instead of the smooth picture.
    bool exactPixels = false;
    /// "Legend": the smooth picture lists the visible functions in a corner.
    bool legendShown = true;
    /// The equilibria "Search for a crossing" found, marked until their function's curves go.
    std::vector<EquilibriumMark> equilibriumMarks;
    /// Device pixels per client pixel of the screen the window is on.
    double pixelRatio = 1;
    /// How the Functions dialog reads a typed formula. Classic here, in drovan-cli and in the
    /// tests; the desktop program reads standard unless "Classic formula syntax" is checked.
    Reading formulaReading = Reading::Classic;
    ImageSurface backBuffer;
    int clientWidth = 0;
    int clientHeight = 0;

    UserServices& services() { return m_services; }
    WindowHost& host() { return m_host; }
    /// The clock that paces what long operations show.
    Clock& clock() const { return *m_clock; }
    void setClock(Clock& clock) { m_clock = &clock; }
    /// The long operation running, or null; LongWork sets it.
    LongWork* work() const { return m_work; }
    void setWork(LongWork* work) { m_work = work; }
    UndoHistory& undoHistory() { return m_undo; }
    const UndoHistory& undoHistory() const { return m_undo; }

    /// What the tracers reach of this window; during a long operation they reach the user
    /// services through it.
    TraceContext traceContext() {
        return {view,
                cells,
                tracer,
                m_work ? static_cast<UserServices&>(*m_work) : m_services,
                backBuffer,
                m_host.windowSurface(),
                [this] { m_host.flushWindow(); },
                &functions};
    }

    bool isTemplate(const FunctionDef* function) const {
        return !functions.empty() && function == &functions[0];
    }

    // --- the current function and the panel's function list ---
    /// The function a click draws, the template when none is selected.
    FunctionDef* currentFunction() const { return m_current; }
    /// Makes `function` current (the template for null). The commands that need a function
    /// follow it, and the direction field, when shown, is drawn again for it: call it also
    /// when the current function got a new formula.
    void select(FunctionDef* function);
    /// Whether the panel lists the function: every function but the template whose nature
    /// is not Function (a click can draw it).
    bool isListed(const FunctionDef& function) const;
    /// The names of the listed functions, in list order: the panel's function list.
    const std::vector<std::string>& comboEntries() const;
    /// Tells the panel that the function list, a name or a nature changed.
    void functionsChanged();
    /// Replaces every function (Open): the template becomes current, the highlight and the
    /// click mode are reset. Nothing is redrawn.
    void replaceFunctions(FunctionList&& replacement);
    /// Removes the function at `index` (not the template): it stops being current, and the
    /// highlight goes when it is on one of its curves.
    void removeFunctionAt(int index);

    // --- menu state ---
    /// The commands that need a function follow the current one, "Delete curve under
    /// cursor" trace mode; any other command is enabled unless enableCommand greyed it.
    bool commandEnabled(Command command) const;
    void enableCommand(Command command, bool enabled);
    bool traceChecked() const { return traceMode; }

    // --- window events ---
    /// A new client size: a new back buffer, origin and pixel extents, and the picture.
    /// When no image of that size can be had, "No memory left" and nothing changes.
    void resizeView(int width, int height);
    /// Rebuild the back buffer from the state (hourglass meanwhile). When the state only
    /// added curves drawn after all the others since the last rebuild (a new function defined),
    /// the last picture is taken and only those curves are drawn over it: the same pixels.
    void redrawPicture();
    /// redrawPicture and a repaint of the whole window.
    void redraw();
    /// What redrawPicture puts into the back buffer, on any surface of the client's size:
    /// background, axes and ticks, the direction field when it is shown, the stored curves.
    void drawPictureOn(DrawingSurface& surface);
    /// Whether the picture holds a direction field: it is shown and a function is selected.
    bool fieldDrawn() const;
    /// What a paint shows: the back buffer, then the marker cross when it is defined. The
    /// toolkit window adds the scale labels over it (paintOverlay).
    void paint(ImageSurface& window) const;
    /// What the window shows over the picture without keeping it in its image: the scale
    /// labels when they are shown.
    void paintOverlay(DrawingSurface& window) const;
    /// The back buffer right of the panel from client row `top` down, with the scale labels
    /// when they are shown, as the bytes of a PNG file; nullopt when it cannot be made.
    std::optional<std::string> backBufferPng(int top) const;
    /// What a paint of the smooth view shows under its overlay: the smooth picture of the
    /// state (background, direction field, axes and ticks, stored curves), made again only
    /// when the state changed, as redrawPicture does.
    void paintSmooth(SmoothSurface& window);
    /// What the smooth view shows over its picture: the scale labels when they are shown, the
    /// equilibria, the legend when it is shown, and the marker cross when it is defined.
    void paintSmoothOverlay(Canvas& canvas, bool withMarker = true);
    /// The whole smooth picture of the state on any canvas, with its overlay but no marker,
    /// as the PNG and the SVG hold it; `wholePieces` as SmoothArea has it.
    void drawSmoothPictureOn(Canvas& canvas, bool wholePieces);
    void setStatus(const std::string& text);
    // --- unsaved changes ---
    /// Whether the state differs from the file last opened or saved, and which file that was.
    const UnsavedChanges& changes() const { return m_changes; }
    /// Counts a change of what a function file holds, and lets the host show it.
    void noteChange();
    /// Open or Save has just made the state that of the file; the host shows it.
    void noteSettled(const std::string& file);
    /// Removes the marker cross from the window (the marker stays defined).
    void eraseMarker();
    /// Removes the marker cross from the window and forgets the highlight.
    void dropHighlight();
    /// dropHighlight when the highlight is on a curve of `function`, whose curves are about
    /// to go.
    void dropHighlightOn(const FunctionDef& function);

  private:
    UserServices& m_services;
    WindowHost& m_host;
    SteadyClock m_steadyClock;
    Clock* m_clock = &m_steadyClock;
    LongWork* m_work = nullptr;
    UndoHistory m_undo;
    UnsavedChanges m_changes;
    FunctionDef* m_current = nullptr;
    /// The names comboEntries gave last, taken again from the functions when they differ.
    mutable std::vector<std::string> m_comboEntries;
    /// Commands greyed by enableCommand.
    std::set<Command> m_greyed;
    /// The last picture redrawPicture made (shared with the back buffer until either is
    /// drawn on) and what it shows.
    ImageSurface m_picture;
    PictureContents m_pictureContents;
    /// The last smooth picture and what it shows; invalid while a direction field is drawn.
    SmoothSurface m_smoothPicture;
    PictureContents m_smoothContents;
    bool m_smoothValid = false;
    int m_legendCorner = 0;

    /// Background, direction field, axes and stored curves: the smooth picture without its
    /// overlay.
    void drawSmoothBase(Canvas& canvas, const SmoothArea& area);
};

} // namespace drovan
