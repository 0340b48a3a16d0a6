// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/PhaseCommands.h"

#include "platform/Translatable.h"
#include "window/PlotWindow.h"

#include "functions/DirectionField.h"
#include "window/CurveRuns.h"

namespace drovan {

namespace {
constexpr const char* NullclinesCaption = DROVAN_TEXT("Draw nullclines");
constexpr const char* NoNullcline = DROVAN_TEXT("No nullcline found in this view");
} // namespace

// The flag is flipped before the redraw because redrawPicture reads it through fieldDrawn. With
// the template current the flag still changes, but no field appears until a function is selected.
void toggleDirectionField(PlotWindow& window) {
    window.directionFieldShown = !window.directionFieldShown;
    window.redraw();
    window.host().panelChanged();
}

void drawNullclinesOfCurrent(PlotWindow& window) {
    FunctionDef* function = window.currentFunction();
    if (function == nullptr || window.isTemplate(function)) return;
    const FieldKind kind = functionClassCode(*function);
    if (kind == NoField) return;
    // Declared outside the block so that it outlives the hourglass and the LongWork, which both
    // end before any message box opens.
    NullclineResult result;
    {
        const WaitCursor hourglass(window.services());
        window.setStatus(text::StopHint);
        LongWork work(window, text::NullclinesWork, function);
        // Taken after the LongWork exists: traceContext hands the tracers the running work as
        // their user services, and the window's plain services otherwise.
        TraceContext context = window.traceContext();
        result = runRecorded(window, context, *function, {.command = CurveCommand::Nullclines}).nullclines;
    }
    // Zero pieces from a run that was interrupted or ran out of room does not show that the view
    // has none.
    if (result.pieces == 0 && !result.interrupted && !result.noRoom)
        window.services().messageBox(NullclinesCaption, NoNullcline, MessageIcon::Information,
                                     MessageButtons::Ok);
    window.clickMode = DrawCurve;
    window.setStatus(text::ClickHint);
    // The pieces were drawn as they were traced; the picture shows them as nullclines.
    window.host().repaint();
}

} // namespace drovan
