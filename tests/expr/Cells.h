// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/ExprNode.h"

#include <array>

namespace drovan::testing {

/// The five variable cells and records a main window owns, for tests of the engine.
struct Cells {
    long double x = 0, y = 0, r = 0, a = 0, t = 0;
    Variable vx{"x", &x}, vy{"y", &y}, vr{"r", &r}, va{"a", &a}, vt{"t", &t};
    std::array<const Variable*, 5> all{&vx, &vy, &vr, &va, &vt};

    Cells() = default;
    Cells(const Cells&) = delete;
    Cells& operator=(const Cells&) = delete;
};

} // namespace drovan::testing
