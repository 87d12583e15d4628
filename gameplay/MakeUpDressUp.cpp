#include "gameplay/MakeUpDressUp.h"

#include "screens/common/ContentLayer.h"
#include "screens/common/ScreenFactory.h"

engine::ScenePtr MakeUpDressUp::createScene() {
  return createScreenScene<MakeUpDressUp>();
}

// Placeholder until the screen is built: only its content layer.
bool MakeUpDressUp::init() {
  addChild(createContentLayer());
  return true;
}
