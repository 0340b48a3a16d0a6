// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace drovan {

class PlotWindow;

/// "&Open...": asks for a function file and replaces the functions, the view and the colours
/// by its contents.
void openFile(PlotWindow& window);
/// Open with the file dialog answered by that name (a file given on the command line); true
/// when the file was read and replaced the state, which is then that of the file.
bool openNamedFile(PlotWindow& window, const std::string& name);
/// "Save &as..."; true when the state was written (it is then that of the file).
bool saveFile(PlotWindow& window);
/// "Save" (Ctrl+S): without asking, into the file last opened or saved, or as saveFile when
/// there is none; true when the state was written.
bool saveCurrentFile(PlotWindow& window);
/// "Open and &merge...": appends the functions of a file, asking for new names where they
/// collide.
void mergeFile(PlotWindow& window);
/// "Save as &bitmap...": the whole client area as an 8-bit bitmap.
void saveAsBitmap(PlotWindow& window);
/// "Save as &PNG...": the plot area with the scale labels, in full colour.
void savePngFile(PlotWindow& window);
/// "Export as S&VG...": background, axes, ticks, scale labels and every stored curve of
/// the plot area as vectors.
void exportSvgFile(PlotWindow& window);
/// "Export curve as CSV...": the stored curves of the selected function as rows of text
/// (curvesCsv); a beep and the reason when it has none.
void exportCurveCsv(PlotWindow& window);

/// The plot area (client x from PANEL_WIDTH on) of the back buffer, with the scale labels
/// when they are shown, as a PNG file; false when it cannot be written.
bool savePlotAreaPng(const PlotWindow& window, const std::string& path);
/// The SVG document of exportSvgFile; nullopt when it could not be made.
std::optional<std::string> plotAreaSvg(PlotWindow& window);

} // namespace drovan
