#pragma once

namespace engine {

// Shapes of eased progress. The parameter of ease() is the rate for In, Out and InOut and the
// period for the elastic kinds; the others ignore it.
enum class Easing {
  In,
  Out,
  InOut,
  ExponentialIn,
  ExponentialOut,
  BackIn,
  BackOut,
  BackInOut,
  ElasticIn,
  ElasticOut,
  ElasticInOut,
};

// Maps progress `t` to eased progress. Every curve gives exactly 0 at t = 0 and 1 at t = 1, so an
// eased action ends on its end value; in between, back curves overshoot and elastic ones swing.
float ease(Easing kind, float t, float parameter);

}  // namespace engine
