#include "screens/meta/LevelScreen.h"

#include "screens/common/ContentLayer.h"
#include "screens/common/ScreenFactory.h"

engine::ScenePtr LevelScreen::createScene() {
  return createScreenScene<LevelScreen>();
}

// Placeholder until the screen is built: only its content layer.
bool LevelScreen::init() {
  addChild(createContentLayer());
  return true;
}
