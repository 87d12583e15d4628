/*
 * Builds a tile button with its new tag, and runs the steps that start a level; joining the two is
 * left to the caller's touch handler.
 */
#include "screens/common/LevelTiles.h"

#include <string>

#include "app/GameState.h"
#include "app/LevelPlay.h"
#include "bridge/Bannerly.h"
#include "screens/common/NewTag.h"

std::shared_ptr<engine::Button> addLevelTile(engine::Node& parent, int level, engine::Vec2 position,
                                             engine::Button::TouchHandler onTouch) {
  auto tile = engine::Button::create("ExitLevel_" + std::to_string(level) + ".png");
  tile->setTag(level);
  tile->setPosition(position);
  tile->setTouchHandler(std::move(onTouch));
  auto tag = createNewTag(level);
  const engine::Size size = tile->contentSize();
  // In the tile's own units: a tile 200 high gets its tag at (40, 180).
  tag->setPosition(40, size.height - 20);
  tile->addChild(std::move(tag));
  parent.addChild(tile);
  return tile;
}

void startLevelFromTile(int level) {
  countLevelStart(level);
  // Comes after the count, so that the flush includes the new value.
  engine::settings().flush();
  Bannerly::showInterstitialAds();
  Bannerly::showBannerAdsTop();
  Bannerly::hideIconAd();
  Bannerly::hideRectangleBanner();
  enterPlay(level);
}
