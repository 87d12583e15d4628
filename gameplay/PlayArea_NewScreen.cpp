/*
 * Builds the popup's scene through the shared screen factory.
 */
#include "gameplay/PlayArea_NewScreen.h"

#include "screens/common/ScreenFactory.h"

engine::ScenePtr PlayArea_NewScreen::createScene() {
  return createScreenScene<PlayArea_NewScreen>();
}
