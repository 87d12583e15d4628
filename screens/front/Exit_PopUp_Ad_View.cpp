/*
 * Puts the exit question over a play as a scene of its own and settles how the player leaves it.
 * Opening it swaps the ads: the icon ad and the banners go, and a rectangle banner comes. The
 * answer, more-games and video buttons are bound to member handlers by one helper, while the tiles
 * bring their own button type through addLevelTile. Yes replaces the whole scene stack, No pops
 * just this scene and brings the top banner back, and a tile goes through startLevelFromTile.
 * Audio depends on the way out: Yes and No resume it, the tile handler does not.
 */
#include "screens/front/Exit_PopUp_Ad_View.h"

#include "app/GameState.h"
#include "app/LevelPlay.h"
#include "bridge/AdSponsor.h"
#include "bridge/Bannerly.h"
#include "screens/common/ButtonWobble.h"
#include "screens/common/ContentLayer.h"
#include "screens/common/IconAd.h"
#include "screens/common/LevelTiles.h"
#include "screens/common/ScreenFactory.h"
#include "screens/common/Sprites.h"
#include "screens/common/TapSound.h"
#include "screens/common/TouchInput.h"
#include "screens/meta/LevelScreen.h"

namespace {

constexpr engine::Vec2 kOutOfView{10000, 10000};
constexpr float kAnswerRowY = 568 - 170;
// The tiles sit above the question: the rectangle banner takes the bottom of the window.
constexpr float kTileRowY = 900;
constexpr float kTileSpacing = 280;
constexpr float kTileScale = 0.85f;
constexpr engine::Vec2 kVideoPlace{75, 1050};
constexpr engine::Vec2 kIconFrameInView{565, 1050};

using Handler = void (Exit_PopUp_Ad_View::*)(engine::Button*, engine::TouchEventType);

// Takes the handler as a member pointer, so one helper serves buttons that call different methods.
// The popup is captured by reference, not owned, so it must live as long as the button can still
// be touched.
std::shared_ptr<engine::Button> addButton(engine::Node& parent, const std::string& picture,
                                          engine::Vec2 position, Exit_PopUp_Ad_View& popup,
                                          Handler handler) {
  auto button = engine::Button::create(picture);
  button->setPosition(position);
  button->setTouchHandler([&popup, handler](engine::Button* sender, engine::TouchEventType type) {
    (popup.*handler)(sender, type);
  });
  parent.addChild(button);
  return button;
}

// A handler that tests this acts on the first phase of a touch and drops the later ones, so one
// press acts once.
bool isBegan(engine::TouchEventType type) {
  return type == engine::TouchEventType::kBegan;
}

void resumeAudio() {
  engine::audio().resumeAllEffects();
  engine::audio().resumeBackgroundMusic();
}

}  // namespace

engine::ScenePtr Exit_PopUp_Ad_View::createScene() {
  return createScreenScene<Exit_PopUp_Ad_View>();
}

bool Exit_PopUp_Ad_View::init() {
  enableInput(true);
  winSize_ = engine::Director::instance().winSize();
  // Yes and No set this back to 0 as they leave.
  open_check = 1;
  Bannerly::hideIconAd();
  Bannerly::hideBannerAds();
  Bannerly::showRectangleBanner(1);
  Bannerly::removeBannerlyRewardListener();
  buildQuestion();
  loadLevelValues();
  buildLevelTiles();
  buildPromotions();
  // Must come after buildPromotions, because both pointers are dereferenced here.
  scheduleUIBtnRandomScale(*this, {wobbleCandidate(*videoButton_, WobbleKind::kJelly),
                                   wobbleCandidate(*iconFrame_, WobbleKind::kPulse)});
  listenForTouches(*this, {});
  enableInput(true);
  return true;
}

void Exit_PopUp_Ad_View::buildQuestion() {
  backdrop_ = engine::Button::create("LS_BG.png", "LS_BG.png");
  backdrop_->setPosition(winSize_.width / 2, winSize_.height / 2);
  backdrop_->setTouchHandler(
      [this](engine::Button* sender, engine::TouchEventType type) { touchEvent(sender, type); });
  // Added before the content layer, so the question and its buttons lie in front of it.
  addChild(backdrop_);
  coverVisibleArea(*backdrop_);

  content_ = createContentLayer();
  addChild(content_);
  question_ =
      addSprite(*content_, "New_exit_popupText.png", {320, 568 + 95 - LongdeviceScaleYDiff});
  // Width and height are stretched by different factors, about 0.83 and 1.11: a picture of 768 by
  // 1024 comes out as 640 by 1136.
  question_->setScale(640.0f / 768.0f, 1136.0f / 1024.0f);
  const float rowY = kAnswerRowY - LongdeviceScaleYDiff;
  yesButton_ = addButton(*content_, "New_Exit_yes.png", {320 - 130, rowY}, *this,
                         &Exit_PopUp_Ad_View::Yes_touchEvent);
  noButton_ = addButton(*content_, "New_Exit_no.png", {320, rowY}, *this,
                        &Exit_PopUp_Ad_View::No_touchEvent);
  moreButton_ = addButton(*content_, "Exit_more game.png", {320 + 130, rowY}, *this,
                          &Exit_PopUp_Ad_View::More_touchEvent);
}

void Exit_PopUp_Ad_View::buildLevelTiles() {
  // Centres the row on x = 320 whatever MaxLevel is. With 2 levels firstX is 320 - 280 * 1 / 2 =
  // 180, so the tiles stand at 180 and 460; with 1 level the only tile stands at 320.
  const float firstX = 320 - kTileSpacing * static_cast<float>(MaxLevel - 1) / 2;
  // kLevelValueCount is an exclusive limit: a count of 3 would stop the row after level 2, even if
  // MaxLevel were larger.
  for (int level = 1; level <= MaxLevel && level < kLevelValueCount; ++level) {
    const engine::Vec2 place{firstX + kTileSpacing * static_cast<float>(level - 1),
                             kTileRowY - LongdeviceScaleYDiff};
    levelTiles_.push_back(addLevelTile(*content_, level, place,
                                       [this](engine::Button* sender, engine::TouchEventType type) {
                                         OnButtonClick(sender, type);
                                       }));
    levelTiles_.back()->setScale(kTileScale);
  }
}

void Exit_PopUp_Ad_View::buildPromotions() {
  videoButton_ = addButton(*content_, "New_Youtube_Btn.png", kVideoPlace, *this,
                           &Exit_PopUp_Ad_View::YoutubetouchEvent);
  // The frame starts invisible and far outside the window; its real place is handed to
  // showIconAdInFrame.
  iconFrame_ = addSprite(*content_, "Icon_Frame.png", kOutOfView);
  iconFrame_->setVisible(false);
  showIconAdInFrame(*iconFrame_, kIconFrameInView);
}

void Exit_PopUp_Ad_View::Yes_touchEvent(engine::Button*, engine::TouchEventType type) {
  if (!isBegan(type)) {
    return;
  }
  open_check = 0;
  // Stopping comes before resumeAudio, so the effects of the play being left are gone when the
  // paused effects are resumed and only the music carries on.
  engine::audio().stopAllEffects();
  Bannerly::hideRectangleBanner();
  Bannerly::showInterstitialAds();
  resumeAudio();
  // The covered play is dropped with the popup: it would never be shown again.
  engine::Director::instance().replaceStack(LevelScreen::createScene());
}

void Exit_PopUp_Ad_View::No_touchEvent(engine::Button*, engine::TouchEventType type) {
  if (!isBegan(type)) {
    return;
  }
  open_check = 0;
  resumeAudio();
  Bannerly::showBannerAdsTop();
  Bannerly::hideRectangleBanner();
  Bannerly::hideIconAd();
  // The pop takes effect later, so the popup's members can still be used by the call below.
  engine::Director::instance().popScene();
  parkQuestionOutOfView();
}

// Nothing of the popup shows in the frame before the pop takes effect.
void Exit_PopUp_Ad_View::parkQuestionOutOfView() {
  const std::initializer_list<engine::Node*> shown = {
      backdrop_.get(), yesButton_.get(), noButton_.get(), moreButton_.get(), question_.get()};
  for (engine::Node* node : shown) {
    node->setPosition(kOutOfView);
  }
}

void Exit_PopUp_Ad_View::More_touchEvent(engine::Button*, engine::TouchEventType type) {
  if (isBegan(type)) {
    Bannerly::showMoreApps();
  }
}

void Exit_PopUp_Ad_View::YoutubetouchEvent(engine::Button*, engine::TouchEventType type) {
  if (isBegan(type)) {
    tapSound();
    AdSponsor::showVideoSponsorAds();
  }
}

// The paused effects and music stay paused: the next play starts its own.
void Exit_PopUp_Ad_View::OnButtonClick(engine::Button* sender, engine::TouchEventType type) {
  if (type != engine::TouchEventType::kEnded || tilePressed_) {
    return;
  }
  // Set before the level starts and not cleared by this class, so a second tile lifted in the
  // meantime cannot start another play.
  tilePressed_ = true;
  pressedTile_ = sender->tag();
  startLevelFromTile(pressedTile_);
}

void Exit_PopUp_Ad_View::touchEvent(engine::Button*, engine::TouchEventType) {}
