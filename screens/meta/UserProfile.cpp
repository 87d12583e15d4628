#include "screens/meta/UserProfile.h"

#include "screens/common/ContentLayer.h"
#include "screens/common/ScreenFactory.h"

engine::ScenePtr UserProfile::createScene() {
  return createScreenScene<UserProfile>();
}

// Placeholder until the screen is built: only its content layer.
bool UserProfile::init() {
  addChild(createContentLayer());
  return true;
}
