// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Colour.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <array>

namespace drovan {

/// The three labelled colour bars (red, green, blue, 0 to 255) of the colour dialogs, named by
/// the ids firstId to firstId + 2, added to the layout. Each bar takes the keyboard focus (the
/// arrow keys move it) and shows its value beside it.
std::array<QScrollBar*, 3> addColourBars(int firstId, Rgb colour, QWidget* parent, QVBoxLayout* layout);
/// The colour the bars show.
Rgb colourOf(const std::array<QScrollBar*, 3>& bars);

} // namespace drovan
