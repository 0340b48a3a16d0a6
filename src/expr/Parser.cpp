// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Parser.h"

#include <cstdint>
#include <locale.h>
#include <stdlib.h>
#include <string>
#include <utility>
#include <vector>

namespace drovan {
namespace {

// The extended value nearest pi; a double literal would lose the last eleven bits.
constexpr long double Pi = 3.14159265358979323851L;
constexpr std::size_t None = std::string_view::npos;

struct Operator {
    char c;
    NodeType type;
};

// Looser operators first: the first one found outside parentheses splits the text.
constexpr Operator listAndSums[] = {{',', NodeList}, {'+', NodeAdd}, {'-', NodeSub}};
constexpr Operator products[] = {{'*', NodeMul}, {'/', NodeDiv}, {'^', NodePow}};

struct FunctionName {
    std::string_view name;
    NodeType type;
};

// No name is a prefix of another, so at most one of them starts at a given position.
constexpr FunctionName functionNames[] = {
    {"sin", NodeSin},     {"cos", NodeCos},       {"tan", NodeTan},       {"tg", NodeTan},
    {"log", NodeLog},     {"ln", NodeLog},        {"exp", NodeExp},       {"abs", NodeAbs},
    {"sqrt", NodeSqrt},   {"asin", NodeAsin},     {"arcsin", NodeAsin},   {"acos", NodeAcos},
    {"arccos", NodeAcos}, {"atan", NodeAtan},     {"atg", NodeAtan},      {"arctan", NodeAtan},
    {"arctg", NodeAtan},
};

// The position just past the text reads as the terminator, which is never ")".
char charAt(std::string_view t, std::size_t p) { return p < t.size() ? t[p] : '\0'; }

bool isDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }

const FunctionName* functionNameAt(std::string_view t, std::size_t p) {
    // Every name starts with one of these letters; the cheap test keeps the scans of a long
    // text from comparing seventeen names at each position.
    switch (charAt(t, p)) {
    case 'a': case 'c': case 'e': case 'l': case 's': case 't': break;
    default: return nullptr;
    }
    const std::string_view rest = t.substr(p);
    for (const FunctionName& f : functionNames)
        if (rest.starts_with(f.name)) return &f;
    return nullptr;
}

std::size_t functionLengthAt(std::string_view t, std::size_t p) {
    const FunctionName* f = functionNameAt(t, p);
    return f ? f->name.size() : 0;
}

std::size_t variableNameAt(std::string_view t, std::size_t p, std::span<const Variable* const> list) {
    const std::string_view rest = t.substr(p);
    for (const Variable* v : list)
        if (!v->name.empty() && rest.starts_with(v->name)) return v->name.size();
    return 0;
}

// Both searches count nesting and return None when it never comes back to zero. A caller
// that jumps over the group it has just counted keeps its own scan linear.
std::size_t matchingClose(std::string_view t, std::size_t open) {
    std::size_t depth = 0;
    for (std::size_t q = open; q < t.size(); ++q) {
        if (t[q] == '(') ++depth;
        else if (t[q] == ')' && --depth == 0) return q;
    }
    return None;
}

std::size_t matchingOpen(std::string_view t, std::size_t close) {
    std::size_t depth = 0;
    for (std::size_t q = close + 1; q-- > 0;) {
        if (t[q] == ')') ++depth;
        else if (t[q] == '(' && --depth == 0) return q;
    }
    return None;
}

std::string_view trimText(std::string_view t) {
    // "((((x))))" would cost one matching search per layer; matches taken once for the whole
    // text stay valid inside every window of it, since a window only drops matched pairs
    // and spaces from its ends.
    std::vector<std::size_t> closeOf;
    std::size_t begin = 0, end = t.size();
    while (true) {
        const std::size_t before = end - begin;
        if (begin < end && t[begin] == '(') {
            if (closeOf.empty()) {
                closeOf.assign(t.size(), None);
                std::vector<std::size_t> open;
                for (std::size_t q = 0; q < t.size(); ++q) {
                    if (t[q] == '(') {
                        open.push_back(q);
                    } else if (t[q] == ')' && !open.empty()) {
                        closeOf[open.back()] = q;
                        open.pop_back();
                    }
                }
            }
            if (closeOf[begin] == end - 1) {
                ++begin;
                --end;
            }
        }
        while (begin < end && t[begin] == ' ') ++begin;
        while (begin < end && t[end - 1] == ' ') --end;
        if (end - begin == before) return t.substr(begin, end - begin);
    }
}

std::string wrapNumbers(std::string_view t) {
    std::string out;
    out.reserve(t.size() + t.size() / 2);
    std::size_t p = 0;
    while (p < t.size()) {
        if (t[p] == '(') {
            const std::size_t close = matchingClose(t, p);
            if (close == None) break;
            out.append(t, p, close + 1 - p);
            p = close + 1;
        } else if (isDigitOrPoint(t[p])) {
            std::size_t q = p;
            while (q < t.size() && isDigitOrPoint(t[q])) ++q;
            out += '(';
            out.append(t, p, q - p);
            out += ')';
            p = q;
        } else {
            out += t[p++];
        }
    }
    out.append(t, p);
    return out;
}

std::string wrapNames(std::string_view t, std::span<const Variable* const> list) {
    std::string out;
    out.reserve(t.size() * 2);
    std::size_t p = 0;
    // A name that already stands alone in its parentheses, as "(x)" does after the parse
    // above has wrapped it, is left as it is: "((x))" reads exactly as "(x)" in every later
    // step, and wrapping again at each level would make "x*x*...*x" grow by two characters
    // per name and level.
    const auto wrap = [&](std::size_t length) {
        const bool enclosed = p > 0 && t[p - 1] == '(' && charAt(t, p + length) == ')' &&
                              t.substr(p, length).find_first_of("()") == None;
        if (!enclosed) out += '(';
        out.append(t, p, length);
        if (!enclosed) out += ')';
        p += length;
    };
    while (true) {
        while (std::size_t length = functionLengthAt(t, p)) {
            out.append(t, p, length);
            p += length;
        }
        if (p >= t.size()) break;
        if (std::size_t length = variableNameAt(t, p, list)) wrap(length);
        else if (t.substr(p).starts_with("pi")) wrap(2);
        else out += t[p++];
    }
    return out;
}

std::string removeSpaces(std::string_view t) {
    std::string out;
    out.reserve(t.size());
    for (char c : t)
        if (c != ' ') out += c;
    return out;
}

std::size_t findOperator(std::string_view t, char c) {
    for (std::size_t n = t.size(); n-- > 0;) {
        if (t[n] == c && (c != '-' || (n > 0 && t[n - 1] == ')'))) return n;
        if (t[n] == ')') {
            n = matchingOpen(t, n);
            if (n == None) return None;
        }
    }
    return None;
}

std::string groupFunctionCalls(std::string_view t) {
    // Each call is grouped where the scan stands and the scan goes on after the new ")", so
    // everything to its right is still the original text: the pieces are copied once
    // instead of inserting into the string again and again.
    std::string out;
    out.reserve(t.size() + t.size() / 2);
    std::size_t copied = 0;
    std::size_t l = 0;
    while (l < t.size()) {
        if (t[l] == '(') {
            l = matchingClose(t, l);
            if (l == None) break;
        } else if (functionNameAt(t, l)) {
            std::size_t j = t.find(')', l + 1);
            if (j == None) j = t.size();
            ++j;
            while (j < t.size() && !functionNameAt(t, j)) ++j;
            while (j > l && charAt(t, j - 1) != ')') --j;
            if (l + 1 >= j) break;
            out.append(t, copied, l - copied);
            out += '(';
            out.append(t, l, j - l);
            out += ')';
            copied = j;
            l = j;
            continue;
        }
        ++l;
    }
    out.append(t, copied);
    return out;
}

std::string insertImplicitProducts(std::string_view t) {
    std::string out;
    out.reserve(t.size() + t.size() / 2);
    for (std::size_t p = 0; p < t.size(); ++p) {
        out += t[p];
        if (t[p] == ')' && charAt(t, p + 1) == '(') out += '*';
    }
    return out;
}

// The number conversion must not follow the user's locale: the desktop toolkit installs it
// at start-up, and a decimal comma there would turn "1.5" into 1.
class NumericLocale {
public:
    NumericLocale() : m_locale(newlocale(LC_NUMERIC_MASK, "C", locale_t(0))) {}
    ~NumericLocale() {
        if (m_locale != locale_t(0)) freelocale(m_locale);
    }
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;

    // The longest prefix of digits and points that forms a number; 0 when none does.
    long double toNumber(const std::string& digits) const {
        char* end = nullptr;
        const long double value = m_locale != locale_t(0) ? strtold_l(digits.c_str(), &end, m_locale)
                                                          : std::strtold(digits.c_str(), &end);
        return end == digits.c_str() ? 0.0L : value;
    }

private:
    locale_t m_locale;
};

class Parser {
public:
    explicit Parser(std::span<const Variable* const> list)
        : m_list(list), m_count(static_cast<std::int16_t>(list.size())) {}

    // Takes its text by value: the left side of a split is the parent's text cut short, so a
    // chain of splits holds one copy of the text rather than one per level.
    ExprTree parse(std::string text, int level) {
        ExprTree node = std::make_unique<ExprNode>(NodeError, m_count);
        if (level > MaxParseDepth) return node;

        std::string t(trimText(text));
        text = std::string();
        if (t.empty() || t == "Error") return node;

        if (t.find_first_not_of("0123456789.") == None) {
            node->type = NodeConst;
            node->value = m_numbers.toNumber(t);
            return node;
        }
        if (t == "pi" || t == "PI" || t == "Pi") {
            node->type = NodeConst;
            node->value = Pi;
            return node;
        }
        for (const Variable* v : m_list) {
            if (v->name == t) {
                node->type = NodeVar;
                node->variable = v;
                node->cell = v->cell;
                return node;
            }
        }

        t = wrapNumbers(t);
        if (m_count > 0) t = wrapNames(t, m_list);
        t = removeSpaces(t);

        for (const Operator& op : listAndSums)
            if (std::size_t g = findOperator(t, op.c); g != None) return split(std::move(node), op.type, std::move(t), g, level);
        if (t.front() == '-') {
            node->type = NodeNeg;
            t.erase(0, 1);
            node->right = parse(std::move(t), level + 1);
            return node;
        }

        t = insertImplicitProducts(groupFunctionCalls(t));

        if (t.front() == '(' && matchingClose(t, 0) == t.size() - 1) {
            if (const FunctionName* f = functionNameAt(t, 1)) {
                node->type = f->type;
                t.pop_back();
                t.erase(0, 1 + f->name.size());
                node->right = parse(std::move(t), level + 1);
            }
            return node;
        }

        for (const Operator& op : products)
            if (std::size_t g = findOperator(t, op.c); g != None) return split(std::move(node), op.type, std::move(t), g, level);
        if (std::size_t g = findOperator(t, '#'); g != None) {
            if (g > 0 && t[g - 1] == ')') return split(std::move(node), NodeRoot, std::move(t), g, level);
            node->type = NodeSqrt;
            t.erase(0, g + 1);
            node->right = parse(std::move(t), level + 1);
            return node;
        }
        if (std::size_t g = findOperator(t, 'E'); g != None) return split(std::move(node), NodeExp10, std::move(t), g, level);
        return node;
    }

private:
    ExprTree split(ExprTree node, NodeType type, std::string t, std::size_t g, int level) {
        node->type = type;
        std::string right = t.substr(g + 1);
        t.resize(g);
        node->left = parse(std::move(t), level + 1);
        node->right = parse(std::move(right), level + 1);
        return node;
    }

    std::span<const Variable* const> m_list;
    std::int16_t m_count;
    NumericLocale m_numbers;
};

} // namespace

ExprTree parseExpression(std::string_view text, std::span<const Variable* const> list) {
    // Formula texts end at their terminator; whatever a caller's buffer holds after one
    // was never part of the formula.
    text = text.substr(0, text.find('\0'));
    return Parser(list).parse(std::string(text), 1);
}

} // namespace drovan
