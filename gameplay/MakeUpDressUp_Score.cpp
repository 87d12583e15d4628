// Scoring a finished look on the dress-up screen, and the result popup with its reward.
#include <vector>

#include "app/GameState.h"
#include "app/StoredKeys.h"
#include "gameplay/DressUpLayout.h"
#include "gameplay/DressUpText.h"
#include "gameplay/MakeUpDressUp.h"
#include "screens/common/InputGuard.h"
#include "screens/common/TapSound.h"
#include "screens/front/LoadingScreen.h"

using namespace dressup;

namespace {

constexpr engine::Vec2 kScorePanelPlace{320, 862};
constexpr engine::Vec2 kRewardLabelPlace{300, 420};
constexpr engine::Vec2 kCoinBadgePlace{540, 420};
constexpr engine::Vec2 kExtraCoinButtonPlace{320, 330};
constexpr engine::Vec2 kContinuePlace{320, 220};
constexpr engine::Vec2 kPopupCharacterPlace{320, 630};
constexpr float kPopupCharacterScale = 0.15f;
// Scoring counts the first six dress categories only.
constexpr int kScoredCategories = 6;

// One step of the scoring table: a look with at most `maxUseCount` used items draws its score
// between `low` and `high`.
struct ScoreBand {
  int maxUseCount;
  int low;
  int high;
};
// Rows must stay in ascending order of `maxUseCount`, because the first row that fits wins. A
// count of 7 fails the first row and takes {7, 4, 5}; a count of 8 moves on to {10, 6, 8}.
constexpr ScoreBand kScoreBands[] = {{4, 2, 3}, {7, 4, 5}, {10, 6, 8}, {14, 8, 10}};

// Every count gets a score: 0 falls into the first band, and a count above 14 drops out of the
// loop and uses the last band again.
int drawStyleScore(int useCount) {
  for (const ScoreBand& band : kScoreBands) {
    if (useCount <= band.maxUseCount) {
      return engine::randomInt(band.low, band.high);
    }
  }
  const ScoreBand& top = kScoreBands[std::size(kScoreBands) - 1];
  return engine::randomInt(top.low, top.high);
}

// Builds the action only; the caller has to run it on a node before the delay starts.
engine::ActionPtr afterDelay(float seconds, std::function<void()> action) {
  return engine::Sequence::create(engine::Delay::create(seconds),
                                  engine::CallFunc::create(std::move(action)));
}

}  // namespace

// Builds the popup once, parked `kParked` away from its place; `showScorePopup` later moves the
// whole layer in. Order 70 puts it above the information popup, which is added at 50.
void MakeUpDressUp::buildScorePopup() {
  score_.scorePopup = engine::Layer::create();
  score_.scorePopup->setPosition(GameLayerPositionX, GameLayerPositionY + kParked);
  addChild(score_.scorePopup, 70);
  auto addPart = [this](const char* picture, engine::Vec2 place) {
    auto sprite = engine::Sprite::create(picture);
    sprite->setPosition(place);
    score_.scorePopup->addChild(sprite);
    return sprite;
  };
  addPart("preview_Popup.png", kPopupBoardPlace);
  addPart("preview_Score_Panel.png", kScorePanelPlace);
  score_.scoreLabel = engine::TextLabel::create("Your Style Score 0/10", kFont, 50);
  score_.scoreLabel->setPosition(kScorePanelPlace);
  score_.scorePopup->addChild(score_.scoreLabel, 1);
  score_.rewardLabel = engine::TextLabel::create("You Have Earned Reward: 0", kFont, 35);
  score_.rewardLabel->setPosition(kRewardLabelPlace);
  score_.scorePopup->addChild(score_.rewardLabel, 1);
  score_.scoreCoinBadge = addPart("Single_Coin.png", kCoinBadgePlace);
  score_.scoreCoinBadge->setScale(0.7f);
  score_.extraCoinButton = addPart("preview_GetExtraCoinBtn.png", kExtraCoinButtonPlace);
  score_.extraCoinButton->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::EaseBackOut::create(engine::ScaleTo::create(0.8f, 1.15f)),
                               engine::EaseBackIn::create(engine::ScaleTo::create(0.6f, 1.0f)))));
  score_.continueLabel = engine::TextLabel::create("Continue", kFont, 40);
  score_.continueLabel->setPosition(kContinuePlace);
  // `isPressed` rejects hidden nodes, so hiding the label also keeps the player from leaving
  // before it is revealed.
  score_.continueLabel->setVisible(false);
  score_.scorePopup->addChild(score_.continueLabel, 1);
}

// Draws the reward, updates the stored totals, works out the style score and then opens the popup.
// The coins are only recorded as earned here; `touchContinue` adds them to the player's balance.
void MakeUpDressUp::ScorePopup() {
  if (isBattleView) {
    hideWinnerEffects();
  }
  score_.rewardCoins = engine::randomInt(50, 100);
  auto& store = engine::settings();
  if (isBattleView) {
    BattleCoinEarn1 = store.getInt(keys::BattleCoinEarn) + score_.rewardCoins;
    store.setInt(keys::BattleCoinEarn, BattleCoinEarn1);
  } else {
    SingleGamePlay1 = store.getInt(keys::SingleGamePlay) + 1;
    store.setInt(keys::SingleGamePlay, SingleGamePlay1);
    SingleCoinEarn1 = store.getInt(keys::SingleCoinEarn) + score_.rewardCoins;
    store.setInt(keys::SingleCoinEarn, SingleCoinEarn1);
    store.flush();
  }
  // Adds to what an earlier call counted, so the score is only right once per screen.
  for (int t = 1; t <= kTools; ++t) {
    // An item counts once however often it was used, and the index starts at 1. From a count of 0,
    // three tools and two dress categories give 5, which draws from the 4 to 5 band.
    score_.styleUseCount += character_.toolUsed[t] ? 1 : 0;
  }
  for (int c = 1; c <= kScoredCategories; ++c) {
    score_.styleUseCount += character_.dressUsed[c] ? 1 : 0;
  }
  // In a battle this draw is not what the player sees: `countUpScore` replaces it with
  // `battleFinalScore`.
  score_.styleScore = drawStyleScore(score_.styleUseCount);
  if (!isBattleView) {
    // The stored value is a running sum, not a mean: 12 in the store and a new score of 5 give 17.
    AverageScoreCount = store.getInt(keys::AverageScore) + score_.styleScore;
    store.setInt(keys::AverageScore, AverageScoreCount);
    store.flush();
  }
  // From here `touchPopupButtons` sends touches to this popup, and `onTouchEnded` ignores the
  // lists.
  score_.isScorePopupOpen = true;
  showScorePopup();
}

// Starts everything on one time line: the character enters from 0.5 s, the score starts counting
// at 1 s, the finish sound plays at 3 s and Continue appears at 5.87 s. A full score of 10 needs
// 10 × 0.2 s, so its count ends just as the finish sound is due.
void MakeUpDressUp::showScorePopup() {
  score_.scorePopup->setPosition(GameLayerPositionX, GameLayerPositionY);
  purse_.coinPanel->setPosition(528 * ViewResolutionSize.width / screenSize.width,
                                1084 * ViewResolutionSize.height / screenSize.height);
  // The preview hides this panel, so it is shown again below, but inert: here it only displays the
  // balance.
  makeInert(*purse_.coinPanel);
  purse_.coinPanel->setVisible(true);
  purse_.coinPanel->setGlobalZOrder(2);
  purse_.coinLabel->setGlobalZOrder(2);

  // Movement left over from the preview would fight the new scale and position, so it stops first.
  // The character must also leave its old parent before the popup can take it as a child.
  character_.character->stopAllActions();
  character_.character->removeFromParent(false);
  character_.character->setScale(kPopupCharacterScale);
  character_.character->setPosition(kPopupCharacterPlace + engine::Vec2{kOffstage, 0});
  score_.scorePopup->addChild(character_.character, 2);
  engine::audio().playEffect("EntrySFX.mp3");
  character_.character->runAction(engine::Sequence::create(
      engine::Delay::create(0.5f),
      engine::EaseBackOut::create(engine::MoveTo::create(0.5f, kPopupCharacterPlace))));

  score_.scorePopup->runAction(afterDelay(1, [this] { countUpScore(); }));
  score_.scorePopup->runAction(
      afterDelay(3, [] { engine::audio().playEffect("LvlFinishSFX_3.mp3"); }));
  score_.scorePopup->runAction(
      afterDelay(3 + 2.87f, [this] { score_.continueLabel->setVisible(true); }));
}

// From 1 s into the popup: the reward shows and the score climbs a point every 0.2 s.
void MakeUpDressUp::countUpScore() {
  score_.rewardLabel->setText(printfText("You Have Earned Reward: %d", score_.rewardCoins));
  score_.scoreCoinBadge->runAction(engine::RepeatForever::create(engine::RotateBy::create(6, 360)));
  if (isBattleView) {
    // The score label is then counted up to the battle's result instead of the drawn score.
    score_.styleScore = reveal_.battleFinalScore;
  }
  // With nothing to count the label keeps its initial 0/10, and no empty sequence is built.
  if (score_.styleScore < 1) {
    return;
  }
  std::vector<engine::FiniteTimeActionPtr> steps;
  for (int i = 1; i <= score_.styleScore; ++i) {
    steps.push_back(engine::Delay::create(0.2f));
    // `i` is captured by value, so each step shows its own number. A score of 3 shows 1, 2 and 3
    // at 0.2, 0.4 and 0.6 s after the count starts.
    steps.push_back(engine::CallFunc::create([this, i] {
      engine::audio().playEffect("ScoreCount.mp3");
      score_.scoreLabel->setText(printfText("Your Style Score %d/10", i));
    }));
  }
  score_.scoreLabel->runAction(engine::Sequence::create(std::move(steps)));
}

// Pays the reward unless `isRewardCoinsGranted` says it has been paid, then leaves after a 0.6 s
// bounce.
void MakeUpDressUp::touchContinue() {
  if (!purse_.isRewardCoinsGranted) {
    CountCoin += score_.rewardCoins;
    auto& store = engine::settings();
    store.setInt(keys::MainCoin, CountCoin);
    store.flush();
  }
  tapSound();
  // Without this a second tap during the bounce could pay the reward again.
  makeInert(*score_.continueLabel);
  score_.continueLabel->stopAllActions();
  blockInput(*controls_.background, 3);
  score_.continueLabel->runAction(engine::Sequence::create(
      engine::ScaleTo::create(0.3f, 0.9f), engine::ScaleTo::create(0.3f, 1.0f),
      engine::CallFunc::create([this] { leaveForLevelLoading(); })));
}

void MakeUpDressUp::leaveForLevelLoading() {
  engine::textureCache().purge();
  auto& director = engine::Director::instance();
  // The level loading screen enables input again once it is built.
  director.eventDispatcher().setEnabled(false);
  // Stops the scene's callbacks and actions before it is replaced, so none of them fires during
  // the change.
  if (engine::Node* scene = parent()) {
    scene->unscheduleAllCallbacks();
    scene->unscheduleUpdate();
    scene->stopAllActions();
  }
  ++LevelRateCount;
  director.replaceScene(LoadingScreen::createScene());
}

// Leaves the popup open and pays nothing itself; the video is requested once the 0.6 s bounce
// ends.
void MakeUpDressUp::touchExtraCoins() {
  tapSound();
  blockInput(*controls_.background, 3);
  score_.extraCoinButton->runAction(engine::Sequence::create(
      engine::ScaleTo::create(0.3f, 0.9f), engine::ScaleTo::create(0.3f, 1.0f),
      engine::CallFunc::create([this] { requestScreenRewardVideo(); })));
}
