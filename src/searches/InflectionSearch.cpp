// SPDX-License-Identifier: GPL-3.0-or-later
#include "searches/InflectionSearch.h"

#include "expr/Builders.h"
#include "functions/DirectionField.h"
#include "functions/FunctionDef.h"
#include "platform/Translatable.h"
#include "tracers/LevelCurveTracers.h"

#include <new>

namespace drovan {
namespace {

// Finds where a function's integral curves stop bending one way and start bending the other. The
// function's direction field is turned into an expression G that vanishes there; a temporary
// record holding G is walked to a zero near the start point, and the level curve through that zero
// is traced. The record lives only for one search, so the curve is copied into the function.
constexpr const char* Caption = DROVAN_TEXT("Points of inflection");
constexpr const char* NotFound = DROVAN_TEXT("No point of inflection found around this point");

ExprTree squareOf(const ExprNode& tree) {
    return makePow(copyTree(tree), makeConstant(2));
}

} // namespace

// With P = 1 and Q = 3x², only Qx = 6x is nonzero among the derivatives, so G = 6x: zero at x = 0,
// where y = x³ inflects.
ExprTree buildInflectionTree(const FunctionDef& function, FieldKind kind, const VariableCells& cells) {
    const DirectionField field = buildDirectionField(function, kind);
    if (!field) return nullptr;
    const FieldJacobian d = deriveField(field, cells);
    const ExprNode& p = *field.p();
    const ExprNode& q = *field.q();
    // G = P·(P·Qx + Q·Qy) − Q·(P·Px + Q·Py), the curvature of the integral curves up to a
    // positive factor, rearranged so that the squares are built once.
    ExprTree t1 = makeSub(copyTree(*d.qy), copyTree(*d.px));
    ExprTree t2 = makeMul(copyTree(p), copyTree(q));
    ExprTree t3 = makeMul(std::move(t2), std::move(t1));
    ExprTree t4 = makeMul(squareOf(q), copyTree(*d.py));
    ExprTree t5 = makeMul(squareOf(p), copyTree(*d.qx));
    ExprTree t6 = makeSub(std::move(t5), std::move(t4));
    return makeAdd(std::move(t6), std::move(t3));
}

bool searchInflection(TraceContext& context, FunctionDef& function, DrawingSurface& surface, long double x0,
                      long double y0, FieldKind kind, RandomSequence& random) {
    ExprTree g = buildInflectionTree(function, kind, context.cells);
    // Stays false both when there is no field of this kind and when the walk fails, so both end in
    // the same message.
    bool found = false;
    if (g) {
        // Takes over G, leaving g null; it must outlive the search below, which holds it by
        // reference.
        FunctionDef record = makeSearchRecord(function, std::move(g), context.cells);
        LevelSearch search{record, 0, random};
        const std::optional<PlanePoint> point = findLevelPoint(context, search, surface, x0, y0);
        found = point.has_value();
        if (found) {
            context.cells.cellX = point->x;
            context.cells.cellY = point->y;
            PointTraceOptions options;
            options.polarCells = true;
            traceLevelCurve(context, record, surface, point->x, point->y, options);
            // The trace may store no curve; the point still counts as found.
            if (!record.curves.empty()) {
                try {
                    // Inserting at count() appends. A copy is needed because the record is
                    // destroyed at the end of this block.
                    function.curves.insertCopyAt(record.curves[0], function.curves.count());
                } catch (const std::bad_alloc&) {
                    // The locus stays on the screen only.
                }
            }
        }
    }
    // Unless the user stopped the search, it says that nothing was found.
    if (!found && !context.services.pollStop())
        context.services.messageBox(Caption, NotFound, MessageIcon::Information, MessageButtons::Ok);
    return found;
}

} // namespace drovan
