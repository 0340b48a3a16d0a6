// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/PictureContents.h"

#include "functions/FunctionDef.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace drovan {
namespace {

// A list of the template and one visible function with one curve.
FunctionList oneCurve() {
    FunctionList functions;
    // The template has to go in first: makeFromTemplate reads functions[0] on the next line, so
    // the other order would index an empty list.
    functions.append(std::make_unique<FunctionDef>(makeTemplate()));
    auto function = std::make_unique<FunctionDef>(makeFromTemplate("f", functions[0]));
    auto curve = std::make_unique<CurveRecord>();
    curve->appendPoint(0, 0, 0);
    curve->appendPoint(1, 1, 1);
    function->curves.append(std::move(curve));
    functions.append(std::move(function));
    return functions;
}

TEST(PictureContents, EveryFieldTheViewDrawsWithTellsTwoPicturesApart) {
    const FunctionList functions = oneCurve();
    PlotView view;
    view.fitToClient(580, 440);
    const PictureContents before = PictureContents::of(view, functions, 580, 440);
    // A picture extends itself. Without this check, the EXPECT_FALSE lines below would also pass
    // if extends() refused everything.
    ASSERT_TRUE(before.extends(before));
    const std::pair<const char*, std::function<void(PlotView&)>> changes[] = {
        {"amplitudeX", [](PlotView& v) { v.amplitudeX = 3; }},
        {"amplitudeY", [](PlotView& v) { v.amplitudeY = 3; }},
        {"centreX", [](PlotView& v) { v.centreX = 0.5L; }},
        {"centreY", [](PlotView& v) { v.centreY = 0.5L; }},
        {"axesX", [](PlotView& v) { v.axesX = 1; }},
        {"axesY", [](PlotView& v) { v.axesY = 1; }},
        {"scaleX", [](PlotView& v) { v.scaleX = 2; }},
        {"scaleY", [](PlotView& v) { v.scaleY = 2; }},
        {"background",
         [](PlotView& v) {
             v.backgroundBrush.colour = {1, 2, 3};
         }},
        {"axes pen colour",
         [](PlotView& v) {
             v.axesPen.colour = {1, 2, 3};
         }},
        {"axes pen width", [](PlotView& v) { v.axesPen.width = 2; }},
        {"pixelsX", [](PlotView& v) { v.pixelsX *= 2; }},
        {"pixelsY", [](PlotView& v) { v.pixelsY *= 2; }},
        {"originX", [](PlotView& v) { ++v.originX; }},
        {"originY", [](PlotView& v) { ++v.originY; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Each change starts from a fresh copy of the fitted view, so exactly one field differs
        // from before and a failure points at the field in the trace.
        PlotView changed = view;
        change(changed);
        const PictureContents after = PictureContents::of(changed, functions, 580, 440);
        // extends() is a one-way relation, so both directions are checked; a field compared in
        // only one of them would show here.
        EXPECT_FALSE(after.extends(before));
        EXPECT_FALSE(before.extends(after));
    }
    // The saved parameters alone: the same value a function file gives back.
    PlotView reopened;
    // Origin and pixel extents are not assigned here. fitToClient() derives them again for the
    // same 580 by 440 client, so the reopened view must match in full.
    reopened.parameters() = view.parameters();
    reopened.fitToClient(580, 440);
    EXPECT_TRUE(PictureContents::of(reopened, functions, 580, 440).extends(before));
    // The view is the same object with the same fields, so only the width of 581 passed to of()
    // can tell the two apart.
    EXPECT_FALSE(PictureContents::of(view, functions, 581, 440).extends(before));
}

} // namespace
} // namespace drovan
