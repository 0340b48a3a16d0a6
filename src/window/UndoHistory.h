// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "functions/FunctionDef.h"
#include "view/PlotView.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace drovan {

class PlotWindow;

/// What a step of the history gives back: what a function file holds (the view's zoom and
/// axes parameters and colours, every function with its curves) and the selected function.
/// Its functions are never changed once taken, so that steps share those that did not change;
/// their curves are the window's own records, shared and never copied.
struct WindowSnapshot {
    PlotView view;
    std::vector<std::shared_ptr<const FunctionDef>> functions;
    int current = 0;
};

/// Undo and redo of the user's changes to the state. A change runs between begin and end
/// (UndoStep, nested ones count as the outermost); begin takes a snapshot, end keeps it as a
/// step when the state differs from it, and forgets what could be redone. That difference is
/// also the window's change not yet saved (UnsavedChanges), unless Open or Save settled the
/// state meanwhile; an undo and a redo are changes too. Undo puts the
/// snapshot back and keeps the state it replaced for redo, so an undo and a redo give the
/// state bit for bit. At most MaxSteps steps are kept; older steps also go while the points
/// that only the history holds (records no longer in the window) are more than a quarter of
/// the point budget, the newest step excepted.
class UndoHistory {
  public:
    static constexpr std::size_t MaxSteps = 100;

    void begin(const PlotWindow& window);
    void end(PlotWindow& window);
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    /// Each returns false, changing nothing, when there is no step.
    bool undo(PlotWindow& window);
    bool redo(PlotWindow& window);
    std::size_t undoSteps() const { return m_undo.size(); }
    /// The points of the records that the history holds and the window does not.
    std::size_t heldPoints(const PlotWindow& window) const;
    /// The most points heldPoints may reach before older steps go.
    static std::size_t pointBound(const PlotWindow& window);

  private:
    void keepWithinBounds(const PlotWindow& window);
    /// Puts the newest snapshot of `from` into the window and the state it replaced on `to`.
    bool travel(PlotWindow& window, std::deque<WindowSnapshot>& from, std::deque<WindowSnapshot>& to);

    std::deque<WindowSnapshot> m_undo;
    std::deque<WindowSnapshot> m_redo;
    std::optional<WindowSnapshot> m_pending;
    int m_depth = 0;
    std::uint64_t m_changesAtBegin = 0;
    std::uint64_t m_settlementsAtBegin = 0;
};

/// A change of the state the user makes, from construction to destruction (every command,
/// click and navigation gesture, every button of the Functions dialog): one step of the
/// window's history, and a change not yet saved, when the state changed.
class UndoStep {
  public:
    explicit UndoStep(PlotWindow& window);
    ~UndoStep();
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

  private:
    PlotWindow& m_window;
};

} // namespace drovan
