// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/Cells.h"
#include "expr/ExprNode.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace drovan::testing {

// Trees written by node type, for tables of tree shapes: "Neg(Div(1,Pow(x,2)))". One-operand
// nodes take one argument (their right child); "Undef" is a constant holding UndefinedValue;
// constants print with %Lg, so 1/3 shows as 0.333333 and -0 as -0.

inline constexpr const char* NodeNames[] = {"Error", "List", "Const", "Var",  "Add",  "Sub",  "Neg", "Mul",
                                            "Div",   "Pow",  "Sqrt",  "Root", "Abs",  "Sin",  "Cos", "Tan",
                                            "Log",   "Exp",  "Acos",  "Asin", "Atan", "Exp10"};

// Writes the node's name, then its children in brackets by recursion, left before right; a node
// without children is just its name.
inline std::string shape(const ExprNode& n) {
    if (n.type == NodeConst) {
        if (n.value == UndefinedValue) return "Undef";
        char text[32];
        // %Lg keeps six significant digits, so constants that agree that far print alike. The
        // longest such text fits the 32 bytes.
        std::snprintf(text, sizeof text, "%Lg", n.value);
        return text;
    }
    if (n.type == NodeVar) return n.variable ? n.variable->name : "?";
    // The range check guards the table lookup; a type outside it prints as its number, such as
    // Type40.
    std::string text =
        n.type >= 0 && n.type <= NodeExp10 ? NodeNames[n.type] : "Type" + std::to_string(n.type);
    if (!n.left && !n.right) return text;
    text += '(';
    if (n.left) text += shape(*n.left);
    // The comma appears only between two children, so a lone left child prints like a lone right
    // one.
    if (n.left && n.right) text += ',';
    if (n.right) text += shape(*n.right);
    return text + ')';
}

/// Reads the notation of shape() back; variables are x, y, r, a, t of the cells. Malformed
/// text fails the test that wrote it.
class TreeReader {
  public:
    TreeReader(std::string_view text, const Cells& cells) : m_text(text), m_cells(cells) {}

    ExprTree read() {
        ExprTree tree = term();
        EXPECT_EQ(m_pos, m_text.size()) << "trailing text in " << m_text;
        return tree;
    }

  private:
    // Recursive descent: takes one word, tries it as a number, Undef, a variable and a node type
    // in that order, and for a node type calls itself for each argument. Add(x,Neg(y)) reads Add,
    // then x, then Neg with y inside it.
    ExprTree term() {
        const std::size_t start = m_pos;
        // Letters and '-' belong to a word, so 1e-05 stays whole. The cast is needed because
        // isalnum is undefined for negative char values.
        while (m_pos < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) ||
                                         m_text[m_pos] == '.' || m_text[m_pos] == '-'))
            ++m_pos;
        const std::string word(m_text.substr(start, m_pos - start));
        if (word.empty()) {
            ADD_FAILURE() << "no term at " << start << " in " << m_text;
            return makeErrorNode();
        }
        if (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-') {
            auto n = std::make_unique<ExprNode>(NodeConst);
            n->value = std::strtold(word.c_str(), nullptr); // "-0" gives the constant -0
            return n;
        }
        if (word == "Undef") {
            auto n = std::make_unique<ExprNode>(NodeConst);
            n->value = UndefinedValue;
            return n;
        }
        for (const Variable* v : m_cells.all)
            if (v->name == word) return makeVariable(*v);
        // The index in NodeNames becomes the NodeType, so the table has to follow the order of the
        // enumerators.
        int type = -1;
        for (int k = 0; k <= NodeExp10; ++k)
            if (word == NodeNames[k]) type = k;
        if (type < 0) {
            ADD_FAILURE() << "unknown word " << word << " in " << m_text;
            return makeErrorNode();
        }
        auto n = std::make_unique<ExprNode>(static_cast<NodeType>(type));
        if (!accept('(')) return n;
        ExprTree first = term();
        // The side of the first argument is known only now: a comma makes it the left child, as in
        // Sub(x,1); otherwise it is the right one, as in Neg(x).
        if (accept(',')) {
            n->left = std::move(first);
            n->right = term();
        } else {
            n->right = std::move(first);
        }
        if (!accept(')')) ADD_FAILURE() << "missing ) at " << m_pos << " in " << m_text;
        return n;
    }

    // Moves past c only when it is next; on a mismatch or at the end of the text the position
    // stays put.
    bool accept(char c) {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    std::string_view m_text;
    const Cells& m_cells;
    std::size_t m_pos = 0;
};

inline ExprTree tree(std::string_view text, const Cells& cells) {
    return TreeReader(text, cells).read();
}

} // namespace drovan::testing
