// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ScriptedServices.h"
#include "window/PlotWindow.h"
#include "window/ScriptedHost.h"

#include <gtest/gtest.h>

#include <memory>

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

    /// Appends a user function of that nature, listed in the panel as a file would list it.
    FunctionDef& addFunction(const std::string& name, std::uint8_t nature, CurveKind kind = 0) {
        auto function = std::make_unique<FunctionDef>(makeFromTemplate(name, window.functions[0]));
        function->nature = nature;
        function->kind = kind;
        FunctionDef& added = *function;
        window.functions.append(std::move(function));
        if (nature != Function) window.panel.comboEntries.push_back(name);
        return added;
    }

    static CurveRecord curveOf(std::initializer_list<CurvePoint> points) {
        CurveRecord record;
        for (const CurvePoint& p : points)
            record.appendPoint(p.x, p.y, p.param);
        return record;
    }
};

} // namespace drovan::testing
