// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Translatable.h"

#include <string_view>

/// The texts the window shows in its status line and in the reasons of its refusals.
namespace drovan::text {

inline constexpr const char* StartHint =
    DROVAN_TEXT("Go to Function Define, New function to define a function to draw");
inline constexpr const char* ClickHint =
    DROVAN_TEXT("Click on screen to draw a curve of the selected function");
inline constexpr const char* StopHint =
    DROVAN_TEXT("Click several times on the right mouse button to stop drawing");
inline constexpr const char* InvalidFile = DROVAN_TEXT("Invalid file.");
/// Why a file that could be read was refused.
inline constexpr const char* NotAFunctionFile = DROVAN_TEXT("Not a function file");
inline constexpr const char* SearchLevelHint =
    DROVAN_TEXT("Click on screen to draw the nearest level curve of desired level");
inline constexpr const char* SearchCrossingHint = DROVAN_TEXT("Click on screen to draw the nearest crossing");
inline constexpr const char* SearchInflectionHint =
    DROVAN_TEXT("Click on screen to draw the nearest points of inflection");
inline constexpr const char* FamilyHint =
    DROVAN_TEXT("Click on screen to draw a family of curves from a point");
// Why an input was refused, next to the beep.
inline constexpr const char* AmplitudeRefused = DROVAN_TEXT("Amplitude must be positive");
inline constexpr const char* AmplitudeBeyondScale =
    DROVAN_TEXT("Amplitude too far from the tick spacing: change the scale first");
inline constexpr const char* CentreRefused = DROVAN_TEXT("Centre must be a number within range");
inline constexpr const char* ScaleRefused = DROVAN_TEXT("Scale must be positive");
inline constexpr const char* AxesCentreRefused = DROVAN_TEXT("Axes position must be a number within range");
inline constexpr const char* SpacingRefused = DROVAN_TEXT("Spacing must be positive");
inline constexpr const char* ImageSizePrompt = DROVAN_TEXT("Image size in pixels (width x height) :");
inline constexpr const char* ImageSizeRefused =
    DROVAN_TEXT("Image size must be two whole numbers such as 1600x1200");
/// Followed by the formula printed back, Error standing where reading failed.
inline constexpr std::string_view FormulaRefused = DROVAN_TEXT("Formula cannot be read: ");
/// Followed by the name.
inline constexpr std::string_view NoSuchFunction = DROVAN_TEXT("No function is named ");

// The progress of a long operation: what runs, then the function's name and its points.
inline constexpr const char* DrawingWork = "Drawing";
inline constexpr const char* FamilyWork = "Family of";
inline constexpr const char* SearchWork = "Searching on";
inline constexpr const char* OverviewWork = "Overview of";
inline constexpr const char* LimitCurvesWork = "Limit curves of";
inline constexpr const char* NullclinesWork = "Nullclines of";
inline constexpr const char* RetracingWork = "Re-tracing";
/// After the progress: how to end the operation.
inline constexpr const char* StopKeys = "Esc or Stop ends it";

} // namespace drovan::text
