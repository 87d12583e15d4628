// Small building blocks of the dress-up screen's files: sounds, presses and pulses.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "screens/common/Sprites.h"

// Small building blocks of the dress-up screen's files.
namespace dressup {

inline void playEffect(const std::string& file, bool loop = false) {
  engine::audio().playEffect(file, loop);
}

// The squash of a video button, three steps of `stepSeconds`; `action` runs at its end.
inline engine::ActionPtr squashPress(float stepSeconds, std::function<void()> action) {
  return engine::Sequence::create(engine::ScaleTo::create(stepSeconds, 0.98f, 1.05f),
                                  engine::ScaleTo::create(stepSeconds, 1.05f, 0.98f),
                                  engine::ScaleTo::create(stepSeconds, 1, 1),
                                  engine::CallFunc::create(std::move(action)));
}

// A button's endless pulse: up to 1.1 with an ease-back-out, back to 1, then a pause.
enum class PulseBack { kPlain, kEaseBackIn };
inline engine::ActionPtr pulse(float upSeconds, float downSeconds, PulseBack back,
                               float pauseSeconds) {
  using namespace engine;
  IntervalActionPtr down = ScaleTo::create(downSeconds, 1.0f);
  if (back == PulseBack::kEaseBackIn) {
    down = EaseBackIn::create(std::move(down));
  }
  std::vector<FiniteTimeActionPtr> steps{EaseBackOut::create(ScaleTo::create(upSeconds, 1.1f)),
                                         std::move(down)};
  if (pauseSeconds > 0) {
    steps.push_back(Delay::create(pauseSeconds));
  }
  return RepeatForever::create(Sequence::create(std::move(steps)));
}

}  // namespace dressup
