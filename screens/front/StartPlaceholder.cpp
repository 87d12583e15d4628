/*
 * Makes a scene with one layer that holds an empty content layer and nothing else.
 */
#include "screens/front/StartPlaceholder.h"

#include "screens/common/ContentLayer.h"
#include "screens/common/ScreenFactory.h"

engine::ScenePtr StartPlaceholder::createScene() {
  return createScreenScene<StartPlaceholder>();
}

bool StartPlaceholder::init() {
  addChild(createContentLayer());
  return true;
}
