// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Printer.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>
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

bool isSimple(const ExprNode* node) { return node && (node->type == NodeConst || node->type == NodeVar); }

bool isFunction(const ExprNode* node) { return node && isOneOperandFunction(node->type); }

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

Enclosure enclosureOf(const ExprNode& node) {
    const ExprNode* l = node.left.get();
    const ExprNode* r = node.right.get();
    switch (node.type) {
    case NodeAdd:
        return {isFunction(l) || isOneOf(l, {NodeList}), isFunction(r) || isOneOf(r, {NodeList})};
    case NodeSub:
        return {isFunction(l) || isOneOf(l, {NodeList}),
                isFunction(r) || isOneOf(r, {NodeList, NodeAdd, NodeSub})};
    case NodeMul:
        return {isFunction(l) || isOneOf(l, {NodeList, NodeAdd, NodeSub, NodeNeg, NodeDiv}),
                isFunction(r) || isOneOf(r, {NodeList, NodeAdd, NodeSub, NodeNeg})};
    case NodeDiv:
        return {isFunction(l) || isOneOf(l, {NodeList, NodeAdd, NodeSub, NodeNeg, NodeDiv}),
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

// Either a node still to be printed or a fixed piece of text.
struct Piece {
    const ExprNode* node;
    std::string_view text;
};

// The walk keeps its own stack so that the depth of a tree (derived trees grow deeper than
// anything the parser makes) never meets the depth of the call stack. Each node's
// parentheses depend only on its children's types, so they are chosen before the children
// are printed and everything is appended to one string.
class TreePrinter {
public:
    std::string print(const ExprNode& tree) {
        m_pending.push_back({&tree, {}});
        while (!m_pending.empty()) {
            const Piece piece = m_pending.back();
            m_pending.pop_back();
            if (piece.node)
                schedule(*piece.node);
            else
                m_out += piece.text;
        }
        return std::move(m_out);
    }

private:
    // Pieces are taken from the back, so they are pushed last part first.
    void pushText(std::string_view text) { m_pending.push_back({nullptr, text}); }
    void pushNode(const ExprNode* node) {
        if (node) m_pending.push_back({node, {}});
    }
    void pushOperand(const ExprNode* node, bool enclosed) {
        if (enclosed) pushText(")");
        pushNode(node);
        if (enclosed) pushText("(");
    }

    void schedule(const ExprNode& node) {
        switch (node.type) {
        case NodeConst:
            appendNumber(m_out, node.value);
            return;
        case NodeVar:
            m_out += node.variable ? std::string_view(node.variable->name) : std::string_view("Error");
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
            const bool blank = isSimple(operand) || isFunction(operand);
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

    std::string m_out;
    std::vector<Piece> m_pending;
};

} // namespace

std::string printExpression(const ExprNode& tree) { return TreePrinter().print(tree); }

std::string formatNumber(long double x) {
    std::string text;
    appendNumber(text, x);
    return text;
}

} // namespace drovan
