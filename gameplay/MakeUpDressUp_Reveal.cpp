// The battle's score reveal on the dress-up screen: the three comparisons and the celebration.
#include <algorithm>
#include <string>

#include "app/GameState.h"
#include "app/StoredKeys.h"
#include "gameplay/DressUpLayout.h"
#include "gameplay/DressUpParts.h"
#include "gameplay/DressUpText.h"
#include "gameplay/MakeUpDressUp.h"
#include "screens/common/InputGuard.h"
#include "screens/common/TapSound.h"
#include "screens/common/TouchInput.h"
#include "screens/front/LoadingScreen.h"

namespace {

using namespace dressup;

// The same level as the VS badge, and below the opponent popups at 20.
constexpr int kRevealZ = 15;

constexpr engine::Vec2 kPanelParked{320, 959 + 1000};
constexpr engine::Vec2 kCompareBadgePlace{324, 873};
// The badge waits 1000 units above its place; each comparison drops it in and advanceComparison
// puts it back here.
constexpr engine::Vec2 kCompareBadgeParked{324, 873 + 1000};
// Close to the VS badge, so the point boxes seem to jump out of it to the two sides.
constexpr engine::Vec2 kBoxStart{325, 165};
constexpr engine::Vec2 kPlayerBoxTarget{158, 552};
constexpr engine::Vec2 kOpponentBoxTarget{496, 554};
// The tally targets are in the content layer's units, because the flying star is not a child of
// the score panel. buildReveal places the real tally stars in the panel's own units.
constexpr engine::Vec2 kPlayerTally{158, 1022};
constexpr engine::Vec2 kOpponentTally{485, 1023};
constexpr engine::Vec2 kPlayerSparkle{159, 1053};
constexpr engine::Vec2 kOpponentSparkle{480, 1053};
constexpr engine::Vec2 kCharWinPlace{152, 467};
constexpr engine::Vec2 kCharLosePlace{490, 467};
// Also the number of tally stars per side and of compare pictures, so raising it needs more
// pictures and larger arrays as well as new cases in the two switches below.
constexpr int kComparisons = 3;

// Points of one side in comparison `comparison`, from its count of visible layers.
int drawComparePoints(int comparison, int count) {
  using engine::randomInt;
  // More visible layers lift the range, but the draw stays random within it. The lowest result is
  // 1, which leaves room for the tie rule to take one point off.
  switch (comparison) {
    case 1:  // makeup layers 1..6
      // Five layers give 6 to 8 points, three give 3 to 5, and one or none gives 1 or 2.
      return count >= 4 ? randomInt(6, 8) : count >= 2 ? randomInt(3, 5) : randomInt(1, 2);
    case 2:  // dress layers 1..8
      // The steps are narrower than for makeup: exactly three layers give 3 to 5, and a fourth
      // already gives 6 to 8.
      return count > 3 ? randomInt(6, 8) : count == 3 ? randomInt(3, 5) : randomInt(1, 2);
    default:  // makeup layers 7 and 8
      // One layer is enough for the wide range of 3 to 8; a second one adds nothing.
      return count >= 1 ? randomInt(3, 8) : randomInt(1, 2);
  }
}

// Both bounds are included. An empty entry counts as not visible, so a side may lack some layers.
template <class Layers>
int countVisible(const Layers& layers, int first, int last) {
  int count = 0;
  for (int k = first; k <= last; ++k) {
    const auto& layer = layers[static_cast<std::size_t>(k)];
    count += layer && layer->isVisible() ? 1 : 0;
  }
  return count;
}

// The visible layers of one side that comparison `comparison` looks at.
template <class Makeup, class Dress>
int layersCompared(int comparison, const Makeup& makeup, const Dress& dress) {
  // The two makeup ranges do not overlap, so no layer scores twice. Dress layers 9 and 10 enter no
  // comparison.
  switch (comparison) {
    case 1:
      return countVisible(makeup, 1, 6);
    case 2:
      return countVisible(dress, 1, 8);
    default:
      return countVisible(makeup, 7, 8);
  }
}

// The label counts up to `target`, one point every 0.2 s, each with a small bounce.
void countUp(engine::TextLabel& label, int target) {
  using namespace engine;
  // All steps are queued at once on the label and differ only in their delay. A target of 9 shows
  // its last point after 1.8 s.
  for (int i = 1; i <= target; ++i) {
    label.runAction(Sequence::create(
        Delay::create(0.2f * static_cast<float>(i)), CallFunc::create([&label, i] {
          label.setText(printfText("Score: %d/10", i));
          label.runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1)));
        })));
  }
}

}  // namespace

// --- Build ---

void MakeUpDressUp::buildReveal() {
  using namespace engine;
  // Builds everything parked, hidden or stopped. The entrance, the comparisons and the celebration
  // later move, show or start these parts, so they rely on the states set here.
  reveal_.scoreStarPanel =
      addSprite(*controls_.contentLayer, "ScoreStar_Panel.png", kPanelParked, kRevealZ);
  // Fills one side in place, so both sides get the same parts and differ only in avatar and x
  // positions.
  const auto addSide = [this](RevealSide& side, int avatar, float labelX, float avatarX,
                              float tallyX) {
    side.scoreLabel = TextLabel::create("Score: 0/10", kFont, 22);
    side.scoreLabel->setPosition(labelX, 137);
    reveal_.scoreStarPanel->addChild(side.scoreLabel);
    side.avatar =
        addSprite(*reveal_.scoreStarPanel, printfText("Avatar_%d.png", avatar), {avatarX, 80});
    side.avatar->setScale(0.6f);
    // Stars are numbered from 1, so a side's win count is also the index of the star it lights.
    for (std::size_t w = 1; w <= kComparisons; ++w) {
      // The middle star sits at tallyX and its neighbours 45 to either side: for the player's 150
      // they stand at 105, 150 and 195.
      const Vec2 at{tallyX + 45 * (static_cast<float>(w) - 2), 190};
      side.tallyStars[w] = addSprite(*reveal_.scoreStarPanel, "ScoreStar.png", at);
      side.tallyStars[w]->setVisible(false);
      side.tallyStars[w]->setScale(0);
      side.tallyParticles[w] = ParticleSystem::create("GetStarParticle.plist");
      side.tallyParticles[w]->setPosition(at);
      // Stopped right away, so nothing is emitted until flyWinningStar restarts it for the star it
      // belongs to.
      side.tallyParticles[w]->stopSystem();
      reveal_.scoreStarPanel->addChild(side.tallyParticles[w]);
    }
    side.pointBox = addSprite(*controls_.contentLayer, "Point_Box_1.png", kBoxStart, kRevealZ);
    side.pointBox->setVisible(false);
    const Size box = side.pointBox->contentSize();
    side.pointsLabel = TextLabel::create("0", kFont, 40);
    side.pointsLabel->setPosition(box.width / 2, box.height / 2);
    // The number stays hidden on the closed box until flipPointBoxes has turned it over, since it
    // is already set by then.
    side.pointsLabel->setVisible(false);
    side.pointBox->addChild(side.pointsLabel);
  };
  // The panel's own units: the player's side on the left, the opponent's on the right.
  addSide(reveal_.playerSide, AvatarSelected, 144, 60, 150);
  addSide(reveal_.opponentSide, OppositeBattleAvatar, 421, 560, 470);

  reveal_.compareBadge =
      addSprite(*controls_.contentLayer, "Bettle_CompareBtn_1.png", kCompareBadgeParked, kRevealZ);

  // Placed as if the player had won, with the win badge on the left. revealFinale swaps the two
  // after a loss.
  reveal_.charWin = addSprite(*controls_.contentLayer, "Char_Win.png", kCharWinPlace, kRevealZ);
  reveal_.charLose = addSprite(*controls_.contentLayer, "Char_Lose.png", kCharLosePlace, kRevealZ);
  for (const auto& badge : {reveal_.charWin, reveal_.charLose}) {
    badge->setGlobalZOrder(2);
    // Zero width hides the badges; celebrate springs them open to full scale.
    badge->setScaleX(0);
  }
  reveal_.winnerWord =
      addSprite(*controls_.contentLayer, "Winner_Word_1.png", {325, 165}, kRevealZ);
  reveal_.winnerWord->setVisible(false);
  // An empty node that only carries the repeating WinEffect timer, so the timer can be stopped
  // without touching other actions.
  reveal_.winEffectHost = Node::create();
  addChild(reveal_.winEffectHost);

  const auto stopped = [this](const char* file, Vec2 at) {
    auto system = ParticleSystem::create(file);
    system->setPosition(at);
    system->stopSystem();
    controls_.contentLayer->addChild(system, 30);
    return system;
  };
  reveal_.winnerPart = stopped("WinnerPart.plist", {325, 170});
  reveal_.winnerStarParticle = stopped("WinnerStarParticle.plist", {320, 250});
  reveal_.winCharStarParticle = stopped("WinCharStarParticle.plist", {320, 1300});

  reveal_.nextButton = addSprite(*controls_.contentLayer, "Bettle_Next.png", {325, 30}, kRevealZ);
  reveal_.nextButton->setVisible(false);
  // Hidden and inert until celebrate offers it, so the reveal cannot be left halfway through.
  makeInert(*reveal_.nextButton);
  reveal_.nextButton->setGlobalZOrder(2);
}

// --- One comparison ---

void MakeUpDressUp::ScoreBoxEffect() {
  using namespace engine;
  // Runs one comparison from drawing the points to clearing up, then calls itself for the next.
  // compareIndex, from 1 to 3, selects the layers, the ranges and the array slots.
  const auto comparison = static_cast<std::size_t>(reveal_.compareIndex);
  if (First3TimeMyAvatarWin <= 3) {
    // A player's first three battles are always won.
    reveal_.playerComparePoints = randomInt(7, 10);
    // The ranges do not meet: the player's lowest 7 beats the opponent's highest 6, so every
    // comparison is won and no tie check is needed.
    reveal_.opponentComparePoints = randomInt(5, 6);
  } else {
    reveal_.playerLayerCount[comparison] =
        layersCompared(reveal_.compareIndex, character_.makeupLayer, character_.dressLayer);
    // The opponent always shows makeup layers 2, 4, 5 and 6, so its first comparison draws 6 to 8.
    // In the second, a plain dress with no extras counts three layers and draws 3 to 5.
    reveal_.opponentLayerCount[comparison] = layersCompared(
        reveal_.compareIndex, opponent_.opponentMakeupLayer, opponent_.opponentDressLayer);
    reveal_.playerComparePoints =
        drawComparePoints(reveal_.compareIndex, reveal_.playerLayerCount[comparison]);
    reveal_.opponentComparePoints =
        drawComparePoints(reveal_.compareIndex, reveal_.opponentLayerCount[comparison]);
    if (reveal_.playerComparePoints == reveal_.opponentComparePoints) {
      --reveal_.opponentComparePoints;  // a tie goes to the player
    }
  }
  // The labels are still hidden here, so the result is not given away before the boxes turn.
  reveal_.playerSide.pointsLabel->setText(printfText("%d", reveal_.playerComparePoints));
  reveal_.opponentSide.pointsLabel->setText(printfText("%d", reveal_.opponentComparePoints));

  playEffect("EntrySFX.mp3");
  // The badge takes 1.5 s to arrive and settle. The 1.7 s wait then matches the boxes' jump,
  // closing and opening (0.7 + 0.5 + 0.5), so the star leaves just as both numbers are readable.
  // One comparison takes 6.7 s in all.
  reveal_.compareBadge->runAction(
      Sequence::create(EaseBackOut::create(MoveTo::create(0.5f, kCompareBadgePlace)),
                       EaseBackOut::create(ScaleTo::create(0.5f, 1.2f)), ScaleTo::create(0.5f, 1),
                       CallFunc::create([this] { flipPointBoxes(); }), Delay::create(1.7f),
                       CallFunc::create([this] { flyWinningStar(); }), Delay::create(3),
                       CallFunc::create([this] { advanceComparison(); }), Delay::create(0.5f),
                       CallFunc::create([this] {
                         // advanceComparison has already raised the index, so after the third
                         // comparison it is 4 and the finale follows.
                         if (reveal_.compareIndex <= kComparisons) {
                           ScoreBoxEffect();
                         } else {
                           revealFinale();
                         }
                       })));
}

void MakeUpDressUp::flipPointBoxes() {
  using namespace engine;
  playEffect("PageMoveSFX.mp3");
  for (RevealSide* side : {&reveal_.playerSide, &reveal_.opponentSide}) {
    const Vec2 target = side == &reveal_.playerSide ? kPlayerBoxTarget : kOpponentBoxTarget;
    auto box = side->pointBox;
    auto label = side->pointsLabel;
    box->setVisible(true);
    box->runAction(Sequence::create(JumpTo::create(0.7f, target, 100, 1),
                                    ScaleTo::create(0.5f, 0, 1), CallFunc::create([box, label] {
                                      // The picture is swapped while the box has no width, which
                                      // makes the shrinking and growing look like a card turning
                                      // over.
                                      box->setPicture("Point_Box.png");
                                      label->setVisible(true);
                                    }),
                                    EaseBackOut::create(ScaleTo::create(0.5f, 1, 1))));
  }
  // Delayed by the length of the jump, so the flip sound starts with the turn.
  controls_.background->runAction(Sequence::create(
      Delay::create(0.7f), CallFunc::create([] { playEffect("TapCardFlip.mp3"); })));
}

// Credits the comparison to its winner and shows it: a star flies from the winning box to the
// panel, and the matching tally star appears when it arrives.
void MakeUpDressUp::flyWinningStar() {
  using namespace engine;
  controls_.star->setGlobalZOrder(5);
  playEffect("BonuseSFX.mp3");
  const bool opponentWins = reveal_.playerComparePoints < reveal_.opponentComparePoints;
  // Refers to a member of reveal_, so the callback may keep the reference after this method has
  // returned.
  RevealSide& winner = opponentWins ? reveal_.opponentSide : reveal_.playerSide;
  // Raised before use, so the first win gives 1 and lights tally star 1. The final result is
  // decided by these counts, not by the points.
  const int wins = opponentWins ? ++reveal_.opponentCompareWins : ++reveal_.playerCompareWins;
  controls_.star->setPosition(winner.pointBox->position());
  controls_.star->setVisible(true);
  controls_.star->runAction(Sequence::create(
      Spawn::create(MoveTo::create(0.5f, opponentWins ? kOpponentTally : kPlayerTally),
                    ScaleTo::create(0.5f, 4)),
      CallFunc::create([this, &winner, wins, opponentWins] {
        // Keeps the index within the three stars that exist, whatever the count.
        const auto w = static_cast<std::size_t>(std::clamp(wins, 1, kComparisons));
        auto tallyStar = winner.tallyStars[w];
        auto particles = winner.tallyParticles[w];
        tallyStar->setVisible(true);
        tallyStar->runAction(
            Sequence::create(ScaleTo::create(0.5f, 1), CallFunc::create([particles] {
                               particles->resetSystem();
                               playEffect("CoinBonus.mp3");
                             })));
        Tool_Complete_Particle(opponentWins ? kOpponentSparkle : kPlayerSparkle, false);
      }),
      Hide::create()));
}

// Moves to the next comparison, or starts the final count after the third, and puts the badge and
// boxes back for another round. It runs while the score panel is still in view.
void MakeUpDressUp::advanceComparison() {
  ++reveal_.compareIndex;
  if (reveal_.compareIndex == kComparisons + 1) {
    // The totals are drawn afresh and are not sums of the comparison points. The ranges 8 to 10
    // and 5 to 7 do not overlap, so the winner of the comparisons also shows the higher total.
    const int winnerTotal = engine::randomInt(8, 10);
    const int loserTotal = engine::randomInt(5, 7);
    // Loops under the counting labels. revealFinale stops it about 2.5 s later, after even a count
    // to 10, which needs 2 s, has ended.
    playEffect("ScoreUpdateSFX.mp3", true);
    // Three comparisons with one winner each end 3 to 0 or 2 to 1, so the else branch means a win
    // for the player, not a draw.
    if (reveal_.opponentCompareWins > reveal_.playerCompareWins) {
      countUp(*reveal_.opponentSide.scoreLabel, winnerTotal);
      countUp(*reveal_.playerSide.scoreLabel, loserTotal);
    } else {
      // Set only when the player wins.
      reveal_.battleFinalScore = winnerTotal;
      countUp(*reveal_.playerSide.scoreLabel, winnerTotal);
      countUp(*reveal_.opponentSide.scoreLabel, loserTotal);
    }
  } else {
    reveal_.compareBadge->setPicture(printfText("Bettle_CompareBtn_%d.png", reveal_.compareIndex));
  }
  // Set without animation, as the next comparison starts by dropping the badge in again.
  reveal_.compareBadge->setPosition(kCompareBadgeParked);
  for (RevealSide* side : {&reveal_.playerSide, &reveal_.opponentSide}) {
    side->pointsLabel->setVisible(false);
    side->pointBox->setVisible(false);
    side->pointBox->setPosition(kBoxStart);
    // Back to the closed picture, because the flip changed it and the next jump must start with a
    // closed box.
    side->pointBox->setPicture("Point_Box_1.png");
  }
}

// --- The result ---

void MakeUpDressUp::revealFinale() {
  using namespace engine;
  // Lets the totals finish counting, folds the score panel away, and only then settles the result
  // and starts the celebration.
  playEffect("Sparkle_5.mp3");
  opponent_.vsBadge->runAction(FadeOut::create(0.5f));
  reveal_.scoreStarPanel->runAction(
      Sequence::create(Delay::create(2), CallFunc::create([] { audio().stopAllEffects(); }),
                       Delay::create(1.5f), CallFunc::create([] { playEffect("EntrySFX.mp3"); }),
                       EaseBackIn::create(ScaleTo::create(0.5f, 0, 0)), CallFunc::create([this] {
                         // A win is stored here, before the celebration, so leaving during the
                         // show does not lose it. A loss stores nothing and only swaps the two
                         // badges.
                         if (reveal_.playerCompareWins > reveal_.opponentCompareWins) {
                           SetUseProfileValue();
                         } else {
                           reveal_.charWin->setPosition(kCharLosePlace);
                           reveal_.charLose->setPosition(kCharWinPlace);
                         }
                         controls_.background->runAction(Sequence::create(
                             Delay::create(0.5f), CallFunc::create([this] { celebrate(); })));
                       })));
}

// A timed show: the badges open and fade within 2 s, the winner steps forward at 2.2 s, the Next
// button appears at 2.7 s and the light at 3.2 s.
void MakeUpDressUp::celebrate() {
  using namespace engine;
  const bool won = reveal_.playerCompareWins > reveal_.opponentCompareWins;
  playEffect("Sparkle_WinSFX.mp3");
  for (const auto& badge : {reveal_.charWin, reveal_.charLose}) {
    badge->runAction(Sequence::create(EaseElasticOut::create(ScaleTo::create(0.5f, 1), 0.3f),
                                      Delay::create(1), FadeOut::create(0.5f)));
  }
  runAction(Sequence::create(
      Delay::create(2.2f), CallFunc::create([this, won] {
        playEffect("cheer.mp3");
        const auto& winner = won ? character_.character : opponent_.opponent;
        const auto& loser = won ? opponent_.opponent : character_.character;
        // The two figures overlap once the winner moves to the middle, so the winner is put in
        // front.
        winner->setLocalZOrder(5);
        loser->setLocalZOrder(4);
        winner->runAction(MoveTo::create(0.5f, {320, winner->position().y}));
        if (won) {
          // Shrinks the losing opponent while keeping it mirrored; a positive x scale would turn
          // it round.
          opponent_.opponent->runAction(Spawn::create(MoveTo::create(0.5f, {490, 509}),
                                                      ScaleTo::create(0.5f, -0.25f, 0.25f)));
          // touchBattleNext reads this to choose between the score popup and leaving the screen.
          reveal_.isBattleWon = true;
        } else {
          character_.character->runAction(
              Spawn::create(MoveTo::create(0.5f, {165, 509}), ScaleTo::create(0.5f, 0.25f)));
        }
      }),
      Delay::create(0.5f), CallFunc::create([this, won] {
        playEffect(won ? "LvlFinishSFX_1.mp3" : "LvlFinishSFX_3.mp3");
        reveal_.winCharStarParticle->resetSystem();
        WinEffect();
        reveal_.nextButton->setVisible(true);
        // The button becomes usable only together with being shown; touchBattleNext checks both.
        makeActive(*reveal_.nextButton);
        reveal_.nextButton->runAction(pulse(0.5f, 0.4f, PulseBack::kPlain, 0));
      }),
      Delay::create(0.5f), CallFunc::create([this] {
        reveal_.winnerStarParticle->resetSystem();
        playEffect("LightStartSFX.mp3");
        controls_.light->runAction(
            Sequence::create(FadeTo::create(0.2f, 255), CallFunc::create([this] {
                               // The four turns of 10 degrees add up to zero, so the light swings
                               // to one side and back every 12 s without drifting.
                               controls_.light->runAction(RepeatForever::create(Sequence::create(
                                   RotateBy::create(3, 10), RotateBy::create(3, -10),
                                   RotateBy::create(3, -10), RotateBy::create(3, 10))));
                             })));
      })));
}

// Plays the burst and the word, then queues itself again after 3 s without end. Only stopping the
// actions of winEffectHost, or leaving the scene, breaks the chain.
void MakeUpDressUp::WinEffect() {
  using namespace engine;
  reveal_.winnerPart->resetSystem();
  reveal_.winnerWord->setVisible(true);
  // Reset on every round, because the word is still at full size from the last one and would not
  // pop up again.
  reveal_.winnerWord->setScale(0);
  reveal_.winnerWord->runAction(EaseBackOut::create(ScaleTo::create(0.5f, 1)));
  reveal_.winEffectHost->runAction(
      Sequence::create(Delay::create(3), CallFunc::create([this] { WinEffect(); })));
}

// Stores a won battle and decides whether it brings a level increase. It must run once per win,
// since each call adds one to the stored count.
void MakeUpDressUp::SetUseProfileValue() {
  auto& store = engine::settings();
  store.setBool(keys::IsBettleWin, true);
  countBattleWin = store.getInt(keys::BattleWin) + 1;
  store.setInt(keys::BattleWin, countBattleWin);
  // Saved before the level rules, so the early return below still leaves the win on record.
  store.flush();
  CurrentLevel = store.getInt(keys::CountLevel);
  AvatarTagSelected = store.getInt(keys::AvatarTag);
  const int w = countBattleWin;
  // Wins 2, 4 and so on up to 14, then 18 and 22, only raise the flag; the stored level and tag
  // are left alone here.
  if ((w <= 14 && w % 2 == 0) || w == 18 || w == 22) {
    store.setBool(keys::isLevelIncrease, true);
  } else if (w >= 23 && w % 10 == 2) {
    ++CurrentLevel;
    AvatarTagSelected = CurrentLevel + 1;
    store.setBool(keys::isLevelIncrease, true);
    store.setInt(keys::CountLevel, CurrentLevel);
    store.setInt(keys::AvatarTag, AvatarTagSelected);
  } else {
    return;
  }
  store.flush();
}

void MakeUpDressUp::touchBattleNext(engine::Vec2 location) {
  using namespace engine;
  if (!reveal_.nextButton->isVisible() || !isTouchOnActive(*reveal_.nextButton, location)) {
    return;
  }
  tapSound();
  // Made inert at once, so a second tap during the press animation cannot start the exit again.
  makeInert(*reveal_.nextButton);
  // Ends the endless pulse, which would otherwise fight the press animation over the scale.
  reveal_.nextButton->stopAllActions();
  blockInput(*controls_.background, 1.5f);
  reveal_.nextButton->runAction(
      Sequence::create(ScaleTo::create(0.5f, 0.85f), ScaleTo::create(0.5f, 1), Hide::create(),
                       CallFunc::create([this] {
                         stopWaitingForOpponent();
                         if (reveal_.isBattleWon) {
                           // The repeat has to be stopped first, or WinEffect would bring the word
                           // back over the score popup within 3 s.
                           reveal_.winEffectHost->stopAllActions();
                           reveal_.winnerWord->stopAllActions();
                           reveal_.winnerWord->setVisible(false);
                           ScorePopup();
                         } else {
                           // A lost battle earns nothing and shows no result.
                           Director::instance().replaceScene(LoadingScreen::createScene());
                         }
                       })));
}

// Stopping a system ends only new particles; those already in the air live on. Moving the systems
// far away and hiding them clears the view at once.
void MakeUpDressUp::hideWinnerEffects() {
  for (const auto& system : {reveal_.winnerStarParticle, reveal_.winCharStarParticle}) {
    system->stopSystem();
    system->setPosition(100000, 100000);
    system->setVisible(false);
  }
}
