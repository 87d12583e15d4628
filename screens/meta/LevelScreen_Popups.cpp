/*
 * Runs the two popups of the level screen and the flight of granted coins into the coin panel. The
 * rate popup is built anew at each opening and shrinks away on closing, whereas the more-coins
 * popup is built once, parked above the view and slid in and out. Their open flags steer the touch
 * dispatch of the level screen, and guards on the background cover the animations. Watching a
 * video goes through the reward-video layer, which calls AddMoreCoin() when the reward is paid.
 * From there landCoin() counts the label up coin by coin, and bookCoins() changes and stores the
 * real balance at the end.
 */
#include <cstdlib>
#include <string>

#include "app/GameState.h"
#include "app/StoredKeys.h"
#include "bridge/NativeBridge.h"
#include "platform/ProductSettings.h"
#include "screens/common/ContentLayer.h"
#include "screens/common/InputGuard.h"
#include "screens/common/TapSound.h"
#include "screens/common/TouchInput.h"
#include "screens/meta/LevelScreen.h"
#include "screens/meta/MetaWidgets.h"
#include "screens/meta/SettingPanel.h"

namespace {

// The closed more-coins popup rests this far above the game-layer origin.
constexpr float kParkedHeight = 1500;
// Each landing coin adds amount / 25 to the shown number, so a grant divisible by 25 counts up
// exactly.
constexpr int kFlyingCoins = 25;
constexpr float kElasticPeriod = 0.3f;

engine::Vec2 gameLayerOrigin() {
  return {GameLayerPositionX, GameLayerPositionY};
}

// The popup is built here and returns here on closing; gameLayerOrigin() is its place while open.
engine::Vec2 parkedPopupPosition() {
  return {GameLayerPositionX, GameLayerPositionY + kParkedHeight};
}

// A step of a sequence run elsewhere that starts a fade of `node`.
engine::FiniteTimeActionPtr fadeLater(engine::Node& node, float seconds, std::uint8_t opacity) {
  // The step itself takes no time, so two of them in a row start their fades together. The node is
  // captured by reference and must outlive the sequence.
  return engine::CallFunc::create(
      [&node, seconds, opacity] { node.runAction(engine::FadeTo::create(seconds, opacity)); });
}

}  // namespace

// [SECTION] Rate popup

void LevelScreen::RatePopupOpen() {
  isPlayAreaPopupOpen = true;
  isRatePopupOpen = true;
  // closeRatePopup() leaves the old layer in the tree at scale 0, so it is taken out here before
  // the member is overwritten. The old dim needs no such step because it removes itself.
  if (rateLayer) {
    rateLayer->removeFromParent();
  }
  runAction(engine::Sequence::create(engine::Delay::create(0.3f), engine::CallFunc::create([] {
                                       engine::audio().playEffect("pop up Window open.mp3");
                                     })));

  rateDim = engine::ColorLayer::create({10, 10, 10, 210});
  rateDim->setScale(1.5f * popupScale());
  // The dim and the popup share order 100, so the dim is added first to be drawn behind. Both lie
  // above the content layer at 2 and the more-coins popup at 5.
  addChild(rateDim, 100);
  rateLayer = createContentLayer();
  rateLayer->setScale(0);
  addChild(rateLayer, 100);

  addSprite(*rateLayer, "RatePopup.png", {320, 568})->setScale(popupScale());
  rateButton = addSprite(*rateLayer, "RatePopupBtn.png", {214, 429});
  rateButton->setScale(popupScale());
  laterButton = addSprite(*rateLayer, "RatePopupBtn1.png", {414, 429});
  laterButton->setScale(popupScale());

  rateLayer->runAction(engine::EaseElasticInOut::create(engine::ScaleTo::create(0.5f, popupScale()),
                                                        kElasticPeriod));
}

// The rate popup's buttons have no opacity test.
void LevelScreen::touchRatePopup(engine::Vec2 at) {
  if (isTouchOn(*rateButton, at)) {
    pressRateButton(*rateButton, 1, [this] {
      engine::openUrl(product::kStorePageUrl);
      engine::audio().playEffect("pop up Window close.mp3");
      // This stored mark stops checkRate() from opening the popup again. The later button leaves
      // it unset, so the popup can come back once the count reaches its limit again.
      NativeBridge::SetKeystashBool(keys::IsRivewDone, true);
      closeRatePopup();
    });
    tapSound();
    IsAdsPlay = true;
  } else if (isTouchOn(*laterButton, at)) {
    pressRateButton(*laterButton, 1.3f, [this] {
      engine::audio().playEffect("pop up Window close.mp3");
      closeRatePopup();
    });
    engine::audio().playEffect("TapSFX2.mp3");
  }
}

void LevelScreen::pressRateButton(engine::Sprite& button, float guardSeconds,
                                  std::function<void()> then) {
  // Guards live as actions on the background, so this ends one that is still running before the
  // new one starts. It would also end the coin flight's booking step, which runs on the same node.
  background->stopAllActions();
  blockInput(*background, guardSeconds);
  const float scale = popupScale();
  // The press takes 0.3 s before `then` runs. With the 0.3 s shrink of closeRatePopup() that makes
  // 0.6 s, which fits into the guards of 1 and 1.3 s.
  button.runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 0.9f * scale),
                                            engine::ScaleTo::create(0.15f, scale),
                                            engine::CallFunc::create(std::move(then))));
}

void LevelScreen::closeRatePopup() {
  rateLayer->runAction(
      engine::EaseElasticInOut::create(engine::ScaleTo::create(0.3f, 0), kElasticPeriod));
  // The delay equals the shrink time, so the dim vanishes when the popup has reached scale 0.
  rateDim->runAction(
      engine::Sequence::create(engine::Delay::create(0.3f), engine::RemoveSelf::create()));
  // The flags fall as soon as the shrink starts; until it is over, the guard set by the button
  // press holds off touches.
  isPlayAreaPopupOpen = false;
  isRatePopupOpen = false;
}

// [SECTION] More-coins popup

void LevelScreen::buildMoreCoinPopup() {
  moreCoinLayer = createContentLayer();
  // This layer is a child of the screen and not of the content layer, so it inherits no scale from
  // it and has to copy it to match.
  moreCoinLayer->setScale(contentLayer->scale());
  moreCoinLayer->setPosition(parkedPopupPosition());
  addChild(moreCoinLayer, 5);

  moreCoinDim = addSprite(*moreCoinLayer, "Transprant.png", {320, 568});
  coverVisibleArea(*moreCoinDim);
  // The dim and the rays start transparent, because MoreCoinPopupOpn() fades them in.
  moreCoinDim->setOpacity(0);
  addSprite(*moreCoinLayer, "MoreCoin_Popup.png", {320, 593});

  moreCoinRays = addSprite(*moreCoinLayer, "Popup_Rays.png", {311, 548});
  moreCoinRays->setOpacity(0);
  moreCoinRays->setScale(0.7f);
  // One round takes 20 s: the rays shrink to 0.6 and grow back to 0.7 while turning a full circle
  // in each half, so the loop joins without a jump.
  moreCoinRays->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::Spawn::create(engine::ScaleTo::create(10, 0.6f), engine::RotateBy::create(10, 360)),
      engine::Spawn::create(engine::ScaleTo::create(10, 0.7f),
                            engine::RotateBy::create(10, 360)))));

  moreCoinPicture = addSprite(*moreCoinLayer, "MorePop_Coin.png", {306, 550});
  moreCoinClose = addSprite(*moreCoinLayer, "Popup_CloseBtn.png", {564, 785});
  watchVideoButton = addSprite(*moreCoinLayer, "MoreCoin_WatchVideo_Buttob.png", {314, 356});
  watchVideoButton->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.1f)),
                               engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 1)))));
}

void LevelScreen::MoreCoinPopupOpn() {
  isMoreCoinPopupOpen = true;
  engine::audio().playEffect("pop up Window open.mp3");
  // The guard outlasts the 0.5 s slide by a little, so the buttons cannot be hit while they move.
  blockInput(*background, 0.6f);
  // closeMoreCoinPopup() sets this back to 0 when the popup is parked again; the two calls belong
  // together.
  iconAdFrame->setGlobalZOrder(1);
  moreCoinLayer->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::MoveTo::create(0.5f, gameLayerOrigin())),
      fadeLater(*moreCoinDim, 0.5f, 255), fadeLater(*moreCoinRays, 0.5f, 255)));
}

void LevelScreen::touchMoreCoinPopup(engine::Vec2 at) {
  if (isTouchOnActive(*moreCoinClose, at)) {
    closeMoreCoinPopup();
  } else if (isTouchOnActive(*watchVideoButton, at)) {
    watchVideo();
  }
}

// Closing runs in two stages: the button press takes 0.6 s, in which the dim fades out, and then
// the layer slides away in 0.5 s. The total of 1.1 s lies within the 1.5 s guard, which must grow
// if either stage does.
void LevelScreen::closeMoreCoinPopup() {
  engine::audio().playEffect("TapSFX2.mp3");
  moreCoinDim->runAction(engine::FadeTo::create(0.6f, 0));
  blockInput(*background, 1.5f);
  moreCoinClose->runAction(engine::Sequence::create(
      engine::ScaleTo::create(0.3f, 0.9f), engine::ScaleTo::create(0.3f, 1),
      engine::CallFunc::create([this] {
        engine::audio().playEffect("pop up Window close.mp3");
        moreCoinLayer->runAction(engine::Sequence::create(
            engine::EaseBackIn::create(engine::MoveTo::create(0.5f, parkedPopupPosition())),
            engine::CallFunc::create([this] {
              // The rays are reset out of view, ready for the next fade-in. The open flag falls
              // only now, so until the slide ends touches still go to the popup.
              moreCoinRays->setOpacity(0);
              isMoreCoinPopupOpen = false;
              iconAdFrame->setGlobalZOrder(0);
            })));
      })));
}

// The request goes out when the 0.9 s squash has ended. The popup stays open meanwhile, and a paid
// video comes back through SettingPanel, which calls AddMoreCoin() with 100.
void LevelScreen::watchVideo() {
  tapSound();
  blockInput(*background, 1.5f);
  isRewardVideoCall = true;
  squash(*watchVideoButton, {{{0.98f, 1.05f, 0.3f}, {1.05f, 0.98f, 0.3f}, {1, 1, 0.3f}}},
         [this] { rewardVideoLayer->callRewardVideo(); });
}

// [SECTION] Coin grant

void LevelScreen::AddMoreCoin(int amount) {
  // landCoin() adds to this total, so a new flight must start from zero or it would show the coins
  // of the last one again.
  coinFlightTotal = 0;
  // The coins fly between the popup's and the content layer's points taken as the screen's.
  const engine::Vec2 start = moreCoinPicture->position() + engine::Vec2{0, 130};
  const engine::Vec2 end = coinPanel->position();
  for (int i = 1; i <= kFlyingCoins; ++i) {
    auto coin = addSprite(*this, "Single_Coin.png", start, 200);
    coin->setScale(0.75f);
    // Coin i lands after 0.8 + 0.1 * i seconds: the first at 0.9 s and the 25th at 3.3 s. The
    // booking at 3.5 s must stay behind the last landing, since a coin landing later would add the
    // flight total to a balance that already includes it.
    coin->runAction(
        engine::Sequence::create(engine::Delay::create(0.5f + 0.1f * static_cast<float>(i)),
                                 engine::MoveTo::create(0.3f, end),
                                 engine::CallFunc::create([this, amount] { landCoin(amount); }),
                                 engine::RemoveSelf::create()));
  }
  // The whole flight guards input; the coins are booked only at its end.
  background->runAction(engine::Sequence::create(
      engine::Delay::create(3.5f), engine::CallFunc::create([this, amount] { bookCoins(amount); }),
      engine::Delay::create(0.05f)));
}

void LevelScreen::landCoin(int amount) {
  engine::audio().playEffect("CoinAdSFX.mp3");
  // The division drops the remainder: 100 gives 4 a coin and ends at 100, while 110 would also
  // give 4 and stop at 100 until bookCoins() shows the exact sum.
  coinFlightTotal += std::abs(amount / kFlyingCoins);
  // CountCoin still holds the old balance during the flight. From 50 coins and a grant of 100, the
  // label reads 54, 58 and so on up to 150.
  coinLabel->setText(std::to_string(CountCoin + coinFlightTotal));
  const float scale = meanScreenScale();
  coinLabel->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.9f * scale),
                                                engine::ScaleTo::create(0.1f, scale)));
}

void LevelScreen::bookCoins(int amount) {
  engine::audio().playEffect("Sparkle_5.mp3");
  // The balance changes here in one step by the full amount, independent of the rounded shares
  // shown in flight, and the label is then set from it.
  CountCoin += amount;
  coinLabel->setText(std::to_string(CountCoin));
  auto& store = engine::settings();
  store.setInt(keys::MainCoin, CountCoin);
  store.flush();
}
