// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ForwardingServices.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace drovan {

class PlotWindow;
struct FunctionDef;

/// A long operation of the window (a tracing, a search, a family, an overview, the re-tracing
/// after a zoom), from construction to destruction. The tracers reach the user services
/// through it (PlotWindow::traceContext), and each of their polls may show the work: at most
/// once every ShowInterval milliseconds of the window's clock the status line says what runs,
/// how many points the function holds and, where it is known, how far the work is; the new
/// pieces of a followed explicit function are drawn on the window; and the window is shown.
/// The host shows its Stop button from the first time on. A request to stop (Esc, Stop)
/// holds for the rest of the operation: every later poll says so, so that families and
/// overviews start no further curve. When an operation runs already, another one only
/// passes its calls on to it.
class LongWork final : public ForwardingServices {
  public:
    static constexpr std::int64_t ShowInterval = 50;
    /// The clock is read once every this many polls.
    static constexpr int PollsPerClockRead = 16;

    /// `what` names the operation in the status line ("Drawing", "Family of"); `function` is
    /// the one whose points it counts, or null.
    LongWork(PlotWindow& window, std::string what, const FunctionDef* function);
    ~LongWork() override;
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    /// An explicit function is being traced, function `index` of `count`: its pieces are drawn
    /// on the window as they grow (explicit tracers draw nothing themselves).
    void follow(const FunctionDef& function, int index, int count);
    /// Whether a request to stop ended the operation.
    bool stopped() const;
    /// How many times the work was shown so far.
    int shows() const { return m_shows; }

    bool pollRightButton() override;
    bool pollStop() override;

  private:
    struct DrawnCurve {
        std::uint64_t serial = 0;
        std::size_t size = 0;
        long double headX = 0;
        long double headY = 0;
    };

    void showIfDue();
    void show();
    std::string progressText() const;
    /// The fraction of the work done, or a negative value when it is not known.
    long double fractionDone() const;
    void drawFollowedCurves();

    PlotWindow& m_window;
    LongWork* m_outer;
    std::string m_what;
    const FunctionDef* m_function;
    const FunctionDef* m_followed = nullptr;
    int m_index = 0;
    int m_count = 1;
    bool m_drawnWhole = false;
    std::vector<DrawnCurve> m_drawn;
    std::int64_t m_lastShown;
    int m_pollsUnread = 0;
    bool m_stopped = false;
    bool m_shownOnce = false;
    int m_shows = 0;
    std::string m_statusBefore;
    std::string m_progress;
};

} // namespace drovan
