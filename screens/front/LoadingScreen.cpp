#include "screens/front/LoadingScreen.h"

#include "screens/common/ContentLayer.h"
#include "screens/common/ScreenFactory.h"

engine::ScenePtr LoadingScreen::createScene() {
  return createScreenScene<LoadingScreen>();
}

// Placeholder until the screen is built: only its content layer.
bool LoadingScreen::init() {
  addChild(createContentLayer());
  return true;
}
