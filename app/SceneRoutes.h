#pragma once

#include <functional>

#include "platform/engine.h"

// The screens that lower layers open without knowing their classes: the launch opens the start
// loading screen, which may open the unlock-new-level screen, and the level cards and tiles of
// the front and meta screens start plays. The game's top layer builds the table
// (gameplay/GameScenes.h) and GameApplication installs it for the whole process.
struct SceneRoutes {
  std::function<engine::ScenePtr()> startLoading;
  std::function<engine::ScenePtr()> singlePlay;
  std::function<engine::ScenePtr()> battle;
  std::function<engine::ScenePtr()> unlockNewLevel;
};

// The installed table; every route is empty until GameApplication is created.
const SceneRoutes& sceneRoutes();

void installSceneRoutes(SceneRoutes routes);
