// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ParameterDock.h"

#include "app/MainWindow.h"
#include "files/FunctionFile.h"
#include "window/ClickDispatcher.h"
#include "window/FileCommands.h"
#include "window/ParameterCommands.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace drovan {
namespace {

// y' = k y with one clicked curve, and the dock shown from the Functions menu.
class ParameterDockTest : public ::testing::Test {
  protected:
    MainWindow window;
    ParameterDock* dock = window.parameterDock();

    ParameterDockTest() {
        window.resize(900, 600);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QAction* shown = window.findChild<QAction*>(QStringLiteral("parametersShown"));
        EXPECT_NE(shown, nullptr);
        EXPECT_FALSE(dock->isVisible());
        if (shown) shown->trigger();
        EXPECT_TRUE(dock->isVisible());
        // Defined through the dock's own row.
        dock->findChild<QLineEdit*>(QStringLiteral("newName"))->setText(QStringLiteral("k"));
        dock->findChild<QDoubleSpinBox*>(QStringLiteral("newValue"))->setValue(0.5);
        dock->findChild<QPushButton*>(QStringLiteral("add"))->click();
        PlotWindow& core = window.core();
        auto function = std::make_unique<FunctionDef>(makeFromTemplate("growth", core.functions[0]));
        function->nature = DiffEqOrder1;
        compileExpression(*function, "k*y", core.cells);
        growth = function.get();
        core.functions.append(std::move(function));
        core.functionsChanged();
        core.select(growth);
        onClick(core, core.view.screenX(0), core.view.screenY(1));
    }
    template <typename Widget> Widget* child(const char* name) {
        return dock->findChild<Widget*>(QLatin1String(name));
    }
    long double k() { return window.core().cells.parameters.find("k")->value; }
    // The largest distance of the curve from the exponential through its start, in amplitudes.
    long double deviation() {
        const StartPoint start = curveStartPoints(*growth)[0];
        long double worst = 0;
        const CurveRecord& curve = growth->curves[0];
        for (std::size_t i = 0; i < curve.size(); ++i)
            worst = std::max(worst, std::fabs(curve[i].y - start.y * std::exp(k() * (curve[i].x - start.x))));
        return worst / window.core().view.amplitudeY;
    }

    FunctionDef* growth = nullptr;
};

TEST_F(ParameterDockTest, TheSliderTracesTheCurveAgainAtEachValue) {
    ASSERT_NE(child<QSlider>("k.slider"), nullptr);
    ASSERT_EQ(growth->curves.count(), 1);
    // The default range runs from -10 to 10 by 0.2: position 55 is 1.
    child<QSlider>("k.slider")->setValue(55);
    QTest::qWait(20);
    EXPECT_TRUE(std::fabs(k() - 1) < 1e-15L);
    EXPECT_EQ(child<QDoubleSpinBox>("k.value")->value(), static_cast<double>(k()));
    ASSERT_EQ(growth->curves.count(), 1);
    EXPECT_LT(deviation(), 0.005L);
    // A typed value.
    child<QDoubleSpinBox>("k.value")->setValue(-0.25);
    QTest::qWait(20);
    EXPECT_EQ(k(), -0.25L);
    EXPECT_LT(deviation(), 0.005L);
}

// A drag gives far more values than the tracing can follow: the values that come while none
// is traced wait as one, and the last always arrives.
TEST_F(ParameterDockTest, ValuesOfADragAreCoalescedAndTheLastArrives) {
    const std::size_t steps = window.core().undoHistory().undoSteps();
    QSlider* slider = child<QSlider>("k.slider");
    for (int position = 0; position < 80; ++position)
        slider->setValue(position);
    QTest::qWait(20);
    EXPECT_TRUE(std::fabs(k() - (-10 + 79 * 0.2L)) < 1e-12L);
    EXPECT_EQ(window.core().undoHistory().undoSteps(), steps + 1);
    EXPECT_LT(deviation(), 0.005L);
}

TEST_F(ParameterDockTest, AnimateRunsThroughTheRangeAndBack) {
    ASSERT_TRUE(setParameter(window.core(), "k", 0, ParameterRange{0, 0.4L, 0.1L}));
    dock->refresh();
    child<QPushButton>("k.animate")->click();
    long double highest = 0;
    bool cameBack = false;
    for (int i = 0; i < 40 && !cameBack; ++i) {
        QTest::qWait(30);
        highest = std::max(highest, k());
        cameBack = highest >= 0.4L - 1e-12L && k() < 0.15L;
    }
    child<QPushButton>("k.animate")->click();
    EXPECT_GE(highest, 0.4L - 1e-12L);
    EXPECT_TRUE(cameBack);
    EXPECT_LT(deviation(), 0.005L);
}

// A file opened from outside a menu command (the recent files, the command line) shows
// the parameters it brings at once.
TEST_F(ParameterDockTest, AnOpenedFileShowsItsParameters) {
    MainWindow other;
    ASSERT_TRUE(setParameter(other.core(), "m", 3));
    PlotWindow& source = other.core();
    auto function = std::make_unique<FunctionDef>(makeFromTemplate("line", source.functions[0]));
    compileExpression(*function, "m*x", source.cells);
    source.functions.append(std::move(function));
    const std::optional<std::string> bytes = writeFunctionFile(source.view, source.functions, source.cells);
    ASSERT_TRUE(bytes);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("drovan-dock-" + std::to_string(::getpid()) + ".fct"))
            .string();
    std::ofstream(path, std::ios::binary) << *bytes;
    ASSERT_TRUE(openNamedFile(window.core(), path));
    std::filesystem::remove(path);
    ASSERT_NE(child<QDoubleSpinBox>("m.value"), nullptr);
    EXPECT_EQ(child<QDoubleSpinBox>("m.value")->value(), 3.0);
    EXPECT_NE(child<QSlider>("k.slider"), nullptr);
}

} // namespace
} // namespace drovan
