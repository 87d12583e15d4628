// Coins on the dress-up screen: the coin panel, unlocking items, the more-coin popup, reward
// videos.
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

// Divides evenly by kFlyingCoins, so each of the 25 coins adds 4 to the label and the last one
// lands on exactly 100.
constexpr int kMoreCoinsReward = 100;
constexpr int kFlyingCoins = 25;
// Where the coins of a more-coins grant start, in design units: the popup's big coin.
constexpr engine::Vec2 kMoreCoinGrantStart{306, 550};

// Writes the CountCoin of this moment, so a caller must change CountCoin first. The flush follows
// at once, so that a balance already shown to the player does not wait for a later save.
void storeCoins() {
  auto& store = engine::settings();
  store.setInt(keys::MainCoin, CountCoin);
  store.flush();
}

}  // namespace

// Pays for item k of the open panel with coins. A balance equal to the price is enough; one coin
// less opens the more-coins popup and leaves the lock, the store and the balance as they were. k
// indexes both itemPrice and the locks, so the two must list the items in the same order.
void MakeUpDressUp::coinUnlock(int k) {
  const int price = purse_.itemPrice[k];
  if (CountCoin < price) {
    MoreCoinPopupOpn();
    return;
  }
  (wardrobe_.isMakeupMode ? wardrobe_.makeupItems : wardrobe_.dressItems)
      .locks[k]
      ->setVisible(false);
  engine::audio().playEffect("CoinBonus.mp3");
  auto& store = engine::settings();
  // The key combines the mode, the open tool or category, and the item, because the same k occurs
  // in every panel. HideItemParent builds its key the same way for items paid by video, so both
  // kinds of purchase look alike in the store.
  store.setBool(
      purchaseKey(wardrobe_.isMakeupMode,
                  wardrobe_.isMakeupMode ? wardrobe_.currentTool : wardrobe_.currentDressCategory,
                  k),
      true);
  store.flush();
  // AddMoreCoin takes its direction from this flag, not from the sign of the amount. With the flag
  // still true, the price would be added to the balance instead of taken off.
  isRewardVideoCall = false;
  AddMoreCoin(price);
}

// Clearing the flag is what steers the payout: HideItemParent then passes over the 100-coin grant
// and goes on to unlock the item. PassPnlIsMakeup, PassPnlNumber and HideValue must name that item
// by the time the payout runs.
void MakeUpDressUp::videoUnlock() {
  isRewardVideoCall = false;
  requestScreenRewardVideo();
}

// Shared by the item and more-coins requests. It does not know what is being bought;
// HideItemParent works that out from the popup flags and isRewardVideoCall when the payout
// arrives.
void MakeUpDressUp::requestScreenRewardVideo() {
  if (requestRewardVideo(
          *this, *this, [this] { HideItemParent(); }, PendingPayout::kKeep)) {
    // Set only when the request was accepted, so a refused one leaves nothing for
    // onUserEarnedReward to act on.
    purse_.rewardRequested = true;
  }
}

// Slides the popup down from its parked place. The backdrop and rays fade in only after it has
// landed, so they are not seen travelling with it.
void MakeUpDressUp::MoreCoinPopupOpn() {
  stopClock();
  purse_.isMoreCoinPopupOpen = true;
  engine::audio().playEffect("pop up Window open.mp3");
  // Slightly longer than the 0.5 s slide, so touches stay blocked until the popup is in place.
  blockInput(*controls_.background, 0.6f);
  purse_.moreCoinPopup->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(
          engine::MoveTo::create(0.5f, {GameLayerPositionX, GameLayerPositionY})),
      engine::CallFunc::create([this] {
        purse_.moreCoinBackdrop->runAction(engine::FadeTo::create(0.5f, 255));
        purse_.moreCoinRays->runAction(engine::FadeTo::create(0.5f, 255));
        engine::audio().playEffect("Panel Entry.mp3");
      })));
}

// Undoes MoreCoinPopupOpn, but the clock it stopped is restarted only in the battle view. The
// popup still counts as open until it has slid away.
void MakeUpDressUp::closeMoreCoinPopup() {
  if (isBattleView) {
    scheduleClockTick(1);
  }
  tapSound();
  purse_.moreCoinBackdrop->runAction(engine::FadeTo::create(0.6f, 0));
  blockInput(*controls_.background, 1.5f);
  pressBounce(
      *purse_.moreCoinCloseButton, 1,
      [this] {
        engine::audio().playEffect("pop up Window close.mp3");
        // A relative move by kParked, the same distance buildMoreCoinPopup parks the popup at. It
        // returns to the right spot only if it starts from the fully open position.
        purse_.moreCoinPopup->runAction(engine::Sequence::create(
            engine::EaseBackIn::create(engine::MoveBy::create(0.5f, {0, kParked})),
            engine::CallFunc::create([this] {
              // The backdrop has faded out by itself, but the rays have not. Zeroing them here
              // lets the next opening fade them in from nothing.
              purse_.moreCoinRays->setOpacity(0);
              purse_.isMoreCoinPopupOpen = false;
            })));
      },
      0.9f, 0.3f);
}

void MakeUpDressUp::touchMoreCoinVideo() {
  tapSound();
  blockInput(*controls_.background, 1.5f);
  // Marks the coming payout as coins: HideItemParent then grants kMoreCoinsReward, and AddMoreCoin
  // adds it rather than subtracting.
  isRewardVideoCall = true;
  purse_.moreCoinVideoButton->runAction(
      dressup::squashPress(0.3f, [this] { requestScreenRewardVideo(); }));
}

// The pending flag is cleared before the time is given, so one request can give time only once.
// The reward is recorded whether or not a request was pending.
void MakeUpDressUp::onUserEarnedReward() {
  if (purse_.rewardRequested) {
    purse_.rewardRequested = false;
    giveVideoTime();
  }
  recordRewardEarned();
}

// Pays out a watched video. The order of the tests is the priority: an open score popup wins over
// the time's-up popup, then comes the more-coins grant, and an item unlock is what remains.
void MakeUpDressUp::HideItemParent() {
  if (score_.isScorePopupOpen) {
    // The doubled reward stands in for the plain one, which Continue then leaves out. No other
    // grant does: coins from the more-coins popup are a gift on top of the play's reward.
    purse_.isRewardCoinsGranted = true;
    // Needed because AddMoreCoin would otherwise deduct. With rewardCoins at 50, for example, the
    // balance grows by 100.
    isRewardVideoCall = true;
    AddMoreCoin(2 * score_.rewardCoins);
    return;
  }
  if (clock_.isTimesUpPopupOpen) {
    // The 20 s were put on the clock when the reward was earned.
    TimesUpPopupClose();
    return;
  }
  // AddMoreCoin clears the flag again, so the grant does not leak into the next payout.
  if (isRewardVideoCall) {
    AddMoreCoin(kMoreCoinsReward);
    return;
  }
  engine::audio().playEffect("Sparkle_4.mp3");
  // The video pays for the item it was asked for, in the list it was asked in, whichever mode
  // the play is in now. Its lock goes only while that list still shows the item's panel; any
  // other panel's locks are drawn from the store when it comes back.
  const ItemList& list = PassPnlIsMakeup ? wardrobe_.makeupItems : wardrobe_.dressItems;
  const int shownPanel = PassPnlIsMakeup ? wardrobe_.currentTool : wardrobe_.currentDressCategory;
  // The lock may be empty, and another panel may be showing by now. Either case skips only the
  // picture; the purchase below is stored regardless.
  if (const auto& lock = list.locks[HideValue]; lock && PassPnlNumber == shownPanel) {
    lock->setVisible(false);
  }
  auto& store = engine::settings();
  store.setBool(purchaseKey(PassPnlIsMakeup, PassPnlNumber, HideValue), true);
  store.flush();
}

// Takes a positive amount in both directions. A deduction is applied and saved at once. A grant is
// animated first, and CountCoin stays unchanged until the coins have landed.
void MakeUpDressUp::AddMoreCoin(int amount) {
  if (!isRewardVideoCall) {
    CountCoin -= amount;
    purse_.coinLabel->setText(printfText("%d", CountCoin));
    storeCoins();
    return;
  }
  isRewardVideoCall = false;
  // Converts the start point from design units to the view's, axis by axis. It applies only when
  // neither popup below supplies its own button as the start.
  engine::Vec2 start{kMoreCoinGrantStart.x * ViewResolutionSize.width / screenSize.width,
                     kMoreCoinGrantStart.y * ViewResolutionSize.height / screenSize.height};
  // The button that earned the grant becomes the source of the coins. Its pulse is stopped and its
  // scale fixed, since stopping mid-pulse would freeze it at an arbitrary size, and it is dimmed
  // as used.
  if (clock_.isTimesUpPopupOpen) {
    start = clock_.timesUpVideoButton->position();
    clock_.timesUpVideoButton->stopAllActions();
    clock_.timesUpVideoButton->setScale(1);
    clock_.timesUpVideoButton->setOpacity(150);
  } else if (score_.isScorePopupOpen) {
    start = score_.extraCoinButton->position() + engine::Vec2{0, 100};
    score_.extraCoinButton->stopAllActions();
    score_.extraCoinButton->setScale(1.15f);
    score_.extraCoinButton->setOpacity(150);
  }
  // The landing callbacks add to this total, so it must restart from zero or the label would
  // include the previous flight.
  purse_.coinFlightTotal = 0;
  // Read before any bounce starts, so each bounce returns to the label's resting size and the
  // bounces do not shrink it step by step.
  const float labelScale = purse_.coinLabel->scale();
  for (int i = 1; i <= kFlyingCoins; ++i) {
    auto coin = engine::Sprite::create("Single_Coin.png");
    coin->setPosition(start);
    coin->setScale(0.75f);
    // Above the more-coins popup, which this same parent holds at 60.
    addChild(coin, 200);
    // Coins leave 0.1 s apart. The first sets off at 0.6 s and lands at 0.9 s; the 25th sets off
    // at 3.0 s and lands at 3.3 s, before the balance is settled at 3.5 s.
    coin->runAction(engine::Sequence::create(
        engine::Delay::create(0.5f + 0.1f * static_cast<float>(i)),
        engine::MoveTo::create(0.3f, purse_.coinPanel->position()),
        engine::CallFunc::create([this, amount, labelScale] {
          engine::audio().playEffect("ScoreCount.mp3");
          // Integer division drops the remainder. A grant of 130 counts 5 per coin and shows 125
          // more after the last one; the final step below then sets the label to the full 130.
          purse_.coinFlightTotal += std::abs(amount / kFlyingCoins);
          purse_.coinLabel->setText(printfText("%d", CountCoin + purse_.coinFlightTotal));
          purse_.coinLabel->runAction(
              engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.9f * labelScale),
                                       engine::ScaleTo::create(0.1f, labelScale)));
        }),
        engine::RemoveSelf::create()));
  }
  // Only here does the grant enter CountCoin and the store. The label has been running ahead of
  // the balance until now, and this step brings the two together.
  controls_.background->runAction(engine::Sequence::create(
      engine::Delay::create(3.5f), engine::CallFunc::create([this, amount] {
        engine::audio().playEffect("BoxShow.mp3");
        CountCoin += amount;
        purse_.coinLabel->setText(printfText("%d", CountCoin));
        storeCoins();
      }),
      engine::Delay::create(0.05f)));
}

// Built to the side of its place by kOffstage, so something must slide it in before it is seen.
// The label starts from the current CountCoin.
void MakeUpDressUp::buildCoinPanel() {
  purse_.coinPanel = engine::Sprite::create("Makeup_CoinPanel.png");
  purse_.coinPanel->setPosition(coinPanelPlace() + engine::Vec2{kOffstage, 0});
  addChild(purse_.coinPanel, 15);
  const engine::Size size = purse_.coinPanel->contentSize();
  purse_.coinLabel = engine::TextLabel::create(printfText("%d", CountCoin), kFont, 22);
  purse_.coinLabel->setPosition(size.width / 2, size.height / 2);
  purse_.coinPanel->addChild(purse_.coinLabel, 1);
  // Half the height is used for x as well, which puts the coin at the left end, equally far from
  // the left, top and bottom edges.
  auto coin =
      addSprite(*purse_.coinPanel, "CoinAnimation_1.png", {size.height / 2, size.height / 2}, 1);
  coin->setScale(1.5f);
  // Six frames of 0.1 s give one turn every 0.6 s.
  engine::FrameAnimation spin;
  spin.frameDelay = 0.1f;
  for (int frame = 1; frame <= 6; ++frame) {
    spin.frames.push_back(printfText("CoinAnimation_%d.png", frame));
  }
  coin->runAction(engine::RepeatForever::create(engine::Animate::create(std::move(spin))));
}

// Built once and kept parked kParked above its open position, with backdrop and rays transparent.
// MoreCoinPopupOpn and closeMoreCoinPopup only move and fade these parts.
void MakeUpDressUp::buildMoreCoinPopup() {
  purse_.moreCoinPopup = engine::Layer::create();
  purse_.moreCoinPopup->setPosition(GameLayerPositionX, GameLayerPositionY + kParked);
  addChild(purse_.moreCoinPopup, 60);
  purse_.moreCoinBackdrop = addSprite(*purse_.moreCoinPopup, "Transprant.png", kBackgroundPlace);
  purse_.moreCoinBackdrop->setOpacity(0);
  addSprite(*purse_.moreCoinPopup, "MoreCoin_Popup.png", kPopupBoardPlace);
  purse_.moreCoinRays = addSprite(*purse_.moreCoinPopup, "Popup_Rays.png", kMoreCoinRaysPlace);
  purse_.moreCoinRays->setOpacity(0);
  purse_.moreCoinRays->setScale(0.7f);
  // Each 20 s cycle makes two full turns while shrinking from 0.7 to 0.6 and back. It ends at the
  // scale set above, so the loop has no visible jump. It also runs while the popup is parked.
  purse_.moreCoinRays->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::Spawn::create(engine::RotateBy::create(10, 360), engine::ScaleTo::create(10, 0.6f)),
      engine::Spawn::create(engine::RotateBy::create(10, 360),
                            engine::ScaleTo::create(10, 0.7f)))));
  addSprite(*purse_.moreCoinPopup, "MorePop_Coin.png", kMoreCoinCoinPlace, 1);
  purse_.moreCoinCloseButton =
      addSprite(*purse_.moreCoinPopup, "Popup_CloseBtn.png", kMoreCoinClosePlace, 1);
  purse_.moreCoinVideoButton =
      addSprite(*purse_.moreCoinPopup, "MoreCoin_WatchVideo_Buttob.png", kMoreCoinVideoPlace, 1);
  purse_.moreCoinVideoButton->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.1f)),
                               engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 1.0f)))));
}
