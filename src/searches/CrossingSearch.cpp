// SPDX-License-Identifier: GPL-3.0-or-later
#include "searches/CrossingSearch.h"

#include "expr/Arithmetic.h"

#include "expr/Builders.h"
#include "expr/Evaluator.h"
#include "expr/PolarCells.h"
#include "functions/DirectionField.h"
#include "functions/FunctionDef.h"
#include "platform/Translatable.h"
#include "searches/EquilibriumReport.h"
#include "tracers/FieldCurves.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

namespace drovan {
namespace {

constexpr const char* Caption = DROVAN_TEXT("Crossing");
constexpr const char* NotFound = DROVAN_TEXT("No crossing found around this point");
constexpr const char* NoDirection = DROVAN_TEXT("; no curve leaves it along a fixed direction");
// A zero of the field is at most this part of the field one step away along either axis.
constexpr long double VanishingPart = 0.5L;

// Says that nothing was found, unless the user stopped the search.
bool fail(TraceContext& context) {
    if (!context.services.pollStop())
        context.services.messageBox(Caption, NotFound, MessageIcon::Information, MessageButtons::Ok);
    return false;
}

ExprTree squareOf(ExprTree tree) {
    return makePow(std::move(tree), makeConstant(2));
}

bool inOperandRange(long double v) {
    return v >= SmallestOperand && v <= LargestOperand;
}

// F = P²/Ax² + Q²/Ay²: zero exactly where the field vanishes, positive elsewhere; the
// divisions make both components count in screen proportions. Where Ax² or Ay² lies beyond
// what an operand may hold (amplitudes beyond about 1E±1200), F is built as
// (P · (1/Ax))² + (Q · (1/Ay))², the same function, whose constants and terms stay in range
// wherever the field is of the size of the view.
ExprTree buildFieldNorm(const DirectionField& field, long double ax, long double ay) {
    if (!inOperandRange(ax * ax) || !inOperandRange(ay * ay)) {
        ExprTree q = squareOf(makeMul(copyTree(*field.q()), makeConstant(1 / ay)));
        ExprTree p = squareOf(makeMul(copyTree(*field.p()), makeConstant(1 / ax)));
        return makeAdd(std::move(p), std::move(q));
    }
    ExprTree c1 = makeConstant(ax * ax);
    ExprTree c2 = makeConstant(ay * ay);
    ExprTree q2 = squareOf(copyTree(*field.q()));
    ExprTree q2c2 = makeDiv(std::move(q2), std::move(c2));
    ExprTree p2 = squareOf(copyTree(*field.p()));
    ExprTree p2c1 = makeDiv(std::move(p2), std::move(c1));
    return makeAdd(std::move(p2c1), std::move(q2c2));
}

// The size of the field at (x, y) in the view's proportions, the larger of |P| / Ax and
// |Q| / Ay (no squares, which overflow at extreme amplitudes); UndefinedValue where P or Q is.
long double fieldSize(const DirectionField& field, VariableCells& cells, const PlotView& view, long double x,
                      long double y) {
    cells.cellX = x;
    cells.cellY = y;
    setPolarCells(cells, true);
    const long double p = evaluate(*field.p());
    const long double q = evaluate(*field.q());
    if (!std::isfinite(p) || !std::isfinite(q)) return UndefinedValue;
    return std::max(std::fabs(p) / view.amplitudeX, std::fabs(q) / view.amplitudeY);
}

// Whether the field at (x, y) is small against the field one step away along the axes: at
// most VanishingPart of the second smallest of the four (the smallest may lie just across a
// zero that the point is not quite on). So it is at a zero, whatever the eigenvalues, and
// not on the slope of a pole, where the field is smaller a step farther from the pole and
// on either side.
bool vanishesAt(const DirectionField& field, VariableCells& cells, const PlotView& view, long double step,
                long double x, long double y) {
    const SavedCells saved(cells);
    const long double here = fieldSize(field, cells, view, x, y);
    const long double dx = step * view.amplitudeX;
    const long double dy = step * view.amplitudeY;
    // The smallest and the second smallest defined size one step away.
    long double smallest = UndefinedValue;
    long double second = UndefinedValue;
    int defined = 0;
    for (const auto& [ox, oy] : {std::pair{dx, 0.0L}, {-dx, 0.0L}, {0.0L, dy}, {0.0L, -dy}}) {
        const long double size = fieldSize(field, cells, view, x + ox, y + oy);
        if (size == UndefinedValue) continue;
        ++defined;
        if (size < smallest) {
            second = smallest;
            smallest = size;
        } else if (size < second) {
            second = size;
        }
    }
    if (here == UndefinedValue || defined < 2) return false;
    return here <= VanishingPart * second;
}

} // namespace

bool eigenAngles(long double px, long double py, long double qx, long double qy, long double ax,
                 long double ay, long double& theta1, long double& theta2) {
    // The discriminant of the Jacobian's characteristic polynomial.
    const long double delta = (px + qy) * (px + qy) - (px * qy - py * qx) * 4;
    if (!(delta > 0)) return false;
    const long double z = std::sqrt(delta);
    // An eigenvector (wx, wy) of the world plane has the angle atan2(wy / Ay, wx / Ax) in the
    // scaled plane, the same as atan2(Ax · wy, Ay · wx).
    if (py != 0) {
        // Eigenvectors (Py, λ − Px).
        theta1 = std::atan2(ax * (qy - px + z) / 2, ay * py);
        theta2 = std::atan2(ax * (qy - px - z) / 2, ay * py);
    } else if (qx != 0) {
        // Eigenvectors (λ − Qy, Qx).
        theta1 = std::atan2(ax * qx, ay * (px - qy + z) / 2);
        theta2 = std::atan2(ax * qx, ay * (px - qy - z) / 2);
    } else if (px * qy != 0) {
        // A diagonal Jacobian: the axes.
        theta1 = 0;
        theta2 = Pi / 2;
    } else {
        return false;
    }
    return true;
}

void drawCrossingBranch(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double xc,
                        long double yc, long double theta, FieldKind kind) {
    // A function that has no field has no branch either.
    if (kind > SystemField) return;
    const PlotView& view = context.view;
    const long double s = function.step;
    // The world displacement is parallel to the eigenvector whose scaled angle is θ.
    const long double dx = std::cos(theta) * s * view.amplitudeX;
    const long double dy = std::sin(theta) * s * view.amplitudeY;
    const long double xs = xc + dx;
    const long double ys = yc + dy;
    const int before = function.curves.count();
    PointTraceOptions options;
    options.polarCells = true;
    options.startDirectionX = dx;
    options.startDirectionY = dy;
    traceFieldCurve(context, function, surface, kind, xs, ys, options);
    // Only a curve this branch appended is joined to the crossing point (in family mode a
    // tracing may drop its curve).
    if (function.curves.count() > before) {
        CurveRecord& curve = function.curves[function.curves.count() - 1];
        if (!curve.empty()) {
            try {
                if (curve.head().x == xs && curve.head().y == ys)
                    curve.prependPoint(xc, yc, 0);
                else
                    curve.appendPoint(xc, yc, 0);
            } catch (const std::bad_alloc&) {
                // The curve keeps what it has; only the joining step is missing.
            }
        }
    }
    // The joining step goes into the back buffer too, so that a repaint keeps it.
    for (DrawingSurface* target : {&surface, &context.backBuffer}) {
        target->setPen(function.pen);
        target->moveTo(view.screenX(xc), view.screenY(yc));
        view.lineToWorld(*target, xs, ys);
    }
    if (context.showWindow) context.showWindow();
}

CrossingField buildCrossingField(const FunctionDef& function, FieldKind kind, const VariableCells& cells) {
    CrossingField built;
    built.kind = kind;
    built.field = buildDirectionField(function, kind);
    if (built.field) built.jacobian = deriveField(built.field, cells);
    return built;
}

bool searchCrossing(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                    long double y0, FieldKind kind, RandomSequence& random) {
    const CrossingField field = buildCrossingField(function, kind, context.cells);
    return searchCrossing(context, function, surface, x0, y0, field, random).drawn;
}

CrossingSearchEnd searchCrossing(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                                 long double x0, long double y0, const CrossingField& crossing,
                                 RandomSequence& random) {
    CrossingSearchEnd end;
    if (!crossing) {
        fail(context);
        return end;
    }
    const DirectionField& field = crossing.field;
    const FieldJacobian& jacobian = crossing.jacobian;
    const PlotView& view = context.view;
    VariableCells& cells = context.cells;

    std::optional<PlanePoint> zero;
    {
        FunctionDef record =
            makeSearchRecord(function, buildFieldNorm(field, view.amplitudeX, view.amplitudeY), cells);
        LevelSearch search{record, 0, random};
        zero = findLevelPoint(context, search, surface, x0, y0);
    }
    if (!zero) {
        fail(context);
        return end;
    }
    const long double xc = zero->x;
    const long double yc = zero->y;

    cells.cellX = xc;
    cells.cellY = yc;
    setPolarCells(cells, true);
    const long double p = evaluate(*field.p());
    const long double q = evaluate(*field.q());
    const long double px = evaluate(*jacobian.px);
    const long double py = evaluate(*jacobian.py);
    const long double qx = evaluate(*jacobian.qx);
    const long double qy = evaluate(*jacobian.qy);
    for (long double v : {p, q, px, py, qx, qy})
        if (!std::isfinite(v)) {
            fail(context);
            return end;
        }
    // A point is a crossing only where the field vanishes: Newton's method on (P, Q) settles
    // from it, and the field there is small against the field a step away. Near a pole, or
    // where zeros of the field crowd into one (sin(a/r) at the origin), the sum of squares
    // falls steeply enough for the search to stop on its slope, where the field is larger
    // than a step away; where no zero is near, the steps do not settle.
    bool settled = false;
    const CrossingPoint refined = refineCrossing(crossing, cells, view, {xc, yc, px, py, qx, qy}, &settled);
    if (!settled || !vanishesAt(field, cells, view, function.step, xc, yc)) {
        fail(context);
        return end;
    }
    end.point = refined;

    long double theta1 = 0;
    long double theta2 = 0;
    if (!eigenAngles(px, py, qx, qy, view.amplitudeX, view.amplitudeY, theta1, theta2)) {
        // A focus, a centre, a star node: the crossing is there, but no branch to draw.
        if (!context.services.pollStop())
            context.services.messageBox(Caption, equilibriumReport(refined, view) + NoDirection,
                                        MessageIcon::Information, MessageButtons::Ok);
        return end;
    }
    for (long double theta : {theta1, theta1 + Pi, theta2, theta2 + Pi}) {
        if (context.services.pollStop()) break;
        drawCrossingBranch(context, function, surface, xc, yc, theta, crossing.kind);
    }
    end.drawn = true;
    return end;
}

} // namespace drovan
