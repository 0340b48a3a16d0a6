// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace drovan {

/// A point or a vector of the plane.
struct PlaneVector {
    long double x = 0;
    long double y = 0;
};

inline PlaneVector operator+(PlaneVector a, PlaneVector b) {
    return {a.x + b.x, a.y + b.y};
}
inline PlaneVector operator-(PlaneVector a, PlaneVector b) {
    return {a.x - b.x, a.y - b.y};
}
inline PlaneVector operator*(long double s, PlaneVector v) {
    return {s * v.x, s * v.y};
}

/// The right-hand side of an autonomous system p' = F(p) of the plane, as the integrators
/// see it.
class PlaneField {
  public:
    /// F at p into v; false where F is undefined or not finite.
    virtual bool at(PlaneVector p, PlaneVector& v) const = 0;

  protected:
    ~PlaneField() = default;
};

} // namespace drovan
