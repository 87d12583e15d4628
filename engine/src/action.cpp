/*
 * Start-up and stepping shared by timed and instant actions: a timed one rejects a negative
 * duration and rewinds whenever started, an instant one performs once per start.
 */
#include "engine/action.h"

#include <stdexcept>

namespace engine {

namespace {

Time checkedDuration(Time duration) {
  if (duration < Time{}) {
    throw std::invalid_argument("IntervalAction: negative duration");
  }
  return duration;
}

}  // namespace

IntervalAction::IntervalAction(Time duration)
    : FiniteTimeAction(checkedDuration(duration)),
      perMicro_(duration > Time{} ? 1.0 / static_cast<double>(duration.asMicros()) : 0) {}

void IntervalAction::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = Time{};
  setDone(false);
}

void InstantAction::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  setDone(false);
}

Time InstantAction::step(Time dt) {
  if (!isDone() && target() != nullptr) {
    // Set before perform(), so a restart made from inside it is not overwritten.
    setDone(true);
    perform(*target());
  }
  return dt;
}

}  // namespace engine
