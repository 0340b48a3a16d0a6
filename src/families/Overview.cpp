// SPDX-License-Identifier: GPL-3.0-or-later
#include "families/Overview.h"

#include "expr/Evaluator.h"
#include "expr/PolarCells.h"
#include "families/Families.h"
#include "functions/DirectionField.h"
#include "functions/FunctionDef.h"
#include "tracers/FamilyCurveIndex.h"
#include "tracers/FieldCurves.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <optional>

namespace drovan {
namespace {

// The doubles 1.8, 0.9 and 2π widened to extended precision.
constexpr long double OuterEllipse = 1.8;
constexpr long double InnerEllipse = 0.9;
constexpr long double TwoPi = 6.283185307179586;
// The scan bounds of the limit curves, in amplitudes.
constexpr long double LimitBounds = 2;
// The end of a refinement when none is pending: beyond every angle of the scan.
constexpr long double NoRefinement = 7;
// Consecutive samples of the outer ellipse lie at least this part of a pixel of the view
// apart: a finer scan finds nothing that the view could show apart from what this one finds,
// and at the smallest step it would take over a billion samples.
constexpr long double SamplesPerPixel = 256;

// The angular increment of the scan: s₁, unless samples that close would lie less than
// 1/SamplesPerPixel of a pixel apart wherever they are on the ellipse.
long double coarseIncrement(const PlotView& view, const TracerState& state, long double s1) {
    if (!state.boundEllipseScan) return s1;
    const long double pixels = std::max(view.pixelsX, view.pixelsY);
    return std::max(s1, 1 / (SamplesPerPixel * OuterEllipse * pixels));
}

// Puts back what the overview changes of the function and the tracer state, however it ends.
class OverviewState {
  public:
    OverviewState(FunctionDef& function, TracerState& state)
        : m_function(function), m_state(state), m_step(function.step),
          m_checkFamilyCurves(state.checkFamilyCurves) {}
    ~OverviewState() {
        afterScan();
        m_state.familyIndex = nullptr;
        clearCurves(m_state.familyCurves);
        m_state.checkFamilyCurves = m_checkFamilyCurves;
    }
    OverviewState(const OverviewState&) = delete;
    OverviewState& operator=(const OverviewState&) = delete;

    // The step of before the scan.
    void afterScan() { m_function.step = m_step; }

  private:
    FunctionDef& m_function;
    TracerState& m_state;
    const long double m_step;
    const bool m_checkFamilyCurves;
};

// The options of the limit curves: traced within twice the view, with the polar cells set.
PointTraceOptions limitCurveOptions(const PlotView& view) {
    PointTraceOptions options;
    options.polarCells = true;
    options.bounds = ScanBounds{
        view.centreX - LimitBounds * view.amplitudeX, view.centreX + LimitBounds * view.amplitudeX,
        view.centreY - LimitBounds * view.amplitudeY, view.centreY + LimitBounds * view.amplitudeY};
    return options;
}

// A limit curve from (x, y) on the outer ellipse, its anchor on the inner ellipse, and its
// copy in the family curves. A tracing that could not even store its start point leaves an
// empty copy, so that the copies stay in the order of the anchors.
void traceLimitCurve(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                     FieldKind fieldKind, long double x, long double y, const PointTraceOptions& options,
                     std::pair<long double, long double> anchor, OverviewAnchors& anchors) {
    const int before = function.curves.count();
    traceFieldCurve(context, function, surface, fieldKind, x, y, options);
    anchors.limits.appendPoint(anchor.first, anchor.second, 0);
    auto copy = function.curves.count() > before
                    ? std::make_unique<CurveRecord>(function.curves[function.curves.count() - 1])
                    : std::make_unique<CurveRecord>();
    context.state.familyCurves.append(std::move(copy));
}

// The scan of the outer ellipse: the limit curves, their copies in familyCurves and the anchors;
// false when a request to stop the operation ended it.
bool scanOuterEllipse(TraceContext& context, FunctionDef& function, DrawingSurface& surface,
                      FieldKind fieldKind, const DirectionField& field, OverviewAnchors& anchors) {
    const PlotView& view = context.view;
    VariableCells& cells = context.cells;
    // Each limit curve is traced towards the centre.
    PointTraceOptions options = limitCurveOptions(view);
    const long double cx = view.centreX;
    const long double cy = view.centreY;
    const long double ax = view.amplitudeX;
    const long double ay = view.amplitudeY;
    const long double s1 = function.step;
    const long double coarse = coarseIncrement(view, context.state, s1);

    long double a = 0;
    long double ap = 0;
    long double sigma = 1;
    long double pp = 0;
    long double qp = 0;
    long double inc = coarse;
    long double thetaR = NoRefinement;
    bool sigmaChanged = false;
    cells.cellA = 0;
    const auto inner = [&](long double theta) {
        return std::pair{cx + std::cos(theta) * (ax * InnerEllipse),
                         cy + std::sin(theta) * (ay * InnerEllipse)};
    };
    for (long double theta = 0; theta < coarse + TwoPi;) {
        const long double x = cx + std::cos(theta) * (ax * OuterEllipse);
        const long double y = cy + std::sin(theta) * (ay * OuterEllipse);
        cells.cellX = x;
        cells.cellY = y;
        setPolarCells(cells, false);
        ++anchors.samples;
        const long double p = evaluate(*field.p());
        const long double q = evaluate(*field.q());
        const bool turned = (pp * p) / (ax * ax) + (qp * q) / (ay * ay) < 0;
        if (p == UndefinedValue || q == UndefinedValue) {
            ap = pp = qp = 0;
        } else if (turned && inc == coarse) {
            // The field turned by more than a right angle between two samples: the stretch
            // is sampled again with the increment squared.
            thetaR = theta;
            theta = theta - inc;
            inc = inc * inc;
            ap = pp = qp = 0;
        } else {
            if ((((x - cx) * p / ax) + ((y - cy) * q / ay)) * sigma < 0) {
                sigma = -sigma;
                sigmaChanged = true;
            }
            // The component of the oriented field across the ray, positive counter-clockwise.
            a = (((y - cy) * (-p) * ax) / ay + ((x - cx) * q * ay) / ax) * sigma;
            // Towards the centre; where the field turned within a fine stretch, both ways.
            options.startDirectionX = turned ? 0 : cx - x;
            options.startDirectionY = turned ? 0 : cy - y;
            if (sigmaChanged) {
                if (a * ap <= 0 && ap != 0) {
                    const auto [ix, iy] = inner(theta);
                    anchors.fallbacks.appendPoint(ix, iy, 0);
                }
                ap = 0;
                sigmaChanged = false;
            }
            if (a >= 0 && ap < 0) {
                traceLimitCurve(context, function, surface, fieldKind, x, y, options, inner(theta), anchors);
                // The picture is full: a further limit curve could store nothing.
                if (context.outOfRoom) break;
            }
            ap = a;
            pp = p;
            qp = q;
        }
        if (theta > thetaR) {
            thetaR = NoRefinement;
            inc = coarse;
        }
        if (context.services.pollRightButton()) {
            context.services.setCursor(CursorShape::Hourglass);
            break;
        }
        if (context.services.pollStop()) return false;
        const long double next = theta + inc;
        // An increment below the precision of the angle would never end the scan.
        if (!(next > theta)) break;
        theta = next;
    }
    return true;
}

// A family from each anchor of a limit curve, its own limit curve taken out of the family
// curves meanwhile so that the transversal does not stop at once against it; or, with no
// limit curve, from each fallback anchor, the transversals kept as family curves.
void drawFamilies(TraceContext& context, FunctionDef& function, DrawingSurface& surface, FieldKind fieldKind,
                  const OverviewAnchors& anchors, long double spacing) {
    TracerState& state = context.state;
    FamilyCurveIndex index(context.view, function.step);
    for (const auto& curve : state.familyCurves)
        index.add(*curve);
    if (state.indexFamilyCurves) state.familyIndex = &index;
    if (!anchors.limits.empty()) {
        for (std::size_t i = 0; i < anchors.limits.size(); ++i) {
            if (context.services.pollStop()) break;
            const CurvePoint& anchor = anchors.limits[i];
            const int place = static_cast<int>(i);
            std::shared_ptr<CurveRecord> own = state.familyCurves.detachAt(place);
            index.setActive(i, false);
            state.checkFamilyCurves = false;
            drawFamily(context, function, surface, fieldKind, anchor.x, anchor.y, spacing);
            index.setActive(i, true);
            if (own) state.familyCurves.insertAt(std::move(own), place);
        }
    } else {
        state.checkFamilyCurves = true;
        for (const CurvePoint& anchor : anchors.fallbacks) {
            if (context.services.pollStop()) break;
            drawFamily(context, function, surface, fieldKind, anchor.x, anchor.y, spacing);
        }
    }
    state.familyIndex = nullptr;
}

} // namespace

void drawOverview(TraceContext& context, FunctionDef& function, DrawingSurface& surface, FieldKind fieldKind,
                  bool withFamilies, long double spacing, OverviewAnchors* found) {
    const long double s1 = function.step / 2;
    if (!(s1 > 0) || !std::isfinite(s1)) return;
    std::optional<DirectionField> field = buildDirectionField(function, fieldKind);
    if (!*field) return;
    const WaitCursor hourglass(context.services);
    OverviewState restore(function, context.state);
    TracerState& state = context.state;
    try {
        OverviewAnchors own;
        OverviewAnchors& anchors = found ? *found : own;
        // The limit curves are traced with half the step.
        function.step = s1;
        state.checkFamilyCurves = false;
        const bool scanned = scanOuterEllipse(context, function, surface, fieldKind, *field, anchors);
        field.reset();
        restore.afterScan();
        if (withFamilies && scanned && !context.outOfRoom)
            drawFamilies(context, function, surface, fieldKind, anchors, spacing);
    } catch (const std::bad_alloc&) {
        // The curves drawn so far stay; the state is put back all the same.
    }
}

} // namespace drovan
