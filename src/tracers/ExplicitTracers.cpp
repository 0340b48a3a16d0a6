// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracers/ExplicitTracers.h"

#include "expr/Evaluator.h"
#include "functions/FunctionDef.h"
#include "tracers/PointBudget.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>

namespace drovan {
namespace {

constexpr long double TwoPi = 6.28318530717958648L;
// A polar step that turns the angle by more than this many radians is taken for a jump.
constexpr long double TurnLimit = 31.4L;

// The coarse scan stops when its increment no longer moves the parameter, but a long
// interval at a fine step can still hold 1e14 coarse points with nothing visible (t from 0
// to 1e12 at 0.01). No count is cut short, since any cap would silently shorten a scan the
// user asked for; instead the scan polls the right button every so many coarse points
// without a piece, so such a scan can always be stopped. Pieces poll once per stored point
// themselves; 1024 evaluations between polls keep the poll's cost out of sight while a
// press takes effect within microseconds.
constexpr int CoarsePollInterval = 1024;

inline bool inside(long double v, long double low, long double high) {
    return low < v && v < high;
}

inline bool oppositeSigns(long double m, long double mPrev) {
    return (m < 0 && mPrev > 0) || (m > 0 && mPrev < 0);
}

// The curve jumps between two points when its normalised derivative changes sign by a
// large amount: a pole, an asymptote or a corner.
inline bool breaksBetween(long double m, long double mPrev, long double threshold) {
    return oppositeSigns(m, mPrev) && std::fabs(m - mPrev) >= threshold;
}

inline void storePoint(CurveRecord& record, long double d, long double x, long double y, long double s) {
    if (d < 0)
        record.prependPoint(x, y, s);
    else
        record.appendPoint(x, y, s);
}

// What the coarse scan and the passes share: the parameter p, its value before the last
// increment (the stall test p != stalled, which ends a pass whose increment no longer
// moves the parameter) and the curvilinear abscissa s.
struct Parameter {
    long double p = 0;
    long double stalled = 0;
    long double s = 0;
};

// Kinds 0 (y of x) and 1 (x of y): OfY swaps the roles of the axes.
template <bool OfY> class Graph : public Parameter {
  public:
    Graph(TraceContext& context, const FunctionDef& function)
        : m_expression(function.expression.evaluator()), m_derivative(function.derivative1.evaluator()),
          m_paramCell(OfY ? context.cells.cellY : context.cells.cellX),
          m_valueCell(OfY ? context.cells.cellX : context.cells.cellY),
          m_paramAmplitude(OfY ? context.view.amplitudeY : context.view.amplitudeX),
          m_valueAmplitude(OfY ? context.view.amplitudeX : context.view.amplitudeY),
          m_low((OfY ? context.view.centreX : context.view.centreY) - m_valueAmplitude),
          m_high((OfY ? context.view.centreX : context.view.centreY) + m_valueAmplitude),
          m_threshold(1 / m_paramAmplitude), m_step(function.step) {}

    bool startsAt() {
        evaluateValue();
        return m_value != UndefinedValue && inside(m_value, m_low, m_high);
    }
    void savePiece() { m_start = {p, m_value}; }
    void restorePiece() {
        p = m_start.p;
        m_value = m_start.value;
        m_paramCell = p;
        m_valueCell = m_value;
        s = 0;
        m_m = m_mPrev = 0;
    }
    void startPiece() {
        s = 0;
        m_m = m_mPrev = 0;
    }
    bool passes(bool withinLimit) const {
        return p != stalled && inside(m_value, m_low, m_high) && withinLimit && m_value != UndefinedValue &&
               !breaksBetween(m_m, m_mPrev, m_threshold);
    }
    void store(CurveRecord& record, long double d) const {
        if (OfY)
            storePoint(record, d, m_value, p, s);
        else
            storePoint(record, d, p, m_value, s);
    }
    void advance(long double d) {
        m_mPrev = m_m;
        m_paramCell = p;
        const long double slope = evaluate(m_derivative);
        m_m = slope == UndefinedValue ? 0 : slope / m_valueAmplitude;
        stalled = p;
        const long double delta = m_step / std::sqrt(m_threshold * m_threshold + m_m * m_m);
        p = p + d * delta;
        evaluateValue();
        const long double worldSlope = m_valueAmplitude * m_m;
        s = s + d * (delta * std::sqrt(1 + worldSlope * worldSlope));
    }
    long double backOff() const { return m_paramAmplitude * m_step; }
    long double coarseIncrement() const { return m_paramAmplitude * m_step; }

  private:
    void evaluateValue() {
        m_paramCell = p;
        m_value = evaluate(m_expression);
        m_valueCell = m_value;
    }

    const CompiledExpression& m_expression;
    const CompiledExpression& m_derivative;
    long double& m_paramCell;
    long double& m_valueCell;
    const long double m_paramAmplitude, m_valueAmplitude, m_low, m_high, m_threshold, m_step;
    long double m_value = UndefinedValue;
    long double m_m = 0, m_mPrev = 0;
    struct {
        long double p, value;
    } m_start{};
};

// Kind 2: x and y of t, the pair's first item being x.
class Parametric : public Parameter {
  public:
    Parametric(TraceContext& context, const FunctionDef& function)
        : m_x(function.expression.item(1)), m_y(function.expression.item(2)),
          m_dx(function.derivative1.item(1)), m_dy(function.derivative1.item(2)), m_cells(context.cells),
          m_ax(context.view.amplitudeX), m_ay(context.view.amplitudeY), m_lowX(context.view.centreX - m_ax),
          m_highX(context.view.centreX + m_ax), m_lowY(context.view.centreY - m_ay),
          m_highY(context.view.centreY + m_ay), m_step(function.step) {}

    bool startsAt() {
        m_cells.cellT = p;
        m_yValue = m_cells.cellY = evaluate(m_y);
        if (m_yValue == UndefinedValue || !inside(m_yValue, m_lowY, m_highY)) return false;
        m_xValue = m_cells.cellX = evaluate(m_x);
        return m_xValue != UndefinedValue && inside(m_xValue, m_lowX, m_highX);
    }
    void savePiece() { m_start = {p, m_xValue, m_yValue}; }
    void restorePiece() {
        p = m_cells.cellT = m_start.t;
        m_xValue = m_cells.cellX = m_start.x;
        m_yValue = m_cells.cellY = m_start.y;
        startPiece();
    }
    void startPiece() {
        s = 0;
        m_u = m_uPrev = m_v = m_vPrev = 0;
    }
    bool passes(bool withinLimit) const {
        return p != stalled && inside(m_yValue, m_lowY, m_highY) && inside(m_xValue, m_lowX, m_highX) &&
               withinLimit && m_yValue != UndefinedValue && m_xValue != UndefinedValue &&
               !breaksBetween(m_u, m_uPrev, 1) && !breaksBetween(m_v, m_vPrev, 1);
    }
    void store(CurveRecord& record, long double d) const { storePoint(record, d, m_xValue, m_yValue, s); }
    void advance(long double d) {
        m_uPrev = m_u;
        m_vPrev = m_v;
        m_cells.cellT = p;
        const long double dx = evaluate(m_dx);
        const long double dy = evaluate(m_dy);
        m_u = dx == UndefinedValue ? 0 : dx / m_ax;
        m_v = dy == UndefinedValue ? 0 : dy / m_ay;
        stalled = p;
        const long double delta = m_u == 0 && m_v == 0 ? m_step : m_step / std::sqrt(m_u * m_u + m_v * m_v);
        p = p + d * delta;
        m_cells.cellT = p;
        m_yValue = m_cells.cellY = evaluate(m_y);
        m_xValue = m_cells.cellX = evaluate(m_x);
        const long double wx = m_ax * m_u;
        const long double wy = m_ay * m_v;
        s = s + d * (std::sqrt(wx * wx + wy * wy) * delta);
    }
    long double backOff() const { return m_step; }
    long double coarseIncrement() const { return m_step; }

  private:
    const CompiledExpression &m_x, &m_y, &m_dx, &m_dy;
    VariableCells& m_cells;
    const long double m_ax, m_ay, m_lowX, m_highX, m_lowY, m_highY, m_step;
    long double m_xValue = UndefinedValue, m_yValue = UndefinedValue;
    long double m_u = 0, m_uPrev = 0, m_v = 0, m_vPrev = 0;
    struct {
        long double t, x, y;
    } m_start{};
};

// The view's amplitudes seen along the angle a: h (of the radial direction, used to
// normalise derivatives of r) and q (of the tangential one, squared).
struct Polar {
    long double ax, ay;
    long double hSquareOf(long double c, long double sn) const {
        const long double hx = ax * c;
        const long double hy = ay * sn;
        return hx * hx + hy * hy;
    }
    long double hOf(long double c, long double sn) const { return std::sqrt(hSquareOf(c, sn)); }
    long double qOf(long double c, long double sn) const {
        const long double qx = ax * sn;
        const long double qy = ay * c;
        return qx * qx + qy * qy;
    }
};

// Kind 3: r of a.
class PolarOfA : public Parameter {
  public:
    PolarOfA(TraceContext& context, const FunctionDef& function, long double radius)
        : m_expression(function.expression.evaluator()), m_derivative(function.derivative1.evaluator()),
          m_cells(context.cells), m_polar{context.view.amplitudeX, context.view.amplitudeY}, m_radius(radius),
          m_step(function.step) {}

    bool startsAt() {
        evaluateRadius();
        if (m_r == UndefinedValue || !inside(m_r, -m_radius, m_radius)) return false;
        angleChanged();
        return true;
    }
    void savePiece() { m_start = {p, m_r, m_cos, m_sin}; }
    void restorePiece() {
        p = m_cells.cellA = m_start.a;
        m_r = m_cells.cellR = m_start.r;
        m_cos = m_start.c;
        m_sin = m_start.sn;
        startPiece();
    }
    void startPiece() {
        s = 0;
        m_m = m_mPrev = 0;
    }
    bool passes(bool withinLimit) const {
        return p != stalled && inside(m_r, -m_radius, m_radius) && withinLimit && m_r != UndefinedValue &&
               !breaksBetween(m_m, m_mPrev, 1);
    }
    void store(CurveRecord& record, long double d) const {
        storePoint(record, d, m_r * m_cos, m_r * m_sin, s);
    }
    void advance(long double d) {
        m_mPrev = m_m;
        m_cells.cellA = p;
        const long double slope = evaluate(m_derivative);
        const long double hSquare = m_polar.hSquareOf(m_cos, m_sin);
        m_m = slope == UndefinedValue ? 0 : slope / std::sqrt(hSquare);
        const long double q = m_polar.qOf(m_cos, m_sin);
        stalled = p;
        long double delta = m_r == 0 && m_m == 0 ? m_step : m_step / std::sqrt(m_r * m_r / q + m_m * m_m);
        delta = std::min(delta, m_step);
        p = p + d * delta;
        s = s + d * (delta * std::sqrt(hSquare * (m_m * m_m) + m_r * m_r));
        evaluateRadius();
        angleChanged();
    }
    long double backOff() const {
        if (m_r == UndefinedValue || m_r == 0) return m_step;
        return m_step * std::sqrt(m_polar.qOf(m_cos, m_sin)) / std::fabs(m_r);
    }
    long double coarseIncrement() const { return m_step; }

  private:
    void evaluateRadius() {
        m_cells.cellA = p;
        m_r = m_cells.cellR = evaluate(m_expression);
    }
    void angleChanged() {
        m_cos = std::cos(p);
        m_sin = std::sin(p);
    }

    const CompiledExpression& m_expression;
    const CompiledExpression& m_derivative;
    VariableCells& m_cells;
    const Polar m_polar;
    const long double m_radius, m_step;
    long double m_r = UndefinedValue, m_cos = 1, m_sin = 0;
    long double m_m = 0, m_mPrev = 0;
    struct {
        long double a, r, c, sn;
    } m_start{};
};

// Kind 4: a of r. No visibility test: the scan range of r is the view's radius range.
class PolarOfR : public Parameter {
  public:
    PolarOfR(TraceContext& context, const FunctionDef& function)
        : m_expression(function.expression.evaluator()), m_derivative(function.derivative1.evaluator()),
          m_cells(context.cells), m_polar{context.view.amplitudeX, context.view.amplitudeY},
          m_step(function.step),
          m_blindIncrement(function.step * std::sqrt(context.view.amplitudeX * context.view.amplitudeY)),
          m_h(std::sqrt(context.view.amplitudeX * context.view.amplitudeY)) {}

    bool startsAt() {
        evaluateAngle();
        return m_a != UndefinedValue;
    }
    // cos a, sin a and h are recomputed by the checks before anything reads them; h keeps
    // the value computed last, which sets the back-off and the coarse increment.
    void savePiece() { m_start = {p, m_a}; }
    void restorePiece() {
        p = m_cells.cellR = m_start.r;
        m_a = m_cells.cellA = m_start.a;
        startPiece();
    }
    void startPiece() {
        s = 0;
        m_m = m_mPrev = 0;
    }
    bool passes(bool withinLimit) {
        if (p == stalled || !withinLimit || m_m == UndefinedValue || m_a == UndefinedValue) return false;
        m_cos = std::cos(m_a);
        m_sin = std::sin(m_a);
        m_h = m_polar.hOf(m_cos, m_sin);
        if (!(std::fabs(m_h * m_m * m_step) < TurnLimit)) return false;
        return !(oppositeSigns(m_m, m_mPrev) && std::fabs((m_m - m_mPrev) * m_h) >= 1);
    }
    void store(CurveRecord& record, long double d) const { storePoint(record, d, p * m_cos, p * m_sin, s); }
    void advance(long double d) {
        m_mPrev = m_m;
        m_cells.cellR = p;
        m_m = evaluate(m_derivative);
        stalled = p;
        long double delta = 0;
        long double arc = 0;
        if (m_m != UndefinedValue) {
            const long double q = m_polar.qOf(m_cos, m_sin);
            delta = m_step / std::sqrt(p * p * (m_m * m_m) / q + 1 / (m_h * m_h));
            const long double turn = p * m_m;
            arc = delta * std::sqrt(1 + turn * turn);
        }
        s = s + d * arc;
        p = p + d * delta;
        evaluateAngle();
    }
    long double backOff() const { return m_step * m_h; }
    long double coarseIncrement() const { return m_a == UndefinedValue ? m_blindIncrement : m_step * m_h; }

  private:
    void evaluateAngle() {
        m_cells.cellR = p;
        m_a = m_cells.cellA = evaluate(m_expression);
    }

    const CompiledExpression& m_expression;
    const CompiledExpression& m_derivative;
    VariableCells& m_cells;
    const Polar m_polar;
    const long double m_step, m_blindIncrement;
    long double m_h;
    long double m_a = UndefinedValue, m_cos = 1, m_sin = 0;
    long double m_m = 0, m_mPrev = 0;
    struct {
        long double r, a;
    } m_start{};
};

// Kind 5: r and a of t, the pair's first item being r.
class PolarParametric : public Parameter {
  public:
    PolarParametric(TraceContext& context, const FunctionDef& function, long double radius)
        : m_rItem(function.expression.item(1)), m_aItem(function.expression.item(2)),
          m_drItem(function.derivative1.item(1)), m_daItem(function.derivative1.item(2)),
          m_cells(context.cells), m_polar{context.view.amplitudeX, context.view.amplitudeY}, m_radius(radius),
          m_step(function.step) {}

    bool startsAt() {
        m_cells.cellT = p;
        m_a = m_cells.cellA = evaluate(m_aItem);
        if (m_a == UndefinedValue) return false;
        m_r = m_cells.cellR = evaluate(m_rItem);
        return m_r != UndefinedValue && inside(m_r, -m_radius, m_radius);
    }
    // cos a, sin a and h are recomputed by the checks before anything reads them.
    void savePiece() { m_start = {p, m_r, m_a}; }
    void restorePiece() {
        p = m_cells.cellT = m_start.t;
        m_r = m_cells.cellR = m_start.r;
        m_a = m_cells.cellA = m_start.a;
        startPiece();
    }
    void startPiece() {
        s = 0;
        m_alpha = m_alphaPrev = m_rho = m_rhoPrev = 0;
    }
    bool passes(bool withinLimit) {
        if (p == stalled || !inside(m_r, -m_radius, m_radius) || !withinLimit || m_alpha == UndefinedValue ||
            m_a == UndefinedValue || m_rho == UndefinedValue || m_r == UndefinedValue)
            return false;
        if (!(std::fabs(m_alpha * m_step) < TurnLimit) || breaksBetween(m_alpha, m_alphaPrev, 1))
            return false;
        m_cos = std::cos(m_a);
        m_sin = std::sin(m_a);
        m_h = m_polar.hOf(m_cos, m_sin);
        return !breaksBetween(m_rho, m_rhoPrev, m_h);
    }
    void store(CurveRecord& record, long double d) const {
        storePoint(record, d, m_r * m_cos, m_r * m_sin, s);
    }
    void advance(long double d) {
        m_alphaPrev = m_alpha;
        m_rhoPrev = m_rho;
        m_cells.cellT = p;
        m_alpha = evaluate(m_daItem);
        m_rho = evaluate(m_drItem);
        long double delta = m_step;
        if (m_alpha != UndefinedValue && m_rho != UndefinedValue && !(m_r * m_alpha == 0 && m_rho == 0)) {
            const long double q = m_polar.qOf(m_cos, m_sin);
            delta = m_step / std::sqrt(m_r * m_r * (m_alpha * m_alpha) / q + m_rho * m_rho / (m_h * m_h));
        }
        delta = std::min(delta, m_step);
        stalled = p;
        p = p + d * delta;
        m_cells.cellT = p;
        const long double a0 = m_a;
        const long double r0 = m_r;
        m_a = m_cells.cellA = evaluate(m_aItem);
        m_r = m_cells.cellR = evaluate(m_rItem);
        const long double radial = m_r - r0;
        const long double tangential = m_r * (m_a - a0);
        s = s + d * std::sqrt(radial * radial + tangential * tangential);
    }
    long double backOff() const { return m_step; }
    long double coarseIncrement() const { return m_step; }

  private:
    const CompiledExpression &m_rItem, &m_aItem, &m_drItem, &m_daItem;
    VariableCells& m_cells;
    const Polar m_polar;
    const long double m_radius, m_step;
    long double m_r = UndefinedValue, m_a = UndefinedValue, m_cos = 1, m_sin = 0, m_h = 1;
    long double m_alpha = 0, m_alphaPrev = 0, m_rho = 0, m_rhoPrev = 0;
    struct {
        long double t, r, a;
    } m_start{};
};

enum class ScanEnd { Done, RightButton, NoRoom, Full };

// An explicit tracing ends, the whole function, at a right-button press whatever the options,
// and at a request to stop the operation.
bool interrupted(UserServices& services) {
    return services.pollRightButton() || services.pollStop();
}

// Every kind scans its range coarsely; each coarse point where the curve is visible starts a
// piece, followed backward (prepended) and then forward (appended) from there. At most room
// points are stored (NoRoom), and at most `most` (Full).
template <typename Curve>
ScanEnd scanPieces(TraceContext& context, CurveVector& curves, Curve& curve, long double p0, long double p1,
                   long double initialStalled, std::size_t room, std::size_t most) {
    std::size_t stored = 0;
    const auto full = [&] {
        if (stored == room) return ScanEnd::NoRoom;
        return stored == most ? ScanEnd::Full : ScanEnd::Done;
    };
    long double lowerLimit = p0;
    curve.stalled = initialStalled;
    curve.p = p0;
    int idleSteps = 0;
    while (curve.p < p1) {
        if (curve.startsAt()) {
            idleSteps = 0;
            auto owned = std::make_unique<CurveRecord>();
            CurveRecord& record = *owned;
            curves.append(std::move(owned));
            curve.savePiece();
            curve.startPiece();
            // Each pass has its own stall reference: a backward pass that stores only the
            // start of the piece leaves its parameter as the reference, which would end the
            // forward pass at once and lose the visible piece.
            const long double stalledAtStart = curve.stalled;
            while (curve.passes(lowerLimit < curve.p)) {
                if (const ScanEnd end = full(); end != ScanEnd::Done) return end;
                ++stored;
                curve.store(record, -1);
                if (interrupted(context.services)) return ScanEnd::RightButton;
                curve.advance(-1);
            }
            curve.restorePiece();
            curve.stalled = stalledAtStart;
            while (curve.passes(curve.p < p1)) {
                if (const ScanEnd end = full(); end != ScanEnd::Done) return end;
                ++stored;
                curve.store(record, 1);
                if (interrupted(context.services)) return ScanEnd::RightButton;
                curve.advance(1);
            }
            lowerLimit = curve.p - curve.backOff();
            curve.stalled = lowerLimit;
        } else if (++idleSteps == CoarsePollInterval) {
            idleSteps = 0;
            if (interrupted(context.services)) return ScanEnd::RightButton;
        }
        // Also ends a scan whose increment is zero or not a number.
        const long double next = curve.p + curve.coarseIncrement();
        if (!(next > curve.p)) break;
        curve.p = next;
    }
    return ScanEnd::Done;
}

bool hasTrees(const FunctionDef& function) {
    return function.expression && function.derivative1;
}

// Replaces the curves of the function by those of the scan. The point budget of the picture,
// or a point that finds no memory, ends the tracing like the right button, with a message:
// what was stored stays. A tracing also stores no more points than the two branches of a
// point tracing may (2 × maxTracedPoints) and ends there without a word, as a full branch
// does: a curve that keeps coming back into the view (an interval end such as 1E+9) has
// been drawn over and over by then.
template <typename Curve>
void trace(TraceContext& context, FunctionDef& function, Curve& curve, long double p0, long double p1,
           long double initialStalled) {
    clearCurves(function.curves);
    std::optional<NoRoom> noRoom;
    try {
        if (scanPieces(context, function.curves, curve, p0, p1, initialStalled, pointsLeft(context, function),
                       2 * context.state.maxTracedPoints) == ScanEnd::NoRoom)
            noRoom = NoRoom::Budget;
    } catch (const std::bad_alloc&) {
        noRoom = NoRoom::Memory;
    }
    function.traced = true;
    if (noRoom) reportNoRoom(context, *noRoom);
}

// The interval of a graph, clipped to the view along its parameter's axis.
struct Range {
    long double from, to;
};
Range clippedRange(const FunctionDef& function, long double centre, long double amplitude) {
    const long double low = centre - amplitude;
    const long double high = centre + amplitude;
    const long double from = function.intervalFrom;
    const long double to = function.intervalTo;
    return {from == UndefinedValue || from <= low ? low : from,
            to == UndefinedValue || to >= high ? high : to};
}

long double orDefault(long double end, long double fallback) {
    return end == UndefinedValue ? fallback : end;
}

} // namespace

void traceExplicit(TraceContext& context, FunctionDef& function) {
    if (!function.expression || function.nature != Function) return;
    const WaitCursor hourglass(context.services);
    switch (function.explicitKind()) {
    case ExplicitKind::RectYofX:
        traceGraphOfX(context, function);
        break;
    case ExplicitKind::RectXofY:
        traceGraphOfY(context, function);
        break;
    case ExplicitKind::RectParametric:
        traceParametric(context, function);
        break;
    case ExplicitKind::PolarRofA:
        tracePolarOfA(context, function);
        break;
    case ExplicitKind::PolarAofR:
        tracePolarOfR(context, function);
        break;
    case ExplicitKind::PolarParametric:
        tracePolarParametric(context, function);
        break;
    }
}

void traceGraphOfX(TraceContext& context, FunctionDef& function) {
    if (!hasTrees(function)) return;
    const PlotView& view = context.view;
    const Range range = clippedRange(function, view.centreX, view.amplitudeX);
    context.state.scanMinX = range.from;
    context.state.scanMaxX = range.to;
    Graph<false> curve(context, function);
    trace(context, function, curve, range.from, range.to, range.from - view.amplitudeX);
}

void traceGraphOfY(TraceContext& context, FunctionDef& function) {
    if (!hasTrees(function)) return;
    const PlotView& view = context.view;
    const Range range = clippedRange(function, view.centreY, view.amplitudeY);
    context.state.scanMinY = range.from;
    context.state.scanMaxY = range.to;
    Graph<true> curve(context, function);
    trace(context, function, curve, range.from, range.to, range.from - view.amplitudeY);
}

void traceParametric(TraceContext& context, FunctionDef& function) {
    if (!hasTrees(function)) return;
    const long double p0 = orDefault(function.intervalFrom, 0);
    const long double p1 = orDefault(function.intervalTo, TwoPi);
    Parametric curve(context, function);
    trace(context, function, curve, p0, p1, p0 - (p1 - p0));
}

void tracePolarOfA(TraceContext& context, FunctionDef& function) {
    if (!hasTrees(function)) return;
    const long double p0 = orDefault(function.intervalFrom, 0);
    const long double p1 = orDefault(function.intervalTo, TwoPi);
    PolarOfA curve(context, function, context.view.radiusMax());
    trace(context, function, curve, p0, p1, p0 - 1);
}

void tracePolarOfR(TraceContext& context, FunctionDef& function) {
    if (!hasTrees(function)) return;
    const long double p0 = orDefault(function.intervalFrom, context.view.radiusMin());
    const long double p1 = orDefault(function.intervalTo, context.view.radiusMax());
    PolarOfR curve(context, function);
    trace(context, function, curve, p0, p1, p0 - (p1 - p0));
}

void tracePolarParametric(TraceContext& context, FunctionDef& function) {
    if (!hasTrees(function)) return;
    const long double p0 = orDefault(function.intervalFrom, 0);
    const long double p1 = orDefault(function.intervalTo, TwoPi);
    PolarParametric curve(context, function, context.view.radiusMax());
    trace(context, function, curve, p0, p1, p0 - (p1 - p0));
}

} // namespace drovan
