#include "engine/action.h"

#include <algorithm>

namespace engine {

void IntervalAction::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = Time{};
  finished_ = false;
}

Time IntervalAction::step(Time dt) {
  if (finished_ || target() == nullptr) {
    return dt;
  }
  const Time used = std::min(dt, duration() - elapsed_);
  elapsed_ += used;
  finished_ = elapsed_ >= duration();
  const float t = duration() == Time{}
                      ? 1.0f
                      : static_cast<float>(static_cast<double>(elapsed_.asMicros()) /
                                           static_cast<double>(duration().asMicros()));
  update(t);
  return dt - used;
}

void InstantAction::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  done_ = false;
}

Time InstantAction::step(Time dt) {
  if (!done_ && target() != nullptr) {
    done_ = true;
    perform(*target());
  }
  return dt;
}

}  // namespace engine
