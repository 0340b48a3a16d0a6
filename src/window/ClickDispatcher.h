// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace drovan {

class PlotWindow;
struct FunctionDef;

/// Whether a function reads r or a, so that the polar cells must be set before each evaluation.
bool usesPolarVariables(const PlotWindow& window, const FunctionDef& function);

/// A left click at client point (px, py): starts the tracing, family or search that the
/// click mode and the current function call for.
void onClick(PlotWindow& window, std::int32_t px, std::int32_t py);

} // namespace drovan
