// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"
#include "functions/FunctionDef.h"
#include "platform/DrawingSurface.h"
#include "tracers/TraceContext.h"

#include <cstdint>
#include <optional>

namespace drovan {

/// The program's one pseudo-random sequence of integers from 0 to 32767. It is never
/// reseeded: its owner (the main window) keeps it, so that it goes on from search to search.
class RandomSequence {
  public:
    RandomSequence() = default;
    /// The sequence that goes on from where one whose state() was `state` stood.
    explicit RandomSequence(std::uint32_t state) : m_state(state) {}
    std::uint32_t state() const { return m_state; }
    /// The next integer, from 0 to 32767.
    int next() {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<int>((m_state / 65536u) % 32768u);
    }

  private:
    std::uint32_t m_state = 1;
};

/// The most half Newton steps one refinement onto a level takes. Near a regular point of the
/// level a refinement ends within log₂(4 / step) steps, near a double root (the zero of a sum
/// of squares) within about 3.5 · log₂(1 / step); reaching the bound rejects the point.
inline constexpr int MaxRefinementSteps = 1000;

/// What a level search works on: the function whose f is searched, the level, and the
/// random sequence its jumps draw from.
struct LevelSearch {
    FunctionDef& function;
    long double level;
    RandomSequence& random;
    /// Evaluations of f and its two derivatives spent by the walk and the refinements (not by
    /// the tracing of the curve found); the search adds to it.
    std::uint64_t evaluations = 0;
};

/// A point of the plane.
struct PlanePoint {
    long double x = 0;
    long double y = 0;
};

/// Walks from (x, y) along the gradient of the function's f, uphill while f is below the
/// level and downhill while above, until the level is near or passed, then pulls the point
/// onto it with `refineOntoLevel`; two attempts, the second walking the other way. The level
/// curve through the point found is traced and drawn (one new curve of the function), and
/// "Value not found." is shown when there is none, or the memory message when the walk's
/// trail came to hold as many points as the picture had room for (the trail costs what
/// stored points do). True when a point was found.
bool searchLevelCurve(TraceContext& context, LevelSearch& search, DrawingSurface& surface, long double x,
                      long double y);
/// The same walk that only finds: nothing is drawn or shown; the point found, if any.
std::optional<PlanePoint> findLevelPoint(TraceContext& context, LevelSearch& search, DrawingSurface& surface,
                                         long double x, long double y);

/// Half Newton steps from the point in (cellX, cellY) towards the level, until it is within
/// step² of it (accepted) or four steps away or more (rejected), in the view's normalised
/// plane; an undefined value, or `MaxRefinementSteps` steps, reject the point too. An
/// accepted point stays in the cells and, with `draw`, the level curve is traced through it;
/// a rejected one leaves the cells as they were.
bool refineOntoLevel(TraceContext& context, LevelSearch& search, DrawingSurface& surface, bool draw);

} // namespace drovan

namespace drovan {

/// The temporary level-curve record of a search on a built tree f (the crossing and
/// inflection searches look for f = 0): f and its total derivatives, the step and pen of the
/// function searched from, the default stop options, no curves and no name. It belongs to
/// the search alone and is never put in the function list.
FunctionDef makeSearchRecord(const FunctionDef& from, ExprTree f, const VariableCells& cells);

} // namespace drovan
