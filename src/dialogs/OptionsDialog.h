// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "functions/IntegratorChoice.h"

#include <optional>
#include <string>
#include <string_view>

namespace drovan {

struct FunctionDef;

/// The Options dialog ("Options") without its widgets.
struct OptionsFields {
    bool tryToGoOn = true;   // 102 checked, else 103 "Stop"
    bool rightButton = true; // 106
    bool nearStart = true;   // 107
    bool nearDrawn = false;  // 108
    /// The "Integrator" list after them (110), for a first-order differential equation.
    IntegratorMethod method = IntegratorMethod::AsDrawn;
    /// "Tolerance :" (112), the relative tolerance of "Adaptive".
    std::string tolerance = "1E-10";
};

OptionsFields setupOptionsDialog(const FunctionDef& function);
/// The tolerance the field asks for, or nullopt when it reads as no number (readNumberField)
/// or lies outside the range validTolerance allows.
std::optional<long double> readTolerance(std::string_view text);
/// Why a tolerance was refused.
std::string toleranceRefusal(std::string_view text);
/// Stores the fields; false, with the function unchanged, when the tolerance does not read.
bool acceptOptionsDialog(FunctionDef& function, const OptionsFields& fields);

} // namespace drovan
