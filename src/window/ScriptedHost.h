// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/image/ImageSurface.h"
#include "window/WindowHost.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace drovan {

class PlotWindow;

/// A window host without a display: the window's picture is an image of its own, repainted
/// at once on every request, so that tests and drovan-cli see what a user would see.
class ScriptedHost final : public WindowHost {
  public:
    /// Called whenever the panel or menu state changed.
    std::function<void()> onPanelChanged;
    int repaints = 0;
    /// How many times what was drawn on the window was shown (flushWindow).
    int flushes = 0;
    /// Whether a long operation shows itself now, and how many did.
    bool workShown = false;
    int worksShown = 0;
    int dialogCloses = 0;
    /// The names fileUsed was told, oldest first.
    std::vector<std::string> filesUsed;

    void attach(const PlotWindow* window) { m_window = window; }
    ImageSurface& window() { return m_image; }

    void repaint() override;
    DrawingSurface& windowSurface() override { return m_image; }
    void flushWindow() override { ++flushes; }
    void panelChanged() override {
        if (onPanelChanged) onPanelChanged();
    }
    void closeFunctionsDialog() override { ++dialogCloses; }
    void fileUsed(const std::string& path) override { filesUsed.push_back(path); }
    /// The state of the last time plot opened, and how many were.
    std::optional<FunctionFileContents> timePlot;
    int timePlots = 0;
    void openTimePlot(FunctionFileContents contents) override {
        timePlot = std::move(contents);
        ++timePlots;
    }
    void workRunning(bool running) override {
        workShown = running;
        if (running) ++worksShown;
    }

  private:
    const PlotWindow* m_window = nullptr;
    ImageSurface m_image;
};

} // namespace drovan
