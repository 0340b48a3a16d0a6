// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/ExtensionBlock.h"
#include "functions/FunctionDef.h"

#include <optional>
#include <string>
#include <string_view>

namespace drovan {

/// What made the stored curves of a function list (each function's `origins`), as the payload
/// of an extension section: the u16 number of functions that have origins, then for each, in
/// list order, its u16 index and the u32 number of its runs, and for each run its command
/// (a byte), point x and y and setting (10-byte reals), the u32 state of the random sequence,
/// the u32 number of curves it made and the u16 number of those deleted followed by their u32
/// numbers in the run. A run whose curves a file stores in more pieces than they are (a
/// curve above 65535 points) is stored as curves without an origin, one per piece. nullopt
/// when no function has origins.
std::optional<std::string> originSection(const FunctionList& functions);

/// Sets the origins of a payload on the functions read from the same file; false, with
/// nothing changed, for a payload originSection would not write for those functions (an
/// index out of the list, not above the one before or of an explicit function, an unknown
/// command, a point or setting that is not a number, a spacing not above 0, deleted numbers
/// not ascending, runs that do not account for exactly the function's curves, bytes missing
/// or left over).
bool applyOriginSection(std::string_view payload, FunctionList& functions);

} // namespace drovan
