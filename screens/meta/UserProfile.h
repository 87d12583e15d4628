#pragma once

#include <string_view>

#include "platform/engine.h"

// The player profile, pushed over the level screen.
class UserProfile : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "UserProfile";
  static engine::ScenePtr createScene();
  bool init();
};
