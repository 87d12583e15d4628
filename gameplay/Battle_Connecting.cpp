#include "gameplay/Battle_Connecting.h"

#include "screens/common/ContentLayer.h"
#include "screens/common/ScreenFactory.h"

engine::ScenePtr Battle_Connecting::createScene() {
  return createScreenScene<Battle_Connecting>();
}

// Placeholder until the screen is built: only its content layer.
bool Battle_Connecting::init() {
  addChild(createContentLayer());
  return true;
}
