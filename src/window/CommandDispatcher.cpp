// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CommandDispatcher.h"

#include "tracers/ExplicitTracers.h"
#include "window/FileCommands.h"
#include "window/MenuCommands.h"
#include "window/PhaseCommands.h"
#include "window/PlotWindow.h"
#include "window/TimePlot.h"
#include "window/UnsavedChanges.h"

namespace drovan {

namespace {
// A check mark of the Graphic menu that changes only what the window shows.
void toggleShown(PlotWindow& window, bool& shown) {
    // The flag is changed through the reference, so scale labels, exact pixels and the legend
    // share these three steps. No curve is traced again here.
    shown = !shown;
    window.host().repaint();
    window.host().panelChanged();
}
} // namespace

// A disabled command leaves before anything is touched. Undo and Redo come next, and every other
// command runs inside one UndoStep that lives until the function returns.
void runCommand(PlotWindow& window, CommandDialogs& dialogs, Command command) {
    if (!window.commandEnabled(command)) return;
    // Undo and Redo walk the history themselves, so they must return before the UndoStep below
    // exists; inside it, their own change would count as a new step.
    if (command == CmdUndo) {
        window.undoHistory().undo(window);
        return;
    }
    if (command == CmdRedo) {
        window.undoHistory().redo(window);
        return;
    }
    // What a command changes of the state is one step of the history and, unless Open or
    // Save settled it, a change not yet saved.
    const UndoStep step(window);
    switch (command) {
    case CmdTrace:
        toggleTrace(window);
        break;
    case CmdRedraw:
        window.redraw();
        break;
    case CmdZoom:
        // Zoom goes through afterZoom because marked functions must be traced again for the new
        // view; the axes dialog needs a redraw only.
        if (dialogs.zoomDialog(window)) afterZoom(window);
        break;
    case CmdAxes:
        if (dialogs.axesDialog(window)) window.redraw();
        break;
    case CmdDeleteCurve:
        deleteCurveUnderCursor(window);
        break;
    case CmdDeleteFunctionCurves:
        deleteCurvesOfCurrent(window);
        break;
    case CmdOpen:
        openFile(window);
        break;
    case CmdSaveAs:
        saveFile(window);
        break;
    case CmdSave:
        saveCurrentFile(window);
        break;
    case CmdMerge:
        mergeFile(window);
        break;
    case CmdSaveBitmap:
        saveAsBitmap(window);
        break;
    case CmdDefine:
        dialogs.functionsDialog(window);
        break;
    case CmdSavePng:
        // The size dialog is handed over as a callback, so that savePngFile can ask after the file
        // name, or not at all when exact pixels are on.
        savePngFile(window, [&](ImageSize& size) { return dialogs.pngSize(window, size); });
        break;
    case CmdExportSvg:
        exportSvgFile(window);
        break;
    case CmdExportCsv:
        exportCurveCsv(window);
        break;
    case CmdTimePlot:
        showTimePlot(window);
        break;
    case CmdScaleLabels:
        toggleShown(window, window.scaleLabelsShown);
        break;
    case CmdFamily:
        askFamily(window);
        break;
    case CmdLimitCurves:
        drawLimitCurves(window);
        break;
    case CmdOverview:
        drawOverviewCommand(window);
        break;
    case CmdSearchLevel:
        askLevel(window);
        break;
    case CmdCrossing:
        // No search runs yet: onClick turns the click mode into a curve command at the next
        // accepted click.
        setClickMode(window, SearchCrossing);
        break;
    case CmdInflection:
        setClickMode(window, SearchInflection);
        break;
    case CmdDirectionField:
        toggleDirectionField(window);
        break;
    case CmdNullclines:
        drawNullclinesOfCurrent(window);
        break;
    case CmdExactPixels:
        toggleShown(window, window.exactPixels);
        break;
    case CmdLegend:
        toggleShown(window, window.legendShown);
        break;
    case CmdClassicSyntax:
        window.formulaReading =
            window.formulaReading == Reading::Classic ? Reading::Standard : Reading::Classic;
        window.host().panelChanged();
        break;
    default:
        break;
    }
}

void afterZoom(PlotWindow& window) {
    {
        LongWork work(window, text::RetracingWork, nullptr);
        TraceContext context = window.traceContext();
        // Both loops below use this one test, so the total and the running index cannot disagree.
        const auto retraced = [&](int i) {
            return window.functions[i].recomputeOnZoom && window.functions[i].nature == Function;
        };
        int count = 0;
        for (int i = 1; i < window.functions.count(); ++i)
            if (retraced(i)) ++count;
        int index = 0;
        // Entry 0 is passed over. A stop is noticed between functions, and those not yet reached
        // keep the curves they had.
        for (int i = 1; i < window.functions.count() && !work.stopped(); ++i) {
            if (!retraced(i)) continue;
            FunctionDef& function = window.functions[i];
            // The curve trace mode points at is replaced: "Delete curve under cursor" must not
            // take another one by its old index.
            window.highlight.forgetIfOn(function);
            // If only entries 2 and 5 qualify, count is 2 and follow receives index 0, then 1.
            work.follow(function, index++, count);
            traceExplicit(context, function);
        }
    }
    // The inner block has ended the LongWork by now. The redraw also follows a stopped run, since
    // some curves may already be replaced.
    window.redraw();
}

} // namespace drovan
