// SPDX-License-Identifier: GPL-3.0-or-later
#include "functions/NumberText.h"

#include "expr/Evaluator.h"
#include "expr/ExprNode.h"
#include "expr/Parser.h"
#include "functions/DecimalText.h"

#include <cctype>
#include <cmath>
#include <span>

namespace drovan {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// An exponent letter stands after a digit or a point and before digits, signed or not.
bool isExponentAt(std::string_view text, std::size_t i) {
    if (i == 0 || !(isDigit(text[i - 1]) || text[i - 1] == '.')) return false;
    std::size_t k = i + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    return k < text.size() && isDigit(text[k]);
}

// Formulas are written in lower case, with the upper-case E of a decimal exponent.
std::string inFormulaCase(std::string_view text, LetterCase letters) {
    std::string formula(text);
    for (std::size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        if (letters == LetterCase::Upper && c >= 'A' && c <= 'Z') {
            // No function name starts with E but exp, so any other E is the exponent operator.
            const bool exponent = c == 'E' && !(i + 1 < formula.size() && formula[i + 1] == 'X');
            if (!exponent) formula[i] = static_cast<char>(c - 'A' + 'a');
        } else if (letters == LetterCase::Lower && c == 'e' && isExponentAt(formula, i)) {
            formula[i] = 'E';
        }
    }
    return formula;
}

} // namespace

bool isPlainNumber(std::string_view text) {
    text = trimmed(text);
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        return i > start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa = digits() || mantissa;
    }
    if (!mantissa) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == text.size();
}

std::optional<long double> readNumberField(std::string_view text, LetterCase letters, Reading reading) {
    if (isPlainNumber(text)) return readDecimal(text);
    const std::string formula = inFormulaCase(text, letters);
    const ExprTree tree = parseExpression(formula, std::span<const Variable* const>{}, {.reading = reading});
    if (hasError(*tree)) return std::nullopt;
    const long double value = evaluate(*tree);
    // A formula that has no value (1/0, a pair) says nothing a field could hold.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string notANumber(std::string_view field, std::string_view text) {
    return std::string(field) + ": \"" + std::string(text) + "\" is not a number";
}

} // namespace drovan
