// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/VariableCells.h"
#include "functions/FunctionDef.h"
#include "platform/UserServices.h"
#include "platform/image/ImageSurface.h"
#include "platform/image/SmoothSurface.h"
#include "plot/LevelSearch.h"
#include "plot/PictureContents.h"
#include "plot/PlotView.h"
#include "plot/SmoothPicture.h"
#include "plot/TraceContext.h"
#include "plot/TracerState.h"
#include "window/TraceHighlight.h"
#include "window/WindowHost.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

struct FunctionFileContents;

/// The size in pixels of an exported image.
struct ImageSize {
    int width = 0;
    int height = 0;
};
/// The longest side of a PNG image that Save as PNG makes.
inline constexpr int MaxImageSide = 16384;

enum ClickMode : std::uint8_t {
    DrawCurve = 0,
    DrawFamily = 1,
    SearchLevel = 2,
    SearchCrossing = 3,
    SearchInflection = 4,
};

/// Menu command numbers.
enum Command : int {
    CmdTrace = 101,
    CmdZoom = 102,
    CmdAxes = 104,
    CmdDefine = 105,
    CmdRedraw = 106,
    CmdFamily = 108,
    CmdDeleteCurve = 109,
    CmdOpen = 110,
    CmdSaveAs = 111,
    CmdMerge = 112,
    CmdSaveBitmap = 113,
    CmdSearchLevel = 115,
    CmdLimitCurves = 116,
    CmdOverview = 117,
    CmdCrossing = 118,
    CmdDeleteFunctionCurves = 119,
    CmdInflection = 120,
    // Beyond the seed's menu: each after the existing entries of its menu.
    CmdScaleLabels = 121,
    CmdSavePng = 122,
    CmdExportSvg = 123,
    CmdDirectionField = 124,
    CmdNullclines = 125,
    CmdExactPixels = 126,
    CmdLegend = 127,
};

namespace text {
inline constexpr const char* StartHint = "Go to Function Define, New function to define a function to draw";
inline constexpr const char* ClickHint = "Click on screen to draw a curve of the selected function";
inline constexpr const char* StopHint = "Click several times on the right mouse button to stop drawing";
inline constexpr const char* InvalidFile = "Invalid file.";
inline constexpr const char* SearchLevelHint =
    "Click on screen to draw the nearest level curve of desired level";
inline constexpr const char* SearchCrossingHint = "Click on screen to draw the nearest crossing";
inline constexpr const char* SearchInflectionHint =
    "Click on screen to draw the nearest points of inflection";
inline constexpr const char* FamilyHint = "Click on screen to draw a family of curves from a point";
// Why an input was refused, next to the beep.
inline constexpr const char* AmplitudeRefused = "Amplitude must be positive";
inline constexpr const char* CentreRefused = "Centre must be a number within range";
inline constexpr const char* ScaleRefused = "Scale must be positive";
inline constexpr const char* AxesCentreRefused = "Axes position must be a number within range";
inline constexpr const char* SpacingRefused = "Spacing must be positive";
inline constexpr const char* ImageSizeRefused = "Image size must be two whole numbers such as 1600x1200";
/// Followed by the formula printed back, Error standing where reading failed.
inline constexpr std::string_view FormulaRefused = "Formula cannot be read: ";
/// Followed by the name.
inline constexpr std::string_view NoSuchFunction = "No function is named ";
} // namespace text

/// The texts and lists of the control panel, as the window core sets them.
struct PanelState {
    std::string statusLine = text::StartHint;
    std::array<std::string, 4> coordLines;
    std::string valueText;
    std::string fromX = "mouse";
    std::string fromY = "mouse";
    std::string paramValue;
    bool paramShown = true;
    /// Names of the functions a click can draw, in list order.
    std::vector<std::string> comboEntries;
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
    std::uint8_t traceMode = 0;
    std::uint8_t clickMode = DrawCurve;
    VariableCells cells;
    FunctionList functions;
    FunctionDef* currentFunction = nullptr;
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
    ImageSurface backBuffer;
    int clientWidth = 0;
    int clientHeight = 0;

    UserServices& services() { return m_services; }
    WindowHost& host() { return m_host; }

    /// What the tracers reach of this window.
    TraceContext traceContext() {
        return {view,
                cells,
                tracer,
                m_services,
                backBuffer,
                m_host.windowSurface(),
                [this] { m_host.flushWindow(); },
                &functions};
    }

    bool isTemplate(const FunctionDef* function) const {
        return !functions.empty() && function == &functions[0];
    }

    // --- menu state ---
    bool commandEnabled(int command) const { return !m_greyed.contains(command); }
    void enableCommand(int command, bool enabled);
    bool traceChecked() const { return traceMode == 1; }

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
    /// What a paint of the smooth view shows under its overlay: the smooth picture of the
    /// state (background, direction field, axes and ticks, stored curves), made again only
    /// when the state changed, as redrawPicture does.
    void paintSmooth(SmoothSurface& window);
    /// What the smooth view shows over its picture: the scale labels when they are shown, the
    /// equilibria, the legend when it is shown, and the marker cross when it is defined.
    void paintSmoothOverlay(Canvas& canvas, bool withMarker = true);
    /// The whole smooth picture of the state on any canvas, with its overlay but no marker,
    /// as the PNG and the SVG hold it.
    void drawSmoothPictureOn(Canvas& canvas, bool wholePieces);
    /// The plot area below the status line as a PNG file: the smooth picture at width ×
    /// height pixels (0 for twice the window's size), or with exactPixels the back buffer with
    /// the scale labels when they are shown; false when it cannot be written.
    bool savePlotAreaPng(const std::string& path, int width = 0, int height = 0);
    /// The back buffer right of the panel from client row `top` down, with the scale labels
    /// when they are shown, as the bytes of a PNG file; nullopt when it cannot be made.
    std::optional<std::string> backBufferPng(int top) const;
    void setStatus(const std::string& text);
    /// Removes the marker cross from the window (the marker stays defined).
    void eraseMarker();
    /// Removes the marker cross from the window and forgets the highlight.
    void dropHighlight();

    // --- file commands ---
    void openFile();
    /// "Save as &PNG...": the plot area as the window shows it, in full colour; the smooth
    /// view at the size that chooseSize makes of twice the plot area's (nothing is saved when
    /// it answers false).
    void savePngFile(const std::function<bool(ImageSize&)>& chooseSize);
    /// "Export as S&VG...": background, axes, ticks, scale labels and every stored curve of
    /// the plot area as vectors.
    void exportSvgFile();
    /// The SVG document of exportSvgFile; nullopt when it could not be made.
    std::optional<std::string> plotAreaSvg();
    /// Open with the file dialog answered by that name (a file given on the command line).
    void openNamedFile(const std::string& name);
    void saveFile();
    void mergeFile();
    void saveAsBitmap();

    /// The names of the functions a click can draw (nature other than Function), in list
    /// order from index `from`.
    void appendComboEntries(int from);

  private:
    /// "Invalid file." in a message box with that caption.
    void reportInvalidFile(const char* caption);
    /// The contents of a function file, or "Invalid file." with that caption.
    std::optional<FunctionFileContents> readFile(const std::string& name, const char* caption);
    /// Replaces the whole state by a file's contents (Open).
    void adoptFile(FunctionFileContents&& contents);

    UserServices& m_services;
    WindowHost& m_host;
    std::set<int> m_greyed;
    /// The last picture redrawPicture made (shared with the back buffer until either is
    /// drawn on) and what it shows.
    ImageSurface m_picture;
    PictureContents m_pictureContents;
    /// The last smooth picture and what it shows; invalid while a direction field is drawn.
    SmoothSurface m_smoothPicture;
    PictureContents m_smoothContents;
    bool m_smoothValid = false;
    int m_legendCorner = 0;

    void drawSmoothBase(Canvas& canvas, const SmoothArea& area);
};

/// Reads an image size typed as "1600x1200" (spaces allowed, sides 1 to MaxImageSide).
bool readImageSize(std::string_view text, int& width, int& height);

} // namespace drovan
