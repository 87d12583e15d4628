/*
 * Builds this screen's scene through the shared screen factory.
 */
#include "gameplay/UnLockNewLevelScreen.h"

#include "screens/common/ScreenFactory.h"

engine::ScenePtr UnLockNewLevelScreen::createScene() {
  return createScreenScene<UnLockNewLevelScreen>();
}
