// SPDX-License-Identifier: GPL-3.0-or-later
#include "searches/EquilibriumReport.h"

#include "expr/Evaluator.h"
#include "expr/PolarCells.h"
#include "functions/DecimalText.h"
#include "functions/DirectionField.h"
#include "functions/FunctionDef.h"
#include "tracers/TracerFramework.h"

#include <cmath>

namespace drovan {
namespace {

// Turns a zero of a direction field into a line of text. refineCrossing sharpens the point a
// search found by Newton's method and gives it the Jacobian of its place; equilibriumReport passes
// that Jacobian to classifyEquilibrium for the eigenvalues and the kind, and writes them with the
// coordinates. Values within rounding noise become 0 on the way, eigenvalues by comparison with
// each other and coordinates by comparison with the view's amplitude.
constexpr long double RelativeZero = 1e-9L;
constexpr long double CoordinateZero = 1e-6L;

// The value, or 0 when it is negligible against `size`.
long double snapped(long double v, long double size) {
    return std::fabs(v) <= RelativeZero * size ? 0 : v;
}

std::string number(long double v) {
    // No "-0".
    return formatLg(v == 0 ? 0 : v);
}

std::string coordinate(long double v, long double amplitude) {
    return number(std::fabs(v) <= CoordinateZero * amplitude ? 0 : v);
}

// A root of multiplicity m takes the steps down by (m − 1)/m each: a triple root settles in
// about 60 of them, a root of multiplicity 8 within 200.
constexpr int MaxNewtonSteps = 200;
// Both limits are measured in the view's normalised metric: along an axis of amplitude 10 they are
// a step of 1e-11 and a move of 0.5.
constexpr long double SettledStep = 1e-12L;
constexpr long double FarthestMove = 0.05L;

} // namespace

CrossingPoint refineCrossing(const CrossingField& crossing, VariableCells& cells, const PlotView& view,
                             const CrossingPoint& found, bool* settledOnZero) {
    // Cleared first, so each return of found leaves it false and the caller can tell a refined
    // point from one kept as it was.
    if (settledOnZero) *settledOnZero = false;
    if (!crossing) return found;
    const DirectionField& field = crossing.field;
    const FieldJacobian& jacobian = crossing.jacobian;
    // The cells stay where the search left them.
    const SavedCells saved(cells);
    CrossingPoint point = found;
    bool settled = false;
    for (int i = 0; i < MaxNewtonSteps; ++i) {
        cells.cellX = point.x;
        cells.cellY = point.y;
        setPolarCells(cells, true);
        const long double p = evaluate(*field.p());
        const long double q = evaluate(*field.q());
        // The Jacobian is taken at the moved point before settled is tested, so a refined point
        // carries the Jacobian of its own position.
        point.px = evaluate(*jacobian.px);
        point.py = evaluate(*jacobian.py);
        point.qx = evaluate(*jacobian.qx);
        point.qy = evaluate(*jacobian.qy);
        for (long double v : {p, q, point.px, point.py, point.qx, point.qy})
            if (!std::isfinite(v)) return found;
        // The step after a step this small only moves the point within the rounding; where
        // the field is exactly zero there is nothing to refine, whatever the Jacobian.
        if (settled || (p == 0 && q == 0)) {
            if (settledOnZero) *settledOnZero = true;
            return point;
        }
        const long double det = point.px * point.qy - point.py * point.qx;
        if (det == 0 || !std::isfinite(det)) return found;
        // Cramer's rule for J·(dx, dy) = (P, Q). For P = x, Q = -2y at (0.01, 0.02), det is -2 and
        // the step is (0.01, 0.02), which lands on the zero in one pass.
        const long double dx = (point.qy * p - point.py * q) / det;
        const long double dy = (point.px * q - point.qx * p) / det;
        settled = std::sqrt(normalisedSquare(view, dx, dy)) <= SettledStep;
        point.x -= dx;
        point.y -= dy;
        // Measured from found, not from the previous point, so that many small steps cannot add up
        // to a long drift; the negated test also rejects NaN.
        if (!(std::sqrt(normalisedSquare(view, point.x - found.x, point.y - found.y)) <= FarthestMove))
            return found;
    }
    // A step that first settles on the last pass ends here too, as no pass is left to evaluate the
    // field where it lands.
    return found;
}

Equilibrium classifyEquilibrium(long double px, long double py, long double qx, long double qy) {
    Equilibrium e;
    const long double trace = px + qy;
    const long double det = px * qy - py * qx;
    const long double delta = trace * trace - det * 4;
    if (delta < 0) {
        e.complexPair = true;
        e.im = std::sqrt(-delta) / 2;
        // Measured against im: a trace of 2e-10 with im = 1 gives re = 1e-10, which counts as 0
        // and makes a centre.
        e.re = snapped(trace / 2, e.im);
        e.kind = e.re == 0  ? EquilibriumKind::Centre
                 : e.re < 0 ? EquilibriumKind::StableFocus
                            : EquilibriumKind::UnstableFocus;
        return e;
    }
    const long double z = std::sqrt(delta);
    const long double l1 = (trace + z) / 2;
    const long double l2 = (trace - z) / 2;
    const long double size = std::fmax(std::fabs(l1), std::fabs(l2));
    e.first = snapped(l1, size);
    e.second = snapped(l2, size);
    // Zeros go first, since the tests below rely on signs. Past the saddle both eigenvalues share
    // a sign, so first alone decides stability: -1 and -3 make a stable node.
    if (e.first == 0 || e.second == 0)
        e.kind = EquilibriumKind::Degenerate;
    else if (e.first > 0 && e.second < 0)
        e.kind = EquilibriumKind::Saddle;
    else if (std::fabs(e.first - e.second) <= RelativeZero * size)
        e.kind =
            e.first < 0 ? EquilibriumKind::StableDegenerateNode : EquilibriumKind::UnstableDegenerateNode;
    else
        e.kind = e.first < 0 ? EquilibriumKind::StableNode : EquilibriumKind::UnstableNode;
    return e;
}

const char* equilibriumName(EquilibriumKind kind) {
    switch (kind) {
    case EquilibriumKind::Saddle:
        return "Saddle";
    case EquilibriumKind::StableNode:
        return "Stable node";
    case EquilibriumKind::UnstableNode:
        return "Unstable node";
    case EquilibriumKind::StableDegenerateNode:
        return "Stable degenerate node";
    case EquilibriumKind::UnstableDegenerateNode:
        return "Unstable degenerate node";
    case EquilibriumKind::StableFocus:
        return "Stable focus";
    case EquilibriumKind::UnstableFocus:
        return "Unstable focus";
    case EquilibriumKind::Centre:
        return "Centre";
    case EquilibriumKind::Degenerate:
        return "Degenerate equilibrium";
    }
    return "Degenerate equilibrium";
}

std::string equilibriumReport(const CrossingPoint& point, const PlotView& view) {
    const Equilibrium e = classifyEquilibrium(point.px, point.py, point.qx, point.qy);
    std::string text = equilibriumName(e.kind);
    text += " at (" + coordinate(point.x, view.amplitudeX) + ", " + coordinate(point.y, view.amplitudeY) +
            "): eigenvalues ";
    // Only the members that complexPair selects were filled in; the others still hold 0.
    if (e.complexPair)
        text += number(e.re) + " \u00b1 " + number(e.im) + "i";
    else
        text += number(e.first) + ", " + number(e.second);
    return text;
}

} // namespace drovan
