#include "gameplay/PlayArea_NewScreen.h"

#include "screens/common/ContentLayer.h"
#include "screens/common/ScreenFactory.h"

engine::ScenePtr PlayArea_NewScreen::createScene() {
  return createScreenScene<PlayArea_NewScreen>();
}

// Placeholder until the screen is built: only its content layer.
bool PlayArea_NewScreen::init() {
  addChild(createContentLayer());
  return true;
}
