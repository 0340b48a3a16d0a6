// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/OptionsDialog.h"

#include "functions/FunctionDef.h"

namespace drovan {

OptionsFields setupOptionsDialog(const FunctionDef& function) {
    return {function.continueAtSingularities, function.stopOnRightButton, function.stopNearStart,
            function.stopNearDrawn};
}

void acceptOptionsDialog(FunctionDef& function, const OptionsFields& fields) {
    function.continueAtSingularities = fields.tryToGoOn ? 1 : 0;
    function.stopOnRightButton = fields.rightButton ? 1 : 0;
    function.stopNearStart = fields.nearStart ? 1 : 0;
    function.stopNearDrawn = fields.nearDrawn ? 1 : 0;
}

} // namespace drovan
