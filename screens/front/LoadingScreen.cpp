/*
 * Fills a bar on a timer and hands over to the level screen when it is full, unless the player
 * picks a level tile first. init swaps the ads, builds the picture, bar, tiles and promotions, and
 * only then starts the wobble and the touch listener, which need those sprites. The timer is
 * started by the bar's own slide-in, and from then on progress_done drives everything: the
 * percentage, the rating request and the hand-over. The bar's percentage is the only progress
 * counter. Both ways out unschedule the same key, kProgressKey, so it must stay the same in all
 * three places.
 */
#include "screens/front/LoadingScreen.h"

#include <cstdio>
#include <string>

#include "app/GameState.h"
#include "app/LevelPlay.h"
#include "app/StoredKeys.h"
#include "bridge/AdSponsor.h"
#include "bridge/Analytics.h"
#include "bridge/Bannerly.h"
#include "bridge/NativeBridge.h"
#include "screens/common/ButtonWobble.h"
#include "screens/common/ContentLayer.h"
#include "screens/common/IconAd.h"
#include "screens/common/LevelTiles.h"
#include "screens/common/ScreenFactory.h"
#include "screens/common/Sprites.h"
#include "screens/common/TouchInput.h"
#include "screens/meta/LevelScreen.h"

namespace {

constexpr const char* kProgressKey = "progress_done";
constexpr float kProgressSeconds = 0.1f;
constexpr float kProgressStep = 2;
constexpr float kRatePastPercent = 50;
constexpr float kSlideInSeconds = 0.5f;
// The bar's back waits this far past the left edge of the screen, then slides to its place.
constexpr float kStartLeftOfScreen = 512;
// Everything the player may press stays above the rectangle banner, which takes the bottom of
// the window; the percentage is written on the bar itself.
constexpr engine::Vec2 kProgressPlace{320, 860};
constexpr engine::Vec2 kLoadingPlace{320, 985};
constexpr float kLoadingScale = 0.8f;
constexpr float kTileRowY = 690;
constexpr engine::Vec2 kMoreGamesPlace{565, 1060};
constexpr engine::Vec2 kVideoPlace{450, 1060};
constexpr engine::Vec2 kParkedIconFrame{-10000, -10000};
constexpr float kLoadingFrameSeconds = 0.2f;
constexpr float kMoreGamesScale = 1.2f;

// Pads the number to three characters, so 8 gives two spaces and "8%", and 100 gives "100%". The
// buffer has ample room for 0 to 100, and snprintf would cut anything longer.
std::string percentText(float percent) {
  char text[16];
  std::snprintf(text, sizeof text, "%3.0f%%", static_cast<double>(percent));
  return text;
}

// The left edge of the visible area, in units of the content layer.
float screenLeftEdge() {
  // The content layer is shifted by GameLayerPositionX, so the shift is taken off again: with an
  // origin of 0 and a shift of 50 the edge is at -50, and the bar starts at -50 - 512 = -562.
  return engine::Director::instance().visibleOrigin().x - GameLayerPositionX;
}

}  // namespace

engine::ScenePtr LoadingScreen::createScene() {
  return createScreenScene<LoadingScreen>();
}

bool LoadingScreen::init() {
  setAnalyticsScreen("LoadingScreenComplete");
  Bannerly::showInterstitialAds();
  Bannerly::hideBannerAds();
  Bannerly::hideRectangleBanner();
  Bannerly::removeBannerlyRewardListener();
  Bannerly::showRectangleBanner(1);
  loadLevelValues();
  isLoading = true;

  const auto& director = engine::Director::instance();
  const engine::Vec2 origin = director.visibleOrigin();
  const engine::Size visible = director.visibleSize();
  coverVisibleArea(*addSprite(*this, "lodingscreen.png",
                              {origin.x + visible.width / 2, origin.y + visible.height / 2}));
  content_ = createContentLayer();
  addChild(content_);
  auto loading = addSprite(*content_, "Loading_Img_1.png", kLoadingPlace);
  loading->setScale(kLoadingScale);
  animateForever(
      *loading,
      {"Loading_Img_1.png", "Loading_Img_2.png", "Loading_Img_3.png", "Loading_Img_4.png"},
      kLoadingFrameSeconds);
  addProgressBar();
  addTiles();
  addPromotions();
  placeIconAd();
  AdDisplayTime = NativeBridge::getCurrentTime() / 1000;
  AdCounter = engine::settings().getInt(keys::AdCounter);

  // Comes after addPromotions, which creates the sprites dereferenced here. The more-games picture
  // does not rest at scale 1, so its own scale is passed along.
  scheduleUIBtnRandomScale(*this,
                           {wobbleCandidate(*moreGames_, WobbleKind::kJelly, kMoreGamesScale),
                            wobbleCandidate(*video_, WobbleKind::kJelly),
                            wobbleCandidate(*iconFrame_, WobbleKind::kPulse)});
  listenForTouches(*this, [this](const engine::Touch& touch) { touchBegan(touch); });
  enableInput(true);
  return true;
}

void LoadingScreen::addProgressBar() {
  progressBack_ = addSprite(*content_, "Loading_Screen_Progress_Back_fgmkarr.png",
                            {screenLeftEdge() - kStartLeftOfScreen, kProgressPlace.y});
  progress_ = engine::ProgressBar::create("Loading_Screen_Progress_fgmkarr.png");
  // Pins the fill to the left edge and lets only its width change, so the bar grows to the right.
  progress_->setMidpoint({0, 0.5f});
  progress_->setBarChangeRate({1, 0});
  progress_->setPercentage(0);
  const engine::Size backSize = progressBack_->contentSize();
  // As a child of the back, the bar is placed in the back's own coordinates, so it is centred on
  // it and slides in with it. A back of 400 by 60 puts it at (200, 30).
  progress_->setPosition(backSize.width / 2, backSize.height / 2);
  progressBack_->addChild(progress_);
  // Ticks start from the callback at the end of the slide, so the bar stays at 0 for the first
  // half second.
  progressBack_->runAction(engine::Sequence::create(
      engine::EaseBackInOut::create(engine::MoveTo::create(kSlideInSeconds, kProgressPlace)),
      engine::CallFunc::create([this] {
        schedule(
            kProgressKey, [this](float dt) { progress_done(dt); }, kProgressSeconds);
      })));

  percentLabel_ = engine::TextLabel::create("0", "ARCO for OSX.ttf", 45);
  percentLabel_->setTextColor({255, 255, 255, 255});
  percentLabel_->enableOutline({0, 0, 255, 255}, 3);
  // The label belongs to the content layer, not to the back, so it waits at the final place while
  // the bar slides towards it; z 1 keeps it in front.
  percentLabel_->setPosition(kProgressPlace);
  content_->addChild(percentLabel_, 1);
}

void LoadingScreen::addTiles() {
  for (int level = 1; level <= MaxLevel; ++level) {
    // Two tiles a row, filled from the left and downwards: level 1 is at (170, 690), level 2 at
    // (470, 690), level 3 at (170, 470).
    const int column = (level - 1) % 2;
    const int row = (level - 1) / 2;
    const engine::Vec2 place{170.0f + 300.0f * static_cast<float>(column),
                             kTileRowY - 220.0f * static_cast<float>(row)};
    tiles_.push_back(addLevelTile(*content_, level, place,
                                  [this](engine::Button* sender, engine::TouchEventType type) {
                                    OnButtonClick(sender, type);
                                  }));
  }
}

void LoadingScreen::addPromotions() {
  moreGames_ = addSprite(*content_, "New_more-game.png", kMoreGamesPlace, 10);
  moreGames_->setScale(kMoreGamesScale);
  video_ = addSprite(*content_, "New_Youtube_Btn.png", kVideoPlace, 12);
  iconFrame_ = addSprite(*this, "Icon_Frame.png", kParkedIconFrame, 300);
}

void LoadingScreen::placeIconAd() {
  // The frame hangs on the screen itself, not on the content layer, so the layer's vertical offset
  // has to be added by hand.
  showIconAdInFrame(*iconFrame_, {80, GameLayerPositionY + 1040});
}

void LoadingScreen::progress_done(float /*dt*/) {
  const float percent = progress_->percentage();
  // The comparison is strict, so the first tick that can ask is the one that finds the bar at 52.
  // RateUsManage is read again on each later tick, and rateRequested_ limits the request to one
  // per screen.
  if (percent > kRatePastPercent && RateUsManage && !rateRequested_) {
    rateRequested_ = true;
    AdSponsor::RateGame();
  }
  // The value is tested before it is raised: 50 ticks of 2 % bring the bar to 100, and the 51st
  // hands over, about 5.1 s after the slide. The full bar is thus seen for one tick.
  if (percent < 100) {
    percentLabel_->setVisible(true);
    progress_->setVisible(true);
    progress_->setPercentage(percent + kProgressStep);
    percentLabel_->setText(percentText(progress_->percentage()));
    return;
  }
  percentLabel_->setVisible(false);
  // Stops the timer before the scene change, so no further tick can hand over a second time.
  unschedule(kProgressKey);
  Bannerly::hideRectangleBanner();
  Bannerly::showBannerAdsTop();
  Bannerly::hideIconAd();
  Bannerly::hideRectangleBanner();
  // MainScreen sets this flag to true. Both flags are changed before LevelScreen::createScene
  // runs, so the new screen is built with the new values.
  IscomeFromMS = false;
  isLoading = false;
  engine::Director::instance().replaceScene(LevelScreen::createScene());
}

// Only the first tile pressed counts. Tile 1 always means a single play, even right after a
// battle.
void LoadingScreen::OnButtonClick(engine::Button* sender, engine::TouchEventType type) {
  if (type != engine::TouchEventType::kEnded || tilePressed_ || sender == nullptr) {
    return;
  }
  pressedTile_ = sender->tag();
  tilePressed_ = true;
  // The bar stops first: a tick that completes it in the same frame would otherwise replace the
  // chosen play with the level screen.
  unschedule(kProgressKey);
  startLevelFromTile(pressedTile_);
}

void LoadingScreen::touchBegan(const engine::Touch& touch) {
  const engine::Vec2 at = touch.location;
  // These two are plain sprites, so the touch is tested against them here; the tiles are buttons
  // with a handler of their own.
  if (isTouchOn(*video_, at)) {
    engine::audio().playEffect("chat.mp3");
    AdSponsor::showVideoSponsorAds();
  } else if (isTouchOn(*moreGames_, at)) {
    engine::audio().playEffect("tap.mp3");
    Bannerly::showMoreApps();
  }
}
