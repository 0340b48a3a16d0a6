// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/PenColourDialog.h"

#include "functions/DecimalText.h"

#include <algorithm>

namespace drovan {

namespace {
// Clamping has to come before the narrowing cast, which would wrap 300 round to 44 instead of
// giving 255.
std::uint8_t component(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}
} // namespace

int readPenWidth(std::string_view text) {
    return std::clamp(readDecimalInteger(text), MinPenWidth, MaxPenWidth);
}

Pen PenColourFields::pen() const {
    // Text past WidthLimit characters is dropped before parsing. The string substr returns lives
    // until this statement ends, so readPenWidth's view stays valid.
    return Pen{{component(red), component(green), component(blue)},
               readPenWidth(width.substr(0, WidthLimit))};
}

PenColourFields setupPenColourDialog(const Pen& pen) {
    return {pen.colour.red, pen.colour.green, pen.colour.blue, std::to_string(pen.width)};
}

void acceptPenColourDialog(Pen& slot, const PenColourFields& fields) {
    slot = fields.pen();
}

} // namespace drovan
