// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace drovan {

class PlotWindow;

/// The size in pixels of an exported image.
struct ImageSize {
    int width = 0;
    int height = 0;
};
/// The longest side of a PNG image that Save as PNG makes.
inline constexpr int MaxImageSide = 16384;
/// Reads an image size typed as "1600x1200" (spaces allowed, sides 1 to MaxImageSide).
bool readImageSize(std::string_view text, int& width, int& height);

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
/// "Save as &PNG...": the plot area as the window shows it, in full colour; the smooth view
/// at the size that chooseSize makes of twice the plot area's (nothing is saved when it
/// answers false).
void savePngFile(PlotWindow& window, const std::function<bool(ImageSize&)>& chooseSize);
/// "Export as S&VG...": the smooth picture of the plot area as vectors: background, axes,
/// ticks, every stored curve (one polyline per piece), the scale labels as text, the
/// equilibria and the legend.
void exportSvgFile(PlotWindow& window);
/// "Export curve as CSV...": the stored curves of the selected function as rows of text
/// (curvesCsv); a beep and the reason when it has none.
void exportCurveCsv(PlotWindow& window);

/// The plot area below the status line as a PNG file: the smooth picture at width × height
/// pixels (0 for twice the plot area's size), or with exactPixels the back buffer with the
/// scale labels when they are shown; false when it cannot be written.
bool savePlotAreaPng(PlotWindow& window, const std::string& path, int width = 0, int height = 0);
/// The SVG document of exportSvgFile; nullopt when it could not be made.
std::optional<std::string> plotAreaSvg(PlotWindow& window);

} // namespace drovan
