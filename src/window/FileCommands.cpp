// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/FileCommands.h"

#include "platform/Translatable.h"
#include "window/PlotWindow.h"

#include "files/AtomicFile.h"
#include "files/BitmapFile.h"
#include "files/CurveCsv.h"
#include "files/FunctionFile.h"
#include "platform/image/SmoothExport.h"
#include "tracers/PointBudget.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

namespace drovan {

// Save keeps every picture the point budget allows.
static_assert(MaxPointBudget * FileBytesPerPoint <= MaxFileSize);

namespace {
constexpr const char* FctFilter = "*.fct";
constexpr const char* BmpFilter = "*.bmp";
constexpr const char* MergeCaption = DROVAN_TEXT("Open and merge");
constexpr const char* RenamePrompt = DROVAN_TEXT("This function has an already used name. New name :");
constexpr int NameBufferLength = 49;
constexpr Rgb ExportProgressGrey{128, 128, 128};
// Shared ending of the refusals below, kept apart so that the sentence stays the same in each.
constexpr const char* NothingSaved = DROVAN_TEXT("Nothing was saved.");

std::string quoted(const FunctionDef& function) {
    return "\"" + function.name + "\"";
}

// Says what in the state a function file cannot hold, so that the user knows what to change.
std::string saveProblemText(const FunctionFileBytes& result) {
    const std::string most = std::to_string(MaxFileCount);
    // The cases for too many curves and too long a text read result.function directly, so the
    // encoder must name a function with those problems. The other cases do not need one.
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
    // Leaves the switch for the two texts below, which depend on whether a function is named.
    case SaveProblem::UnstorableValue:
    case SaveProblem::None:
        break;
    }
    // With no function named, the value that cannot be stored is put down to the zoom or axes
    // parameters.
    if (!result.function)
        return std::string("The zoom or axes parameters hold a value that a function file cannot hold. ") +
               NothingSaved;
    return "The function " + quoted(*result.function) + " holds a value that a function file cannot hold. " +
           NothingSaved;
}

/// "Invalid file." in a message box with that caption, then in the status line what the system
/// answered (`error`, an errno value; 0 when it said nothing).
void reportInvalidFile(PlotWindow& window, const char* caption, int error) {
    window.services().messageBox(caption, text::InvalidFile, MessageIcon::Information, MessageButtons::Ok);
    // The box keeps its one text.
    if (error != 0) window.services().showReason(std::strerror(error));
}

/// The contents of a function file, or "Invalid file." with that caption. The whole file is
/// read and checked before anything of the current state changes.
std::optional<FunctionFileContents> readFile(PlotWindow& window, const std::string& name,
                                             const char* caption) {
    std::optional<FunctionFileContents> contents = readFunctionFileAt(name, window.cells);
    if (!contents) {
        // errno is copied at once, because showing the message box may make system calls that
        // overwrite it.
        const int reason = errno;
        reportInvalidFile(window, caption, reason);
        // With no system error to explain, the status line says instead that this is not a
        // function file.
        if (reason == 0) window.services().showReason(text::NotAFunctionFile);
        return contents;
    }
    // The file's parameters must be able to join the window's before anything changes.
    if (contents->parameters) {
        // An empty string means that the parameters fit together; otherwise the string is the
        // reason shown to the user.
        if (const std::string conflict = parameterConflict(*contents->parameters, window.cells.parameters);
            !conflict.empty()) {
            // The 0 keeps reportInvalidFile from writing a system error, leaving the status line
            // to the conflict text.
            reportInvalidFile(window, caption, 0);
            window.services().showReason(conflict);
            return std::nullopt;
        }
    }
    return contents;
}
} // namespace

namespace {
/// The plot area below the status line, as the user sees it.
ClientRect plotAreaOf(const PlotWindow& window) {
    // A window smaller than the panel or the status line gives a side of 0, not a negative one,
    // and savePlotAreaPng tests for exactly that.
    return {PANEL_WIDTH, STATUS_HEIGHT, std::max(window.clientWidth - PANEL_WIDTH, 0),
            std::max(window.clientHeight - STATUS_HEIGHT, 0)};
}
} // namespace

// Makes the whole image in memory by one of two ways, then writes it. Exact pixels encode the back
// buffer as it is and ignore width and height; otherwise the picture is drawn anew at the
// requested size.
bool savePlotAreaPng(PlotWindow& window, const std::string& path, int width, int height) {
    const ClientRect area = plotAreaOf(window);
    // These refusals involve no system call, so they leave errno as the caller set it.
    if (area.width == 0 || area.height == 0 || window.backBuffer.isNull()) return false;
    std::optional<std::string> png;
    if (window.exactPixels) {
        png = window.backBufferPng(area.top);
    } else {
        // If either side is zero or negative, both are replaced by twice the plot area: 800 by 600
        // becomes 1600 by 1200, as long as neither side exceeds MaxImageSide.
        if (width <= 0 || height <= 0) {
            width = std::min(2 * area.width, MaxImageSide);
            height = std::min(2 * area.height, MaxImageSide);
        }
        png = smoothPng(area, width, height,
                        [&](Canvas& canvas) { window.drawSmoothPictureOn(canvas, false); });
    }
    // When no image could be made, the write is skipped and an existing file under that path is
    // left as it was.
    return png && writeFileAtomically(path, *png);
}

// The results are assigned only after the whole text is accepted, so a refused text leaves width
// and height unchanged. In "1600 x 900" the first number ends at index 5, on the x, and the second
// ends at 10, the length of the text.
bool readImageSize(std::string_view text, int& width, int& height) {
    // "W x H", "WxH" or "W X H", each a whole number from 1 to MaxImageSide.
    const auto number = [&](std::size_t& at, int& value) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        const std::size_t start = at;
        long long v = 0;
        // At most seven digits are taken, which keeps v far from overflow. In "00000012" the last
        // digit stays unread and then fails the test for the separator or the end.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 7)
            v = v * 10 + (text[at++] - '0');
        // No digit at all leaves at equal to start, so "x900" is refused here.
        if (at == start || v < 1 || v > MaxImageSide) return false;
        value = static_cast<int>(v);
        while (at < text.size() && text[at] == ' ')
            ++at;
        return true;
    };
    std::size_t at = 0;
    int w = 0;
    int h = 0;
    // The length is tested before text[at] is read, so "1600" alone is refused without reading
    // past its end.
    if (!number(at, w) || at >= text.size() || (text[at] != 'x' && text[at] != 'X')) return false;
    ++at;
    if (!number(at, h) || at != text.size()) return false;
    width = w;
    height = h;
    return true;
}

void openFile(PlotWindow& window) {
    const std::optional<std::string> name = window.services().openFileName(DROVAN_TEXT("Open"), FctFilter);
    if (name) openNamedFile(window, *name);
}

// Everything that can refuse the file happens in readFile, before the first change. Then
// parameters, functions and view are replaced in that order, and the redraw comes last so that it
// shows them together.
bool openNamedFile(PlotWindow& window, const std::string& name) {
    // An Open from the recent files, not through a command, can be undone too.
    const UndoStep step(window);
    WaitCursor wait(window.services());
    std::optional<FunctionFileContents> contents = readFile(window, name, DROVAN_TEXT("Open"));
    if (!contents) return false;
    if (contents->parameters)
        applyParameterSection(*contents->parameters, contents->functions, window.cells,
                              ParameterValues::FromFile);
    // The list is moved out, so contents->functions must not be used after this line.
    window.replaceFunctions(std::move(contents->functions));
    applyToView(*contents, window.view);
    // Noted after the replacement, so that the state counted as settled is the one from the file.
    window.noteSettled(name);
    // The dialog may still be showing functions of the list just replaced.
    window.host().closeFunctionsDialog();
    window.redraw();
    window.host().fileUsed(name);
    return true;
}

void savePngFile(PlotWindow& window, const std::function<bool(ImageSize&)>& chooseSize) {
    const std::optional<std::string> name =
        window.services().saveFileName(DROVAN_TEXT("Save as PNG"), "*.png");
    if (!name) return;
    const ClientRect area = plotAreaOf(window);
    ImageSize size{std::min(2 * area.width, MaxImageSide), std::min(2 * area.height, MaxImageSide)};
    // Exact pixels have a fixed size, so nothing is asked. A cancelled dialog ends the command
    // before any file is written.
    if (!window.exactPixels && !chooseSize(size)) return;
    WaitCursor wait(window.services());
    // savePlotAreaPng can fail without a system error, for example on an empty plot area; an errno
    // left from earlier work would then be shown as the reason.
    errno = 0;
    if (!savePlotAreaPng(window, *name, size.width, size.height))
        reportInvalidFile(window, DROVAN_TEXT("Save as PNG"), errno);
}

std::optional<std::string> plotAreaSvg(PlotWindow& window) {
    // Uses the same drawing routine as the smooth PNG, but with its last argument true instead of
    // false.
    return smoothSvg(
        plotAreaOf(window), [&](Canvas& canvas) { window.drawSmoothPictureOn(canvas, true); },
        storedPoints(window.functions));
}

void exportSvgFile(PlotWindow& window) {
    const std::optional<std::string> name =
        window.services().saveFileName(DROVAN_TEXT("Export as SVG"), "*.svg");
    if (!name) return;
    WaitCursor wait(window.services());
    // The text is complete before the file is touched. Failing to make it is reported with 0, as
    // the system has no reason to give; failing to write it is reported with errno.
    const std::optional<std::string> svg = plotAreaSvg(window);
    if (!svg)
        reportInvalidFile(window, DROVAN_TEXT("Export as SVG"), 0);
    else if (!writeFileAtomically(*name, *svg))
        reportInvalidFile(window, DROVAN_TEXT("Export as SVG"), errno);
}

void exportCurveCsv(PlotWindow& window) {
    constexpr const char* Caption = "Export curve as CSV";
    const FunctionDef* function = window.currentFunction();
    // Tested before the file name is asked, so the user does not choose a name for nothing.
    if (!function || function->curves.empty()) {
        window.services().refuse("The selected function has no curve");
        return;
    }
    const std::optional<std::string> name = window.services().saveFileName(Caption, "*.csv");
    if (!name) return;
    WaitCursor wait(window.services());
    if (!writeFileAtomically(*name, curvesCsv(function->curves))) reportInvalidFile(window, Caption, errno);
}

namespace {

// Writes the state into that file, or says why it cannot; true when it was written.
bool writeFunctionFileTo(PlotWindow& window, const std::string& name) {
    UserServices& services = window.services();
    WaitCursor wait(services);
    // The state is encoded in memory first, so one that cannot be stored leaves the file on disk
    // as it was.
    const FunctionFileBytes file = encodeFunctionFile(window.view, window.functions, window.cells);
    if (!file.bytes) {
        services.messageBox(DROVAN_TEXT("Save"), saveProblemText(file), MessageIcon::Information,
                            MessageButtons::Ok);
        return false;
    }
    if (!writeFileAtomically(name, *file.bytes)) {
        reportInvalidFile(window, DROVAN_TEXT("Save"), errno);
        return false;
    }
    // Reached only after a successful write; after a failure the state must still count as
    // unsaved.
    window.noteSettled(name);
    window.host().fileUsed(name);
    return true;
}

} // namespace

bool saveFile(PlotWindow& window) {
    const std::optional<std::string> name = window.services().saveFileName(DROVAN_TEXT("Save as"), FctFilter);
    // A cancelled dialog gives false just as a failed write does, so true means that the file was
    // written.
    return name && writeFunctionFileTo(window, *name);
}

bool saveCurrentFile(PlotWindow& window) {
    const std::string& file = window.changes().file();
    // The name is copied because file refers to a string held by the window's change record, which
    // noteSettled may replace while the write function is still using the name.
    return file.empty() ? saveFile(window) : writeFunctionFileTo(window, std::string(file));
}

void mergeFile(PlotWindow& window) {
    UserServices& services = window.services();
    const std::optional<std::string> name = services.openFileName(MergeCaption, FctFilter);
    if (!name) return;
    WaitCursor wait(services);
    std::optional<FunctionFileContents> contents = readFile(window, *name, MergeCaption);
    if (!contents) return;
    // The current list is counted with its template and the incoming one without: 10 records here
    // and 5 in the file make 14 for the limit below.
    FunctionList& functions = window.functions;
    FunctionList& incoming = contents->functions;
    // Every record but the file's template may be merged; a list that could not be saved
    // again is refused before anything is asked or changed.
    if (static_cast<std::size_t>(functions.count()) + static_cast<std::size_t>(incoming.count() - 1) >
        MaxFileCount) {
        services.messageBox(MergeCaption,
                            "The functions of the file and the current ones would be more than " +
                                std::to_string(MaxFileCount) +
                                ", more than a function file can hold. Nothing was merged.",
                            MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    // A parameter the window has keeps its value: the current functions read it too.
    if (contents->parameters)
        applyParameterSection(*contents->parameters, incoming, window.cells, ParameterValues::KeepCurrent);
    // Different zoom parameters bring only a notice. The merge goes on, and the window keeps its
    // own view.
    const PlotView& view = window.view;
    if (!contents->sameZoom(view))
        services.messageBox(
            MergeCaption,
            DROVAN_TEXT("The file to merge has not the same zoom parameters as the current window. "
                        "This may lead to an unexpected display."),
            MessageIcon::Information, MessageButtons::Ok);

    // Detached from the end, so that no entry is shifted; merged in file order from the back
    // of this list. The file's template stays behind and is released with the rest.
    std::vector<std::shared_ptr<FunctionDef>> candidates;
    candidates.reserve(static_cast<std::size_t>(incoming.count()));
    // For a template followed by A, B and C, the candidates become C, B, A; the reverse loop below
    // then appends A, B, C.
    while (incoming.count() > 1)
        candidates.push_back(incoming.detachAt(incoming.count() - 1));
    // Names in use, kept up to date during the merge, so that two functions of the file sharing a
    // name are caught as well as a clash with a current one.
    std::unordered_set<std::string> names;
    names.reserve(static_cast<std::size_t>(functions.count()) + candidates.size());
    for (const auto& function : functions)
        names.insert(function->name);
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        std::shared_ptr<FunctionDef> candidate = std::move(*it);
        bool merged = true;
        // A newly typed name goes through the same test, so the question returns until the name is
        // free or the user cancels.
        while (names.contains(candidate->name)) {
            std::optional<std::string> newName =
                services.inputText(MergeCaption, RenamePrompt, candidate->name, NameBufferLength);
            // Cancelling leaves out this one function; those already merged stay, and the loop
            // goes on with the next.
            if (!newName) {
                merged = false;
                break;
            }
            renameFunction(*candidate, *newName);
        }
        if (merged) {
            // The name must be inserted before the move on the next line, which leaves candidate
            // empty.
            names.insert(candidate->name);
            functions.append(std::move(candidate));
        }
    }
    // A search or family mode chosen before the merge is dropped, so the next click draws a plain
    // curve.
    window.clickMode = DrawCurve;
    window.functionsChanged();
    window.host().closeFunctionsDialog();
    window.redraw();
    // The file joins the recently used ones, but noteSettled is not called: the merged state is
    // not what that file holds.
    window.host().fileUsed(*name);
}

void saveAsBitmap(PlotWindow& window) {
    const std::optional<std::string> name =
        window.services().saveFileName(DROVAN_TEXT("Save as bitmap"), BmpFilter);
    if (!name) return;
    WaitCursor wait(window.services());
    DrawingSurface& surface = window.host().windowSurface();
    // Keeps the width of the grey rows from going negative when the window is narrower than the
    // panel.
    const int right = std::max(window.clientWidth, PANEL_WIDTH);
    // Each row turns grey on the screen as it is written, to show the progress.
    const std::string bytes =
        encodeBitmap(window.backBuffer, window.clientWidth, window.clientHeight, [&](int y) {
            // Only the part right of the panel turns grey, although the bitmap has the full client
            // width. The flush makes each row visible while encoding is still going on.
            surface.fillRow(PANEL_WIDTH, y, right - PANEL_WIDTH, ExportProgressGrey);
            window.host().flushWindow();
        });
    if (!writeFileAtomically(*name, bytes)) reportInvalidFile(window, "Save as bitmap", errno);
    // Brings the picture back over the grey rows, also when the write failed.
    window.host().repaint();
}

} // namespace drovan
