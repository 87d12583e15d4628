#include "screens/front/MainScreen.h"

#include "screens/common/ContentLayer.h"
#include "screens/common/ScreenFactory.h"

engine::ScenePtr MainScreen::createScene() {
  return createScreenScene<MainScreen>();
}

// Placeholder until the screen is built: only its content layer.
bool MainScreen::init() {
  addChild(createContentLayer());
  return true;
}
