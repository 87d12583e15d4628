#include "gameplay/UnLockNewLevelScreen.h"

#include "screens/common/ContentLayer.h"
#include "screens/common/ScreenFactory.h"

engine::ScenePtr UnLockNewLevelScreen::createScene() {
  return createScreenScene<UnLockNewLevelScreen>();
}

// Placeholder until the screen is built: only its content layer.
bool UnLockNewLevelScreen::init() {
  addChild(createContentLayer());
  return true;
}
