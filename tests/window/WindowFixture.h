// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ScriptedServices.h"
#include "window/CommandDispatcher.h"
#include "window/FileCommands.h"
#include "window/MenuCommands.h"
#include "window/PlotWindow.h"
#include "window/ScriptedHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace drovan::testing {

/// A main window on the scripted services and host, sized as drovan-cli starts it.
class WindowFixture : public ::testing::Test {
  protected:
    ScriptedServices services;
    ScriptedHost host;
    PlotWindow window{services, host};

    WindowFixture() {
        host.attach(&window);
        window.resizeView(580, 440);
    }

    /// Appends a user function of that nature (the panel lists it when a click can draw it).
    FunctionDef& addFunction(const std::string& name, Nature nature, CurveKind kind = 0) {
        auto function = std::make_unique<FunctionDef>(makeFromTemplate(name, window.functions[0]));
        function->nature = nature;
        function->kind = kind;
        FunctionDef& added = *function;
        window.functions.append(std::move(function));
        return added;
    }

    static CurveRecord curveOf(std::initializer_list<CurvePoint> points) {
        CurveRecord record;
        for (const CurvePoint& p : points)
            record.appendPoint(p.x, p.y, p.param);
        return record;
    }
};

/// The dialogs of menu commands, all cancelled: for tests of commands that open none.
class NoDialogs final : public CommandDialogs {
  public:
    bool zoomDialog(PlotWindow&) override { return false; }
    bool axesDialog(PlotWindow&) override { return false; }
    void functionsDialog(PlotWindow&) override {}
};

/// A window whose menu commands are run through the dispatcher, with a function of one's own.
class CommandFixture : public WindowFixture {
  protected:
    NoDialogs dialogs;

    /// A function of that nature, kind and formula, selected in the panel.
    FunctionDef& use(const std::string& name, Nature nature, CurveKind kind, std::string_view text) {
        FunctionDef& function = addFunction(name, nature, kind);
        compileExpression(function, text, window.cells);
        selectFunction(window, name);
        return function;
    }
};

} // namespace drovan::testing
