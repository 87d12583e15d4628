#pragma once

#include <cmath>

#include "engine/time.h"

namespace engine::testing {

// The length of frame `frame` (1-based) at 60 frames a second, on a grid whose frame ends add
// up exactly: frame 30 ends at exactly 0.5 s.
inline Time frameStep(int frame) {
  const auto endOf = [](int f) { return std::llround(f * 1e6 / 60); };
  return Time::micros(endOf(frame) - endOf(frame - 1));
}

}  // namespace engine::testing
