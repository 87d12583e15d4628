/*
 * Checks affine transforms against results worked out by hand: composing with an inverse, refusing
 * to invert a flat transform, and boxing a transformed rectangle. A transform is written as a, b,
 * c, d, tx, ty, where x' = a*x + c*y + tx and y' = b*x + d*y + ty. Results are compared within a
 * small tolerance, because sines, cosines and float products don't come out exact.
 */
#include "engine/geometry.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include <gtest/gtest.h>

namespace engine {
namespace {

Affine rotation(float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {c, s, -s, c, 0, 0};
}

void expectNear(const Affine& actual, const Affine& expected) {
  constexpr float kTolerance = 1e-4f;
  EXPECT_NEAR(actual.a, expected.a, kTolerance);
  EXPECT_NEAR(actual.b, expected.b, kTolerance);
  EXPECT_NEAR(actual.c, expected.c, kTolerance);
  EXPECT_NEAR(actual.d, expected.d, kTolerance);
  EXPECT_NEAR(actual.tx, expected.tx, kTolerance);
  EXPECT_NEAR(actual.ty, expected.ty, kTolerance);
}

void expectNear(const Rect& actual, const Rect& expected) {
  constexpr float kTolerance = 1e-4f;
  EXPECT_NEAR(actual.minX(), expected.minX(), kTolerance);
  EXPECT_NEAR(actual.minY(), expected.minY(), kTolerance);
  EXPECT_NEAR(actual.maxX(), expected.maxX(), kTolerance);
  EXPECT_NEAR(actual.maxY(), expected.maxY(), kTolerance);
}

TEST(Affine, InverseUndoesTheTransform) {
  const Affine moveScaleTurn =
      Affine{1, 0, 0, 1, 30, -12}.after(rotation(0.7f)).after(Affine{2, 0, 0, 0.5f, 0, 0});
  const Affine transforms[] = {
      {1, 0, 0, 1, 5, -3},    // translation
      {-2, 0, 0, 3, 0, 0},    // mirrored scale
      {1, 0, 0.5f, 1, 4, 1},  // shear
      moveScaleTurn,
  };
  for (const Affine& t : transforms) {
    SCOPED_TRACE(::testing::Message()
                 << t.a << ' ' << t.b << ' ' << t.c << ' ' << t.d << ' ' << t.tx << ' ' << t.ty);
    const Affine inverse = t.inverse();
    // Both orders are checked, since composition doesn't commute; a default Affine is the
    // identity.
    expectNear(t.after(inverse), Affine{});
    expectNear(inverse.after(t), Affine{});
    const Vec2 p = inverse.apply(t.apply({7, -4}));
    EXPECT_NEAR(p.x, 7, 1e-4f);
    EXPECT_NEAR(p.y, -4, 1e-4f);
  }
}

TEST(Affine, FlatTransformHasNoInverse) {
  EXPECT_THROW((Affine{0, 0, 0, 1, 0, 0}.inverse()), std::domain_error);
  // No entry is zero here, yet the determinant 1*4 - 2*2 is, because the columns (1, 2) and (2, 4)
  // are parallel.
  EXPECT_THROW((Affine{1, 2, 2, 4, 0, 0}.inverse()), std::domain_error);
}

TEST(Affine, RectBoxHoldsAllFourTransformedCorners) {
  struct Case {
    const char* name;
    Affine transform;
    Rect rect;
    Rect box;
  };
  // The sine and cosine of an eighth turn. The unit square's corners go to (0, 0), (half, half),
  // (-half, half) and (0, 2 * half), so its box starts at x = -half and is 2 * half wide and high.
  const float half = std::numbers::sqrt2_v<float> / 2;
  const Case cases[] = {
      {"translation", {1, 0, 0, 1, 10, 20}, {{1, 2}, {3, 4}}, {{11, 22}, {3, 4}}},
      {"mirror", {-1, 0, 0, 1, 0, 0}, {{1, 1}, {1, 2}}, {{-2, 1}, {1, 2}}},
      {"quarter turn",
       rotation(std::numbers::pi_v<float> / 2),
       {{0, 0}, {2, 1}},
       {{-1, 0}, {1, 2}}},
      {"eighth turn",
       rotation(std::numbers::pi_v<float> / 4),
       {{0, 0}, {1, 1}},
       {{-half, 0}, {2 * half, 2 * half}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectNear(c.transform.applyToRect(c.rect), c.box);
  }
}

}  // namespace
}  // namespace engine
