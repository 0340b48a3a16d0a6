// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/UnsavedChanges.h"

#include "dialogs/AxesDialog.h"
#include "dialogs/ZoomDialog.h"
#include "dialogs/ZoomNavigation.h"
#include "window/ClickDispatcher.h"

#include "window/WindowFixture.h"

#include <functional>

namespace drovan {
namespace {

/// The Zoom and Axes dialogs answered with OK and the fields a test sets.
class AcceptingDialogs final : public CommandDialogs {
  public:
    std::function<void(ZoomDialogFields&)> zoom = [](ZoomDialogFields&) {};
    std::function<void(AxesDialogFields&)> axes = [](AxesDialogFields&) {};

    bool zoomDialog(PlotWindow& window) override {
        ZoomDialogFields fields = setupZoomDialog(window);
        zoom(fields);
        return static_cast<bool>(acceptZoomDialog(window, fields));
    }
    bool axesDialog(PlotWindow& window) override {
        AxesDialogFields fields = setupAxesDialog(window);
        axes(fields);
        return static_cast<bool>(acceptAxesDialog(window, fields));
    }
    void functionsDialog(PlotWindow&) override {}
};

class UnsavedChangesTest : public testing::CommandFixture {
  protected:
    AcceptingDialogs accepting;
};

TEST_F(UnsavedChangesTest, WhatChangesTheFileContentsIsNotedAndNothingElse) {
    FunctionDef& f = use("slope", DiffEqOrder1, 0, "x");
    struct Step {
        const char* what;
        std::function<void()> act;
        bool changes;
    };
    const Step steps[] = {
        {"trace mode", [&] { runCommand(window, accepting, CmdTrace); }, false},
        {"trace mode off", [&] { runCommand(window, accepting, CmdTrace); }, false},
        {"redraw", [&] { runCommand(window, accepting, CmdRedraw); }, false},
        {"scale labels", [&] { runCommand(window, accepting, CmdScaleLabels); }, false},
        {"zoom OK unchanged", [&] { runCommand(window, accepting, CmdZoom); }, false},
        {"zoom OK",
         [&] {
             accepting.zoom = [](ZoomDialogFields& fields) { fields.amplitudeX = "8"; };
             runCommand(window, accepting, CmdZoom);
         },
         true},
        {"zoom refused",
         [&] {
             accepting.zoom = [](ZoomDialogFields& fields) { fields.amplitudeX = "abc"; };
             runCommand(window, accepting, CmdZoom);
         },
         false},
        {"axes colour",
         [&] {
             accepting.axes = [](AxesDialogFields& fields) { fields.background = Rgb{0, 0, 64}; };
             runCommand(window, accepting, CmdAxes);
         },
         true},
        {"a click that draws", [&] { onClick(window, 400, 200); }, true},
        {"a click over the panel", [&] { onClick(window, 10, 200); }, false},
        {"the wheel", [&] { zoomAboutCentre(window, 1); }, true},
        {"the curves of the function go", [&] { runCommand(window, accepting, CmdDeleteFunctionCurves); },
         true},
        {"no curves to delete", [&] { runCommand(window, accepting, CmdDeleteFunctionCurves); }, false},
        {"a family mode",
         [&] {
             services.queueInput("0.5");
             runCommand(window, accepting, CmdFamily);
         },
         false},
    };
    for (const Step& step : steps) {
        const std::uint64_t before = window.changes().count();
        step.act();
        EXPECT_EQ(window.changes().count() != before, step.changes) << step.what;
    }
    EXPECT_TRUE(window.changes().any());
    EXPECT_TRUE(f.curves.empty());
}

TEST_F(UnsavedChangesTest, AWatchNotesNothingWhenOpenOrSaveSettledTheStateMeanwhile) {
    use("slope", DiffEqOrder1, 0, "x");
    {
        const UndoStep step(window);
        window.view.centreX = 1;
        window.noteSettled("file.fct");
    }
    EXPECT_FALSE(window.changes().any());
    {
        const UndoStep step(window);
        window.view.centreX = 2;
    }
    EXPECT_TRUE(window.changes().any());
    EXPECT_EQ(window.changes().settlements(), 1u);
}

} // namespace
} // namespace drovan
