#pragma once

#include <string_view>

#include "platform/engine.h"

// The start loading screen: the first scene of every run.
class Acc_LodingScreen : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "Acc_LodingScreen";
  static engine::ScenePtr createScene();
  bool init();
};
