// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/PlotWindow.h"

#include "files/AtomicFile.h"
#include "files/BitmapFile.h"
#include "files/FunctionFile.h"
#include "platform/CanvasSurface.h"
#include "platform/image/SmoothExport.h"
#include "plot/FieldPicture.h"
#include "plot/ScaleLabels.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace drovan {

namespace {
constexpr const char* FctFilter = "*.fct";
constexpr const char* BmpFilter = "*.bmp";
constexpr const char* MergeCaption = "Open and merge";
constexpr const char* RenamePrompt = "This function has an already used name. New name :";
constexpr int NameBufferLength = 49;
constexpr Rgb ExportProgressGrey{128, 128, 128};
constexpr const char* NothingSaved = "Nothing was saved.";

std::string quoted(const FunctionDef& function) {
    return "\"" + function.name + "\"";
}

// Says what in the state a function file cannot hold, so that the user knows what to change.
std::string saveProblemText(const FunctionFileBytes& result) {
    const std::string most = std::to_string(MaxFileCount);
    switch (result.problem) {
    case SaveProblem::TooManyFunctions:
        return "There are more than " + most + " functions, more than a function file can hold. " +
               NothingSaved;
    case SaveProblem::TooManyCurves:
        return "The function " + quoted(*result.function) + " has more than " + most +
               " curves, more than a function file can hold. " + NothingSaved;
    case SaveProblem::TextTooLong:
        return "The function " + quoted(*result.function) + " has a formula or a derivative longer than " +
               most + " characters, more than a function file can hold. " + NothingSaved;
    case SaveProblem::TooLarge:
        return "The file would be larger than " + std::to_string(MaxFileSize) +
               " bytes, more than Open can read. " + NothingSaved;
    case SaveProblem::NoMemory:
        return "No memory left";
    case SaveProblem::UnstorableValue:
    case SaveProblem::None:
        break;
    }
    if (!result.function)
        return std::string("The zoom or axes parameters hold a value that a function file cannot hold. ") +
               NothingSaved;
    return "The function " + quoted(*result.function) + " holds a value that a function file cannot hold. " +
           NothingSaved;
}

/// Commands that need a selected function of a point-initiated nature.
constexpr int FunctionCommands[] = {
    CmdFamily,     CmdLimitCurves, CmdOverview,  CmdCrossing, CmdDeleteFunctionCurves,
    CmdInflection, CmdSearchLevel, CmdNullclines};
} // namespace

PlotWindow::PlotWindow(UserServices& services, WindowHost& host) : m_services(services), m_host(host) {
    functions.append(std::make_unique<FunctionDef>(makeTemplate()));
    currentFunction = &functions[0];
    m_greyed.insert(CmdDeleteCurve);
    for (int command : FunctionCommands)
        m_greyed.insert(command);
}

void PlotWindow::enableCommand(int command, bool enabled) {
    if (enabled ? m_greyed.erase(command) > 0 : m_greyed.insert(command).second) m_host.panelChanged();
}

void PlotWindow::setStatus(const std::string& text) {
    panel.statusLine = text;
    m_host.panelChanged();
}

void PlotWindow::resizeView(int width, int height) {
    // A minimised or empty client area keeps the picture as it is.
    if (width <= 0 || height <= 0) return;
    ImageSurface image(width, height);
    if (image.isNull()) {
        m_services.messageBox("No memory left", "No memory left", MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    backBuffer = std::move(image);
    clientWidth = width;
    clientHeight = height;
    view.fitToClient(width, height);
    redrawPicture();
}

void PlotWindow::redrawPicture() {
    if (backBuffer.isNull()) return;
    WaitCursor wait(m_services);
    if (fieldDrawn()) {
        // The field depends on more than the picture's contents tell (the selection, the cells'
        // trees): it is drawn whole, and the next picture is not built on this one.
        drawPictureOn(backBuffer);
        m_picture = ImageSurface();
        m_pictureContents = PictureContents();
        return;
    }
    // Tracers draw into the back buffer too, so it is not trusted: the last picture is.
    PictureContents contents = PictureContents::of(view, functions, backBuffer.width(), backBuffer.height());
    if (!m_picture.isNull() && backBuffer.rasterOp() == RasterOp::Copy &&
        contents.extends(m_pictureContents)) {
        backBuffer.copyPixelsFrom(m_picture);
        drawCurvesAfter(view, backBuffer, functions, m_pictureContents.curves.size());
    } else {
        view.drawPicture(backBuffer, functions);
    }
    m_picture.copyPixelsFrom(backBuffer);
    m_pictureContents = std::move(contents);
}

bool PlotWindow::fieldDrawn() const {
    return directionFieldShown && currentFunction != nullptr && !isTemplate(currentFunction);
}

void PlotWindow::drawPictureOn(DrawingSurface& surface) {
    if (!fieldDrawn()) {
        view.drawPicture(surface, functions);
        return;
    }
    view.drawBackground(surface);
    const PixelArea plotArea{PANEL_WIDTH, STATUS_HEIGHT, clientWidth, clientHeight};
    drawDirectionField(surface, view, *currentFunction, cells, plotArea,
                       dimColour(currentFunction->pen.colour, view.backgroundBrush.colour));
    view.drawStoredCurves(surface, functions);
}

void PlotWindow::redraw() {
    redrawPicture();
    m_host.repaint();
}

void PlotWindow::eraseMarker() {
    if (!highlight.shown()) return;
    // The marker is drawn with XOR: drawing it once more erases it.
    DrawingSurface& surface = m_host.windowSurface();
    surface.setPen(view.axesPen);
    view.drawMarker(surface, highlight.x, highlight.y);
    m_host.flushWindow();
}

void PlotWindow::dropHighlight() {
    eraseMarker();
    highlight.forget();
}

void PlotWindow::paint(ImageSurface& window) const {
    window.copyPixelsFrom(backBuffer);
    if (highlight.shown()) {
        window.setPen(view.axesPen);
        view.drawMarker(window, highlight.x, highlight.y);
    }
}

void PlotWindow::paintOverlay(DrawingSurface& window) const {
    if (scaleLabelsShown) drawScaleLabels(window, view, clientWidth, clientHeight);
}

namespace {

/// The plot area below the status line, as the user sees it.
ClientRect plotAreaOf(int clientWidth, int clientHeight) {
    return {PANEL_WIDTH, STATUS_HEIGHT, std::max(clientWidth - PANEL_WIDTH, 0),
            std::max(clientHeight - STATUS_HEIGHT, 0)};
}

} // namespace

std::optional<std::string> PlotWindow::backBufferPng(int top) const {
    const int width = std::max(clientWidth - PANEL_WIDTH, 0);
    if (width == 0 || backBuffer.isNull() || top >= clientHeight) return std::nullopt;
    ImageSurface picture;
    picture.copyPixelsFrom(backBuffer);
    paintOverlay(picture);
    return picture.encodePng(PANEL_WIDTH, top, width, clientHeight - top);
}

void PlotWindow::paintSmooth(SmoothSurface& window) {
    if (clientWidth <= 0 || clientHeight <= 0) return;
    const SmoothArea area{clientWidth, clientHeight, false};
    PictureContents contents = PictureContents::of(view, functions, clientWidth, clientHeight);
    const bool sameImage = !m_smoothPicture.isNull() && m_smoothPicture.width() == clientWidth &&
                           m_smoothPicture.height() == clientHeight && m_smoothPicture.ratio() == pixelRatio;
    if (m_smoothValid && sameImage && contents.extends(m_smoothContents)) {
        if (contents.curves.size() > m_smoothContents.curves.size())
            m_smoothPicture.paint([&](Canvas& canvas) {
                drawSmoothCurves(canvas, view, functions, area, m_smoothContents.curves.size());
            });
    } else {
        m_smoothPicture = SmoothSurface(clientWidth, clientHeight, pixelRatio, PANEL_WIDTH, STATUS_HEIGHT);
        m_smoothPicture.paint([&](Canvas& canvas) { drawSmoothBase(canvas, area); });
    }
    if (legendShown)
        m_smoothPicture.paint(
            [&](Canvas& canvas) { m_legendCorner = legendCorner(canvas, view, functions, area); });
    m_smoothValid = !fieldDrawn();
    m_smoothContents = std::move(contents);
    window.copyPixelsFrom(m_smoothPicture);
}

void PlotWindow::paintSmoothOverlay(Canvas& canvas, bool withMarker) {
    const SmoothArea area{clientWidth, clientHeight, false};
    if (scaleLabelsShown) drawSmoothLabels(canvas, view, area);
    // A mark whose function has gone is dropped.
    std::erase_if(equilibriumMarks, [&](const EquilibriumMark& mark) {
        for (int i = 1; i < functions.count(); ++i)
            if (&functions[i] == mark.function) return false;
        return true;
    });
    drawEquilibriumMarks(canvas, view, equilibriumMarks, area);
    if (legendShown) drawLegend(canvas, view, functions, area, m_legendCorner);
    if (withMarker && highlight.shown()) drawSmoothMarker(canvas, view, highlight.x, highlight.y);
}

void PlotWindow::drawSmoothBase(Canvas& canvas, const SmoothArea& area) {
    drawSmoothBackground(canvas, view, area);
    // The field lies under the axes, the curves over both.
    if (fieldDrawn()) {
        const PixelArea plotArea{PANEL_WIDTH, STATUS_HEIGHT, clientWidth, clientHeight};
        CanvasSurface field(canvas, plotArea.left, plotArea.top, plotArea.right, plotArea.bottom);
        drawDirectionField(field, view, *currentFunction, cells, plotArea,
                           dimColour(currentFunction->pen.colour, view.backgroundBrush.colour));
        field.flush();
    }
    drawSmoothAxes(canvas, view, area);
    drawSmoothCurves(canvas, view, functions, area);
}

void PlotWindow::drawSmoothPictureOn(Canvas& canvas, bool wholePieces) {
    const SmoothArea area{clientWidth, clientHeight, wholePieces};
    drawSmoothBase(canvas, area);
    if (legendShown) m_legendCorner = legendCorner(canvas, view, functions, area);
    paintSmoothOverlay(canvas, false);
}

bool PlotWindow::savePlotAreaPng(const std::string& path, int width, int height) {
    const ClientRect area = plotAreaOf(clientWidth, clientHeight);
    if (area.width == 0 || area.height == 0 || backBuffer.isNull()) return false;
    std::optional<std::string> png;
    if (exactPixels) {
        png = backBufferPng(area.top);
    } else {
        if (width <= 0 || height <= 0) {
            width = 2 * area.width;
            height = 2 * area.height;
        }
        png = smoothPng(area, width, height, [&](Canvas& canvas) { drawSmoothPictureOn(canvas, false); });
    }
    return png && writeFileAtomically(path, *png);
}

void PlotWindow::appendComboEntries(int from) {
    for (int i = std::max(from, 0); i < functions.count(); ++i)
        if (functions[i].nature != Function) panel.comboEntries.push_back(functions[i].name);
    m_host.panelChanged();
}

void PlotWindow::adoptFile(FunctionFileContents&& contents) {
    functions = std::move(contents.functions);
    applyToView(contents, view);
    highlight.forget();
    equilibriumMarks.clear();
    currentFunction = &functions[0];
    clickMode = DrawCurve;
    panel.comboEntries.clear();
    appendComboEntries(0);
    for (int command : FunctionCommands)
        enableCommand(command, false);
}

std::optional<FunctionFileContents> PlotWindow::readFile(const std::string& name, const char* caption) {
    // The whole file is read and checked before anything of the current state changes.
    const std::optional<std::string> bytes = readWholeFile(name);
    std::optional<FunctionFileContents> contents;
    if (bytes) contents = readFunctionFile(*bytes, cells);
    if (!contents) reportInvalidFile(caption);
    return contents;
}

void PlotWindow::reportInvalidFile(const char* caption) {
    m_services.messageBox(caption, text::InvalidFile, MessageIcon::Information, MessageButtons::Ok);
}

void PlotWindow::openFile() {
    const std::optional<std::string> name = m_services.openFileName("Open", FctFilter);
    if (name) openNamedFile(*name);
}

void PlotWindow::openNamedFile(const std::string& name) {
    WaitCursor wait(m_services);
    std::optional<FunctionFileContents> contents = readFile(name, "Open");
    if (!contents) return;
    adoptFile(std::move(*contents));
    m_host.closeFunctionsDialog();
    redraw();
    m_host.fileUsed(name);
}

void PlotWindow::savePngFile(const std::function<bool(ImageSize&)>& chooseSize) {
    const std::optional<std::string> name = m_services.saveFileName("Save as PNG", "*.png");
    if (!name) return;
    const ClientRect area = plotAreaOf(clientWidth, clientHeight);
    ImageSize size{std::min(2 * area.width, MaxImageSide), std::min(2 * area.height, MaxImageSide)};
    if (!exactPixels && !chooseSize(size)) return;
    WaitCursor wait(m_services);
    if (!savePlotAreaPng(*name, size.width, size.height)) reportInvalidFile("Save as PNG");
}

bool readImageSize(std::string_view text, int& width, int& height) {
    // "W x H", "WxH" or "W X H", each a whole number from 1 to MaxImageSide.
    const auto number = [&](std::size_t& at, int& value) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        const std::size_t start = at;
        long long v = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 7)
            v = v * 10 + (text[at++] - '0');
        if (at == start || v < 1 || v > MaxImageSide) return false;
        value = static_cast<int>(v);
        while (at < text.size() && text[at] == ' ')
            ++at;
        return true;
    };
    std::size_t at = 0;
    int w = 0;
    int h = 0;
    if (!number(at, w) || at >= text.size() || (text[at] != 'x' && text[at] != 'X')) return false;
    ++at;
    if (!number(at, h) || at != text.size()) return false;
    width = w;
    height = h;
    return true;
}

std::optional<std::string> PlotWindow::plotAreaSvg() {
    return smoothSvg(plotAreaOf(clientWidth, clientHeight),
                     [&](Canvas& canvas) { drawSmoothPictureOn(canvas, true); });
}

void PlotWindow::exportSvgFile() {
    const std::optional<std::string> name = m_services.saveFileName("Export as SVG", "*.svg");
    if (!name) return;
    WaitCursor wait(m_services);
    const std::optional<std::string> svg = plotAreaSvg();
    if (!svg || !writeFileAtomically(*name, *svg)) reportInvalidFile("Export as SVG");
}

void PlotWindow::saveFile() {
    const std::optional<std::string> name = m_services.saveFileName("Save as", FctFilter);
    if (!name) return;
    WaitCursor wait(m_services);
    const FunctionFileBytes file = encodeFunctionFile(view, functions, cells);
    if (!file.bytes) {
        m_services.messageBox("Save", saveProblemText(file), MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    if (!writeFileAtomically(*name, *file.bytes))
        reportInvalidFile("Save");
    else
        m_host.fileUsed(*name);
}

void PlotWindow::mergeFile() {
    const std::optional<std::string> name = m_services.openFileName(MergeCaption, FctFilter);
    if (!name) return;
    WaitCursor wait(m_services);
    std::optional<FunctionFileContents> contents = readFile(*name, MergeCaption);
    if (!contents) return;
    FunctionList& incoming = contents->functions;
    // Every record but the file's template may be merged; a list that could not be saved
    // again is refused before anything is asked or changed.
    if (static_cast<std::size_t>(functions.count()) + static_cast<std::size_t>(incoming.count() - 1) >
        MaxFileCount) {
        m_services.messageBox(MergeCaption,
                              "The functions of the file and the current ones would be more than " +
                                  std::to_string(MaxFileCount) +
                                  ", more than a function file can hold. Nothing was merged.",
                              MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    if (contents->amplitudeX != view.amplitudeX || contents->amplitudeY != view.amplitudeY ||
        contents->centreX != view.centreX || contents->centreY != view.centreY)
        m_services.messageBox(MergeCaption,
                              "The file to merge has not the same zoom parameters as the current window. "
                              "This may lead to an unexpected display.",
                              MessageIcon::Information, MessageButtons::Ok);

    const int firstMerged = functions.count();
    // Detached from the end, so that no entry is shifted; merged in file order from the back
    // of this list. The file's template stays behind and is released with the rest.
    std::vector<std::unique_ptr<FunctionDef>> candidates;
    candidates.reserve(static_cast<std::size_t>(incoming.count()));
    while (incoming.count() > 1)
        candidates.push_back(incoming.detachAt(incoming.count() - 1));
    std::unordered_set<std::string> names;
    names.reserve(static_cast<std::size_t>(functions.count()) + candidates.size());
    for (const auto& function : functions)
        names.insert(function->name);
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        std::unique_ptr<FunctionDef> candidate = std::move(*it);
        bool merged = true;
        while (names.contains(candidate->name)) {
            std::optional<std::string> newName =
                m_services.inputText(MergeCaption, RenamePrompt, candidate->name, NameBufferLength);
            if (!newName) {
                merged = false;
                break;
            }
            renameFunction(*candidate, *newName);
        }
        if (merged) {
            names.insert(candidate->name);
            functions.append(std::move(candidate));
        }
    }
    clickMode = DrawCurve;
    appendComboEntries(firstMerged);
    m_host.closeFunctionsDialog();
    redraw();
    m_host.fileUsed(*name);
}

void PlotWindow::saveAsBitmap() {
    const std::optional<std::string> name = m_services.saveFileName("Save as bitmap", BmpFilter);
    if (!name) return;
    WaitCursor wait(m_services);
    DrawingSurface& window = m_host.windowSurface();
    const int right = std::max(clientWidth, PANEL_WIDTH);
    // Each row turns grey on the screen as it is written, to show the progress.
    const std::string bytes = encodeBitmap(backBuffer, clientWidth, clientHeight, [&](int y) {
        window.fillRow(PANEL_WIDTH, y, right - PANEL_WIDTH, ExportProgressGrey);
        m_host.flushWindow();
    });
    if (!writeFileAtomically(*name, bytes)) reportInvalidFile("Save as bitmap");
    m_host.repaint();
}

} // namespace drovan
