#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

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

// Paces a script's frames to real time: at `speed`, frame n is due n / (60 * speed) s after the
// start. A script steps its own frames, so the pacer says how long to wait after each, and
// whether it is time to show one: at most 60 a second, so a fast script is not slowed down by
// drawing frames nobody could see. Without a speed, nothing waits.
class ScriptPacer {
 public:
  using Clock = std::chrono::steady_clock;

  struct Decision {
    Clock::duration wait{};
    bool show = false;
  };

  ScriptPacer(std::optional<double> speed, Clock::time_point start);
  // A frame was stepped; `now` is the real time.
  Decision afterFrame(Clock::time_point now);
  // The script stood (background, an ad) until `now`: frames are due from there on.
  void restart(Clock::time_point now);

 private:
  std::optional<Clock::duration> interval_;
  Clock::time_point due_;
  Clock::time_point lastShown_;
};

}  // namespace desktop
