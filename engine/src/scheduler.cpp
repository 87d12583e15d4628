#include "engine/scheduler.h"

#include <algorithm>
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
  bool pending = false;       // in pending_ rather than timers_
  std::size_t index = 0;      // in its list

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

Scheduler::Timer* Scheduler::find(const void* target, std::string_view key) const {
  const auto it = byTarget_.find(target);
  if (it == byTarget_.end()) {
    return nullptr;
  }
  for (Timer* t : it->second) {
    if (t->state != Timer::State::Removed && t->key == key) {
      return t;
    }
  }
  return nullptr;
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
  auto timer = newPooled<Timer>();
  timer->target = target;
  timer->key = std::move(key);
  timer->callback = std::move(callback);
  timer->arm(interval, repeat, delay);
  TimerList& list = updating_ ? pending_ : timers_;
  timer->pending = updating_;
  timer->index = list.size();
  byTarget_[target].push_back(timer.get());
  list.push_back(std::move(timer));
}

void Scheduler::markRemoved(Timer& timer) {
  if (timer.state != Timer::State::Removed) {
    timer.state = Timer::State::Removed;
    removed_.push_back(&timer);
  }
}

void Scheduler::unschedule(const void* target, std::string_view key) {
  if (Timer* timer = find(target, key)) {
    markRemoved(*timer);
    settle();
  }
}

void Scheduler::unscheduleAll(const void* target) {
  if (const auto it = byTarget_.find(target); it != byTarget_.end()) {
    for (Timer* t : it->second) {
      markRemoved(*t);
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
    for (const auto& t : *list) {
      count += t && t->state == Timer::State::Live ? 1 : 0;
    }
  }
  return count;
}

void Scheduler::clear() {
  for (auto* list : {&timers_, &pending_}) {
    for (const auto& t : *list) {
      if (t) {
        markRemoved(*t);
      }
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
  for (const auto& timer : timers_) {
    if (timer && timer->state == Timer::State::Live && timer->armedIn != updates_) {
      advance(*timer, dt);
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

void Scheduler::unindex(const Timer& timer) {
  const auto it = byTarget_.find(timer.target);
  if (it == byTarget_.end()) {
    return;
  }
  std::erase(it->second, &timer);
  if (it->second.empty()) {
    byTarget_.erase(it);
  }
}

void Scheduler::settle() {
  if (updating_ || (removed_.empty() && pending_.empty())) {
    return;
  }
  // Freeing a callback may free a node whose destructor calls back in; the lists are made
  // consistent first and the removed timers die last.
  if (removed_.size() == 1 && pending_.empty()) {
    // One timer gone, as when a node with one timer is torn down: no lists of its own needed.
    Timer& timer = *removed_.front();
    removed_.clear();
    unindex(timer);
    const PooledPtr<Timer> dead = std::move(timers_[timer.index]);
    ++freed_;
    dropFreed();
    return;
  }
  std::vector<Timer*> removed;
  removed.swap(removed_);
  TimerList dead;
  for (Timer* t : removed) {
    unindex(*t);
    TimerList& list = t->pending ? pending_ : timers_;
    dead.push_back(std::move(list[t->index]));
    freed_ += t->pending ? 0 : 1;
  }
  for (auto& t : pending_) {
    if (t) {
      t->armedIn = 0;
      t->pending = false;
      t->index = timers_.size();
      timers_.push_back(std::move(t));
    }
  }
  pending_.clear();
  dropFreed();
}

void Scheduler::dropFreed() {
  if (freed_ * 2 > timers_.size()) {
    std::erase(timers_, nullptr);
    freed_ = 0;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
      timers_[i]->index = i;
    }
  }
}

Scheduler& scheduler() {
  // Never destroyed: nodes held by other statics still call in while the process exits.
  static auto* const instance = new Scheduler();
  return *instance;
}

}  // namespace engine
