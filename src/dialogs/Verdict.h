// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/Reading.h"
#include "platform/UserServices.h"

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace drovan {

/// How a dialog answered its OK: accepted, or refused with the reason the user was given
/// (the view shows it inside the dialog; the status line has it too).
struct Verdict {
    std::string refusal;

    static Verdict accepted() { return {}; }
    explicit operator bool() const { return refusal.empty(); }
};

/// A refusal: the beep and the reason through the services, and the reason for the dialog.
Verdict refused(UserServices& services, std::string reason);

/// A number field of a dialog and the label it is known by in a refusal.
struct NumberFieldText {
    std::string_view text;
    std::string_view label;
};

/// Reads the fields, each cut to `limit` characters, into `values` in order (a number or a
/// formula without variables, as readNumberField reads them); the refusal of the first field
/// that holds neither, before anything else is read. Formulas are read in `reading`.
Verdict readNumberFields(UserServices& services, std::initializer_list<NumberFieldText> fields,
                         std::size_t limit, std::span<long double> values, Reading reading);

} // namespace drovan
