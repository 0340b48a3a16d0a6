// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace drovan {

struct FunctionDef;

/// The Options dialog ("Options") without its widgets.
struct OptionsFields {
    bool tryToGoOn = true;   // 102 checked, else 103 "Stop"
    bool rightButton = true; // 106
    bool nearStart = true;   // 107
    bool nearDrawn = false;  // 108
};

OptionsFields setupOptionsDialog(const FunctionDef& function);
void acceptOptionsDialog(FunctionDef& function, const OptionsFields& fields);

} // namespace drovan
