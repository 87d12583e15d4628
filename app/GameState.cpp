/*
 * Defines the game's mutable globals and puts them back to their start values, both from one macro
 * list, so a scalar added there gets both.
 */
#include "app/GameState.h"

#include <algorithm>

#include "platform/ProductSettings.h"

#define GAME_STATE_DEFINE(type, name, start, meaning) type name = start;
GAME_STATE_SCALARS(GAME_STATE_DEFINE)
#undef GAME_STATE_DEFINE

int LevelValue[kLevelValueCount] = {};
// Outside the list, so resetGameState names it itself.
BannerlyRewardListener* bannerlyRewardListener = nullptr;
const char* AppActivityPath1 = product::kHostActivityClassPath;

void resetGameState() {
#define GAME_STATE_RESET(type, name, start, meaning) name = start;
  GAME_STATE_SCALARS(GAME_STATE_RESET)
#undef GAME_STATE_RESET
  std::fill(std::begin(LevelValue), std::end(LevelValue), 0);
  bannerlyRewardListener = nullptr;
  AppActivityPath1 = product::kHostActivityClassPath;
}
