// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"
#include "expr/Parameters.h"
#include "expr/TotalDerivative.h"

#include <array>

namespace drovan {

/// The five cells that formulas read, and their Variable records bound to them, with the
/// window's parameters. Tracers write
/// the cells and then evaluate. Not copyable: trees hold pointers into it.
struct VariableCells {
    long double cellX = 0;
    long double cellY = 0;
    long double cellT = 0;
    long double cellR = 0;
    long double cellA = 0;
    const Variable variableX{"x", &cellX};
    const Variable variableY{"y", &cellY};
    const Variable variableR{"r", &cellR};
    const Variable variableA{"a", &cellA};
    const Variable variableT{"t", &cellT};
    /// The named values formulas may read besides the variables.
    ParameterTable parameters;

    VariableCells() = default;
    VariableCells(const VariableCells&) = delete;
    VariableCells& operator=(const VariableCells&) = delete;

    PlaneVariables plane() const { return {variableX, variableY, variableR, variableA}; }
    /// The order in which function files are parsed: x, y, a, r, t.
    std::array<const Variable*, 5> fileOrder() const {
        return {&variableX, &variableY, &variableA, &variableR, &variableT};
    }
    /// Look-up by one-letter name; null for any other name.
    const Variable* byName(std::string_view name) const {
        for (const Variable* v : {&variableX, &variableY, &variableR, &variableA, &variableT})
            if (v->name == name) return v;
        return nullptr;
    }
    long double* cellByName(std::string_view name) {
        const Variable* v = byName(name);
        return v ? v->cell : nullptr;
    }
};

/// Puts the plane cells (x, y, r, a) back as they were when it was made, when it goes: for
/// work that evaluates at points of its own (a grid, a refinement) and must leave the cells
/// where the panel or the caller has them.
class SavedCells {
  public:
    explicit SavedCells(VariableCells& cells)
        : m_cells(cells), m_x(cells.cellX), m_y(cells.cellY), m_r(cells.cellR), m_a(cells.cellA) {}
    ~SavedCells() {
        m_cells.cellX = m_x;
        m_cells.cellY = m_y;
        m_cells.cellR = m_r;
        m_cells.cellA = m_a;
    }
    SavedCells(const SavedCells&) = delete;
    SavedCells& operator=(const SavedCells&) = delete;

  private:
    VariableCells& m_cells;
    const long double m_x, m_y, m_r, m_a;
};

} // namespace drovan
