// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Parser.h"

#include "expr/Arithmetic.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <locale.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace drovan {
namespace {

constexpr std::size_t None = std::string_view::npos;

struct FunctionName {
    std::string_view name;
    NodeType type;
};

// No name is a prefix of another, so at most one of them starts at a given position.
constexpr FunctionName functionNames[] = {
    {"sin", NodeSin},     {"cos", NodeCos},    {"tan", NodeTan},     {"tg", NodeTan},    {"log", NodeLog},
    {"ln", NodeLog},      {"exp", NodeExp},    {"abs", NodeAbs},     {"sqrt", NodeSqrt}, {"asin", NodeAsin},
    {"arcsin", NodeAsin}, {"acos", NodeAcos},  {"arccos", NodeAcos}, {"atan", NodeAtan}, {"atg", NodeAtan},
    {"arctan", NodeAtan}, {"arctg", NodeAtan},
};

struct Operator {
    char c;
    NodeType type;
};

// Each group is tried loosest first; the first operator found outside parentheses splits.
constexpr Operator listAndSums[] = {{',', NodeList}, {'+', NodeAdd}, {'-', NodeSub}};
constexpr Operator productsAndPowers[] = {
    {'*', NodeMul}, {'/', NodeDiv}, {'^', NodePow}, {'#', NodeRoot}, {'E', NodeExp10}};

// The position just past the text reads as the terminator, which is never ")".
char charAt(std::string_view t, std::size_t p) {
    return p < t.size() ? t[p] : '\0';
}

bool isDigitOrPoint(char c) {
    return c >= '0' ? c <= '9' : c == '.';
}

// Plain comparisons: library prefix tests cost a call per position, and the scans below
// look at every position of texts up to 65535 characters.
bool startsWith(std::string_view t, std::size_t p, std::string_view name) {
    if (p > t.size() || t.size() - p < name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (t[p + i] != name[i]) return false;
    return true;
}

// Characters tested at every position of long texts, one table look-up each.
class CharSet {
  public:
    constexpr explicit CharSet(std::string_view chars) {
        for (char c : chars)
            add(c);
    }
    constexpr void add(char c) { m_in[static_cast<unsigned char>(c)] = true; }
    constexpr bool operator()(char c) const { return m_in[static_cast<unsigned char>(c)]; }

  private:
    std::array<bool, 256> m_in{};
};

constexpr CharSet functionInitials("acelst");
constexpr CharSet functionSeconds("abcginoqrstx");

const FunctionName* functionNameAt(std::string_view t, std::size_t p) {
    // Every name has at least two letters: the first two reject almost every position
    // before any name is compared.
    if (p >= t.size() || !functionInitials(t[p]) || !functionSeconds(charAt(t, p + 1))) return nullptr;
    const char first = t[p], second = t[p + 1];
    for (const FunctionName& f : functionNames)
        if (f.name[0] == first && f.name[1] == second && startsWith(t, p, f.name)) return &f;
    return nullptr;
}

std::size_t functionLengthAt(std::string_view t, std::size_t p) {
    const FunctionName* f = functionNameAt(t, p);
    return f ? f->name.size() : 0;
}

std::size_t variableNameAt(std::string_view t, std::size_t p, std::span<const Variable* const> list) {
    for (const Variable* v : list)
        if (!v->name.empty() && v->name[0] == t[p] && startsWith(t, p, v->name)) return v->name.size();
    return 0;
}

constexpr std::array<signed char, 256> nesting = [] {
    std::array<signed char, 256> d{};
    d[static_cast<unsigned char>('(')] = 1;
    d[static_cast<unsigned char>(')')] = -1;
    return d;
}();

// The text of one level as it is rewritten, with the matches of its long groups.
//
// A parenthesis is matched by counting nesting from it; one whose count never comes back to
// zero has no match. The steps of a level ask for the same groups again and again, and the
// pieces handed to the next level hold the same groups again: on a text nested 512 levels
// deep, such as x^(x^(x^(...))), counting the big inner group anew each time would make
// every level cost several passes over the whole text. So the matches of long groups are
// kept, as long as the text is not rewritten, and go with the pieces cut from it: a match
// inside a piece is counted over the same characters in the piece.
class Text {
  public:
    struct Span {
        std::size_t open, close;
    };

    explicit Text(std::string s, bool keepMatches = true, std::vector<Span> spans = {})
        : m_s(std::move(s)), m_spans(std::move(spans)), m_keepMatches(keepMatches) {}

    const std::string& str() const { return m_s; }
    std::size_t size() const { return m_s.size(); }
    char operator[](std::size_t p) const { return m_s[p]; }

    std::size_t closeOf(std::size_t open) {
        for (const Span& s : m_spans)
            if (s.open == open) return s.close;
        std::ptrdiff_t depth = 0;
        for (std::size_t q = open; q < m_s.size(); ++q) {
            depth += nesting[static_cast<unsigned char>(m_s[q])];
            if (depth == 0) return remember(open, q), q;
        }
        return None;
    }

    std::size_t openOf(std::size_t close) {
        for (const Span& s : m_spans)
            if (s.close == close) return s.open;
        std::ptrdiff_t depth = 0;
        for (std::size_t q = close + 1; q-- > 0;) {
            depth -= nesting[static_cast<unsigned char>(m_s[q])];
            if (depth == 0) return remember(q, close), q;
        }
        return None;
    }

    bool isOneGroup() { return !m_s.empty() && m_s.front() == '(' && closeOf(0) == m_s.size() - 1; }

    // Keeps [begin, end).
    void cut(std::size_t begin, std::size_t end) {
        m_s.resize(end);
        m_s.erase(0, begin);
        m_spans = spansWithin(begin, end);
    }
    void replace(std::string s) {
        m_s = std::move(s);
        m_spans.clear();
    }
    // [begin, end) as a text of its own; take() leaves this text empty instead of copying it.
    Text copy(std::size_t begin, std::size_t end) const {
        return Text(m_s.substr(begin, end - begin), m_keepMatches, spansWithin(begin, end));
    }
    Text take(std::size_t begin, std::size_t end) {
        std::vector<Span> spans = spansWithin(begin, end);
        std::string s = std::move(m_s);
        m_s.clear();
        m_spans.clear();
        s.resize(end);
        s.erase(0, begin);
        return Text(std::move(s), m_keepMatches, std::move(spans));
    }

  private:
    // Short groups cost little to count again, and a handful of long ones covers the chains.
    static constexpr std::size_t LongGroup = 64;
    static constexpr std::size_t KeptGroups = 16;

    void remember(std::size_t open, std::size_t close) {
        if (m_keepMatches && close - open >= LongGroup && m_spans.size() < KeptGroups)
            m_spans.push_back({open, close});
    }
    std::vector<Span> spansWithin(std::size_t begin, std::size_t end) const {
        std::vector<Span> spans;
        for (const Span& s : m_spans)
            if (s.open >= begin && s.close < end) spans.push_back({s.open - begin, s.close - begin});
        return spans;
    }

    std::string m_s;
    std::vector<Span> m_spans;
    bool m_keepMatches;
};

// The rewriting steps only insert characters. Each records its insertions in one left-to-right
// pass over the original text and builds the result once, and leaves the text untouched when
// there is nothing to insert, as on most levels of a long formula.
class Rewrite {
  public:
    explicit Rewrite(Text& t) : m_text(t) {}
    void insert(std::size_t at, char c) {
        copyUpTo(at);
        m_out += c;
    }
    // Whether anything was inserted.
    bool finish() {
        if (!m_changed) return false;
        copyUpTo(m_text.size());
        m_text.replace(std::move(m_out));
        return true;
    }

  private:
    void copyUpTo(std::size_t at) {
        if (!m_changed) {
            m_out.reserve(m_text.size() + m_text.size() / 2 + 8);
            m_changed = true;
        }
        m_out.append(m_text.str(), m_copied, at - m_copied);
        m_copied = at;
    }
    Text& m_text;
    std::string m_out;
    std::size_t m_copied = 0;
    bool m_changed = false;
};

void trimText(Text& t) {
    std::size_t begin = 0, end = t.size();
    // "((((x))))" would cost one count per layer. Once a first layer is off, the matches of
    // all the "(" that open what remains are taken in one pass: the one opened k-th is matched
    // where the nesting, counted from the text's start, first falls back to k - 1.
    std::vector<std::size_t> opens, closes;
    std::size_t next = 0;
    while (true) {
        const std::size_t before = end - begin;
        if (begin < end && t[begin] == '(') {
            std::size_t close;
            if (opens.empty()) {
                close = t.closeOf(begin);
            } else {
                while (next < opens.size() && opens[next] < begin)
                    ++next;
                close = next < opens.size() && opens[next] == begin ? closes[next] : t.closeOf(begin);
            }
            if (close == end - 1) {
                ++begin;
                --end;
                if (opens.empty()) {
                    std::size_t q = begin;
                    for (; q < end && (t[q] == '(' || t[q] == ' '); ++q)
                        if (t[q] == '(') opens.push_back(q);
                    closes.assign(opens.size(), None);
                    std::ptrdiff_t depth = std::ptrdiff_t(opens.size()), lowest = depth;
                    for (; q < t.size() && lowest > 0; ++q) {
                        depth += nesting[static_cast<unsigned char>(t[q])];
                        if (depth < lowest) closes[std::size_t(lowest = depth)] = q;
                    }
                }
            }
        }
        while (begin < end && t[begin] == ' ')
            ++begin;
        while (begin < end && t[end - 1] == ' ')
            --end;
        if (end - begin == before) break;
    }
    t.cut(begin, end);
}

// Whether a number was wrapped.
bool wrapNumbers(Text& t) {
    static constexpr CharSet stops("(0123456789.");
    Rewrite out(t);
    std::size_t p = 0;
    while (true) {
        while (p < t.size() && !stops(t[p]))
            ++p;
        if (p >= t.size()) break;
        if (t[p] == '(') {
            p = t.closeOf(p);
            if (p == None) break;
            ++p;
        } else {
            out.insert(p, '(');
            while (p < t.size() && isDigitOrPoint(t[p]))
                ++p;
            out.insert(p, ')');
        }
    }
    return out.finish();
}

// Whether a name was wrapped. firstChars marks the characters that can begin a listed name,
// "pi" or a function name.
bool wrapNames(Text& text, std::span<const Variable* const> list, const CharSet& firstChars) {
    Rewrite out(text);
    const std::string_view t = text.str();
    // A name that already stands alone in its parentheses, as "(x)" does once an enclosing
    // level has wrapped it, is left as it is: "((x))" reads exactly as "(x)" in every later
    // step, and wrapping again at each level would make "x*x*...*x" grow by two characters
    // per name and level.
    const auto wrap = [&](std::size_t p, std::size_t length) {
        const bool enclosed =
            p > 0 && t[p - 1] == '(' && charAt(t, p + length) == ')' &&
            std::none_of(t.begin() + p, t.begin() + p + length, [](char c) { return c == '(' || c == ')'; });
        if (enclosed) return;
        out.insert(p, '(');
        out.insert(p + length, ')');
    };
    std::size_t p = 0;
    while (true) {
        while (p < t.size() && !firstChars(t[p]))
            ++p;
        while (std::size_t length = functionLengthAt(t, p))
            p += length;
        if (p >= t.size()) break;
        // The printer writes an error node inside a longer formula as "Error". It is enclosed as
        // a name is, and its letters are not variables (r would be), so that the text reads
        // back to the same tree: in r*Error-x the minus must follow a ")" to be binary.
        if (startsWith(t, p, "Error")) {
            wrap(p, 5);
            p += 5;
            continue;
        }
        if (std::size_t length = variableNameAt(t, p, list)) {
            wrap(p, length);
            p += length;
        } else if (startsWith(t, p, "pi")) {
            wrap(p, 2);
            p += 2;
        } else if (startsWith(t, p, "inf")) {
            wrap(p, 3);
            p += 3;
        } else {
            ++p;
        }
    }
    return out.finish();
}

// Whether there was a space to remove.
bool removeSpaces(Text& t) {
    if (t.str().find(' ') == None) return false;
    std::string s = t.str();
    std::erase(s, ' ');
    t.replace(std::move(s));
    return true;
}

struct Split {
    std::size_t at = None;
    NodeType type = NodeError;
    std::size_t rank = 0; // index of the operator in its group
};

// findOperator for the operators of a group from index `first` on, in one scan: the skipped
// groups are the same for every operator, so the rightmost occurrence of each is met on the
// way, and the scan may stop at the first of them, which wins over all the others.
Split findOperator(Text& t, std::span<const Operator> operators, std::size_t first = 0) {
    operators = operators.subspan(std::min(first, operators.size()));
    const std::size_t count = operators.size();
    if (count == 0) return {};
    // rankOf[c] is 1 + the index of c among the operators, and count + 1 for ")".
    std::array<std::uint8_t, 256> rankOf{};
    for (std::size_t k = 0; k < count; ++k)
        rankOf[static_cast<unsigned char>(operators[k].c)] = std::uint8_t(k + 1);
    rankOf[static_cast<unsigned char>(')')] = std::uint8_t(count + 1);
    std::array<std::size_t, std::size(productsAndPowers)> found;
    found.fill(None);
    for (std::size_t n = t.size(); n-- > 0;) {
        const std::size_t r = rankOf[static_cast<unsigned char>(t[n])];
        if (r == 0) continue;
        if (r == count + 1) {
            n = t.openOf(n);
            if (n == None) break;
        } else if (found[r - 1] == None && (t[n] != '-' || (n > 0 && t[n - 1] == ')'))) {
            if (r == 1) return {n, operators[0].type, first};
            found[r - 1] = n;
        }
    }
    for (std::size_t k = 0; k < count; ++k)
        if (found[k] != None) return {found[k], operators[k].type, first + k};
    return {};
}

enum class Grouping { Unchanged, Changed, OneCall };

// OneCall when a single call spans the whole text.
Grouping groupFunctionCalls(Text& text) {
    // The scan goes on after each new ")", so everything to its right is still the original
    // text, and positions in it can be kept in the original's terms.
    Rewrite out(text);
    const std::string_view t = text.str();
    int calls = 0;
    bool whole = false;
    std::size_t l = 0;
    while (l < t.size()) {
        if (t[l] == '(') {
            l = text.closeOf(l);
            if (l == None) break;
        } else if (functionNameAt(t, l)) {
            std::size_t j = t.find(')', l + 1);
            if (j == None) j = t.size();
            ++j;
            while (j < t.size() && !functionNameAt(t, j))
                ++j;
            while (j > l && charAt(t, j - 1) != ')')
                --j;
            if (l + 1 >= j) break;
            out.insert(l, '(');
            out.insert(j, ')');
            whole = ++calls == 1 && l == 0 && j == t.size();
            l = j;
            continue;
        }
        ++l;
    }
    if (!out.finish()) return Grouping::Unchanged;
    return whole ? Grouping::OneCall : Grouping::Changed;
}

void insertImplicitProducts(Text& t) {
    Rewrite out(t);
    for (std::size_t p = 1; p < t.size(); ++p)
        if (t[p] == '(' && t[p - 1] == ')') out.insert(p, '*');
    out.finish();
}

// The number conversion must not follow the user's locale: the desktop toolkit installs it
// at start-up, and a decimal comma there would read "1.5" as 1.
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

// What a level knows of a piece of text it hands down. Every level repeats the wrapping
// steps over its whole text, which on a chain such as x+x+...+x or -(-(-(...))) of 65535
// characters costs a pass over the whole text per level; knowing that a step would change
// nothing lets the next level skip it.
//
// Pieces are cut at characters that belong to no name and no number: operators, parentheses,
// the ends of function names. Once names are wrapped, then, every piece has its names
// wrapped, and the calls and products inserted later only add non-letters next to them.
// This fails when removing spaces has just joined letters into a name ("p i" into pi, the
// next level wraps it), and for names of more than one letter, which can run into each other
// that way. The left side of a sum, the operand of a prefix minus and the argument of a call
// that took the whole text are cut at the top level, where numbers are wrapped too; to the
// left of a sum no looser operator stands outside parentheses either.
struct Known {
    // wrapNames and removeSpaces would leave the text as it is.
    bool namesWrapped = false;
    // trimText and wrapNumbers would leave it as it is too.
    bool wrapped = false;
    // With wrapped: no operator of listAndSums before this index stands outside the parentheses.
    std::size_t firstSum = 0;
    // insertImplicitProducts would leave it as it is.
    bool productsInserted = false;
};

constexpr std::size_t NoSums = std::size(listAndSums);

class Parser {
  public:
    Parser(std::span<const Variable* const> list, ParseOptions options)
        : m_list(list), m_count(static_cast<std::int16_t>(list.size())), m_shortcuts(options.shortcuts) {
        static constexpr CharSet special("()*/^#E,+-. 0123456789");
        for (const Variable* v : list) {
            if (!v->name.empty()) m_nameFirstChars.add(v->name[0]);
            if (v->name.size() != 1 || special(v->name[0])) m_oneLetterNames = false;
        }
    }

    // Takes its text by value and rewrites it in place: the last piece cut from a text takes
    // its characters along, so a chain of splits holds one copy of the text, not one per level.
    ExprTree parse(Text t, int level, Known known = {}) {
        ExprTree node = std::make_unique<ExprNode>(NodeError, m_count);
        if (level > MaxParseDepth) return node;

        if (!m_shortcuts) known = {};
        if (known.wrapped && (t.size() == 0 || t.isOneGroup())) known.wrapped = false;
        if (!known.wrapped) {
            known.firstSum = 0;
            trimText(t);
        }
        const std::string& text = t.str();
        if (text.empty() || text == "Error") return node;

        if (std::all_of(text.begin(), text.end(), isDigitOrPoint)) {
            node->type = NodeConst;
            node->value = m_numbers.toNumber(text);
            return node;
        }
        if (text == "pi" || text == "PI" || text == "Pi") {
            node->type = NodeConst;
            node->value = Pi;
            return node;
        }
        // The printer's text for a constant holding the undefined value (a derivative of y/0
        // holds one), read back to the same constant so that what is saved reads back as it was.
        if (text == "inf") {
            node->type = NodeConst;
            node->value = UndefinedValue;
            return node;
        }
        for (const Variable* v : m_list) {
            if (v->name == text) {
                node->type = NodeVar;
                node->variable = v;
                node->cell = v->cell;
                return node;
            }
        }

        bool spacesRemoved = false;
        bool products = known.productsInserted;
        if (!known.wrapped) {
            if (wrapNumbers(t)) products = false;
            if (!known.namesWrapped) {
                if (m_count > 0 && wrapNames(t, m_list, m_nameFirstChars)) products = false;
                spacesRemoved = removeSpaces(t);
                if (spacesRemoved) products = false;
            }
        }
        const bool wrapped = m_shortcuts && m_oneLetterNames && !spacesRemoved;

        if (const Split s = findOperator(t, listAndSums, known.firstSum); s.at != None) {
            const Known left{.namesWrapped = wrapped,
                             .wrapped = wrapped,
                             .firstSum = s.rank,
                             .productsInserted = products};
            return split(std::move(node), s, t, level, left,
                         {.namesWrapped = wrapped, .productsInserted = products});
        }
        if (t[0] == '-') {
            node->type = NodeNeg;
            node->right = parse(t.take(1, t.size()), level + 1,
                                {.namesWrapped = wrapped,
                                 .wrapped = wrapped,
                                 .firstSum = NoSums,
                                 .productsInserted = products});
            return node;
        }

        const Grouping grouping = groupFunctionCalls(t);
        if (grouping != Grouping::Unchanged || !products) insertImplicitProducts(t);
        const Known cut{.namesWrapped = wrapped, .productsInserted = true};

        if (t.isOneGroup()) {
            if (const FunctionName* f = functionNameAt(t.str(), 1)) {
                node->type = f->type;
                // Calls that only end up as one group, as in sin*((t)(pi))1.5(atg2) from
                // sin*((t)(pi)1.5atg2), have changed which parentheses match: the argument
                // is then no longer cut at the top level.
                Known inside = cut;
                inside.wrapped = wrapped && grouping == Grouping::OneCall;
                node->right = parse(t.take(1 + f->name.size(), t.size() - 1), level + 1, inside);
            }
            return node;
        }

        const Split s = findOperator(t, productsAndPowers);
        if (s.at == None) return node;
        if (s.type == NodeRoot && (s.at == 0 || t[s.at - 1] != ')')) {
            // A "#" that no group ends is a square root of what follows; the text before it is dropped.
            node->type = NodeSqrt;
            node->right = parse(t.take(s.at + 1, t.size()), level + 1, cut);
            return node;
        }
        if (wrapped && isProductChain(t)) return splitProducts(std::move(node), s, t, level);
        return split(std::move(node), s, t, level, cut, cut);
    }

  private:
    ExprTree split(ExprTree node, Split s, Text& t, int level, Known left, Known right) {
        node->type = s.type;
        Text rightText = t.copy(s.at + 1, t.size());
        node->left = parse(t.take(0, s.at), level + 1, left);
        node->right = parse(std::move(rightText), level + 1, right);
        return node;
    }

    // A product chain is a run of operands joined by the operators of productsAndPowers, each
    // operand a group, possibly after prefix minus signs and characters that begin no name,
    // number or operator: "(x)*(y)^-(z)", "(x)*(x)*...*(x)" from xx...x. With its names
    // wrapped, any part of it that holds more than one operand goes through every step before
    // the split unchanged, so its operator tree follows from the operators alone; only the
    // operands need parsing.
    static bool isProductChain(Text& t) {
        static constexpr CharSet notPlain("()*/^#E,+-. 0123456789");
        static constexpr CharSet joins("*/^#E");
        std::size_t p = 0;
        while (true) {
            while (p < t.size() && t[p] == '-')
                ++p;
            while (p < t.size() && !notPlain(t[p]) && !functionNameAt(t.str(), p))
                ++p;
            if (p >= t.size() || t[p] != '(') return false;
            p = t.closeOf(p);
            if (p == None) return false;
            if (++p == t.size()) return true;
            if (!joins(t[p]) || ++p == t.size()) return false;
        }
    }

    // t is a product chain or a part of one that holds no operator of productsAndPowers
    // before index first outside the parentheses.
    ExprTree splitProducts(ExprTree node, Split s, Text& t, int level) {
        node->type = s.type;
        Text right = t.copy(s.at + 1, t.size());
        node->left = parseProducts(t.take(0, s.at), level + 1, s.rank);
        node->right = parseProducts(std::move(right), level + 1, s.rank);
        return node;
    }

    ExprTree parseProducts(Text t, int level, std::size_t first) {
        if (level > MaxParseDepth) return std::make_unique<ExprNode>(NodeError, m_count);
        if (t.size() > 0 && t[0] == '-') {
            auto node = std::make_unique<ExprNode>(NodeNeg, m_count);
            node->right = parseProducts(t.take(1, t.size()), level + 1, first);
            return node;
        }
        const Split split = findOperator(t, productsAndPowers, first);
        if (split.at == None) // one operand
            return parse(std::move(t), level, {.namesWrapped = true, .productsInserted = true});
        return splitProducts(std::make_unique<ExprNode>(NodeError, m_count), split, t, level);
    }

    std::span<const Variable* const> m_list;
    std::int16_t m_count;
    bool m_shortcuts;
    bool m_oneLetterNames = true;
    CharSet m_nameFirstChars{"piacelstE"}; // "pi", "inf", the function names, "Error", then the listed names
    NumericLocale m_numbers;
};

} // namespace

ExprTree parseExpression(std::string_view text, std::span<const Variable* const> list, ParseOptions options) {
    // A formula ends at its terminator; whatever a caller's buffer holds after one was never
    // part of it.
    text = text.substr(0, text.find('\0'));
    std::string classic =
        options.reading == Reading::Standard ? standardAsClassic(text, list) : std::string(text);
    return Parser(list, options).parse(Text(std::move(classic), options.shortcuts), 1);
}

std::size_t functionNameLength(std::string_view text, std::size_t p) {
    return functionLengthAt(text, p);
}

} // namespace drovan
