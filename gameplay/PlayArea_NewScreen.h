#pragma once

#include <string_view>

#include "gameplay/LevelChoiceScreen.h"
#include "platform/engine.h"

// The level-choice popup a play pushes over itself; its close button pops back to the play.
class PlayArea_NewScreen : public LevelChoiceScreen {
 public:
  static constexpr std::string_view kClassName = "PlayArea_NewScreen";
  static engine::ScenePtr createScene();
  bool init() { return build(Role::kPlayAreaPopup); }
};
