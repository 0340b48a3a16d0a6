// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Derivative.h"

#include "expr/Builders.h"

namespace drovan {

namespace {

bool isBinary(NodeType type) {
    switch (type) {
    case NodeList:
    case NodeAdd:
    case NodeSub:
    case NodeMul:
    case NodeDiv:
    case NodePow:
    case NodeRoot:
    case NodeExp10:
        return true;
    default:
        return false;
    }
}

// One derivative with its node budget. Each level builds on the derivatives of its operands,
// which it takes over instead of copying, so what it builds is the copies of f's pieces that
// the rule names plus a few new nodes; all of it is charged before it is built.
class Differentiator {
  public:
    explicit Differentiator(const Variable& v) : m_v(v) {}

    ExprTree run(const ExprNode& f) {
        Derived d = derive(f);
        if (m_exhausted) return makeConstant(UndefinedValue);
        return d.contains ? std::move(d.tree) : makeConstant(0);
    }

  private:
    // The derivative of a subtree that contains v; no tree when it does not (its derivative
    // is then the constant 0, and the quotient and power rules need to know which case it is).
    struct Derived {
        ExprTree tree;
        bool contains = false;
    };

    static constexpr std::size_t StepCharge = 2;

    bool isV(const ExprNode& n) const {
        return n.variable && n.variable->name == m_v.name && n.cell == m_v.cell;
    }

    bool charge(std::size_t nodes) {
        if (m_exhausted) return false;
        if (nodes > m_remaining) {
            m_exhausted = true;
            return false;
        }
        m_remaining -= nodes;
        return true;
    }

    // Once the budget is gone the pieces are single-node stand-ins, so that the pending levels
    // finish their few steps at once; their result is thrown away.
    ExprTree copy(const ExprNode& n) {
        if (m_exhausted || !charge(treeSize(n))) return makeConstant(UndefinedValue);
        return copyTree(n);
    }
    ExprTree constant(long double c) {
        charge(StepCharge);
        return makeConstant(c);
    }
    ExprTree orZero(Derived& d) { return d.contains ? std::move(d.tree) : constant(0); }

    ExprTree neg(ExprTree a) {
        charge(StepCharge);
        return makeNeg(std::move(a));
    }
    ExprTree add(ExprTree a, ExprTree b) {
        charge(StepCharge);
        return makeAdd(std::move(a), std::move(b));
    }
    ExprTree sub(ExprTree a, ExprTree b) {
        charge(StepCharge);
        return makeSub(std::move(a), std::move(b));
    }
    ExprTree mul(ExprTree a, ExprTree b) {
        charge(StepCharge);
        return makeMul(std::move(a), std::move(b));
    }
    ExprTree div(ExprTree a, ExprTree b) {
        charge(StepCharge);
        return makeDiv(std::move(a), std::move(b));
    }
    ExprTree pow(ExprTree a, ExprTree b) {
        charge(StepCharge);
        return makePow(std::move(a), std::move(b));
    }
    ExprTree raw(NodeType type, ExprTree left, ExprTree right) {
        charge(StepCharge);
        auto n = std::make_unique<ExprNode>(type);
        n->left = std::move(left);
        n->right = std::move(right);
        return n;
    }

    Derived derive(const ExprNode& f);
    Derived deriveRewritten(const ExprNode& f);
    ExprTree apply(const ExprNode& f, Derived du, Derived dw);

    const Variable& m_v;
    std::size_t m_remaining = DerivativeNodeBudget;
    bool m_exhausted = false;
};

// One walk both finds where v occurs and derives: a subtree without v is visited once and
// builds nothing, instead of being searched again from every level above it.
Differentiator::Derived Differentiator::derive(const ExprNode& f) {
    if (m_exhausted) return {};
    if (f.type == NodeRoot || f.type == NodeExp10) return deriveRewritten(f);
    if (f.type == NodeVar && isV(f)) return {constant(1), true};
    Derived du = f.left ? derive(*f.left) : Derived{};
    Derived dw = f.right ? derive(*f.right) : Derived{};
    if (!du.contains && !dw.contains) return {};
    if (m_exhausted) return {};
    return {apply(f, std::move(du), std::move(dw)), true};
}

// n#x and aEb are derived as the powers they stand for. Their operands are not derived first:
// the rewritten tree holds copies of them and is derived in their place, so nested roots cost
// one derivation per level and not two.
Differentiator::Derived Differentiator::deriveRewritten(const ExprNode& f) {
    if (!containsVariable(f, m_v)) return {};
    if (!f.left || !f.right) return {constant(UndefinedValue), true};
    ExprTree rewritten = f.type == NodeRoot ? pow(copy(*f.right), div(constant(1), copy(*f.left)))
                                            : mul(copy(*f.left), pow(constant(10), copy(*f.right)));
    Derived d = derive(*rewritten);
    return {orZero(d), true};
}

ExprTree Differentiator::apply(const ExprNode& f, Derived du, Derived dw) {
    // A node that lacks an operand its rule needs never comes from the parser.
    if (f.type != NodeVar && (!f.right || (isBinary(f.type) && !f.left))) return constant(UndefinedValue);
    const ExprNode& w = *f.right;
    switch (f.type) {
    case NodeVar:
        return constant(1); // a malformed variable node with operands that contain v
    case NodeList:
        return raw(NodeList, orZero(du), orZero(dw));
    case NodeAdd:
        return add(orZero(du), orZero(dw));
    case NodeSub:
        return sub(orZero(du), orZero(dw));
    case NodeNeg:
        return neg(orZero(dw));
    case NodeMul: {
        const ExprNode& u = *f.left;
        return add(mul(copy(u), orZero(dw)), mul(copy(w), orZero(du)));
    }
    case NodeDiv: {
        const ExprNode& u = *f.left;
        if (dw.contains)
            return div(sub(mul(copy(w), orZero(du)), mul(copy(u), orZero(dw))), pow(copy(w), constant(2)));
        return div(orZero(du), copy(w));
    }
    case NodePow: {
        const ExprNode& u = *f.left;
        if (dw.contains)
            return mul(copy(f), add(mul(raw(NodeLog, nullptr, copy(u)), orZero(dw)),
                                    div(mul(copy(w), orZero(du)), copy(u))));
        return mul(mul(copy(w), orZero(du)), pow(copy(u), sub(copy(w), constant(1))));
    }
    case NodeSqrt:
        return div(orZero(dw), mul(constant(2), raw(NodeSqrt, nullptr, copy(w))));
    case NodeAbs:
        return div(mul(orZero(dw), copy(w)), copy(f));
    case NodeSin:
        return mul(orZero(dw), raw(NodeCos, nullptr, copy(w)));
    case NodeCos:
        return mul(neg(orZero(dw)), raw(NodeSin, nullptr, copy(w)));
    case NodeTan:
        return mul(orZero(dw), add(constant(1), pow(copy(f), constant(2))));
    case NodeLog:
        return div(orZero(dw), copy(w));
    case NodeExp:
        return mul(orZero(dw), copy(f));
    case NodeAcos:
        return div(neg(orZero(dw)), raw(NodeSqrt, nullptr, sub(constant(1), pow(copy(w), constant(2)))));
    case NodeAsin:
        return div(orZero(dw), raw(NodeSqrt, nullptr, sub(constant(1), pow(copy(w), constant(2)))));
    case NodeAtan:
        return div(orZero(dw), add(constant(1), pow(copy(w), constant(2))));
    default:
        return constant(UndefinedValue);
    }
}

} // namespace

ExprTree derivative(const ExprNode& f, const Variable& v) {
    return Differentiator(v).run(f);
}

} // namespace drovan
