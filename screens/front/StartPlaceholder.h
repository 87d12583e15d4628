#pragma once

#include <string_view>

#include "platform/engine.h"

// Temporary first screen: it holds the place of the start loading screen `Acc_LodingScreen`
// and is deleted when that screen lands.
class StartPlaceholder : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "StartPlaceholder";
  static engine::ScenePtr createScene();
  bool init();
};
