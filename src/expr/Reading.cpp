// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Reading.h"

#include "expr/Parser.h"

#include <vector>

namespace drovan {
namespace {

constexpr std::size_t None = std::string_view::npos;

// Written with more digits than the format holds, so that the conversion rounds to the
// nearest extended value.
constexpr std::string_view EulerDigits = "(2.718281828459045235360287471)";

bool isDigitOrPoint(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

bool startsWith(std::string_view t, std::size_t p, std::string_view name) {
    return t.substr(p, name.size()) == name;
}

std::size_t variableLength(std::string_view t, std::size_t p, std::span<const Variable* const> list) {
    for (const Variable* v : list)
        if (!v->name.empty() && startsWith(t, p, v->name)) return v->name.size();
    return 0;
}

// An "e" that would read as a decimal exponent after the number before it.
bool looksLikeExponent(std::string_view t, std::size_t p) {
    const char next = p + 1 < t.size() ? t[p + 1] : '\0';
    return p > 0 && isDigitOrPoint(t[p - 1]) && (isDigitOrPoint(next) || next == '+' || next == '-');
}

// The matching ")" of every "(", or None.
std::vector<std::size_t> matches(std::string_view t) {
    std::vector<std::size_t> match(t.size(), None), open;
    for (std::size_t p = 0; p < t.size(); ++p) {
        if (t[p] == '(') {
            open.push_back(p);
        } else if (t[p] == ')' && !open.empty()) {
            match[open.back()] = p;
            open.pop_back();
        }
    }
    return match;
}

} // namespace

std::string standardAsClassic(std::string_view text, std::span<const Variable* const> list) {
    text = text.substr(0, text.find('\0'));
    const std::vector<std::size_t> match = matches(text);
    // closes[p]: the ")" that end calls just before position p.
    std::vector<std::size_t> closes(text.size() + 1, 0);
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    std::size_t p = 0;
    while (true) {
        out.append(closes[p], ')');
        if (p == text.size()) break;
        // Names are met in the order the classic reading meets them: function names first,
        // then the listed variables, then the constants.
        if (const std::size_t length = functionNameLength(text, p)) {
            std::size_t group = p + length;
            while (group < text.size() && text[group] == ' ')
                ++group;
            if (group < text.size() && text[group] == '(' && match[group] != None) {
                out += '(';
                ++closes[match[group] + 1];
            }
            out.append(text.substr(p, length));
            p += length;
        } else if (const std::size_t name = variableLength(text, p, list)) {
            out.append(text.substr(p, name));
            p += name;
        } else if (startsWith(text, p, "pi") || startsWith(text, p, "Error")) {
            const std::size_t name = text[p] == 'p' ? 2 : 5;
            out.append(text.substr(p, name));
            p += name;
        } else if (text[p] == 'e' && !looksLikeExponent(text, p)) {
            out += EulerDigits;
            ++p;
        } else {
            out += text[p++];
        }
    }
    return out;
}

std::size_t readableLength(std::string_view text, std::span<const Variable* const> list, Reading reading) {
    text = text.substr(0, text.find('\0'));
    const auto reads = [&](const std::string& t) {
        return !hasError(*parseExpression(t, list, {.reading = reading}));
    };
    if (reads(std::string(text))) return text.size();
    // A beginning can be completed when an operand, then the ")" of every group still open,
    // make it read.
    std::vector<int> depth(text.size() + 1, 0);
    for (std::size_t p = 0; p < text.size(); ++p)
        depth[p + 1] = depth[p] + (text[p] == '(') - (text[p] == ')');
    for (std::size_t length = text.size(); length > 0; --length) {
        if (depth[length] < 0) continue;
        const std::string begin(text.substr(0, length));
        const std::string closing(std::size_t(depth[length]), ')');
        if (reads(begin + closing) || reads(begin + "1" + closing)) return length;
    }
    return 0;
}

} // namespace drovan
