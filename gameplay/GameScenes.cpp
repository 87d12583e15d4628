/*
 * Collects the screens' createScene functions by address, so no scene is built until the holder of
 * the returned routes calls one.
 */
#include "gameplay/GameScenes.h"

#include "gameplay/Battle_Connecting.h"
#include "gameplay/MakeUpDressUp.h"
#include "gameplay/UnLockNewLevelScreen.h"
#include "screens/front/Acc_LodingScreen.h"

SceneRoutes gameSceneRoutes() {
  return {.startLoading = &Acc_LodingScreen::createScene,
          .singlePlay = &MakeUpDressUp::createScene,
          .battle = &Battle_Connecting::createScene,
          .unlockNewLevel = &UnLockNewLevelScreen::createScene};
}
