#include "screens/front/Exit_PopUp_Ad_View.h"

#include "screens/common/ContentLayer.h"
#include "screens/common/ScreenFactory.h"

engine::ScenePtr Exit_PopUp_Ad_View::createScene() {
  return createScreenScene<Exit_PopUp_Ad_View>();
}

// Placeholder until the screen is built: only its content layer.
bool Exit_PopUp_Ad_View::init() {
  addChild(createContentLayer());
  return true;
}
