// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace drovan {

class PlotWindow;
enum ClickMode : std::uint8_t;

/// A notification of the panel's function list; `selected` is the newly selected name for
/// a selection change, nullopt for any other notification.
void selectFunction(PlotWindow& window, const std::optional<std::string>& selected);

/// "&Search for a level curve...": asks for the level; on OK the next click searches it.
void askLevel(PlotWindow& window);
/// "Draw a &family...": asks for the spacing; on OK with a positive spacing the next click
/// draws a family.
void askFamily(PlotWindow& window);
/// "Draw &limit curves" (the limit curves alone) and "&Overview..." (asks for the spacing
/// first, and draws the families too).
void drawLimitCurves(PlotWindow& window);
void drawOverviewCommand(PlotWindow& window);
/// "Search for a crossing" and "Points of inflection": the next click searches.
void setClickMode(PlotWindow& window, ClickMode mode);

/// "&Trace": toggles trace mode and the commands that go with it.
void toggleTrace(PlotWindow& window);
/// "&Delete curve under cursor".
void deleteCurveUnderCursor(PlotWindow& window);
/// "Delete curves of &selected function".
void deleteCurvesOfCurrent(PlotWindow& window);

} // namespace drovan
