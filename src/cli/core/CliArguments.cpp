// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/core/CliArguments.h"

#include "expr/ExprNode.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace drovan::cli {

namespace {

struct Conversion {
    long double value;
    std::size_t consumed;
};

// strtold needs a terminated text; the copy also keeps it from reading past the argument.
Conversion convert(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const long double value = std::strtold(copy.c_str(), &end);
    return {value, static_cast<std::size_t>(end - copy.c_str())};
}

} // namespace

std::optional<long double> readWholeNumber(std::string_view text) {
    const Conversion c = convert(text);
    if (text.empty() || c.consumed != text.size()) return std::nullopt;
    return c.value;
}

std::optional<long double> readNumberPrefix(std::string_view text) {
    const Conversion c = convert(text);
    if (c.consumed == 0) return std::nullopt;
    return c.value;
}

std::string formatValue(long double v) {
    if (v == UndefinedValue) return "undefined";
    char text[64];
    std::snprintf(text, sizeof text, "%.18Lg", v);
    return text;
}

std::optional<std::pair<std::string_view, std::string_view>> splitAt(std::string_view text, char separator) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    return std::pair{text.substr(0, at), text.substr(at + 1)};
}

std::optional<Argument> ArgumentCursor::next() {
    while (m_position < m_args.size()) {
        const std::string_view text = m_args[m_position++];
        if (!m_optionsEnded && text == "--") {
            m_optionsEnded = true;
            continue;
        }
        return Argument{text, !m_optionsEnded && text.size() > 1 && text.front() == '-'};
    }
    return std::nullopt;
}

std::string_view ArgumentCursor::valueOf(std::string_view option) {
    if (m_position >= m_args.size()) throw UsageError("missing argument for " + std::string(option));
    return m_args[m_position++];
}

std::string inQuotes(std::string_view text) {
    if (text.size() <= QuotedLength) return "'" + std::string(text) + "'";
    std::size_t length = QuotedLength;
    // A multi-byte UTF-8 character is kept whole or left out.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return "'" + std::string(text.substr(0, length)) + "...'";
}

std::string_view singleOperand(std::span<const std::string_view> args, std::string_view command,
                               std::string_view what) {
    std::optional<std::string_view> operand;
    ArgumentCursor cursor(args);
    while (const std::optional<Argument> argument = cursor.next()) {
        if (argument->isOption)
            throw UsageError(std::string(command) + ": unknown option " + inQuotes(argument->text));
        if (operand)
            throw UsageError(std::string(command) + ": more than one " +
                             std::string(what.substr(0, what.find(' '))) + " (" + inQuotes(argument->text) +
                             ")");
        operand = argument->text;
    }
    if (!operand) throw UsageError(std::string(command) + ": missing " + std::string(what));
    return *operand;
}

} // namespace drovan::cli
