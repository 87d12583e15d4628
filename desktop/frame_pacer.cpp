#include "desktop/frame_pacer.h"

#include <algorithm>

namespace desktop {

int FramePacer::framesFor(Nanoseconds elapsed) {
  // A clock read backwards owes nothing; a stall beyond a second is cut short anyway, and capping
  // it here keeps the count far from overflowing.
  constexpr std::int64_t kSecond = 1'000'000'000;
  owed_ += std::clamp<std::int64_t>(elapsed.count(), 0, kSecond) * kFramesPerSecond;
  const std::int64_t due = owed_ / kTick;
  if (due > kMaxCatchUp) {
    owed_ %= kTick;
    return kMaxCatchUp;
  }
  owed_ -= due * kTick;
  return static_cast<int>(due);
}

FramePacer::Nanoseconds FramePacer::untilNextFrame() const {
  const std::int64_t left = kTick - owed_;
  return Nanoseconds((left + kFramesPerSecond - 1) / kFramesPerSecond);
}

}  // namespace desktop
