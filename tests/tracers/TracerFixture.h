// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"
#include "functions/FunctionDef.h"
#include "platform/ForwardingServices.h"
#include "platform/ScriptedServices.h"
#include "platform/image/ImageSurface.h"
#include "tracers/TraceContext.h"
#include "tracers/TracerFramework.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovan::testing {

/// Scripted services that also record the cursor at every poll, so that a test sees what
/// the user sees while a tracing runs.
class WatchedServices final : public ForwardingServices {
  public:
    ScriptedServices scripted;

    WatchedServices() : ForwardingServices(scripted) {}
    std::vector<CursorShape> cursorsAtPolls;

    int beeps() const { return scripted.beeps(); }
    void queueRightButton(int count = 1) { scripted.queueRightButton(count); }
    int pendingRightButtons() const { return scripted.pendingRightButtons(); }

    bool pollRightButton() override {
        cursorsAtPolls.push_back(scripted.cursor());
        return scripted.pollRightButton();
    }
};

/// What a tracer reaches of its window, without the window: the default view of a client
/// area of 580 x 440 (Ax = Ay = 4 around the origin), the cells, the tracer state, the
/// services, a back buffer and the window's picture. Functions are made from the template
/// (step 0.01, the default stop options).
class TracerFixture : public ::testing::Test {
  protected:
    static constexpr int ClientWidth = 580;
    static constexpr int ClientHeight = 440;

    PlotView view;
    VariableCells cells;
    TracerState state;
    WatchedServices services;
    ImageSurface backBuffer{ClientWidth, ClientHeight};
    ImageSurface windowSurface{ClientWidth, ClientHeight};
    TraceContext context{view, cells, state, services, backBuffer, windowSurface, [] {}};
    FunctionList functions;

    TracerFixture() { view.fitToClient(ClientWidth, ClientHeight); }

    /// A new function of that nature and kind with the formula compiled; the formula must read.
    FunctionDef& define(Nature nature, CurveKind kind, std::string_view text) {
        auto owned =
            std::make_unique<FunctionDef>(makeFromTemplate("f" + std::to_string(functions.count()), templ));
        owned->nature = nature;
        owned->kind = kind;
        FunctionDef& function = *owned;
        functions.append(std::move(owned));
        compileExpression(function, text, cells);
        EXPECT_FALSE(hasError(*function.expression)) << text;
        return function;
    }

    /// Length of the step from (x0, y0) to (x, y) in the view's normalised metric.
    long double normalisedDistance(long double x0, long double y0, long double x, long double y) const {
        return std::sqrt(normalisedSquare(view, x - x0, y - y0));
    }

  private:
    const FunctionDef templ = makeTemplate();
};

/// The chain of a point tracing is in increasing param order with the start point at param 0; every point is
/// defined.
inline void expectChainShape(const CurveRecord& curve, long double x0, long double y0) {
    ASSERT_FALSE(curve.empty());
    int starts = 0;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const CurvePoint& p = curve[i];
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.param)) << i;
        if (i > 0) {
            ASSERT_LT(curve[i - 1].param, p.param) << i;
        }
        if (p.param == 0) {
            ++starts;
            EXPECT_EQ(p.x, x0);
            EXPECT_EQ(p.y, y0);
        }
    }
    EXPECT_EQ(starts, 1);
}

inline std::size_t indexOfStart(const CurveRecord& curve) {
    std::size_t i = 0;
    while (i < curve.size() && curve[i].param != 0)
        ++i;
    return i;
}

/// The offset basis of FNV-1a.
inline constexpr std::uint64_t HashBasis = 14695981039346656037ull;

/// FNV-1a over the 80 bits of every coordinate and param of the curve, in chain order, going
/// on from `hash`, so that several curves hash as one.
inline std::uint64_t pointsHash(const CurveRecord& curve, std::uint64_t hash = HashBasis) {
    static_assert(std::numeric_limits<long double>::digits == 64, "80-bit extended reals");
    for (const CurvePoint& p : curve) {
        for (const long double* v : {&p.x, &p.y, &p.param}) {
            unsigned char bytes[sizeof(long double)] = {};
            std::memcpy(bytes, v, sizeof(long double));
            for (int i = 0; i < 10; ++i) {
                hash ^= bytes[i];
                hash *= 1099511628211ull;
            }
        }
    }
    return hash;
}

/// `trimmed` is `full` with each branch ended at one of its points or where it ended: the
/// same points, bit for bit, around the same start point.
inline void expectTrimOf(const CurveRecord& trimmed, const CurveRecord& full) {
    const std::size_t start = indexOfStart(trimmed);
    const std::size_t fullStart = indexOfStart(full);
    ASSERT_LT(start, trimmed.size());
    ASSERT_LE(start, fullStart);
    ASSERT_LE(trimmed.size() - start, full.size() - fullStart);
    const std::size_t offset = fullStart - start;
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        const CurvePoint& p = trimmed[i];
        const CurvePoint& q = full[i + offset];
        ASSERT_TRUE(p.x == q.x && p.y == q.y && p.param == q.param) << i;
    }
}

} // namespace drovan::testing
