// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace drovan {

/// Whether the state differs from the function file it was last opened from or saved to.
/// Every change of what a file holds (functions, their settings and curves, the view and its
/// colours) counts one; Open and Save remember the count they left. The changes made through
/// commands, clicks and navigation gestures are found by their UndoStep, which compares the
/// state with the one before.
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

} // namespace drovan
