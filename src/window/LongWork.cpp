// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/LongWork.h"

#include "window/PlotWindow.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

namespace drovan {

namespace {

std::size_t storedPointsOf(const FunctionDef& function) {
    std::size_t points = 0;
    for (const auto& curve : function.curves)
        points += curve->size();
    return points;
}

// Where `value` is between `from` and `to`, from 0 to 1; negative when the range is empty.
long double ratio(long double value, long double from, long double to) {
    if (!(to > from)) return -1;
    return std::clamp((value - from) / (to - from), 0.0L, 1.0L);
}

long double orDefault(long double value, long double fallback) {
    return value == UndefinedValue ? fallback : value;
}

// How far an explicit tracing has scanned its parameter, for the kinds whose range the
// window can tell; negative for the others.
long double scanned(const PlotWindow& window, const FunctionDef& function) {
    const TracerState& state = window.tracer;
    const VariableCells& cells = window.cells;
    switch (function.explicitKind()) {
    case ExplicitKind::RectYofX:
        return ratio(cells.cellX, state.scanMinX, state.scanMaxX);
    case ExplicitKind::RectXofY:
        return ratio(cells.cellY, state.scanMinY, state.scanMaxY);
    case ExplicitKind::RectParametric:
    case ExplicitKind::PolarParametric:
        return ratio(cells.cellT, orDefault(function.intervalFrom, 0),
                     orDefault(function.intervalTo, 2 * std::numbers::pi_v<long double>));
    default:
        return -1;
    }
}

UserServices& servicesUnder(PlotWindow& window) {
    return window.work() ? static_cast<UserServices&>(*window.work()) : window.services();
}

} // namespace

LongWork::LongWork(PlotWindow& window, std::string what, const FunctionDef* function)
    : ForwardingServices(servicesUnder(window)), m_window(window), m_outer(window.work()),
      m_what(std::move(what)), m_function(function), m_lastShown(window.clock().milliseconds()),
      m_statusBefore(window.panel.statusLine) {
    if (!m_outer) window.setWork(this);
}

LongWork::~LongWork() {
    if (m_outer) return;
    m_window.setWork(nullptr);
    if (m_shownOnce) m_window.host().workRunning(false);
    // The status line gets back what it said, unless the operation set a text of its own.
    if (m_shownOnce && m_window.panel.statusLine == m_progress) m_window.setStatus(m_statusBefore);
}

void LongWork::follow(const FunctionDef& function, int index, int count) {
    if (m_outer) {
        m_outer->follow(function, index, count);
        return;
    }
    m_followed = &function;
    m_index = index;
    m_count = std::max(count, 1);
    m_drawnWhole = false;
    m_drawn.clear();
}

bool LongWork::stopped() const {
    return m_outer ? m_outer->stopped() : m_stopped;
}

bool LongWork::pollRightButton() {
    const bool press = target().pollRightButton();
    if (!m_outer) showIfDue();
    return press;
}

bool LongWork::pollStop() {
    if (m_outer) return target().pollStop();
    if (!m_stopped && target().pollStop()) m_stopped = true;
    showIfDue();
    return m_stopped;
}

void LongWork::showIfDue() {
    // Polls come once per point: the clock is read at every PollsPerClockRead-th only.
    if (++m_pollsUnread < PollsPerClockRead) return;
    m_pollsUnread = 0;
    const std::int64_t now = m_window.clock().milliseconds();
    if (now - m_lastShown < ShowInterval) return;
    m_lastShown = now;
    show();
}

void LongWork::show() {
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_window.host().workRunning(true);
    }
    if (m_followed) drawFollowedCurves();
    m_progress = progressText();
    m_window.setStatus(m_progress);
    m_window.host().flushWindow();
    ++m_shows;
}

long double LongWork::fractionDone() const {
    const long double within = m_followed ? scanned(m_window, *m_followed) : -1;
    if (m_count == 1) return within;
    return (static_cast<long double>(m_index) + std::max(within, 0.0L)) / static_cast<long double>(m_count);
}

std::string LongWork::progressText() const {
    std::string line = m_what;
    const FunctionDef* function = m_followed ? m_followed : m_function;
    if (function) line += " " + function->name;
    if (m_count > 1) line += " (" + std::to_string(m_index + 1) + " of " + std::to_string(m_count) + ")";
    if (function) line += ": " + std::to_string(storedPointsOf(*function)) + " points";
    const long double fraction = fractionDone();
    if (fraction >= 0) {
        // Tenths of a percent, so that a tracing at a very small step is seen to move.
        char percent[16];
        std::snprintf(percent, sizeof percent, "%.1f", static_cast<double>(fraction * 100));
        line += std::string(", ") + percent + " %";
    }
    return line + " - " + text::StopKeys;
}

void LongWork::drawFollowedCurves() {
    DrawingSurface& surface = m_window.host().windowSurface();
    const PlotView& view = m_window.view;
    const CurveVector& curves = m_followed->curves;
    // The first time, the picture of the state as it is now (the view may have changed);
    // then only what the followed function added.
    const bool whole = !m_drawnWhole;
    if (whole) {
        m_window.drawPictureOn(surface);
        m_drawnWhole = true;
    }
    surface.setPen(m_followed->pen);
    m_drawn.resize(static_cast<std::size_t>(curves.count()));
    for (int i = 0; i < curves.count(); ++i) {
        const CurveRecord& curve = curves[i];
        DrawnCurve& drawn = m_drawn[static_cast<std::size_t>(i)];
        if (curve.empty()) {
            drawn = {};
            continue;
        }
        if (whole) {
            drawn = {curve.serial(), curve.size(), curve.head().x, curve.head().y};
            continue;
        }
        // A curve that grew at its front (a backward pass) is drawn again whole.
        const CurvePoint head = curve.head();
        const bool grewAtBack = drawn.serial == curve.serial() && drawn.size > 0 &&
                                drawn.size <= curve.size() && head.x == drawn.headX && head.y == drawn.headY;
        const std::size_t from = grewAtBack ? drawn.size - 1 : 0;
        if (from + 1 < curve.size()) {
            const CurvePoint first = curve[from];
            surface.moveTo(view.screenX(first.x), view.screenY(first.y));
            for (std::size_t k = from + 1; k < curve.size(); ++k) {
                const CurvePoint p = curve[k];
                view.lineToWorld(surface, p.x, p.y);
            }
        }
        drawn = {curve.serial(), curve.size(), head.x, head.y};
    }
}

} // namespace drovan
