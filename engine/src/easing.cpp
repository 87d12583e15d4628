/*
 * Turns linear progress t into eased progress with closed formulas. ease() returns t unchanged at
 * exactly 0 and 1 and otherwise passes it to curve(), which picks the formula. The parameter is
 * the exponent of the power curves and the period of the elastic ones; the other curves ignore it.
 */
#include "engine/easing.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Below t = s / (s + 1) the result is negative, which makes the pull back at the start: with s =
// 1.70158, t = 0.42 gives about -0.1.
float backIn(float t, float s) {
  return t * t * ((s + 1) * t - s);
}

float backOut(float t, float s) {
  t -= 1;
  return t * t * ((s + 1) * t + s) + 1;
}

float elasticIn(float t, float period) {
  t -= 1;
  return -std::exp2(10 * t) * std::sin((t - period / 4) * kTwoPi / period);
}

float elasticOut(float t, float period) {
  return std::exp2(-10 * t) * std::sin((t - period / 4) * kTwoPi / period) + 1;
}

// A period of 0 selects 0.45. The halves meet at 0.5: an input of 0.5 becomes t = 0, where the
// sine is -1 and the second formula gives 1 - 0.5.
float elasticInOut(float t, float period) {
  if (period == 0) {
    period = 0.3f * 1.5f;
  }
  const float shift = period / 4;
  t = t * 2 - 1;
  if (t < 0) {
    return -0.5f * std::exp2(10 * t) * std::sin((t - shift) * kTwoPi / period);
  }
  return std::exp2(-10 * t) * std::sin((t - shift) * kTwoPi / period) * 0.5f + 1;
}

float curve(Easing kind, float t, float parameter) {
  switch (kind) {
    case Easing::In:
      return std::pow(t, parameter);
    case Easing::Out:
      return std::pow(t, 1 / parameter);
    case Easing::InOut:
      t *= 2;
      return t < 1 ? 0.5f * std::pow(t, parameter) : 1 - 0.5f * std::pow(2 - t, parameter);
    case Easing::ExponentialIn:
      return std::exp2(10 * (t - 1)) - 0.001f;
    case Easing::ExponentialOut:
      return 1 - std::exp2(-10 * t);
    case Easing::BackIn:
      return backIn(t, kBackOvershoot);
    case Easing::BackOut:
      return backOut(t, kBackOvershoot);
    case Easing::BackInOut:
      t *= 2;
      if (t < 1) {
        return backIn(t, kBackInOutOvershoot) / 2;
      }
      t -= 2;
      return t * t * ((kBackInOutOvershoot + 1) * t + kBackInOutOvershoot) / 2 + 1;
    case Easing::ElasticIn:
      return elasticIn(t, parameter);
    case Easing::ElasticOut:
      return elasticOut(t, parameter);
    case Easing::ElasticInOut:
      return elasticInOut(t, parameter);
  }
  return t;
}

}  // namespace

float ease(Easing kind, float t, float parameter) {
  // The formulas miss the ends by rounding (and exponential-in by design); pin them.
  if (t == 0 || t == 1) {
    return t;
  }
  return curve(kind, t, parameter);
}

}  // namespace engine
