#pragma once

#include <string_view>

#include "platform/engine.h"

// The level screen: the two level cards, the coin panel and the promotions.
class LevelScreen : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "LevelScreen";
  static engine::ScenePtr createScene();
  bool init();
};
