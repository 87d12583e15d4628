/*
 * Inverts affine transforms and finds the upright bounding box of a transformed rectangle.
 */
#include "engine/geometry.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace engine {

Affine Affine::inverse() const {
  const float det = determinant();
  if (det == 0) {
    throw std::domain_error("Affine::inverse: the transform has no inverse (determinant 0)");
  }
  const float ia = d / det;
  const float ib = -b / det;
  const float ic = -c / det;
  const float id = a / det;
  // The new translation undoes the old one in inverted axes: scaling by 2 with tx = 10 inverts to
  // scaling by 0.5 with tx = -5.
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// All four corners are needed, since rotation or a negative scale can make any of them the extreme
// one.
Rect Affine::applyToRect(const Rect& r) const {
  const std::array<Vec2, 4> corners = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                                       apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
  const auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
  const auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  return {{minX, minY}, {maxX - minX, maxY - minY}};
}

}  // namespace engine
