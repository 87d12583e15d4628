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

namespace {

constexpr auto kShowInterval = std::chrono::nanoseconds(1'000'000'000 / 60);
// Further behind than this, the script does not race to catch up with real time.
constexpr auto kMostBehind = std::chrono::milliseconds(100);

}  // namespace

ScriptPacer::ScriptPacer(std::optional<double> speed, Clock::time_point start)
    : due_(start), lastShown_(start - kShowInterval) {
  if (speed) {
    interval_ = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / (60.0 * *speed)));
  }
}

ScriptPacer::Decision ScriptPacer::afterFrame(Clock::time_point now) {
  Decision decision;
  if (interval_) {
    due_ = std::max(due_ + *interval_, now - kMostBehind);
    decision.wait = std::max(due_ - now, Clock::duration::zero());
  }
  // Shown when it will be on the screen a while, or when the last one shown is old.
  const Clock::time_point shownAt = now + decision.wait;
  if (shownAt - lastShown_ >= kShowInterval) {
    decision.show = true;
    lastShown_ = shownAt;
  }
  return decision;
}

void ScriptPacer::restart(Clock::time_point now) {
  due_ = now;
}

}  // namespace desktop
