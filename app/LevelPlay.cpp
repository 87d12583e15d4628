/*
 * Keeps the cached start counts in step with the store and opens the scene of a new play.
 */
#include "app/LevelPlay.h"

#include <string>

#include "app/GameState.h"
#include "app/SceneRoutes.h"
#include "app/StoredKeys.h"
#include "platform/engine.h"

void loadLevelValues() {
  // The second bound keeps the index inside the array whatever MaxLevel holds.
  for (int level = 1; level <= MaxLevel && level < kLevelValueCount; ++level) {
    LevelValue[level] = engine::settings().getInt(levelPlayKey(level));
  }
}

void countLevelStart(int level) {
  if (level < 1 || level >= kLevelValueCount) {
    return;
  }
  auto& store = engine::settings();
  const std::string key = levelPlayKey(level);
  store.setInt(key, store.getInt(key) + 1);
  LevelValue[level] = store.getInt(key);
}

void enterPlay(int level) {
  if (level != 1 && level != 2) {
    return;
  }
  // Set before the route is called, so the new scene is built with these flags in place.
  IscomeFromLS = true;
  isLevelScreenOpn = false;
  isBattleView = level == 2;
  engine::Director::instance().replaceStack(isBattleView ? sceneRoutes().battle()
                                                         : sceneRoutes().singlePlay());
}
