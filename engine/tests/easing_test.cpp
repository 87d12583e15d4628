/*
 * Checks the easing curves at their ends, at points worked out by hand, for symmetry, for
 * overshoot and for the effect of the elastic period. ease() takes a time from 0 to 1 and a
 * parameter whose meaning depends on the kind: an exponent for In, Out and InOut, a period for the
 * elastic curves. sampled() and crossingsOfOne() turn a curve into numbers that show its shape.
 */
#include "engine/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

struct Curve {
  const char* name;
  Easing kind;
  float parameter;
};

const Curve kCurves[] = {
    {"in", Easing::In, 2.5f},
    {"out", Easing::Out, 2.5f},
    {"in-out", Easing::InOut, 2.5f},
    {"exponential in", Easing::ExponentialIn, 0},
    {"exponential out", Easing::ExponentialOut, 0},
    {"back in", Easing::BackIn, 0},
    {"back out", Easing::BackOut, 0},
    {"back in-out", Easing::BackInOut, 0},
    {"elastic in", Easing::ElasticIn, 0.3f},
    {"elastic out", Easing::ElasticOut, 0.3f},
    {"elastic in-out", Easing::ElasticInOut, 0.3f},
    {"elastic in-out, default period", Easing::ElasticInOut, 0},
};

TEST(Easing, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  for (const Curve& c : kCurves) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ease(c.kind, 0, c.parameter), 0.0f);
    // The plain exponential-in formula, 2^(10(t - 1)) - 0.001, would give 0.999 here, so this
    // exact check needs the end handled apart.
    EXPECT_EQ(ease(c.kind, 1, c.parameter), 1.0f);
  }
}

TEST(Easing, KnownPointsOnEachCurve) {
  struct Point {
    Easing kind;
    float parameter;
    float t;
    float expected;
  };
  // Out takes the inverse power, 0.25^(1/2) = 0.5. InOut joins two halves: 0.5 * 0.5^2 = 0.125 at
  // 0.25, and 1 - 0.125 = 0.875 at 0.75.
  const Point points[] = {
      {Easing::In, 2, 0.5f, 0.25f},
      {Easing::In, 3, 0.5f, 0.125f},
      {Easing::Out, 2, 0.25f, 0.5f},
      {Easing::InOut, 2, 0.25f, 0.125f},
      {Easing::InOut, 2, 0.5f, 0.5f},
      {Easing::InOut, 2, 0.75f, 0.875f},
      {Easing::ExponentialIn, 0, 0.5f, 0.03125f - 0.001f},
      {Easing::ExponentialOut, 0, 0.5f, 0.96875f},
      {Easing::BackIn, 0, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {Easing::BackOut, 0, 0.5f, 1 - 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {Easing::BackInOut, 0, 0.5f, 0.5f},
      // (0.5 - 0.075) / 0.3 turns is 150 degrees past a whole turn: sin = 0.5.
      {Easing::ElasticOut, 0.3f, 0.5f, 1 + 0.5f / 32},
      {Easing::ElasticIn, 0.3f, 0.5f, -0.5f / 32},
      {Easing::ElasticInOut, 0.3f, 0.5f, 0.5f},
  };
  for (const Point& p : points) {
    SCOPED_TRACE(static_cast<int>(p.kind));
    EXPECT_NEAR(ease(p.kind, p.t, p.parameter), p.expected, 1e-5f);
  }
}

TEST(Easing, InOutCurvesAreSymmetricAroundTheMiddle) {
  for (const Easing kind : {Easing::InOut, Easing::BackInOut, Easing::ElasticInOut}) {
    for (const float t : {0.1f, 0.3f, 0.45f}) {
      EXPECT_NEAR(ease(kind, t, 2) + ease(kind, 1 - t, 2), 1.0f, 1e-5f);
    }
  }
}

std::vector<float> sampled(Easing kind, float parameter) {
  std::vector<float> values;
  for (int i = 1; i < 1000; ++i) {
    values.push_back(ease(kind, static_cast<float>(i) / 1000, parameter));
  }
  return values;
}

TEST(Easing, BackCurvesOvershootTheRange) {
  const auto in = sampled(Easing::BackIn, 0);
  const auto out = sampled(Easing::BackOut, 0);
  // t^2 * (2.70158 t - 1.70158) is lowest near t = 0.42, at about -0.1; the out curve mirrors it
  // above 1.
  EXPECT_NEAR(*std::min_element(in.begin(), in.end()), -0.1002f, 1e-3f);
  EXPECT_NEAR(*std::max_element(out.begin(), out.end()), 1.1002f, 1e-3f);
  const auto inOut = sampled(Easing::BackInOut, 0);
  EXPECT_LT(*std::min_element(inOut.begin(), inOut.end()), 0.0f);
  EXPECT_GT(*std::max_element(inOut.begin(), inOut.end()), 1.0f);
}

int crossingsOfOne(const std::vector<float>& values) {
  int crossings = 0;
  for (std::size_t i = 1; i < values.size(); ++i) {
    // Counts neighbours on opposite sides of 1; a value of exactly 1 counts as above, and fewer
    // than two values give 0.
    crossings += (values[i - 1] < 1) != (values[i] < 1) ? 1 : 0;
  }
  return crossings;
}

TEST(Easing, ElasticOutSwingsAroundTheEndMoreOftenWithAShorterPeriod) {
  const int shortPeriod = crossingsOfOne(sampled(Easing::ElasticOut, 0.15f));
  const int longPeriod = crossingsOfOne(sampled(Easing::ElasticOut, 0.6f));
  // The sine changes sign every half period: with 0.6 that is near 0.15, 0.45 and 0.75.
  EXPECT_GE(longPeriod, 2);
  EXPECT_GT(shortPeriod, longPeriod);
}

TEST(Easing, ElasticInOutTakesItsWiderPeriodWhenGivenZero) {
  for (const float t : {0.2f, 0.4f, 0.7f}) {
    EXPECT_EQ(ease(Easing::ElasticInOut, t, 0), ease(Easing::ElasticInOut, t, 0.45f));
  }
  // Guards against a curve that ignores its parameter, which would pass the loop above.
  EXPECT_NE(ease(Easing::ElasticInOut, 0.2f, 0), ease(Easing::ElasticInOut, 0.2f, 0.3f));
}

}  // namespace
}  // namespace engine
