// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Colour.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace drovan {

class PlotWindow;

/// Whether the state differs from the function file it was last opened from or saved to.
/// Every change of what a file holds (functions, their settings and curves, the view and its
/// colours) counts one; Open and Save remember the count they left.
class UnsavedChanges {
  public:
    void note() { ++m_count; }
    /// Open or Save has just made the state that of this file.
    void markSaved(std::string file) {
        m_saved = m_count;
        m_file = std::move(file);
        ++m_settlements;
    }
    bool any() const { return m_count != m_saved; }
    /// Grows with every change: something that keeps a copy of the state can tell whether it
    /// is still current.
    std::uint64_t count() const { return m_count; }
    /// How many times Open or Save settled the state.
    std::uint64_t settlements() const { return m_settlements; }
    /// The file last opened or saved; empty before either.
    const std::string& file() const { return m_file; }

  private:
    std::uint64_t m_count = 0;
    std::uint64_t m_saved = 0;
    std::uint64_t m_settlements = 0;
    std::string m_file;
};

/// Notes a change of the window when, at the end of its life, the view (zoom and axes
/// parameters, colours), the number of functions or their stored curves differ from what they
/// were at its start, unless Open or Save settled the state meanwhile. Around every command, click
/// and navigation gesture, which may change them.
class ChangeWatch {
  public:
    explicit ChangeWatch(PlotWindow& window);
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    /// What a function file holds of the view and of the number and the curves of the functions,
    /// in a form that tells two states apart.
    struct Snapshot {
        std::array<long double, 8> view{};
        Brush background;
        Pen axesPen;
        int functions = 0;
        std::size_t curves = 0;
        std::size_t points = 0;
        std::uint64_t serials = 0;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };
    static Snapshot of(const PlotWindow& window);

  private:
    PlotWindow& m_window;
    Snapshot m_start;
    std::uint64_t m_settlements;
};

} // namespace drovan
