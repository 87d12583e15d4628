/*
 * Fills a loading bar to 100 and then replaces itself with the next scene. init builds the nodes
 * without pictures, assigns their textures and starts the title animation, whose last step starts
 * two timers. One advances the bar and the percentage; the other polls for an interstitial and,
 * once one is loaded, restarts the first at a shorter interval. At 100 both stop, the first start
 * is recorded and UnistallSelect decides where to go.
 */
#include "screens/front/Acc_LodingScreen.h"

#include <algorithm>
#include <cstdio>

#include "app/GameState.h"
#include "app/SceneRoutes.h"
#include "app/StoredKeys.h"
#include "bridge/AdSponsor.h"
#include "bridge/Bannerly.h"
#include "screens/common/ScreenFactory.h"
#include "screens/common/TouchInput.h"
#include "screens/front/MainScreen.h"

namespace {

// A whole bar takes about 60 s at the slow tick and 5 s at the fast one.
constexpr float kSlowTickSeconds = 0.6f;
constexpr float kFastTickSeconds = 0.05f;
constexpr float kAdPollSeconds = 1;
constexpr int kFull = 100;
constexpr float kFrameSlideIn = 1000;

enum class OpenMode { kNormal = 0, kUnlockNewLevel = 2, kMoreApps = 3, kOverlayAd = 4 };

void replaceWithMainScreen() {
  engine::Director::instance().replaceScene(MainScreen::createScene());
}

}  // namespace

engine::ScenePtr Acc_LodingScreen::createScene() {
  return createScreenScene<Acc_LodingScreen>();
}

bool Acc_LodingScreen::init() {
  winSize_ = engine::Director::instance().winSize();
  // Scale 1 belongs to a 768 x 1024 window; at 1536 x 1024 the title ends twice as wide and no
  // taller.
  titleScale_ = {winSize_.width / 768, winSize_.height / 1024};
  buildElements();
  ChngeTextures();
  animateTitle();
  listenForKeys(*this, [](int) { engine::Director::instance().end(); });
  listenForTouches(*this, {});
  return true;
}

void Acc_LodingScreen::buildElements() {
  const float midX = winSize_.width / 2;
  background_ = engine::Sprite::create();
  background_->setPosition(midX, winSize_.height / 2);
  background_->setScaleY(1.7f);
  addChild(background_);

  title_ = engine::Sprite::create();
  title_->setPosition(midX, winSize_.height * 0.62f);
  addChild(title_);

  const engine::Vec2 barPlace{midX, winSize_.height * 0.2f};
  progressFrame_ = engine::Sprite::create();
  progressFrame_->setPosition(barPlace.x - kFrameSlideIn, barPlace.y);
  addChild(progressFrame_);
  progressFrame_->runAction(engine::EaseBackInOut::create(engine::MoveTo::create(0.5f, barPlace)));

  progressBar_ = engine::ProgressBar::create(engine::Sprite());
  progressBar_->setMidpoint({0, 0.5f});
  progressBar_->setBarChangeRate({1, 0});
  progressBar_->setPercentage(0);
  progressFrame_->addChild(progressBar_);

  percentLabel_ = engine::TextLabel::create("0", "ARCO for OSX.ttf", 40);
  percentLabel_->setTextColor({255, 255, 255, 255});
  percentLabel_->setScale(0);
  percentLabel_->setPosition(barPlace.x, barPlace.y + 50);
  addChild(percentLabel_);
}

void Acc_LodingScreen::ChngeTextures() {
  if (texturesAssigned_) {
    return;
  }
  texturesAssigned_ = true;
  // The texture has to be set first, because the scale below divides by the width it gives the
  // sprite. A picture 800 wide is stretched by 1.25 in a window 1000 wide and stays at 1 in one of
  // 640.
  background_->setTexture("KWLZ_BG.png");
  // A window wider than the design gets the background across its whole width too.
  background_->setScaleX(std::max(1.0f, winSize_.width / background_->contentSize().width));
  title_->setTexture("KWLZ_Title.png");
  progressFrame_->setTexture("KWLZ_Pro_1.png");
  progressBar_->setPicture("KWLZ_Pro_2.png");
  const engine::Size frame = progressFrame_->contentSize();
  progressBar_->setPosition(frame.width / 2, frame.height / 2);
}

// Runs for 2.5 s before the bar starts; the squeeze to zero width in the middle makes the title
// seem to turn over.
void Acc_LodingScreen::animateTitle() {
  title_->runAction(engine::Sequence::create(
      engine::Delay::create(1), engine::ScaleTo::create(0.5f, titleScale_.x, titleScale_.y),
      engine::ScaleTo::create(0.5f, 0, titleScale_.y),
      engine::ScaleTo::create(0.5f, titleScale_.x, titleScale_.y),
      engine::CallFunc::create([this] { startFilling(); })));
}

void Acc_LodingScreen::startFilling() {
  schedule(
      "progress_done", [this](float dt) { progress_done(dt); }, kSlowTickSeconds);
  schedule(
      "AdLoad", [this](float dt) { AdLoad(dt); }, kAdPollSeconds);
}

void Acc_LodingScreen::AdLoad(float) {
  if (!Bannerly::isInterstitalADLoaded()) {
    return;
  }
  unschedule("AdLoad");
  // Dropped and scheduled again to change the interval. count_ is kept, so a bar at 10 needs 90
  // more ticks, about 4.5 s instead of 54.
  unschedule("progress_done");
  schedule(
      "progress_done", [this](float dt) { progress_done(dt); }, kFastTickSeconds);
}

void Acc_LodingScreen::progress_done(float) {
  ++count_;
  progressBar_->setPercentage(static_cast<float>(count_));
  percentLabel_->setScale(1);
  char text[16];
  std::snprintf(text, sizeof text, "%d %%", count_);
  percentLabel_->setText(text);
  if (count_ < kFull) {
    return;
  }
  // The poll has to stop as well: if it found an ad after this, it would start progress_done again
  // and hand over a second time.
  unschedule("AdLoad");
  unschedule("progress_done");
  percentLabel_->runAction(engine::ScaleTo::create(0.5f, 0));
  percentLabel_->setVisible(false);
  recordFirstStart();
  handOver();
}

// The store is flushed with the next group of writes, or when the game goes to the background.
void Acc_LodingScreen::recordFirstStart() {
  auto& store = engine::settings();
  // While the flag reads false, this run only raises it; RateUsManage turns true in a later run
  // that finds it stored.
  if (store.getBool(keys::FirstTimeRateUs)) {
    RateUsManage = true;
  } else {
    store.setBool(keys::FirstTimeRateUs, true);
  }
}

// Open modes the host may add later (1, 5 and above) take the normal path rather than leave
// the player at a full bar.
void Acc_LodingScreen::handOver() {
  switch (static_cast<OpenMode>(UnistallSelect)) {
    case OpenMode::kUnlockNewLevel:
      engine::Director::instance().replaceScene(sceneRoutes().unlockNewLevel());
      return;
    case OpenMode::kMoreApps:
      Bannerly::showMoreApps();
      // The scene changes from an action on background_, 0.1 s after the request, not within this
      // call.
      background_->runAction(engine::Sequence::create(
          engine::Delay::create(0.1f), engine::CallFunc::create(replaceWithMainScreen)));
      return;
    case OpenMode::kOverlayAd:
      Bannerly::ShowOverlayAD();
      replaceWithMainScreen();
      return;
    default:
      AdSponsor::AppOpenMethod();
      replaceWithMainScreen();
      return;
  }
}
