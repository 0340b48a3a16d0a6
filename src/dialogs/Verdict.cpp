// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Verdict.h"

#include "functions/NumberText.h"

#include <optional>
#include <utility>

namespace drovan {

// The services get the reason before it is moved into the verdict. It must not be empty, since an
// empty refusal reads as accepted.
Verdict refused(UserServices& services, std::string reason) {
    services.refuse(reason);
    return Verdict{std::move(reason)};
}

// `values` needs room for every field. A refusal leaves the values of earlier fields written, so
// use them only after acceptance.
Verdict readNumberFields(UserServices& services, std::initializer_list<NumberFieldText> fields,
                         std::size_t limit, std::span<long double> values, Reading reading) {
    std::size_t i = 0;
    for (const NumberFieldText& field : fields) {
        const std::string_view text = field.text.substr(0, limit);
        const std::optional<long double> value = readNumberField(text, LetterCase::AsTyped, reading);
        if (!value) return refused(services, notANumber(field.label, text));
        values[i++] = *value;
    }
    return Verdict::accepted();
}

} // namespace drovan
