#include "screens/front/Acc_LodingScreen.h"

#include "screens/common/ContentLayer.h"
#include "screens/common/ScreenFactory.h"

engine::ScenePtr Acc_LodingScreen::createScene() {
  return createScreenScene<Acc_LodingScreen>();
}

// Placeholder until the screen is built: only its content layer.
bool Acc_LodingScreen::init() {
  addChild(createContentLayer());
  return true;
}
