#include "screens/common/LevelTiles.h"

#include <string>

#include "app/GameState.h"
#include "app/LevelPlay.h"
#include "bridge/Bannerly.h"
#include "gameplay/Battle_Connecting.h"
#include "gameplay/MakeUpDressUp.h"

namespace {

constexpr float kNewTagFrameSeconds = 0.16f;

std::shared_ptr<engine::Sprite> newTag(const engine::Button& tile) {
  auto tag = engine::Sprite::create("NewTag_1.png");
  const engine::Size size = tile.contentSize();
  tag->setPosition(size.width - 30, size.height - 20);
  tag->runAction(engine::RepeatForever::create(engine::Animate::create(
      {{"NewTag_1.png", "NewTag_2.png", "NewTag_3.png"}, kNewTagFrameSeconds, 1})));
  return tag;
}

}  // namespace

std::shared_ptr<engine::Button> addLevelTile(engine::Node& parent, int level, engine::Vec2 position,
                                             engine::Button::TouchHandler onTouch) {
  auto tile = engine::Button::create("ExitLevel_" + std::to_string(level) + ".png");
  tile->setTag(level);
  tile->setPosition(position);
  tile->setTouchHandler(std::move(onTouch));
  auto tag = newTag(*tile);
  tag->setVisible(LevelValue[level] <= 0);
  tile->addChild(std::move(tag));
  parent.addChild(tile);
  return tile;
}

void startLevelFromTile(int level) {
  countLevelStart(level);
  engine::settings().flush();
  Bannerly::showInterstitialAds();
  Bannerly::showBannerAdsTop();
  Bannerly::hideIconAd();
  Bannerly::hideRectangleBanner();
  IscomeFromLS = true;
  isLevelScreenOpn = false;
  auto& director = engine::Director::instance();
  if (level == 2) {
    isBattleView = true;
    director.replaceStack(Battle_Connecting::createScene());
  } else if (level == 1) {
    isBattleView = false;
    director.replaceStack(MakeUpDressUp::createScene());
  }
}
