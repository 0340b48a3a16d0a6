// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Printer.h"

#include "expr/Parser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace drovan {

namespace {

// "%.18Lg" writes an exponent as e+20 or e-05, which the parser cannot read: it knows only
// the operator "E", and a "+" would split the formula. Mantissa "E" exponent (1.5E20, 1E-05)
// reads back as NodeExp10 over the same number.
void appendNumber(std::string& out, long double x) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.18Lg", x);
    for (int i = 0; i < length; ++i) {
        if (text[i] == 'e') {
            out += 'E';
            if (text[i + 1] == '+') ++i;
        } else {
            out += text[i];
        }
    }
}

// A negative constant prints with its minus sign, so it needs the parentheses of a NodeNeg:
// "x*-2" would read back as x*(-2), "-2^x" as -(2^x).
bool printsNegative(const ExprNode* node) {
    return node && node->type == NodeConst && std::signbit(node->value);
}

bool isSimple(const ExprNode* node) {
    return node && ((node->type == NodeConst && !printsNegative(node)) || node->type == NodeVar);
}

bool isFunction(const ExprNode* node) {
    return node && (isOneOperandFunction(node->type) || printsNegative(node));
}

bool isOneOf(const ExprNode* node, std::initializer_list<NodeType> types) {
    if (!node) return false;
    for (NodeType type : types)
        if (node->type == type) return true;
    return false;
}

// A constant that prints in exponent form is itself an "E" formula; as the exponent of
// another "E" it would be split at its own "E": 2E1E-05 reads as (2E1)E-05.
bool printsWithExponent(const ExprNode* node) {
    if (!node || node->type != NodeConst) return false;
    return formatNumber(node->value).find('E') != std::string::npos;
}

struct Enclosure {
    bool left = false;
    bool right = false;
};

// x+(y+t)-a reads as x+((y+t)-a), which prints as x+y+t-a: such a sum is enclosed whole
// before a minus. (x+y-a reads as x+(y-a), which prints alike.)
bool regroupsAcrossSum(const ExprNode* node) {
    return node && node->type == NodeAdd && node->right && node->right->type == NodeAdd;
}

// Beyond the parentheses that precedence needs, an operand is enclosed wherever the reader,
// which splits at the rightmost operator of the loosest kind, would regroup it: x+(y+t),
// x*(y*t) and (x*y)/t keep their shape, as x , (y , t) does.
Enclosure enclosureOf(const ExprNode& node) {
    const ExprNode* l = node.left.get();
    const ExprNode* r = node.right.get();
    switch (node.type) {
    case NodeList:
        return {false, isOneOf(r, {NodeList})};
    case NodeAdd:
        return {isFunction(l) || isOneOf(l, {NodeList}), isFunction(r) || isOneOf(r, {NodeList, NodeAdd})};
    case NodeSub:
        return {isFunction(l) || isOneOf(l, {NodeList}) || regroupsAcrossSum(l),
                isFunction(r) || isOneOf(r, {NodeList, NodeAdd, NodeSub})};
    case NodeMul:
        return {isFunction(l) || isOneOf(l, {NodeList, NodeAdd, NodeSub, NodeNeg, NodeDiv}),
                isFunction(r) || isOneOf(r, {NodeList, NodeAdd, NodeSub, NodeNeg, NodeMul})};
    case NodeDiv:
        return {isFunction(l) || isOneOf(l, {NodeList, NodeAdd, NodeSub, NodeNeg, NodeDiv, NodeMul}),
                isFunction(r) || isOneOf(r, {NodeList, NodeAdd, NodeSub, NodeNeg, NodeMul, NodeDiv})};
    case NodePow:
    case NodeRoot:
        return {!isSimple(l), !isSimple(r)};
    case NodeExp10:
        return {!isSimple(l), !isSimple(r) || printsWithExponent(r)};
    default:
        return {};
    }
}

std::string_view infixOf(NodeType type) {
    switch (type) {
    case NodeList:
        return " , ";
    case NodeAdd:
        return "+";
    case NodeSub:
        return "-";
    case NodeMul:
        return "*";
    case NodeDiv:
        return "/";
    case NodePow:
        return "^";
    case NodeRoot:
        return "#";
    case NodeExp10:
        return "E";
    default:
        return {};
    }
}

std::string_view functionName(NodeType type) {
    switch (type) {
    case NodeNeg:
        return "-";
    case NodeSqrt:
        return "sqrt";
    case NodeAbs:
        return "abs";
    case NodeSin:
        return "sin";
    case NodeCos:
        return "cos";
    case NodeTan:
        return "tan";
    case NodeLog:
        return "log";
    case NodeExp:
        return "exp";
    case NodeAcos:
        return "acos";
    case NodeAsin:
        return "asin";
    case NodeAtan:
        return "atan";
    default:
        return {};
    }
}

bool isDigitOrPoint(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

bool isCall(const ExprNode& node) {
    return node.type != NodeNeg && isOneOperandFunction(node.type);
}

// Where a node's text stands in the output: [begin, end), inside `parens` pairs of
// parentheses that its parent (or the call it is the argument of) put around it.
struct Placement {
    std::size_t begin = 0;
    std::size_t end = 0;
    int parens = 0;
};

// Parentheses added to an operand beyond the rules, so that a call reads back whole.
using ExtraParens = std::unordered_map<const ExprNode*, int>;

// Either a node still to be printed, a fixed piece of text, or the end of a node's text.
struct Piece {
    enum Kind : std::uint8_t { Node, Text, End };
    Kind kind;
    const ExprNode* node;
    std::string_view text;
    int parens = 0;
};

// The walk keeps its own stack so that the depth of a tree (derived trees grow deeper than
// anything the parser makes) never meets the depth of the call stack. Each node's
// parentheses depend only on its children's types, so they are chosen before the children
// are printed and everything is appended to one string.
class TreePrinter {
  public:
    explicit TreePrinter(const ExtraParens& extra) : m_extra(extra) {}

    std::string print(const ExprNode& tree) {
        m_pending.push_back({Piece::Node, &tree, {}, 0});
        while (!m_pending.empty()) {
            const Piece piece = m_pending.back();
            m_pending.pop_back();
            switch (piece.kind) {
            case Piece::Node:
                m_placements[piece.node] = {m_out.size(), 0, piece.parens};
                m_pending.push_back({Piece::End, piece.node, {}, 0});
                schedule(*piece.node);
                break;
            case Piece::Text:
                m_out += piece.text;
                break;
            case Piece::End:
                m_placements[piece.node].end = m_out.size();
                break;
            }
        }
        return std::move(m_out);
    }

    const Placement& placement(const ExprNode* node) const { return m_placements.at(node); }
    // The calls whose operand holds another call, parents before their operands.
    const std::vector<const ExprNode*>& callsAroundCalls() const { return m_calls; }
    const std::vector<const Variable*>& variables() const { return m_variables; }

  private:
    int extraOf(const ExprNode* node) const {
        const auto found = m_extra.find(node);
        return found == m_extra.end() ? 0 : found->second;
    }

    // Pieces are taken from the back, so they are pushed last part first.
    void pushText(std::string_view text) { m_pending.push_back({Piece::Text, nullptr, text, 0}); }
    void pushOperand(const ExprNode* node, bool enclosed) {
        if (!node) return;
        const int parens = (enclosed ? 1 : 0) + extraOf(node);
        for (int i = 0; i < parens; ++i)
            pushText(")");
        m_pending.push_back({Piece::Node, node, {}, parens});
        for (int i = 0; i < parens; ++i)
            pushText("(");
    }

    void noteVariable(const Variable* v) {
        if (std::find(m_variables.begin(), m_variables.end(), v) == m_variables.end())
            m_variables.push_back(v);
    }

    void schedule(const ExprNode& node) {
        switch (node.type) {
        case NodeConst:
            appendNumber(m_out, node.value);
            return;
        case NodeVar:
            if (!node.variable) {
                m_out += "Error";
                return;
            }
            noteVariable(node.variable);
            m_out += node.variable->name;
            return;
        case NodeNeg:
            pushOperand(node.right.get(), isOneOf(node.right.get(), {NodeAdd, NodeSub, NodeList}));
            m_out += '-';
            return;
        case NodeSqrt:
        case NodeAbs:
        case NodeSin:
        case NodeCos:
        case NodeTan:
        case NodeLog:
        case NodeExp:
        case NodeAcos:
        case NodeAsin:
        case NodeAtan: {
            const ExprNode* operand = node.right.get();
            const bool blank = (isSimple(operand) || isFunction(operand)) && extraOf(operand) == 0;
            if (holdsCall(operand)) m_calls.push_back(&node);
            pushOperand(operand, !blank);
            m_out += functionName(node.type);
            if (blank) m_out += ' ';
            return;
        }
        case NodeList:
        case NodeAdd:
        case NodeSub:
        case NodeMul:
        case NodeDiv:
        case NodePow:
        case NodeRoot:
        case NodeExp10: {
            const Enclosure enclosure = enclosureOf(node);
            pushOperand(node.right.get(), enclosure.right);
            pushText(infixOf(node.type));
            pushOperand(node.left.get(), enclosure.left);
            return;
        }
        default:
            m_out += "Error";
            return;
        }
    }

    // Whether a call stands anywhere in the subtree; known for every node once asked for its root.
    bool holdsCall(const ExprNode* root) {
        if (!root) return false;
        std::vector<std::pair<const ExprNode*, bool>> stack{{root, false}};
        while (!stack.empty()) {
            auto [node, childrenDone] = stack.back();
            stack.pop_back();
            if (m_holdsCall.count(node)) continue;
            if (!childrenDone) {
                stack.push_back({node, true});
                for (const ExprNode* child : {node->left.get(), node->right.get()})
                    if (child && !m_holdsCall.count(child)) stack.push_back({child, false});
                continue;
            }
            bool holds = isCall(*node);
            for (const ExprNode* child : {node->left.get(), node->right.get()})
                if (child && m_holdsCall.at(child)) holds = true;
            m_holdsCall[node] = holds;
        }
        return m_holdsCall.at(root);
    }

    const ExtraParens& m_extra;
    std::string m_out;
    std::vector<Piece> m_pending;
    std::unordered_map<const ExprNode*, Placement> m_placements;
    std::unordered_map<const ExprNode*, bool> m_holdsCall;
    std::vector<const ExprNode*> m_calls;
    std::vector<const Variable*> m_variables;
};

// The reader ends the argument of a function name at the last ")" before the next function
// name that follows the first ")" after it (so that sin x cos x is (sin x)*(cos x)), counting
// the ")" it puts after every variable name. Inside a call's parentheses that cut can fall
// before the end of the argument: sin(x*(y+(cos x))) reads as sin((x*(y))+(cos x)). The
// scan below finds where the reader would cut a call's text.
class CutFinder {
  public:
    CutFinder(std::string_view text, const std::vector<const Variable*>& variables) : m_text(text) {
        // One pass marks where the reader's ")" stand and where function names start, as
        // its name wrapping segments the text: function names first, then "Error", then
        // variable names, then "inf" (the undefined constant's text).
        m_closeAt.assign(text.size() + 1, false);
        m_nameAt.assign(text.size() + 1, false);
        std::size_t p = 0;
        while (p < text.size()) {
            if (text[p] == ')') {
                m_closeAt[p + 1] = true;
                ++p;
                continue;
            }
            if (const std::size_t length = functionNameLength(text, p)) {
                m_nameAt[p] = true;
                p += length;
                continue;
            }
            std::size_t length = text.compare(p, 5, "Error") == 0 ? 5 : 0;
            for (const Variable* v : variables)
                if (!length && !v->name.empty() && text.compare(p, v->name.size(), v->name) == 0)
                    length = v->name.size();
            if (!length && text.compare(p, 3, "inf") == 0) length = 3;
            if (length) {
                m_closeAt[p + length] = true;
                p += length;
                continue;
            }
            ++p;
        }
    }

    struct Cut {
        std::size_t at;   // where the reader puts the ")" that ends the call
        std::size_t name; // the function name it stops before
    };

    // Where the reader ends the call whose text is [begin, end), when that is before its end.
    // Numbers outside the call's parentheses are enclosed too, at the call's own level.
    std::optional<Cut> cutOf(std::size_t begin, std::size_t end) const {
        bool closed = false;
        std::size_t last = begin;
        int depth = 0;
        for (std::size_t p = begin; p < end; ++p) {
            if (closed && m_nameAt[p]) return Cut{last, p};
            const char c = m_text[p];
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            const bool numberEnds =
                depth == 0 && isDigitOrPoint(c) && !(p + 1 < end && isDigitOrPoint(m_text[p + 1]));
            if (m_closeAt[p + 1] || numberEnds) {
                last = p + 1;
                closed = true;
            }
        }
        return std::nullopt;
    }

  private:
    std::string_view m_text;
    std::vector<bool> m_closeAt;
    std::vector<bool> m_nameAt;
};

// A run of sums and differences that prints without parentheses, as its terms and the
// signs between them.
void flattenSums(const ExprNode& node, std::vector<const ExprNode*>& terms, std::string& signs) {
    const ExprNode* l = node.left.get();
    const ExprNode* r = node.right.get();
    const bool sum = node.type == NodeAdd;
    const Enclosure enclosure = enclosureOf(node);
    if (l && !enclosure.left && isOneOf(l, {NodeAdd, NodeSub}))
        flattenSums(*l, terms, signs);
    else
        terms.push_back(l);
    signs += sum ? '+' : '-';
    if (r && !enclosure.right && isOneOf(r, {NodeAdd, NodeSub}))
        flattenSums(*r, terms, signs);
    else
        terms.push_back(r);
}

ExprTree asRead(const ExprNode* node);

// How the reader builds a run: split at its last "+", then the differences from the left.
ExprTree readSums(std::span<const ExprNode* const> terms, std::string_view signs) {
    const std::size_t plus = signs.rfind('+');
    if (plus != std::string_view::npos) {
        auto node = std::make_unique<ExprNode>(NodeAdd);
        node->left = readSums(terms.first(plus + 1), signs.substr(0, plus));
        node->right = readSums(terms.subspan(plus + 1), signs.substr(plus + 1));
        return node;
    }
    ExprTree node = asRead(terms[0]);
    for (std::size_t i = 1; i < terms.size(); ++i) {
        auto difference = std::make_unique<ExprNode>(NodeSub);
        difference->left = std::move(node);
        difference->right = asRead(terms[i]);
        node = std::move(difference);
    }
    return node;
}

// The tree with every run of sums and differences shaped as the reader shapes its text: the
// reader takes x+y-t as x+(y-t), so a printed tree is compared in that shape.
ExprTree asRead(const ExprNode* node) {
    if (!node) return nullptr;
    if (node->type == NodeAdd || node->type == NodeSub) {
        std::vector<const ExprNode*> terms;
        std::string signs;
        flattenSums(*node, terms, signs);
        return readSums(terms, signs);
    }
    auto copy = std::make_unique<ExprNode>(node->type, node->varCount);
    copy->value = node->value;
    copy->variable = node->variable;
    copy->cell = node->cell;
    copy->left = asRead(node->left.get());
    copy->right = asRead(node->right.get());
    return copy;
}

// Whether the tree read back has the printed tree's shape. A constant comes back as its text
// reads: to 18 digits, and in exponent form or with a minus sign as a small formula.
bool sameShape(const ExprNode& printed, const ExprNode& read) {
    std::vector<std::pair<const ExprNode*, const ExprNode*>> pending{{&printed, &read}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        if (a->type == NodeConst) {
            const std::string text = formatNumber(a->value);
            const bool literal =
                std::isfinite(a->value) && text.find('E') == std::string::npos && text[0] != '-';
            if (literal && (b->type != NodeConst || formatNumber(b->value) != text)) return false;
            continue;
        }
        if (a->type != b->type || bool(a->left) != bool(b->left) || bool(a->right) != bool(b->right))
            return false;
        if (a->type == NodeVar && a->variable != b->variable) return false;
        if (a->left) pending.push_back({a->left.get(), b->left.get()});
        if (a->right) pending.push_back({a->right.get(), b->right.get()});
    }
    return true;
}

std::size_t depthOf(const ExprNode& tree);

bool readsBackAs(std::string_view text, const ExprNode& call, const std::vector<const Variable*>& variables) {
    // The reader follows no deeper than its limit, so a deeper call never comes back whole:
    // more parentheses would not help it.
    if (depthOf(call) > std::size_t(MaxParseDepth)) return true;
    // Formulas are always read over some variables, and only then are names and the word
    // "Error" enclosed; a name that no printed text holds stands in for them.
    static const Variable none{"\x7f", nullptr};
    static const Variable* const noneListed[] = {&none};
    const ExprTree back =
        variables.empty() ? parseExpression(text, noneListed) : parseExpression(text, variables);
    return sameShape(*asRead(&call), *asRead(back.get()));
}

std::size_t outerBegin(const Placement& at) {
    return at.begin - std::size_t(at.parens);
}
std::size_t outerEnd(const Placement& at) {
    return at.end + std::size_t(at.parens);
}

// Whether the text of the group `node` from its start up to `end` is one of the operands its
// text starts with (node.left, node.left.left, ...), which the reader may enclose unharmed.
bool isLeadingOperand(const ExprNode& node, std::size_t end, const TreePrinter& printer) {
    const std::size_t begin = printer.placement(&node).begin;
    for (const ExprNode* z = node.left.get(); z; z = z->left.get()) {
        const Placement& at = printer.placement(z);
        if (outerBegin(at) != begin) return false;
        if (outerEnd(at) == end) return true;
        if (!z->right) return false;
    }
    return false;
}

// The operand to enclose so that the text of `node` up to `position` becomes a leading
// operand: the deepest leading operand that holds the position, else the right operand (or
// the operand of a prefix) that holds it.
const ExprNode* operandBefore(const ExprNode& node, std::size_t position, const TreePrinter& printer) {
    const std::size_t begin = printer.placement(&node).begin;
    const ExprNode* deepest = nullptr;
    for (const ExprNode* z = node.left.get(); z; z = z->right ? z->left.get() : nullptr) {
        const Placement& at = printer.placement(z);
        if (outerBegin(at) != begin || position < outerBegin(at) || position >= outerEnd(at)) break;
        deepest = z;
    }
    return deepest ? deepest : node.right.get();
}

// The reader ends a call at its cut: it opens a "(" before the name and closes it at the cut,
// so every group the cut falls in closes there early and the rest of its text spills into
// the group around it. That is harmless where the part kept inside is a leading operand and
// the group around takes the rest in again: the call's own parentheses, a group that opens
// its parent's text, or the second pair of a doubled group. The operands to enclose once
// more: the first group that is not harmless, or every group when the call's own cut is.
struct Protection {
    // The operands to enclose once more; none when the cut is harmless at the call's level.
    std::vector<const ExprNode*> enclose;
    // The groups the cut falls in, and whether a call stands among the nodes around it.
    std::vector<const ExprNode*> groups;
    bool callAround = false;
};

Protection protectionFor(const ExprNode& call, std::size_t cut, const TreePrinter& printer) {
    const ExprNode* operand = call.right.get();
    const bool blank = printer.placement(operand).parens == 0;
    Protection protection;
    std::vector<const ExprNode*>& groups = protection.groups;
    std::vector<const ExprNode*> pending{operand};
    while (!pending.empty()) {
        const ExprNode* node = pending.back();
        pending.pop_back();
        const Placement& at = printer.placement(node);
        if (cut <= at.begin || cut > at.end) continue;
        if (isCall(*node)) protection.callAround = true;
        if (at.parens > 0) groups.push_back(node);
        for (const ExprNode* child : {node->left.get(), node->right.get()})
            if (child) pending.push_back(child);
    }
    std::sort(groups.begin(), groups.end(), [&](const ExprNode* a, const ExprNode* b) {
        return printer.placement(a).begin < printer.placement(b).begin;
    });
    // Without parentheses of its own the call loses what follows the outermost group.
    if (blank && (groups.empty() || outerEnd(printer.placement(groups[0])) != printer.placement(&call).end)) {
        protection.enclose = {operand};
        return protection;
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const Placement& at = printer.placement(groups[i]);
        const std::size_t kept = i + 1 < groups.size() ? outerEnd(printer.placement(groups[i + 1])) : cut;
        if (kept >= at.end) continue; // nothing spills
        const bool takenIn = (i == 0 && !blank) || at.parens >= 2 ||
                             (i > 0 && outerBegin(at) == printer.placement(groups[i - 1]).begin);
        if (!takenIn) {
            protection.enclose = {groups[i]};
            break;
        }
        if (!isLeadingOperand(*groups[i], kept, printer)) {
            protection.enclose = {operandBefore(*groups[i], kept - 1, printer)};
            break;
        }
    }
    return protection;
}

std::size_t depthOf(const ExprNode& tree) {
    std::size_t deepest = 0;
    std::vector<std::pair<const ExprNode*, std::size_t>> pending{{&tree, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const ExprNode* child : {node->left.get(), node->right.get()})
            if (child) pending.push_back({child, depth + 1});
    }
    return deepest;
}

// Adds, one at a time, the parentheses that make each call read back whole, innermost call
// first; a call that reads whole as printed keeps its text. Where the cut falls in a group
// that is not harmless, that group is protected. Where it is harmless at the call's level,
// only a call among the nodes around the cut can still read otherwise: that call meets its
// text with one pair fewer around every group the cut falls in, so the text is read back,
// and if it does not come back whole, each of those groups gets a further pair.
std::string printReadable(const ExprNode& tree) {
    ExtraParens extra;
    TreePrinter first(extra);
    std::string text = first.print(tree);
    const std::vector<const ExprNode*> calls = first.callsAroundCalls();
    if (calls.empty()) return text;
    const std::vector<const Variable*> variables = first.variables();
    constexpr int MaxTries = 32;
    for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
        std::vector<const ExprNode*> added;
        bool whole = false;
        for (int tries = 0; tries < MaxTries && !whole; ++tries) {
            // A call's cut depends only on its own text, so the call alone is printed.
            TreePrinter printer(extra);
            const std::string callText = printer.print(**call);
            const std::optional<CutFinder::Cut> cut =
                CutFinder(callText, variables).cutOf(0, callText.size());
            if (!cut) {
                whole = true;
                break;
            }
            Protection protection = protectionFor(**call, cut->at, printer);
            if (protection.enclose.empty()) {
                whole = !protection.callAround || readsBackAs(callText, **call, variables);
                if (whole) break;
                protection.enclose = protection.groups;
            } else if (tries == 0 && readsBackAs(callText, **call, variables)) {
                // The reader's precedence can take in again what spills from a group
                // (x^((y)E(sin a)) cut after y reads alike): a text that reads whole stays.
                whole = true;
                break;
            }
            if (protection.enclose.empty() || !protection.enclose.front()) break;
            for (const ExprNode* node : protection.enclose) {
                ++extra[node];
                added.push_back(node);
            }
        }
        if (!whole)
            for (const ExprNode* node : added)
                --extra[node];
    }
    return TreePrinter(extra).print(tree);
}

} // namespace

std::string printExpression(const ExprNode& tree) {
    // The tree read back from a text is in the reader's shape, so the tree is printed in that
    // shape too: a call's parentheses then come out alike for both, and its text settles.
    // Shaping a copy recurses once per level, which trees of this depth allow.
    constexpr std::size_t DeepestShaped = 4000;
    if (depthOf(tree) > DeepestShaped) return printReadable(tree);
    return printReadable(*asRead(&tree));
}

std::string formatNumber(long double x) {
    std::string text;
    appendNumber(text, x);
    return text;
}

} // namespace drovan
