#include <cstdlib>

#include "app/GameState.h"
#include "app/StoredKeys.h"
#include "gameplay/DressUpLayout.h"
#include "gameplay/DressUpParts.h"
#include "gameplay/DressUpText.h"
#include "gameplay/MakeUpDressUp.h"
#include "screens/common/InputGuard.h"
#include "screens/common/PressBounce.h"
#include "screens/common/RewardVideo.h"
#include "screens/common/TapSound.h"

using namespace dressup;

namespace {

constexpr int kMoreCoinsReward = 100;
constexpr int kFlyingCoins = 25;
// Where the coins of a more-coins grant start, in design units: the popup's big coin.
constexpr engine::Vec2 kMoreCoinGrantStart{306, 550};

void storeCoins() {
  auto& store = engine::settings();
  store.setInt(keys::MainCoin, CountCoin);
  store.flush();
}

}  // namespace

void MakeUpDressUp::coinUnlock(int k) {
  const int price = itemPrice[k];
  if (CountCoin < price) {
    MoreCoinPopupOpn();
    return;
  }
  (isMakeupMode ? makeupItems : dressItems).locks[k]->setVisible(false);
  engine::audio().playEffect("CoinBonus.mp3");
  auto& store = engine::settings();
  store.setBool(purchaseKey(isMakeupMode, isMakeupMode ? currentTool : currentDressCategory, k),
                true);
  store.flush();
  isRewardVideoCall = false;
  AddMoreCoin(price);
}

void MakeUpDressUp::videoUnlock() {
  isRewardVideoCall = false;
  requestScreenRewardVideo();
}

void MakeUpDressUp::requestScreenRewardVideo() {
  if (requestRewardVideo(
          *this, *this, [this] { HideItemParent(); }, PendingPayout::kKeep)) {
    rewardRequested = true;
  }
}

void MakeUpDressUp::MoreCoinPopupOpn() {
  stopClock();
  isMoreCoinPopupOpen = true;
  engine::audio().playEffect("pop up Window open.mp3");
  blockInput(*background, 0.6f);
  moreCoinPopup->runAction(
      engine::Sequence::create(engine::EaseBackOut::create(engine::MoveTo::create(
                                   0.5f, {GameLayerPositionX, GameLayerPositionY})),
                               engine::CallFunc::create([this] {
                                 moreCoinBackdrop->runAction(engine::FadeTo::create(0.5f, 255));
                                 moreCoinRays->runAction(engine::FadeTo::create(0.5f, 255));
                                 engine::audio().playEffect("Panel Entry.mp3");
                               })));
}

void MakeUpDressUp::closeMoreCoinPopup() {
  if (isBattleView) {
    scheduleClockTick(1);
  }
  tapSound();
  moreCoinBackdrop->runAction(engine::FadeTo::create(0.6f, 0));
  blockInput(*background, 1.5f);
  pressBounce(
      *moreCoinCloseButton, 1,
      [this] {
        engine::audio().playEffect("pop up Window close.mp3");
        moreCoinPopup->runAction(engine::Sequence::create(
            engine::EaseBackIn::create(engine::MoveBy::create(0.5f, {0, kParked})),
            engine::CallFunc::create([this] {
              moreCoinRays->setOpacity(0);
              isMoreCoinPopupOpen = false;
            })));
      },
      0.9f, 0.3f);
}

void MakeUpDressUp::touchMoreCoinVideo() {
  tapSound();
  blockInput(*background, 1.5f);
  isRewardVideoCall = true;
  moreCoinVideoButton->runAction(
      dressup::squashPress(0.3f, [this] { requestScreenRewardVideo(); }));
}

void MakeUpDressUp::onUserEarnedReward() {
  if (rewardRequested) {
    rewardRequested = false;
    timerMinutes = 0;
    timerSeconds = 20;
  }
  recordRewardEarned();
}

void MakeUpDressUp::HideItemParent() {
  if (isScorePopupOpen) {
    // The doubled reward stands in for the plain one, which Continue then leaves out. No other
    // grant does: coins from the more-coins popup are a gift on top of the play's reward.
    isRewardCoinsGranted = true;
    isRewardVideoCall = true;
    AddMoreCoin(2 * rewardCoins);
    return;
  }
  if (isTimesUpPopupOpen) {
    // The 20 s were put on the clock when the reward was earned.
    TimesUpPopupClose();
    return;
  }
  if (isRewardVideoCall) {
    AddMoreCoin(kMoreCoinsReward);
    return;
  }
  engine::audio().playEffect("Sparkle_4.mp3");
  // The video pays for the item it was asked for, in the list it was asked in, whichever mode
  // the play is in now. Its lock goes only while that list still shows the item's panel; any
  // other panel's locks are drawn from the store when it comes back.
  const ItemList& list = PassPnlIsMakeup ? makeupItems : dressItems;
  const int shownPanel = PassPnlIsMakeup ? currentTool : currentDressCategory;
  if (const auto& lock = list.locks[HideValue]; lock && PassPnlNumber == shownPanel) {
    lock->setVisible(false);
  }
  auto& store = engine::settings();
  store.setBool(purchaseKey(PassPnlIsMakeup, PassPnlNumber, HideValue), true);
  store.flush();
}

void MakeUpDressUp::AddMoreCoin(int amount) {
  if (!isRewardVideoCall) {
    CountCoin -= amount;
    coinLabel->setText(printfText("%d", CountCoin));
    storeCoins();
    return;
  }
  isRewardVideoCall = false;
  engine::Vec2 start{kMoreCoinGrantStart.x * ViewResolutionSize.width / screenSize.width,
                     kMoreCoinGrantStart.y * ViewResolutionSize.height / screenSize.height};
  if (isTimesUpPopupOpen) {
    start = timesUpVideoButton->position();
    timesUpVideoButton->stopAllActions();
    timesUpVideoButton->setScale(1);
    timesUpVideoButton->setOpacity(150);
  } else if (isScorePopupOpen) {
    start = extraCoinButton->position() + engine::Vec2{0, 100};
    extraCoinButton->stopAllActions();
    extraCoinButton->setScale(1.15f);
    extraCoinButton->setOpacity(150);
  }
  coinFlightTotal = 0;
  const float labelScale = coinLabel->scale();
  for (int i = 1; i <= kFlyingCoins; ++i) {
    auto coin = engine::Sprite::create("Single_Coin.png");
    coin->setPosition(start);
    coin->setScale(0.75f);
    addChild(coin, 200);
    coin->runAction(engine::Sequence::create(
        engine::Delay::create(0.5f + 0.1f * static_cast<float>(i)),
        engine::MoveTo::create(0.3f, coinPanel->position()),
        engine::CallFunc::create([this, amount, labelScale] {
          engine::audio().playEffect("ScoreCount.mp3");
          coinFlightTotal += std::abs(amount / kFlyingCoins);
          coinLabel->setText(printfText("%d", CountCoin + coinFlightTotal));
          coinLabel->runAction(
              engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.9f * labelScale),
                                       engine::ScaleTo::create(0.1f, labelScale)));
        }),
        engine::RemoveSelf::create()));
  }
  background->runAction(engine::Sequence::create(engine::Delay::create(3.5f),
                                                 engine::CallFunc::create([this, amount] {
                                                   engine::audio().playEffect("BoxShow.mp3");
                                                   CountCoin += amount;
                                                   coinLabel->setText(printfText("%d", CountCoin));
                                                   storeCoins();
                                                 }),
                                                 engine::Delay::create(0.05f)));
}
