// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/PlotWindow.h"

#include "files/AtomicFile.h"
#include "files/BitmapFile.h"
#include "files/FunctionFile.h"

#include <algorithm>
#include <optional>
#include <string>

namespace drovan {

namespace {
constexpr const char* FctFilter = "*.fct";
constexpr const char* BmpFilter = "*.bmp";
constexpr const char* MergeCaption = "Open and merge";
constexpr const char* RenamePrompt = "This function has an already used name. New name :";
constexpr int NameBufferLength = 49;
constexpr Rgb ExportProgressGrey{128, 128, 128};

/// Commands that need a selected function of a point-initiated nature.
constexpr int FunctionCommands[] = {CmdFamily, CmdLimitCurves, CmdOverview, CmdCrossing, CmdDeleteFunctionCurves,
                                    CmdInflection, CmdSearchLevel};
} // namespace

PlotWindow::PlotWindow(UserServices& services, WindowHost& host) : m_services(services), m_host(host) {
    functions.append(std::make_unique<FunctionDef>(makeTemplate()));
    currentFunction = &functions[0];
    m_greyed.insert(CmdDeleteCurve);
    for (int command : FunctionCommands) m_greyed.insert(command);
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
    // Tracers draw into the back buffer too, so it is not trusted: the last picture is.
    PictureContents contents = PictureContents::of(view, functions, backBuffer.width(), backBuffer.height());
    if (!m_picture.isNull() && backBuffer.rasterOp() == RasterOp::Copy && contents.extends(m_pictureContents)) {
        backBuffer.copyPixelsFrom(m_picture);
        drawCurvesAfter(view, backBuffer, functions, m_pictureContents.curves.size());
    } else {
        view.drawPicture(backBuffer, functions);
    }
    m_picture.copyPixelsFrom(backBuffer);
    m_pictureContents = std::move(contents);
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

bool PlotWindow::savePlotAreaPng(const std::string& path) const {
    const int width = std::max(clientWidth - PANEL_WIDTH, 0);
    if (width == 0 || backBuffer.isNull()) return false;
    const std::optional<std::string> png = backBuffer.encodePng(PANEL_WIDTH, 0, width, clientHeight);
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
    currentFunction = &functions[0];
    clickMode = DrawCurve;
    panel.comboEntries.clear();
    appendComboEntries(0);
    for (int command : FunctionCommands) enableCommand(command, false);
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
    if (!name) return;
    WaitCursor wait(m_services);
    std::optional<FunctionFileContents> contents = readFile(*name, "Open");
    if (!contents) return;
    adoptFile(std::move(*contents));
    m_host.closeFunctionsDialog();
    redraw();
}

void PlotWindow::saveFile() {
    const std::optional<std::string> name = m_services.saveFileName("Save as", FctFilter);
    if (!name) return;
    WaitCursor wait(m_services);
    const std::optional<std::string> bytes = writeFunctionFile(view, functions);
    if (!bytes || !writeFileAtomically(*name, *bytes)) reportInvalidFile("Save");
}

void PlotWindow::mergeFile() {
    const std::optional<std::string> name = m_services.openFileName(MergeCaption, FctFilter);
    if (!name) return;
    WaitCursor wait(m_services);
    std::optional<FunctionFileContents> contents = readFile(*name, MergeCaption);
    if (!contents) return;
    if (contents->amplitudeX != view.amplitudeX || contents->amplitudeY != view.amplitudeY ||
        contents->centreX != view.centreX || contents->centreY != view.centreY)
        m_services.messageBox(MergeCaption,
                              "The file to merge has not the same zoom parameters as the current window. "
                              "This may lead to an unexpected display.",
                              MessageIcon::Information, MessageButtons::Ok);

    const int firstMerged = functions.count();
    FunctionList& incoming = contents->functions;
    // Each record after the file's template moves over or is released with the rest.
    while (incoming.count() > 1) {
        std::unique_ptr<FunctionDef> candidate = incoming.detachAt(1);
        bool merged = true;
        while (findByName(functions, candidate->name) >= 0) {
            std::optional<std::string> newName =
                m_services.inputText(MergeCaption, RenamePrompt, candidate->name, NameBufferLength);
            if (!newName) {
                merged = false;
                break;
            }
            renameFunction(*candidate, *newName);
        }
        if (merged) functions.append(std::move(candidate));
    }
    clickMode = DrawCurve;
    appendComboEntries(firstMerged);
    m_host.closeFunctionsDialog();
    redraw();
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
