// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace drovan {

/// Menu command numbers.
enum Command : int {
    CmdTrace = 101,
    CmdZoom = 102,
    CmdAxes = 104,
    CmdDefine = 105,
    CmdRedraw = 106,
    CmdFamily = 108,
    CmdDeleteCurve = 109,
    CmdOpen = 110,
    CmdSaveAs = 111,
    CmdMerge = 112,
    CmdSaveBitmap = 113,
    CmdSearchLevel = 115,
    CmdLimitCurves = 116,
    CmdOverview = 117,
    CmdCrossing = 118,
    CmdDeleteFunctionCurves = 119,
    CmdInflection = 120,
    // Added later, each after the existing entries of its menu.
    CmdScaleLabels = 121,
    CmdSavePng = 122,
    CmdExportSvg = 123,
    CmdDirectionField = 124,
    CmdNullclines = 125,
    CmdExactPixels = 126,
    CmdLegend = 127,
    CmdClassicSyntax = 128,
    /// Ctrl+S: Save to the file last opened or saved, "Save as" when there is none.
    CmdSave = 130,
    CmdExportCsv = 132,
    CmdTimePlot = 133,
    // The Edit menu, after the existing menus.
    CmdUndo = 140,
    CmdRedo = 141,
};

} // namespace drovan
