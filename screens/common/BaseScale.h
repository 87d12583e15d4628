#pragma once

// The scale a button rests at. Animations that squash a button return it here, not to the
// scale it happened to have when they began (mid-wobble, mid-pulse or still growing in).
struct BaseScale {
  float x = 1;
  float y = 1;

  constexpr BaseScale() = default;
  // Implicit, so that a uniform scale reads as a plain number.
  constexpr BaseScale(float uniform) : x(uniform), y(uniform) {}
  constexpr BaseScale(float sx, float sy) : x(sx), y(sy) {}
};
