// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves/CurveRecord.h"
#include "functions/FunctionDef.h"
#include "platform/DrawingSurface.h"
#include "tracers/BranchTrail.h"
#include "tracers/FamilyCurveIndex.h"
#include "tracers/TraceContext.h"
#include "tracers/TracerFramework.h"
#include "tracers/TrailIndex.h"
#include "view/CurvePixels.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

namespace drovan {

/// How a branch of a point tracing ended: the branch alone (the next one, if any, is still
/// traced) or the whole tracing (nothing at the start, a set-up that failed).
enum class BranchEnd { Branch, Tracing };

/// The branches of a point tracing, in the order they are traced.
enum Branch : std::uint8_t {
    /// Prepended to the curve, with negative params.
    BackwardBranch = 0,
    /// Appended, with positive params.
    ForwardBranch = 1,
    /// No further branch.
    NoBranch = 2,
};

/// Whether a tracer takes part in the family mode of an overview (`checkFamilyCurves`).
enum class FamilyMode {
    /// While `checkFamilyCurves` is 1: nothing drawn while tracing, the countdown to the
    /// family curves, the curve dropped or drawn at the end.
    Obeyed,
    /// Always drawn while tracing, no countdown, the curve kept; the flag is not looked at.
    Ignored,
};

/// Whether the segment to the point that ends a branch near the curve already drawn
/// (`stopNearDrawn`) is drawn in family mode too.
enum class NearDrawnSegment { Always, OutsideFamilyMode };

/// How a point tracing starts and what it obeys, whatever its tracer. A click takes the
/// defaults with `polarCells` chosen by the formula; families, searches, crossings and
/// overviews set what they need.
struct PointTraceOptions {
    /// Level curves: the level followed; UndefinedValue takes the value of f at the start
    /// point. A given level needs a start point close to its curve (a Newton correction
    /// shorter than half a step), or each branch ends at its first step.
    long double level = UndefinedValue;
    /// Level curves and gradient lines: set cellR and cellA before each evaluation (f uses r
    /// or a).
    bool polarCells = false;
    /// Whether the family mode of an overview (checkFamilyCurves) is obeyed.
    FamilyMode family = FamilyMode::Obeyed;
    /// Trace one branch only, whose first move has a non-negative normalised scalar product
    /// with this direction; (0, 0) traces both branches.
    long double startDirectionX = 0;
    long double startDirectionY = 0;
    /// Scan bounds the caller sets (a family's, the limit curves'), kept except where the
    /// function's interval sets an end; without them, the view's.
    std::optional<ScanBounds> bounds;

    bool hasStartDirection() const { return startDirectionX != 0 || startDirectionY != 0; }
};

/// The rules on which point tracings differ; the defaults are those of the
/// differential-equation tracers.
struct PointTracingRules {
    FamilyMode family = FamilyMode::Obeyed;
    NearDrawnSegment nearDrawnSegment = NearDrawnSegment::Always;
    /// The forward branch alone (a start direction is set), else the backward one first.
    bool oneBranch = false;
};

/// What the branches of one point-initiated tracing share: the new curve at the end of the
/// function's curves, the start point (x0, y0), the branch counter, the family countdown d,
/// storing and drawing each point, the checks after every step and the end of the tracing.
///
/// A tracer calls `begin` (or `createCurve` and later `storeStart`), then for each branch
/// `startBranch` and, after every step that moved (cellX, cellY), `afterStep`; `runBranches`
/// drives the branches and calls `finish`.
class PointTracing {
  public:
    PointTracing(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                 long double y0, PointTracingRules rules = {});

    /// The branch being traced, or NoBranch when none is left.
    Branch branch = BackwardBranch;
    /// The family countdown: the normalised distance the curve can still travel before it
    /// could reach a family curve; 0 at the start of each branch.
    long double d = 0;
    /// Whether a point back near the start point ends the tracing (`stopNearStart`); set at
    /// the start of each branch. A tracer clears it while its branch cannot yet have left
    /// the start point's neighbourhood, such as an orbit smaller than the step.
    bool nearStartArmed = true;

    TraceContext& context() { return m_context; }
    FunctionDef& function() { return m_function; }
    long double x0() const { return m_x0; }
    long double y0() const { return m_y0; }
    /// The function's step s₀.
    long double step() const { return m_s0; }
    /// The new curve; null before `createCurve` and after `finish` dropped it.
    const CurveRecord* curve() const { return m_curve; }
    /// The point stored last on the current branch (the start point before its first step);
    /// the curve must exist.
    CurvePoint lastPoint() const { return branch == BackwardBranch ? m_curve->head() : m_curve->last(); }
    /// Whether the family mode is in force for this tracing.
    bool familyMode() const;

    /// Appends an empty curve to the function's curves and selects the function's pen into
    /// the surface; false when there was no memory for it. The curve may then hold the points
    /// the picture has room for under its point budget.
    bool createCurve();
    /// Stores the start point with param 0 and chooses the first branch: the forward one
    /// alone when a start direction is set, else the backward one first. False when there
    /// was no memory for the point.
    bool storeStart();
    /// `createCurve`, then `storeStart`; false when there was no memory (no curve is left
    /// behind then).
    bool begin();

    /// Puts the start point in (cellX, cellY), sets d = 0, arms the near-start test and moves
    /// the pen to the start point.
    void startBranch();

    /// The default beep.
    void beep();

    /// Stores (x, y) at the end of the current branch: prepended with param −arc on the
    /// backward branch, appended with +arc on the forward one. The branch number decides,
    /// not the direction of travel. Nothing is drawn. The point joins the branch's trail.
    void store(long double x, long double y, long double arc);

    /// The checks after a step that reached (cellX, cellY) with the curvilinear abscissa arc:
    /// stores the point, draws the segment to it (outside family mode) and tells whether the
    /// branch goes on. It ends at a point not finite or not moved (not stored), near the
    /// curve already drawn (`stopNearDrawn`), near a family curve, back near the start point
    /// (`stopNearStart`, which also cancels the next branch), at a right-button press
    /// (`stopOnRightButton`), when the branch has settled onto a closed path it has already
    /// traced (`BranchTrail`; the other branch is still traced; not looked for under
    /// `stopNearDrawn`, which ends such a branch sooner), when the branch holds `maxTracedPoints` points with
    /// the start point (the other branch is still traced), when the picture holds its point budget (no
    /// further branch either), and outside the scan bounds.
    bool afterStep(long double arc);

    /// Ends the tracing for want of room, the budget's or the memory's: no further branch,
    /// and the message at the end (once per command).
    void runOutOfRoom(NoRoom why);
    /// Whether the tracing ended at the point budget or for want of memory.
    bool outOfRoom() const { return m_noRoom.has_value(); }
    /// Whether a request to stop the whole operation ended it (no further branch).
    bool stopped() const { return m_stopped; }

    /// The end of the tracing: the curve into the back buffer; in family mode also on the
    /// surface, or dropped from the function's curves when the last branch ended near a
    /// family curve or before its first countdown. Then, when the tracing ran out of room,
    /// the message that says so.
    void finish();

  private:
    // Whether (x, y) lies within half a step of a point of the curve stored so far.
    bool nearDrawn(long double x, long double y) {
        if (m_drawn) return m_drawn->near(x, y);
        m_context.state.drawnPointsExamined += m_curve->size();
        return nearOwnCurve(m_context.view, *m_curve, x, y, m_s0 / 2);
    }
    // The pixel of a point stored.
    struct Pixel {
        std::int32_t x, y;
    };
    // Steps drawn on a surface of pixels at once.
    static constexpr std::size_t PendingSteps = 64;

    bool checkStep(long double arc);
    Pixel pixelOf(long double x, long double y) const;
    void keepPixel(const Pixel& pixel, std::vector<Pixel>& pixels);
    void storeAt(long double x, long double y, long double arc, const Pixel& pixel);
    // Whether (x, y) is the point stored last on the current branch.
    bool isLastPoint(long double x, long double y) const {
        const CurvePoint last = lastPoint();
        return x == last.x && y == last.y;
    }
    // Whether the pixel lies strictly inside the pixels of the scan bounds: the point is then
    // inside them, screenX rising and screenY falling with their coordinates.
    bool insideByPixels(const Pixel& p) const {
        return p.x > m_boundPixels.left && p.x < m_boundPixels.right && p.y > m_boundPixels.top &&
               p.y < m_boundPixels.bottom;
    }
    void finishCurve();
    void drawToStored(long double x, long double y);
    void drawPending();
    void setBoundPixels();
    void drawStored(DrawingSurface& surface) const;
    void show();

    TraceContext& m_context;
    FunctionDef& m_function;
    DrawingSurface& m_surface;
    bool m_stopped = false;
    CurveRecord* m_curve = nullptr;
    const long double m_x0;
    const long double m_y0;
    const long double m_s0;
    const NearStartTest m_nearStart;
    const PointTracingRules m_rules;
    // The size of the curve when the current branch started.
    std::size_t m_branchStartSize = 0;
    // The points the curve may hold under the point budget of the picture.
    std::size_t m_room = 0;
    std::optional<NoRoom> m_noRoom;
    // The points of the curve by cells, while `stopNearDrawn` asks for the test near them:
    // a look at nine cells instead of every point at every step.
    std::optional<TrailIndex> m_drawn;
    // The current branch's points, watched for a return onto them.
    BranchTrail m_trail;
    const bool m_watchTrail;
    TrailReturn m_return = TrailReturn::None;
    // The pixel of the point stored last on the current branch, the one a step must move
    // from.
    Pixel m_lastPixel{0, 0};
    // The pixels of the scan bounds, set when a branch starts; none lies inside them when
    // the view's transform does not rise (or fall) with the coordinates.
    struct {
        std::int32_t left = 0, right = 0, top = 0, bottom = 0;
    } m_boundPixels;
    const CurvePixels m_pixels;
    // The pixels of the points stored, in the order of the curve: those of the backward
    // branch as they were reached (the curve holds them the other way round), then those of
    // the start point and the forward branch. The finished curve is drawn from them without
    // mapping its points again; when there was no memory for them, from its points.
    std::vector<Pixel> m_frontPixels;
    std::vector<Pixel> m_backPixels;
    bool m_pixelsKept = true;
    // A smooth surface takes each step as it comes, with its place to a fraction of a pixel;
    // a surface of pixels takes them PendingSteps at a time, and is shown after each batch.
    const bool m_smooth;
    PathStep m_pending[PendingSteps];
    std::size_t m_pendingCount = 0;
};

// Stored and checked at every step: inline, so that the step loops of the tracers keep them
// at hand.
inline bool PointTracing::familyMode() const {
    return m_rules.family == FamilyMode::Obeyed && m_context.state.checkFamilyCurves;
}

inline PointTracing::Pixel PointTracing::pixelOf(long double x, long double y) const {
    // Made whole before it is stored: two halves written and the whole read back at once
    // would wait for the writes.
    std::int32_t px = 0;
    std::int32_t py = 0;
    m_pixels.x(x, px);
    m_pixels.y(y, py);
    return {px, py};
}

[[gnu::always_inline]] inline void PointTracing::keepPixel(const Pixel& pixel, std::vector<Pixel>& pixels) {
    m_lastPixel = pixel;
    if (!m_pixelsKept) return;
    try {
        pixels.push_back(pixel);
    } catch (const std::bad_alloc&) {
        // The curve is drawn from its points then; the tracing goes on as it would have.
        m_pixelsKept = false;
        m_frontPixels = {};
        m_backPixels = {};
    }
}

[[gnu::always_inline]] inline void PointTracing::storeAt(long double x, long double y, long double arc,
                                                         const Pixel& pixel) {
    if (branch == BackwardBranch)
        m_curve->prependPoint(x, y, -arc);
    else
        m_curve->appendPoint(x, y, arc);
    keepPixel(pixel, branch == BackwardBranch ? m_frontPixels : m_backPixels);
    if (m_drawn) m_drawn->add(x, y);
    if (m_watchTrail) m_return = m_trail.add(x, y);
}

inline void PointTracing::store(long double x, long double y, long double arc) {
    storeAt(x, y, arc, pixelOf(x, y));
}

inline bool PointTracing::afterStep(long double arc) {
    if (checkStep(arc)) return true;
    // The branch ends with all it drew on the surface.
    drawPending();
    return false;
}

inline bool PointTracing::checkStep(long double arc) {
    const long double x = m_context.cells.cellX;
    const long double y = m_context.cells.cellY;
    // A step can overflow or stall only for absurd slopes or a view finer than the
    // precision of its centre; such a point is not stored and the branch cannot go on.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(arc)) return false;
    const Pixel pixel = pixelOf(x, y);
    // Not moved: only a point on the pixel of the last one can be that point.
    if (pixel.x == m_lastPixel.x && pixel.y == m_lastPixel.y && isLastPoint(x, y)) return false;
    if (m_curve->size() >= m_room) {
        runOutOfRoom(NoRoom::Budget);
        return false;
    }

    const FunctionDef& f = m_function;
    const PlotView& view = m_context.view;
    TracerState& state = m_context.state;
    const bool family = familyMode();
    if (f.stopNearDrawn && nearDrawn(x, y)) {
        storeAt(x, y, arc, pixel);
        if (m_rules.nearDrawnSegment == NearDrawnSegment::Always || !family) drawToStored(x, y);
        return false;
    }
    storeAt(x, y, arc, pixel);
    if (!family) {
        drawToStored(x, y);
    } else {
        d = d - m_s0;
        if (d <= 0) {
            d = familyCurvesDistance(view, state, x, y, 1.5L * m_s0);
            if (d == 0) return false;
        }
    }
    if (!f.stopNearDrawn && f.stopNearStart && nearStartArmed && m_nearStart(x, y, pixel.x, pixel.y)) {
        branch = NoBranch;
        return false;
    }
    // Found before the polls, while the point is at hand (after a call it would be loaded
    // again, with the bounds); the polls change neither.
    const bool outside = !insideByPixels(pixel) && outsideScanBounds(state, x, y);
    if (f.stopOnRightButton && m_context.services.pollRightButton()) {
        m_context.services.setCursor(CursorShape::Hourglass);
        return false;
    }
    if (m_context.services.pollStop()) {
        m_stopped = true;
        return false;
    }
    // It would go round for ever; the other branch is still traced, unless the branch came
    // back to its start point, which a closed orbit does, as the near-start test would
    // have found a little later.
    if (m_return != TrailReturn::None) {
        if (m_return == TrailReturn::Closed && !f.stopNearDrawn && f.stopNearStart && nearStartArmed)
            branch = NoBranch;
        return false;
    }
    // The branch is full; the other branch has its own allowance.
    if (m_curve->size() - m_branchStartSize + 1 >= state.maxTracedPoints) return false;
    return !outside;
}

// The segment to (x, y), the point stored last. Its pixel is screenX and screenY of the
// point, and the point is finite: the step lineToWorld would take.
inline void PointTracing::drawToStored(long double x, long double y) {
    if (m_smooth) {
        m_context.view.lineToWorld(m_surface, x, y);
        show();
        return;
    }
    m_pending[m_pendingCount++] = {m_lastPixel.x, m_lastPixel.y,
                                   m_lastPixel.x > PANEL_WIDTH && m_lastPixel.y > STATUS_HEIGHT};
    if (m_pendingCount == PendingSteps) drawPending();
}

inline void PointTracing::show() {
    if (m_context.showWindow) m_context.showWindow();
}

/// Runs the branches of a started tracing, each by `equation.runBranch(tracing)` returning a
/// `BranchEnd`, until branch 2 (or, in family mode, a branch that ended with d ≤ 0), then
/// `finish`. A point that finds no memory ends the tracing there, keeping what was stored.
template <typename Equation> void runBranches(PointTracing& tracing, Equation& equation) {
    try {
        while (tracing.branch != NoBranch) {
            if (equation.runBranch(tracing) == BranchEnd::Tracing || tracing.stopped()) break;
            if (tracing.familyMode() && tracing.d <= 0) break;
            tracing.branch = tracing.branch == BackwardBranch ? ForwardBranch : NoBranch;
        }
    } catch (const std::bad_alloc&) {
        tracing.runOutOfRoom(NoRoom::Memory);
    }
    tracing.finish();
}

} // namespace drovan
