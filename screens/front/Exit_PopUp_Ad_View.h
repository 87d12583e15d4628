#pragma once

#include <string_view>

#include "platform/engine.h"

// The exit popup, pushed over a play.
class Exit_PopUp_Ad_View : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "Exit_PopUp_Ad_View";
  static engine::ScenePtr createScene();
  bool init();
};
