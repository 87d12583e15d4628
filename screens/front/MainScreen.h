#pragma once

#include <string_view>

#include "platform/engine.h"

// The main (title) screen.
class MainScreen : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "MainScreen";
  static engine::ScenePtr createScene();
  bool init();
};
