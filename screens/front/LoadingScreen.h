#pragma once

#include <string_view>

#include "platform/engine.h"

// The level loading screen between a finished play and the level screen.
class LoadingScreen : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "LoadingScreen";
  static engine::ScenePtr createScene();
  bool init();
};
