// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Colour.h"

#include <string>
#include <string_view>

namespace drovan {

/// The width a pen-width field asks for: its decimal integer, kept within the 16-bit field of
/// a pen (MinPenWidth to MaxPenWidth); a width below 1 draws as the thinnest line.
int readPenWidth(std::string_view text);

/// The Pen color dialog ("Pen color") without its widgets: three scroll bars (0-255, page 16)
/// and the width edit.
struct PenColourFields {
    static constexpr int WidthLimit = 19;
    int red = 0;       // 113
    int green = 0;     // 114
    int blue = 0;      // 115
    std::string width; // 111

    /// The pen the fields describe (also what the preview shows).
    Pen pen() const;
};

PenColourFields setupPenColourDialog(const Pen& pen);
/// OK: the slot gets the new pen.
void acceptPenColourDialog(Pen& slot, const PenColourFields& fields);

} // namespace drovan
