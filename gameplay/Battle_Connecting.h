#pragma once

#include <string_view>

#include "platform/engine.h"

// The battle matchmaking screen.
class Battle_Connecting : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "Battle_Connecting";
  static engine::ScenePtr createScene();
  bool init();
};
