// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/UnsavedChanges.h"

#include "window/PlotWindow.h"

namespace drovan {

// Detects whether a window's state changed during a guard's lifetime by comparing two small
// snapshots, made of the view's numbers and colours and of counts and sums over the curves, so no
// curve is copied.
ChangeWatch::Snapshot ChangeWatch::of(const PlotWindow& window) {
    const PlotView& view = window.view;
    Snapshot snapshot;
    snapshot.view = {view.amplitudeX, view.amplitudeY, view.centreX, view.centreY,
                     view.axesX,      view.axesY,      view.scaleX,  view.scaleY};
    snapshot.background = view.backgroundBrush;
    snapshot.axesPen = view.axesPen;
    snapshot.functions = window.functions.count();
    // A curve's serial and size tell its points apart: any curve stored, removed or grown
    // changes the sums.
    for (const auto& function : window.functions)
        for (const auto& curve : function->curves) {
            ++snapshot.curves;
            snapshot.points += curve->size();
            snapshot.serials += curve->serial();
        }
    return snapshot;
}

ChangeWatch::ChangeWatch(PlotWindow& window)
    : m_window(window), m_start(of(window)), m_settlements(window.changes().settlements()) {}

ChangeWatch::~ChangeWatch() {
    // An Open or Save in between raises the settlement count and leaves the state equal to a
    // file's, so a difference found then is not an unsaved change.
    if (m_window.changes().settlements() == m_settlements && !(of(m_window) == m_start))
        m_window.noteChange();
}

} // namespace drovan
