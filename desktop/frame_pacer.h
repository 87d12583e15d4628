#pragma once

#include <chrono>
#include <cstdint>

namespace desktop {

// Decides how many engine frames the window steps for the real time that has passed, so the
// game's clock keeps exactly 60 frames a second of real time: a late draw is made up with extra
// frames, and what is left of a tick is carried over, never rounded away. Counting is exact (in
// sixtieths of a nanosecond), so no drift builds up however long the session runs.
class FramePacer {
 public:
  using Nanoseconds = std::chrono::nanoseconds;

  static constexpr std::int64_t kFramesPerSecond = 60;
  // A stall longer than this (a dragged window, a debugger) is not made up frame by frame: the
  // game would race through seconds of play the player never saw.
  static constexpr int kMaxCatchUp = 6;

  // The frames to step now, `elapsed` being the real time since the previous call.
  int framesFor(Nanoseconds elapsed);
  // The real time left until the next frame is due.
  Nanoseconds untilNextFrame() const;
  // Forgets time owed: after the loop stood (background), play resumes where it stopped.
  void restart() { owed_ = 0; }

 private:
  static constexpr std::int64_t kTick = 1'000'000'000;  // one frame, in sixtieths of a ns
  std::int64_t owed_ = 0;                               // real time not yet stepped, likewise
};

}  // namespace desktop
