#pragma once

#include <string_view>

#include "platform/engine.h"

// The play-area popup, pushed over a play.
class PlayArea_NewScreen : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "PlayArea_NewScreen";
  static engine::ScenePtr createScene();
  bool init();
};
