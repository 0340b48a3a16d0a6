// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/OptionsDialog.h"

#include "functions/FunctionDef.h"
#include "functions/NumberText.h"

#include <cstdio>

namespace drovan {

namespace {
// Six significant digits with a capital E, so a stored 1.2345678E-5 shows as 1.23457E-05.
// acceptOptionsDialog compares against this same text, so filling the field and checking it must
// share one format.
std::string toleranceText(long double tolerance) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6LG", tolerance);
    return text;
}
} // namespace

OptionsFields setupOptionsDialog(const FunctionDef& function) {
    // The values are matched to OptionsFields by position; swapping two of the flags would still
    // compile.
    return {function.continueAtSingularities, function.stopOnRightButton,
            function.stopNearStart,           function.stopNearDrawn,
            function.integrator.method,       toleranceText(function.integrator.tolerance)};
}

std::optional<long double> readTolerance(std::string_view text) {
    const std::optional<long double> value = readNumberField(text);
    if (!value || !validTolerance(*value)) return std::nullopt;
    return value;
}

std::string toleranceRefusal(std::string_view text) {
    return "Tolerance: \"" + std::string(text) + "\" is not a number from 1E-18 to 1E-2";
}

// Text equal to the shown form skips readTolerance and its range check; any other text must pass
// both.
bool acceptOptionsDialog(FunctionDef& function, const OptionsFields& fields) {
    // The text shown for the tolerance keeps it as it was, all its digits.
    const std::optional<long double> tolerance =
        fields.tolerance == toleranceText(function.integrator.tolerance) ? function.integrator.tolerance
                                                                         : readTolerance(fields.tolerance);
    // Leaving before the first store is what keeps the function unchanged on a refusal, so new
    // assignments belong below this line.
    if (!tolerance) return false;
    function.continueAtSingularities = fields.tryToGoOn ? 1 : 0;
    function.stopOnRightButton = fields.rightButton ? 1 : 0;
    function.stopNearStart = fields.nearStart ? 1 : 0;
    function.stopNearDrawn = fields.nearDrawn ? 1 : 0;
    function.integrator = {fields.method, *tolerance};
    return true;
}

} // namespace drovan
