#pragma once

#include <string_view>

#include "gameplay/LevelChoiceScreen.h"
#include "platform/engine.h"

// The level-choice screen the app opens on when the host reports it was opened from its list.
class UnLockNewLevelScreen : public LevelChoiceScreen {
 public:
  static constexpr std::string_view kClassName = "UnLockNewLevelScreen";
  static engine::ScenePtr createScene();
  bool init() { return build(Role::kUnlockScreen); }
};
