// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary text as a formula, in the classic and in the standard reading. The first
// byte picks the variable list and the variable of the derivative; the rest is the formula,
// parsed in each reading with the parser's shortcuts and without them, to the same tree. Each
// tree and its derivative are printed, read back and printed again: the printed text must
// settle (the second printing repeats the first), the tree read back must evaluate as the
// printed one does, and the printed text must read to the same tree in both readings.
//
// Pairs have a meaning only at the top of a formula (a parametric function's two formulas);
// a pair inside an operation evaluates to nothing, and such trees are not checked: the
// classic reading does not read their printed text back ("tan((x , sqrt y)*t)" reads as
// tan(x , (sqrt y)*t)), so neither does it read it as the standard reading does.
//
// Two known exceptions: a constant printed in exponent form ("1E-05") reads back as an "E"
// formula, so its text may change once before it settles; and a sum whose left part ends in
// a difference reads back regrouped (x+y-t), so its value may differ by rounding, bounded by
// the largest value met inside the tree.
// Constants come back to 18 digits only, so trees of the same shape are not compared by value.
#include "expr/Derivative.h"
#include "expr/Evaluator.h"
#include "expr/Parser.h"
#include "expr/Printer.h"
#include "expr/VariableCells.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace drovan;

// Longer formulas only repeat what short ones reach, and keep each run fast.
constexpr std::size_t MaxFormula = 400;

struct Lists {
    VariableCells cells;
    std::array<const Variable*, 5> all{&cells.variableX, &cells.variableY, &cells.variableR, &cells.variableA,
                                       &cells.variableT};
    std::array<const Variable*, 5> file = cells.fileOrder();
    std::array<const Variable*, 2> xy{&cells.variableX, &cells.variableY};
    std::array<const Variable*, 2> yx{&cells.variableY, &cells.variableX};
    std::array<const Variable*, 1> t{&cells.variableT};
    std::array<const Variable*, 1> r{&cells.variableR};
    std::array<const Variable*, 2> ra{&cells.variableR, &cells.variableA};

    std::span<const Variable* const> pick(unsigned k) const {
        switch (k % 7) {
        case 0:
            return all;
        case 1:
            return file;
        case 2:
            return xy;
        case 3:
            return yx;
        case 4:
            return t;
        case 5:
            return r;
        default:
            return ra;
        }
    }
};

struct Point {
    long double x, y, r, a, t;
};

constexpr Point points[] = {
    {0.7L, 1.9L, 2.3L, 0.4L, 3.1L},
    {-1.3L, 0.35L, 0.8L, -2.2L, 1.7L},
};

void setCells(VariableCells& cells, const Point& p) {
    cells.cellX = p.x;
    cells.cellY = p.y;
    cells.cellR = p.r;
    cells.cellA = p.a;
    cells.cellT = p.t;
}

[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "%s\n  printed: %s\n  then:    %s\n", what, first.c_str(), second.c_str());
    std::abort();
}

// Constants the formula text cannot hold exactly as they are: exponent forms read back as "E"
// formulas, and NaN as an error node (infinity, the undefined value, reads back as itself).
bool holdsLiteralConstants(const ExprNode& tree) {
    std::vector<const ExprNode*> pending{&tree};
    while (!pending.empty()) {
        const ExprNode* n = pending.back();
        pending.pop_back();
        if (n->type == NodeConst) {
            if (std::isnan(n->value)) return false;
            if (formatNumber(n->value).find('E') != std::string::npos) return false;
        }
        if (n->left) pending.push_back(n->left.get());
        if (n->right) pending.push_back(n->right.get());
    }
    return true;
}

// The largest finite magnitude of any node's value: what a regrouped sum may lose to rounding.
long double largestInside(const ExprNode& tree) {
    long double largest = 0;
    std::vector<const ExprNode*> pending{&tree};
    while (!pending.empty()) {
        const ExprNode* n = pending.back();
        pending.pop_back();
        const long double v = evaluate(*n);
        if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
        if (n->left) pending.push_back(n->left.get());
        if (n->right) pending.push_back(n->right.get());
    }
    return largest;
}

// Constants come back to 18 digits: trees of one shape whose constants print alike.
bool sameShape(const ExprNode& a, const ExprNode& b) {
    std::vector<std::pair<const ExprNode*, const ExprNode*>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x->type != y->type || bool(x->left) != bool(y->left) || bool(x->right) != bool(y->right))
            return false;
        if (x->type == NodeVar && x->variable != y->variable) return false;
        if (x->type == NodeConst && formatNumber(x->value) != formatNumber(y->value)) return false;
        if (x->left) pending.push_back({x->left.get(), y->left.get()});
        if (x->right) pending.push_back({x->right.get(), y->right.get()});
    }
    return true;
}

void checkValues(VariableCells& cells, const ExprNode& printed, const ExprNode& back,
                 const std::string& text) {
    if (sameShape(printed, back)) return;
    for (const Point& p : points) {
        setCells(cells, p);
        for (int k = 1; k <= 2; ++k) {
            const ExprNode& a = listItem(printed, k);
            const ExprNode& b = listItem(back, k);
            const long double va = evaluate(a), vb = evaluate(b);
            if (va == vb || (std::isnan(va) && std::isnan(vb))) continue;
            const long double scale = std::max(largestInside(a), largestInside(b));
            // Overflow inside a regrouped sum, or rounding near the largest value met (constants
            // to 18 digits, which a function of a large argument magnifies).
            if (scale > 1e4000L) continue;
            if (std::isfinite(va) && std::isfinite(vb) && std::fabs(va - vb) <= 1e-9L * (1 + scale)) continue;
            std::fprintf(stderr, "item %d: %.21Lg against %.21Lg (largest inside %Lg)\n", k, va, vb, scale);
            fail("the tree read back evaluates otherwise", text, printExpression(back));
        }
    }
}

// Whether a pair stands below an operation or a function.
bool holdsInnerPair(const ExprNode& tree) {
    std::vector<std::pair<const ExprNode*, bool>> pending{{&tree, true}};
    while (!pending.empty()) {
        const auto [n, top] = pending.back();
        pending.pop_back();
        if (n->type == NodeList && !top) return true;
        const bool childrenTop = top && n->type == NodeList;
        if (n->left) pending.push_back({n->left.get(), childrenTop});
        if (n->right) pending.push_back({n->right.get(), childrenTop});
    }
    return false;
}

void checkRoundTrip(VariableCells& cells, std::span<const Variable* const> list, const ExprNode& tree) {
    if (holdsInnerPair(tree)) return;
    const std::string first = printExpression(tree);
    const ExprTree back = parseExpression(first, list);
    if (!treesEqual(*back, *parseExpression(first, list, {.reading = Reading::Standard})))
        fail("the printed text reads otherwise in the standard reading", first, printExpression(*back));
    const std::string second = printExpression(*back);
    if (holdsLiteralConstants(tree)) {
        if (second != first) fail("the printed text does not settle", first, second);
        checkValues(cells, tree, *back, first);
    } else {
        const std::string third = printExpression(*parseExpression(second, list));
        if (third != second) fail("the printed text does not settle by the second reading", second, third);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > MaxFormula + 1) return 0;
    static Lists lists;
    const std::span<const Variable* const> list = lists.pick(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const Variable& by = *list[(data[0] / 7) % list.size()];
    for (const Reading reading : {Reading::Classic, Reading::Standard}) {
        const ExprTree tree = parseExpression(text, list, {.reading = reading});
        // The parser's shortcuts must give the tree that every step over every piece gives.
        if (!treesEqual(*tree, *parseExpression(text, list, {.reading = reading, .shortcuts = false})))
            fail("the shortcuts change the tree", printExpression(*tree), std::string(text));
        checkRoundTrip(lists.cells, list, *tree);
        const ExprTree derived = derivative(*tree, by);
        checkRoundTrip(lists.cells, list, *derived);
    }
    return 0;
}
