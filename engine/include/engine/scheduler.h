#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/small_pool.h"
#include "engine/time.h"

namespace engine {

// Timed callbacks per target, on virtual time. A timer carries its leftover time over, so a
// 0.5 s timer fires on the first frame at or past each multiple of 0.5 s and never drifts; one
// due several times in a long update fires that many times. Timers added while the scheduler
// runs first run on the next update; any timer may be unscheduled at any time. A node's timers
// are scheduled through the node (Node::schedule), so that it knows whether it has any to drop.
class Scheduler {
 public:
  // Receives the seconds since the timer's previous fire (or since it was scheduled), each fire
  // counted at the moment it was due.
  using Callback = std::function<void(float)>;
  static constexpr unsigned kRepeatForever = 0xffffffffu;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Calls `callback` every `interval` (zero: once per update), `repeat` + 1 times in all,
  // the first time after `delay` (or after one interval without a delay). Scheduling a key that
  // the target already has gives the existing timer the new interval, repeat and delay and
  // starts its countdown over; it keeps its callback and there is never a second timer.
  // A timer that re-schedules itself from its own call counts on from the moment it was due.
  // Throws std::invalid_argument for a negative interval or delay or an empty callback.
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
  using TimerList = std::vector<PooledPtr<Timer>>;
  Timer* find(const void* target, std::string_view key) const;
  void advance(Timer& timer, Time dt);
  void markRemoved(Timer& timer);
  // Merges new timers and frees removed ones unless an update is walking the list.
  void settle();
  void unindex(const Timer& timer);
  // Closes up the nulls of freed timers once they are half the list.
  void dropFreed();

  // In order of scheduling; a freed timer leaves a null behind until nulls are half the list,
  // so that removing one costs the same at any size.
  TimerList timers_;
  std::size_t freed_ = 0;
  // Timers scheduled during update(), merged in when it ends.
  TimerList pending_;
  // Each target's timers, removed ones included until they are freed.
  std::unordered_map<const void*, std::vector<Timer*>> byTarget_;
  std::vector<Timer*> removed_;
  std::uint64_t updates_ = 0;
  bool updating_ = false;
};

// The process's scheduler, stepped by the director each frame.
Scheduler& scheduler();

}  // namespace engine
