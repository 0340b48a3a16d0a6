// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/OptionsDialog.h"

#include "functions/FunctionDef.h"

namespace drovan {

// Only the exact value 1 of continueAtSingularities counts as checked, while any non-zero value
// checks the other three.
OptionsFields setupOptionsDialog(const FunctionDef& function) {
    return {function.continueAtSingularities == 1, function.stopOnRightButton != 0,
            function.stopNearStart != 0, function.stopNearDrawn != 0};
}

// Stores plain 0 or 1, so a stopNearStart of 2 that went through setupOptionsDialog comes back as
// 1.
void acceptOptionsDialog(FunctionDef& function, const OptionsFields& fields) {
    function.continueAtSingularities = fields.tryToGoOn ? 1 : 0;
    function.stopOnRightButton = fields.rightButton ? 1 : 0;
    function.stopNearStart = fields.nearStart ? 1 : 0;
    function.stopNearDrawn = fields.nearDrawn ? 1 : 0;
}

} // namespace drovan
