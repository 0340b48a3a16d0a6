// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/ExtensionBlock.h"
#include "functions/FunctionDef.h"

#include <optional>
#include <string>
#include <string_view>

namespace drovan {

/// The integrator choices of a function list as the payload of an extension section: the u16
/// number of entries, then for each function whose choice is not the default, in list order,
/// its u16 index in the list, the method as a byte and the tolerance as a 10-byte real.
/// nullopt when every function has the default choice (then no section is written).
std::optional<std::string> integratorSection(const FunctionList& functions);

/// The first function whose choice integratorSection cannot store (a method or tolerance out
/// of range), or null.
const FunctionDef* unstorableIntegrator(const FunctionList& functions);

/// Sets the choices of a payload on the list it was written for; false, with nothing changed,
/// for a payload integratorSection would not write for a list of that length (an index out of
/// the list or not above the one before, a method or tolerance out of range, bytes missing or
/// left over).
bool applyIntegratorSection(std::string_view payload, FunctionList& functions);

} // namespace drovan
