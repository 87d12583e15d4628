#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time.h"

namespace engine {

// Timed callbacks per target, on virtual time. A timer carries its leftover time over, so a
// 0.5 s timer fires on the first frame at or past each multiple of 0.5 s and never drifts.
// Timers added while the scheduler runs first run on the next update.
class Scheduler {
 public:
  using Callback = std::function<void(float)>;
  static constexpr unsigned kRepeatForever = 0xffffffffu;

  // Calls `callback` every `interval` (zero: once per update), `repeat` + 1 times in all,
  // the first time after `delay`. Scheduling a key that the target already has updates the
  // interval, repeat and delay of the existing timer and keeps its callback count at one.
  void schedule(const void* target, std::string key, Callback callback, Time interval,
                unsigned repeat, Time delay);
  void unschedule(const void* target, std::string_view key);
  void unscheduleAll(const void* target);
  bool isScheduled(const void* target, std::string_view key) const;
  std::size_t timerCount() const;
  // Drops every timer.
  void clear();

  // Advances every timer by `dt` and fires those that are due.
  void update(Time dt);

 private:
  struct Timer;
  std::vector<Timer> timers_;
  // Timers scheduled during update(), merged in when it ends.
  std::vector<Timer> pending_;
  bool updating_ = false;
};

// The process's scheduler, stepped by the director each frame.
Scheduler& scheduler();

}  // namespace engine
