// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/PlotWindow.h"

#include "functions/DirectionField.h"
#include "platform/CanvasSurface.h"
#include "tracers/PointBudget.h"
#include "view/FieldPicture.h"
#include "view/ScaleLabels.h"

#include <algorithm>
#include <string>
#include <vector>

namespace drovan {

namespace {
bool drawsFromPoint(Nature nature) {
    return nature == DiffEqOrder1 || nature == LevelCurve || nature == LevelGradient;
}
} // namespace

PlotWindow::PlotWindow(UserServices& services, WindowHost& host) : m_services(services), m_host(host) {
    functions.append(std::make_unique<FunctionDef>(makeTemplate()));
    m_current = &functions[0];
    m_greyed.insert(CmdUndo);
    m_greyed.insert(CmdRedo);
}

void PlotWindow::select(FunctionDef* function) {
    m_current = function != nullptr ? function : &functions[0];
    // The field shown is the current function's.
    if (directionFieldShown) redraw();
    m_host.panelChanged();
}

bool PlotWindow::isListed(const FunctionDef& function) const {
    return function.nature != Function && !isTemplate(&function);
}

const std::vector<std::string>& PlotWindow::comboEntries() const {
    // Compared name by name with the list given last, which is only built again when the
    // functions no longer match it: asked at every change of the panel, it allocates nothing.
    std::size_t listed = 0;
    bool same = true;
    for (int i = 1; i < functions.count(); ++i) {
        const FunctionDef& function = functions[i];
        if (!isListed(function)) continue;
        same = same && listed < m_comboEntries.size() && m_comboEntries[listed] == function.name;
        ++listed;
    }
    if (same && listed == m_comboEntries.size()) return m_comboEntries;
    m_comboEntries.clear();
    m_comboEntries.reserve(listed);
    for (int i = 1; i < functions.count(); ++i)
        if (isListed(functions[i])) m_comboEntries.push_back(functions[i].name);
    return m_comboEntries;
}

void PlotWindow::functionsChanged() {
    m_host.panelChanged();
}

void PlotWindow::replaceFunctions(FunctionList&& replacement) {
    functions = std::move(replacement);
    highlight.forget();
    equilibriumMarks.clear();
    m_current = &functions[0];
    clickMode = DrawCurve;
    m_host.panelChanged();
}

void PlotWindow::removeFunctionAt(int index) {
    FunctionDef* function = functions.at(index);
    if (function == nullptr || isTemplate(function)) return;
    if (m_current == function) select(nullptr);
    // Trace mode may still point at one of its curves; "Delete curve under cursor" would
    // then reach a released record.
    dropHighlightOn(*function);
    std::erase_if(equilibriumMarks, [&](const EquilibriumMark& mark) { return mark.function == function; });
    removeFunction(functions, index);
    m_host.panelChanged();
}

bool PlotWindow::commandEnabled(Command command) const {
    // With the template current nothing can be drawn, whatever its own nature.
    const FunctionDef* function = m_current != nullptr && !isTemplate(m_current) ? m_current : nullptr;
    const Nature nature = function != nullptr ? function->nature : Function;
    switch (command) {
    case CmdDeleteCurve:
        return traceMode;
    // The family, the limit curves, the overview and the deletion of the function's curves
    // go by the function class code; the searches by the nature.
    case CmdFamily:
    case CmdLimitCurves:
    case CmdOverview:
    case CmdDeleteFunctionCurves:
        return function != nullptr && functionClassCode(*function) != NoField;
    case CmdCrossing:
    case CmdInflection:
    case CmdNullclines:
        return drawsFromPoint(nature);
    case CmdSearchLevel:
        return nature == LevelCurve;
    default:
        return !m_greyed.contains(command);
    }
}

void PlotWindow::enableCommand(Command command, bool enabled) {
    if (enabled ? m_greyed.erase(command) > 0 : m_greyed.insert(command).second) m_host.panelChanged();
}

void PlotWindow::setStatus(const std::string& text) {
    panel.statusLine = text;
    m_host.panelChanged();
}

void PlotWindow::noteChange() {
    m_changes.note();
    m_host.panelChanged();
}

void PlotWindow::noteSettled(const std::string& file) {
    m_changes.markSaved(file);
    m_host.panelChanged();
}

void PlotWindow::resizeView(int width, int height) {
    // A minimised or empty client area keeps the picture as it is.
    if (width <= 0 || height <= 0) return;
    ImageSurface image(width, height);
    if (image.isNull()) {
        m_services.messageBox(PointBudgetCaption, PointBudgetCaption, MessageIcon::Error, MessageButtons::Ok);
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
    // The last picture can be built on only if it exists, the buffer draws in plain copy mode and
    // the new contents merely add to the old. If five curves were drawn then and two were appended
    // since, the copy restores the five and drawing starts at index 5. In any other case the whole
    // picture is drawn.
    if (!m_picture.isNull() && backBuffer.rasterOp() == RasterOp::Copy &&
        contents.extends(m_pictureContents)) {
        backBuffer.copyPixelsFrom(m_picture);
        drawCurvesAfter(view, backBuffer, functions, m_pictureContents.curves.size());
    } else {
        view.drawPicture(backBuffer, functions);
    }
    // The copy is taken at once, before a tracer can add anything to the back buffer, and its
    // description is stored with it so that the two always match.
    m_picture.copyPixelsFrom(backBuffer);
    m_pictureContents = std::move(contents);
}

bool PlotWindow::fieldDrawn() const {
    return directionFieldShown && m_current != nullptr && !isTemplate(m_current);
}

void PlotWindow::drawPictureOn(DrawingSurface& surface) {
    if (!fieldDrawn()) {
        view.drawPicture(surface, functions);
        return;
    }
    view.drawBackground(surface);
    const PixelArea plotArea{PANEL_WIDTH, STATUS_HEIGHT, clientWidth, clientHeight};
    drawDirectionField(surface, view, *m_current, cells, plotArea,
                       dimColour(m_current->pen.colour, view.backgroundBrush.colour));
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
    // The order matters: erasing needs the position that forget discards.
    eraseMarker();
    highlight.forget();
}

void PlotWindow::dropHighlightOn(const FunctionDef& function) {
    if (highlight.function == &function) dropHighlight();
}

void PlotWindow::paint(ImageSurface& window) const {
    // The copy wipes any cross left on the window, so a single XOR drawing below makes the marker
    // visible instead of erasing it.
    window.copyPixelsFrom(backBuffer);
    if (highlight.shown()) {
        window.setPen(view.axesPen);
        view.drawMarker(window, highlight.x, highlight.y);
    }
}

void PlotWindow::paintOverlay(DrawingSurface& window) const {
    if (scaleLabelsShown) drawScaleLabels(window, view, clientWidth, clientHeight);
}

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
        // Only curves were added after the others: they are drawn over the last picture.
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

void PlotWindow::drawSmoothBase(Canvas& canvas, const SmoothArea& area) {
    drawSmoothBackground(canvas, view, area);
    // The field lies under the axes, the curves over both.
    if (fieldDrawn()) {
        const PixelArea plotArea{PANEL_WIDTH, STATUS_HEIGHT, clientWidth, clientHeight};
        CanvasSurface field(canvas, plotArea.left, plotArea.top, plotArea.right, plotArea.bottom);
        drawDirectionField(field, view, *currentFunction(), cells, plotArea,
                           dimColour(currentFunction()->pen.colour, view.backgroundBrush.colour));
        field.flush();
    }
    drawSmoothAxes(canvas, view, area);
    drawSmoothCurves(canvas, view, functions, area);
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

void PlotWindow::drawSmoothPictureOn(Canvas& canvas, bool wholePieces) {
    const SmoothArea area{clientWidth, clientHeight, wholePieces};
    drawSmoothBase(canvas, area);
    if (legendShown) m_legendCorner = legendCorner(canvas, view, functions, area);
    paintSmoothOverlay(canvas, false);
}

} // namespace drovan
