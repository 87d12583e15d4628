#include "engine/scheduler.h"

#include <stdexcept>
#include <utility>

namespace engine {

struct Scheduler::Timer {
  enum class State : std::uint8_t { Live, Finishing, Removed };

  const void* target = nullptr;
  std::string key;
  Callback callback;
  Time interval;
  Time delay;
  unsigned repeat = 0;
  Time untilFire;  // zero for a timer that fires on every update
  Time sinceFire;  // since the previous fire was due
  unsigned fires = 0;
  std::uint64_t armedIn = 0;  // the update it was (re)scheduled during, else 0
  State state = State::Live;  // Finishing while its last call runs

  void arm(Time newInterval, unsigned newRepeat, Time newDelay) {
    interval = newInterval;
    repeat = newRepeat;
    delay = newDelay;
    untilFire = delay > Time{} ? delay : interval;
    sinceFire = Time{};
    fires = 0;
    state = State::Live;
  }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

const Scheduler::Timer* Scheduler::find(const void* target, std::string_view key) const {
  for (const auto* list : {&timers_, &pending_}) {
    for (const Timer& t : *list) {
      if (t.target == target && t.state != Timer::State::Removed && t.key == key) {
        return &t;
      }
    }
  }
  return nullptr;
}

Scheduler::Timer* Scheduler::find(const void* target, std::string_view key) {
  return const_cast<Timer*>(std::as_const(*this).find(target, key));
}

void Scheduler::schedule(const void* target, std::string key, Callback callback, Time interval,
                         unsigned repeat, Time delay) {
  if (interval < Time{} || delay < Time{}) {
    throw std::invalid_argument("Scheduler::schedule: negative interval or delay for \"" + key +
                                "\"");
  }
  if (!callback) {
    throw std::invalid_argument("Scheduler::schedule: no callback for \"" + key + "\"");
  }
  if (Timer* existing = find(target, key)) {
    existing->arm(interval, repeat, delay);
    // Not yet walked in this update: it counts from the next one, like a new timer.
    existing->armedIn = updating_ ? updates_ : 0;
    return;
  }
  Timer timer;
  timer.target = target;
  timer.key = std::move(key);
  timer.callback = std::move(callback);
  timer.arm(interval, repeat, delay);
  (updating_ ? pending_ : timers_).push_back(std::move(timer));
}

void Scheduler::markRemoved(Timer& timer) {
  timer.state = Timer::State::Removed;
  dirty_ = true;
}

void Scheduler::unschedule(const void* target, std::string_view key) {
  if (Timer* timer = find(target, key)) {
    markRemoved(*timer);
    settle();
  }
}

void Scheduler::unscheduleAll(const void* target) {
  for (auto* list : {&timers_, &pending_}) {
    for (Timer& t : *list) {
      if (t.target == target && t.state != Timer::State::Removed) {
        markRemoved(t);
      }
    }
  }
  settle();
}

bool Scheduler::isScheduled(const void* target, std::string_view key) const {
  const Timer* timer = find(target, key);
  return timer != nullptr && timer->state == Timer::State::Live;
}

std::size_t Scheduler::timerCount() const {
  std::size_t count = 0;
  for (const auto* list : {&timers_, &pending_}) {
    for (const Timer& t : *list) {
      count += t.state == Timer::State::Live ? 1 : 0;
    }
  }
  return count;
}

void Scheduler::clear() {
  for (auto* list : {&timers_, &pending_}) {
    for (Timer& t : *list) {
      markRemoved(t);
    }
  }
  settle();
}

void Scheduler::update(Time dt) {
  if (updating_) {
    throw std::logic_error("Scheduler::update: called from inside an update");
  }
  struct Walk {
    Scheduler& scheduler;
    ~Walk() {
      scheduler.updating_ = false;
      scheduler.settle();
    }
  } walk{*this};
  updating_ = true;
  ++updates_;
  // New timers wait in pending_, so the list keeps its size and its elements stay put.
  for (Timer& timer : timers_) {
    if (timer.state == Timer::State::Live && timer.armedIn != updates_) {
      advance(timer, dt);
    }
  }
}

void Scheduler::advance(Timer& t, Time dt) {
  Time budget = dt;
  for (;;) {
    if (budget < t.untilFire) {
      t.untilFire -= budget;
      t.sinceFire += budget;
      return;
    }
    // An every-update timer is due at the end of the update, any other one when its time is up.
    const Time used = t.untilFire == Time{} ? budget : t.untilFire;
    budget -= used;
    const Time elapsed = t.sinceFire + used;
    t.sinceFire = Time{};
    t.untilFire = t.interval;
    ++t.fires;
    if (t.repeat != kRepeatForever && t.fires > t.repeat) {
      t.state = Timer::State::Finishing;
    }
    // The call may unschedule or re-schedule this timer (arm() resets the countdown).
    t.callback(static_cast<float>(elapsed.asSeconds()));
    if (t.state == Timer::State::Finishing) {
      markRemoved(t);
    }
    if (t.state == Timer::State::Removed) {
      return;
    }
    if (t.untilFire == Time{}) {
      t.sinceFire = budget;
      return;
    }
  }
}

void Scheduler::settle() {
  if (updating_) {
    return;
  }
  if (!dirty_ && pending_.empty()) {
    return;
  }
  dirty_ = false;
  // Freeing a callback may free a node whose destructor calls back in; the lists are made
  // consistent first and the removed timers die last.
  std::vector<Timer> removed;
  for (auto* list : {&timers_, &pending_}) {
    for (Timer& t : *list) {
      if (t.state == Timer::State::Removed) {
        removed.push_back(std::move(t));
      }
    }
    std::erase_if(*list, [](const Timer& t) { return t.state == Timer::State::Removed; });
  }
  for (Timer& t : pending_) {
    t.armedIn = 0;
    timers_.push_back(std::move(t));
  }
  pending_.clear();
}

Scheduler& scheduler() {
  // Never destroyed: nodes held by other statics still call in while the process exits.
  static auto* const instance = new Scheduler();
  return *instance;
}

}  // namespace engine
