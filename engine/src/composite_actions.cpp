/*
 * Builds actions out of other actions: in a row, side by side, repeated, or with a reshaped time
 * curve. Except in Ease, time reaches the parts through stepPart(), which hands back what a
 * finished part did not use, so a following part or run begins within the same step. A part may
 * stop its owner while it runs, and a null target then tells the step loops to leave at once.
 * Cloning a composite clones its parts too.
 */
#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/actions.h"

namespace engine {

namespace {

template <class T>
std::shared_ptr<T> cloneOf(const std::shared_ptr<T>& action) {
  // clone() keeps the dynamic type, so the cast cannot fail.
  return std::static_pointer_cast<T>(action->clone());
}

// Returns the reference it was given, so a constructor can test a pointer inside an initialiser,
// before it is dereferenced or moved.
template <class T>
const std::shared_ptr<T>& checked(const std::shared_ptr<T>& action, const char* what) {
  if (!action) {
    throw std::invalid_argument(std::string(what) + ": null action");
  }
  return action;
}

Time sumOf(const std::vector<FiniteTimeActionPtr>& steps) {
  Time total;
  for (const auto& s : steps) {
    total += checked(s, "Sequence")->duration();
  }
  return total;
}

Time longestOf(const std::vector<FiniteTimeActionPtr>& parts) {
  Time longest;
  for (auto it = parts.begin(); it != parts.end(); ++it) {
    longest = std::max(longest, checked(*it, "Spawn")->duration());
    // The search covers only the entries before this one, so getting `it` back means no duplicate.
    // In {a, b, a} the third lookup finds the first entry and throws.
    if (std::find(parts.begin(), it, *it) != it) {
      // One action cannot run twice side by side.
      throw std::invalid_argument("Spawn: the same action is given twice");
    }
  }
  return longest;
}

std::vector<FiniteTimeActionPtr> clonesOf(const ActionList& actions) {
  std::vector<FiniteTimeActionPtr> copies;
  copies.reserve(actions.size());
  for (const auto& a : actions) {
    copies.push_back(cloneOf(a));
  }
  return copies;
}

// Steps `part` of `owner`, leaving the unused time in `dt`. True when the part finished (and is
// stopped) while the owner still runs; false when the part goes on or the step stopped the owner.
bool stepPart(const Action& owner, Action& part, Time& dt) {
  dt = part.step(dt);
  // The target is tested first: if the part's step stopped the owner, the owner's stop() has
  // already dealt with its parts, and this one must not be stopped again.
  if (owner.target() == nullptr || !part.isDone()) {
    return false;
  }
  part.stop();
  return true;
}

ActionList pooled(std::vector<FiniteTimeActionPtr> actions) {
  return {std::make_move_iterator(actions.begin()), std::make_move_iterator(actions.end())};
}

// The constructors take no tag, so a clone would lose it without this.
template <class T>
std::shared_ptr<T> withTag(std::shared_ptr<T> copy, int tag) {
  copy->setTag(tag);
  return copy;
}

}  // namespace

// --- Sequence ---

Sequence::Sequence(std::vector<FiniteTimeActionPtr> steps)
    : FiniteTimeAction(sumOf(steps)), steps_(pooled(std::move(steps))) {}

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteTimeActionPtr> steps) {
  return makePooled<Sequence>(std::move(steps));
}

void Sequence::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  current_ = 0;
  setDone(steps_.empty());
  if (!steps_.empty()) {
    // Only the first step starts here; step() starts each later one when its turn comes.
    steps_.front()->startWithTarget(target);
  }
}

// With steps of 0.3 s and 0.5 s, a dt of 0.4 s finishes the first, starts the second and gives it
// the remaining 0.1 s. The result is zero until the last step finishes.
Time Sequence::step(Time dt) {
  while (current_ < steps_.size()) {
    if (!stepPart(*this, *steps_[current_], dt)) {
      return Time{};
    }
    // The next step starts from the values the previous one left.
    if (++current_ < steps_.size()) {
      steps_[current_]->startWithTarget(target());
    }
  }
  setDone(true);
  return dt;
}

void Sequence::stop() {
  // Past the last step there is nothing to stop: stepPart() stopped each step as it finished.
  if (current_ < steps_.size()) {
    steps_[current_]->stop();
  }
  FiniteTimeAction::stop();
}

IntervalAction* Sequence::soleInterval() {
  return current_ < steps_.size() ? steps_[current_]->soleInterval() : nullptr;
}

ActionPtr Sequence::clone() const {
  return withTag(makePooled<Sequence>(clonesOf(steps_)), tag());
}

// --- Spawn ---

Spawn::Spawn(std::vector<FiniteTimeActionPtr> parts)
    : FiniteTimeAction(longestOf(parts)), parts_(pooled(std::move(parts))) {}

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteTimeActionPtr> parts) {
  return makePooled<Spawn>(std::move(parts));
}

void Spawn::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  setDone(parts_.empty());
  for (const auto& p : parts_) {
    p->startWithTarget(target);
  }
}

// Every unfinished part gets the full dt, and the smallest remainder is the spawn's own. Parts of
// 0.2 s and 0.5 s given 0.6 s leave 0.4 s and 0.1 s, so 0.1 s is returned.
Time Spawn::step(Time dt) {
  Time rest = dt;
  bool running = false;
  for (const auto& p : parts_) {
    if (p->isDone()) {
      continue;
    }
    Time left = dt;
    if (stepPart(*this, *p, left)) {
      rest = std::min(rest, left);
    } else if (target() == nullptr) {
      return Time{};
    } else {
      running = true;
    }
  }
  setDone(!running);
  return running ? Time{} : rest;
}

void Spawn::stop() {
  for (const auto& p : parts_) {
    if (!p->isDone()) {
      p->stop();
    }
  }
  FiniteTimeAction::stop();
}

ActionPtr Spawn::clone() const {
  return withTag(makePooled<Spawn>(clonesOf(parts_)), tag());
}

// --- Repeat ---

Repeat::Repeat(FiniteTimeActionPtr action, unsigned times)
    : FiniteTimeAction(
          Time::micros(checked(action, "Repeat")->duration().asMicros() * std::int64_t{times})),
      action_(std::move(action)),
      times_(times) {}

std::shared_ptr<Repeat> Repeat::create(FiniteTimeActionPtr action, unsigned times) {
  return makePooled<Repeat>(std::move(action), times);
}

void Repeat::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  runs_ = 0;
  // With zero times the action is done at once; the inner action is never started, and stop()
  // leaves it alone.
  setDone(times_ == 0);
  if (times_ > 0) {
    action_->startWithTarget(target);
  }
}

Time Repeat::step(Time dt) {
  while (runs_ < times_) {
    if (!stepPart(*this, *action_, dt)) {
      return Time{};
    }
    if (++runs_ < times_) {
      action_->startWithTarget(target());
    }
  }
  setDone(true);
  return dt;
}

void Repeat::stop() {
  if (runs_ < times_) {
    action_->stop();
  }
  FiniteTimeAction::stop();
}

IntervalAction* Repeat::soleInterval() {
  return runs_ < times_ ? action_->soleInterval() : nullptr;
}

ActionPtr Repeat::clone() const {
  return withTag(makePooled<Repeat>(cloneOf(action_), times_), tag());
}

// --- RepeatForever ---

RepeatForever::RepeatForever(const FiniteTimeActionPtr& action)
    : action_(checked(action, "RepeatForever")) {}

std::shared_ptr<RepeatForever> RepeatForever::create(const FiniteTimeActionPtr& action) {
  return makePooled<RepeatForever>(action);
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  action_->startWithTarget(target);
}

Time RepeatForever::step(Time dt) {
  for (;;) {
    const Time before = dt;
    if (!stepPart(*this, *action_, dt)) {
      return Time{};
    }
    // Restarted before the zero-time check, so the inner action is already running when the next
    // step or stop() reaches it.
    action_->startWithTarget(target());
    if (dt == before) {
      // A run that takes no time would spin; the next one waits for the next step.
      return Time{};
    }
  }
}

void RepeatForever::stop() {
  action_->stop();
  Action::stop();
}

ActionPtr RepeatForever::clone() const {
  return withTag(makePooled<RepeatForever>(cloneOf(action_)), tag());
}

// --- Ease ---

Ease::Ease(IntervalActionPtr action, Easing kind, float parameter)
    : IntervalAction(checked(action, "Ease")->duration()),
      action_(std::move(action)),
      kind_(kind),
      parameter_(parameter) {}

std::shared_ptr<Ease> Ease::create(IntervalActionPtr action, Easing kind, float parameter) {
  return makePooled<Ease>(std::move(action), kind, parameter);
}

void Ease::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  action_->startWithTarget(target);
}

void Ease::prefetchParts() const {
  // What an ease drives is mostly a property tween: every cache line such a tween spans.
  constexpr std::size_t kLine = 64;
  const auto* driven = reinterpret_cast<const char*>(action_.get());
  for (std::size_t at = 0; at < sizeof(PropertyTween); at += kLine) {
    __builtin_prefetch(driven + at);
  }
  // The object may begin in the middle of a cache line, so the strides can miss its last one. For
  // example, 100 bytes starting 40 into a line end in a third line, while offsets 0 and 64 touch
  // only two.
  __builtin_prefetch(driven + sizeof(PropertyTween) - 1);
}

void Ease::update(float t) {
  // The inner action gets its progress straight from here and is never stepped, so this action's
  // clock alone decides when both end.
  action_->update(ease(kind_, t, parameter_));
}

void Ease::stop() {
  action_->stop();
  IntervalAction::stop();
}

ActionPtr Ease::clone() const {
  return withTag(makePooled<Ease>(cloneOf(action_), kind_, parameter_), tag());
}

}  // namespace engine
