// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/UndoHistory.h"

#include "window/PlotWindow.h"

#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace drovan {

namespace {

// What a function file keeps of the view; the rest follows the client size.
bool sameViewParameters(const PlotView& a, const PlotView& b) {
    return a.amplitudeX == b.amplitudeX && a.amplitudeY == b.amplitudeY && a.centreX == b.centreX &&
           a.centreY == b.centreY && a.axesX == b.axesX && a.axesY == b.axesY && a.scaleX == b.scaleX &&
           a.scaleY == b.scaleY && a.backgroundBrush == b.backgroundBrush && a.axesPen == b.axesPen;
}

bool sameFunction(const FunctionDef& a, const FunctionDef& b) {
    return a.curves.sameEntries(b.curves) && a.origins == b.origins && sameDefinition(a, b);
}

// The window's state as a snapshot; a function equal to one of `reuse` (found by its name) is
// shared with it instead of copied.
WindowSnapshot capture(const PlotWindow& window, const WindowSnapshot* reuse) {
    std::unordered_map<std::string_view, const std::shared_ptr<const FunctionDef>*> earlier;
    if (reuse)
        for (const auto& function : reuse->functions)
            earlier.emplace(function->name, &function);
    WindowSnapshot snapshot;
    snapshot.view = window.view;
    snapshot.functions.reserve(static_cast<std::size_t>(window.functions.count()));
    for (const auto& function : window.functions) {
        const auto found = earlier.find(function->name);
        if (found != earlier.end() && sameFunction(**found->second, *function))
            snapshot.functions.push_back(*found->second);
        else
            snapshot.functions.push_back(std::make_shared<const FunctionDef>(sharingCurves(*function)));
    }
    snapshot.current = window.functions.indexOf(window.currentFunction());
    snapshot.parameters = window.cells.parameters.settings();
    return snapshot;
}

bool sameState(const WindowSnapshot& snapshot, const PlotWindow& window) {
    if (!sameViewParameters(snapshot.view, window.view) ||
        snapshot.functions.size() != static_cast<std::size_t>(window.functions.count()) ||
        snapshot.parameters != window.cells.parameters.settings())
        return false;
    for (std::size_t i = 0; i < snapshot.functions.size(); ++i)
        if (!sameFunction(*snapshot.functions[i], window.functions[static_cast<int>(i)])) return false;
    return true;
}

// Puts the snapshot's state into the window, as an Open puts a file's: the trace highlight
// and the click mode start afresh, and the Functions dialog, whose list would be stale, closes.
void restore(PlotWindow& window, const WindowSnapshot& snapshot) {
    FunctionList functions;
    for (const auto& function : snapshot.functions)
        functions.append(std::make_unique<FunctionDef>(sharingCurves(*function)));
    window.view = snapshot.view;
    window.cells.parameters.restore(snapshot.parameters);
    if (window.clientWidth > 0 && window.clientHeight > 0)
        window.view.fitToClient(window.clientWidth, window.clientHeight);
    window.replaceFunctions(std::move(functions));
    window.select(window.functions.at(snapshot.current));
    window.host().closeFunctionsDialog();
    window.redraw();
}

void showAvailability(PlotWindow& window, const UndoHistory& history) {
    window.enableCommand(CmdUndo, history.canUndo());
    window.enableCommand(CmdRedo, history.canRedo());
}

} // namespace

void UndoHistory::begin(const PlotWindow& window) {
    if (m_depth++ > 0) return;
    m_changesAtBegin = window.changes().count();
    m_settlementsAtBegin = window.changes().settlements();
    try {
        m_pending = capture(window, m_undo.empty() ? nullptr : &m_undo.back());
    } catch (const std::bad_alloc&) {
        // Without the memory for a snapshot this change cannot be undone; the state is kept.
        m_pending.reset();
    }
}

void UndoHistory::end(PlotWindow& window) {
    if (m_depth == 0 || --m_depth > 0) return;
    std::optional<WindowSnapshot> before = std::move(m_pending);
    m_pending.reset();
    if (!before || sameState(*before, window)) return;
    // A change not yet saved, unless Open or Save made the state that of a file, or the
    // change was noted already.
    const UnsavedChanges& changes = window.changes();
    if (changes.settlements() == m_settlementsAtBegin && changes.count() == m_changesAtBegin)
        window.noteChange();
    try {
        m_undo.push_back(std::move(*before));
    } catch (const std::bad_alloc&) {
        m_undo.clear();
    }
    m_redo.clear();
    keepWithinBounds(window);
    showAvailability(window, *this);
}

bool UndoHistory::undo(PlotWindow& window) {
    return travel(window, m_undo, m_redo);
}

bool UndoHistory::redo(PlotWindow& window) {
    return travel(window, m_redo, m_undo);
}

bool UndoHistory::travel(PlotWindow& window, std::deque<WindowSnapshot>& from,
                         std::deque<WindowSnapshot>& to) {
    if (from.empty() || m_depth > 0) return false;
    WindowSnapshot present = capture(window, &from.back());
    restore(window, from.back());
    from.pop_back();
    to.push_back(std::move(present));
    window.noteChange();
    showAvailability(window, *this);
    return true;
}

std::size_t UndoHistory::pointBound(const PlotWindow& window) {
    return window.tracer.pointBudget / 4;
}

std::size_t UndoHistory::heldPoints(const PlotWindow& window) const {
    std::unordered_set<const CurveRecord*> counted;
    for (const auto& function : window.functions)
        for (const auto& curve : function->curves)
            counted.insert(curve.get());
    std::size_t held = 0;
    const auto add = [&](const WindowSnapshot& snapshot) {
        for (const auto& function : snapshot.functions)
            for (const auto& curve : function->curves)
                if (counted.insert(curve.get()).second) held += curve->size();
    };
    for (const WindowSnapshot& snapshot : m_undo)
        add(snapshot);
    for (const WindowSnapshot& snapshot : m_redo)
        add(snapshot);
    return held;
}

void UndoHistory::keepWithinBounds(const PlotWindow& window) {
    while (m_undo.size() > MaxSteps)
        m_undo.pop_front();
    while (m_undo.size() > 1 && heldPoints(window) > pointBound(window))
        m_undo.pop_front();
}

UndoStep::UndoStep(PlotWindow& window) : m_window(window) {
    window.undoHistory().begin(window);
}

UndoStep::~UndoStep() {
    try {
        m_window.undoHistory().end(m_window);
    } catch (const std::bad_alloc&) {
        // The step is lost; the state stays as the change left it.
    }
}

} // namespace drovan
