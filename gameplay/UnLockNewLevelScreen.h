#pragma once

#include <string_view>

#include "platform/engine.h"

// The unlock-new-level screen.
class UnLockNewLevelScreen : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "UnLockNewLevelScreen";
  static engine::ScenePtr createScene();
  bool init();
};
