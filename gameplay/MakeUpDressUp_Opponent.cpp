// The battle opponent of the dress-up screen: its look, its entrance and its popups.
#include <array>
#include <cstddef>
#include <string>

#include "app/GameState.h"
#include "app/StoredKeys.h"
#include "gameplay/DressUpLayout.h"
#include "gameplay/DressUpParts.h"
#include "gameplay/DressUpText.h"
#include "gameplay/MakeUpDressUp.h"
#include "screens/common/InputGuard.h"
#include "screens/common/PressBounce.h"
#include "screens/common/TapSound.h"
#include "screens/common/TouchInput.h"

namespace {

constexpr const char* kCloseSound = "pop up Window close.mp3";

using namespace dressup;

// Above the VS badge and the reveal's parts, which sit at 15 in the same content layer.
constexpr int kPopupZ = 20;

// The opponent stands here once it has come in; it waits 1000 units to the right.
constexpr engine::Vec2 kOpponentPlace{490, 509};

// The opponent's layers sit on its body where the player's do; only their z-orders differ.
constexpr std::array<int, 9> kMakeupZ{0, 0, -1, 0, 0, 0, 5, 3, 5};
// Indexed by layer number. placeLayers takes one N for the points and the z-orders, so this table
// must be exactly as long as kDressLayerPoints or the call does not compile.
constexpr std::array<int, 11> kDressZ{0, 2, 2, 2, 1, 0, 3, 3, 2, 2, -5};

// Puts layers 1..N at `points` with `z`; element 0 of each is unused.
template <class Layers, std::size_t N>
void placeLayers(Layers& layers, const std::array<engine::Vec2, N>& points,
                 const std::array<int, N>& z) {
  // Every layer from 1 to N-1 must already exist, since each is dereferenced without a test.
  for (std::size_t k = 1; k < N; ++k) {
    layers[k]->setPosition(points[k]);
    layers[k]->setLocalZOrder(z[k]);
  }
}

// One optional layer of the opponent's look: on a draw of 1 from 1..2 it shows one of its 15
// styles, drawn uniformly.
void drawOptionalStyle(engine::Sprite& layer, const char* pattern, int k) {
  // On a draw of 2 nothing is touched, so the layer keeps the picture and visibility its caller
  // gave it. Callers therefore set their default first.
  if (engine::randomInt(1, 2) == 1) {
    layer.setPicture(printfText(pattern, k, engine::randomInt(1, 15)));
    layer.setVisible(true);
  }
}

// These four layers are shown even when no style is drawn for them. They start with picture 0,
// which a drawn style from 1 to 15 replaces.
bool isAlwaysOnMakeup(int k) {
  return k == 2 || k == 4 || k == 5 || k == 6;
}

}  // namespace

// --- Build ---

void MakeUpDressUp::buildOpponentPopups() {
  // Both popups are built at scale 0, which hides them together with their children, and are
  // opened by scaling them to 1. Their buttons and labels are placed in the board's own units.
  opponent_.opponentStylingPopup =
      addSprite(*controls_.contentLayer, "OpPoDP_Popup.png", kPopupBoardPlace, kPopupZ);
  opponent_.opponentStylingPopup->setScale(0);
  const engine::Size board = opponent_.opponentStylingPopup->contentSize();
  opponent_.restyleButton = addSprite(*opponent_.opponentStylingPopup, "OpPoDP_Popup_Restyle.png",
                                      {board.width / 2, 230});
  opponent_.submitAnywayButton = addSprite(
      *opponent_.opponentStylingPopup, "OpPoDP_Popup_Submit_Anyway.png", {board.width / 2, 130});
  // Scale 0 only hides the buttons. They also stay inert until the opening animation of
  // OppDPRunnPopupOpn has finished.
  makeInert(*opponent_.restyleButton);
  makeInert(*opponent_.submitAnywayButton);

  opponent_.opponentTimingPopup =
      addSprite(*controls_.contentLayer, "Opp_TimingPopup.png", kPopupBoardPlace, kPopupZ);
  opponent_.opponentTimingPopup->setScale(0);
  const engine::Size timing = opponent_.opponentTimingPopup->contentSize();
  auto caption = engine::TextLabel::create("Remaining Time:", kFont, 30);
  caption->setTextColor({255, 140, 0, 255});
  caption->setPosition(timing.width / 2, timing.height / 2 + 20);
  opponent_.opponentTimingPopup->addChild(caption);
  opponent_.opponentClockLabel = engine::TextLabel::create("02::00", kFont, 30);
  opponent_.opponentClockLabel->setTextColor({0, 0, 0, 255});
  opponent_.opponentClockLabel->setPosition(timing.width / 2, timing.height / 2 - 30);
  opponent_.opponentTimingPopup->addChild(opponent_.opponentClockLabel);

  opponent_.vsBadge = addSprite(*controls_.contentLayer, "BettleVS.png", {325, 170}, 15);
  // OppositeCharEnter grows the badge to full size when the opponent walks in.
  opponent_.vsBadge->setScale(0);
}

// --- The opponent-still-styling popup ---

void MakeUpDressUp::OppDPRunnPopupOpn() {
  using namespace engine;
  // Set before the animation, so touchOpponentStylingPopup claims touches from the first moment,
  // although its buttons react only once the board is fully open.
  opponent_.isOpponentStylingPopupOpen = true;
  playEffect("pop up Window open.mp3");
  blockInput(*controls_.background, 0.6f);
  opponent_.opponentStylingPopup->runAction(
      Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, 1)), CallFunc::create([this] {
                         // Activated at the end of the growth, so a button cannot be pressed while
                         // it is still changing size.
                         makeActive(*opponent_.restyleButton);
                         makeActive(*opponent_.submitAnywayButton);
                       })));
}

// --- The battle view ---

void MakeUpDressUp::BettleViewOpen() {
  using namespace engine;
  // The battle view opens once per screen. A second call would count the battle twice and build a
  // second opponent.
  if (opponent_.isBattleViewOpened) {
    return;
  }
  opponent_.isBattleViewOpened = true;
  openCategoryQuietly(2);
  auto& store = settings();
  // Counted on opening, so a battle left before its result still counts as played.
  BattleGamePlay1 = store.getInt(keys::BattleGamePlay) + 1;
  store.setInt(keys::BattleGamePlay, BattleGamePlay1);
  store.flush();
  // From here on the value is the number of the battle being revealed, won or lost.
  First3TimeMyAvatarWin = store.getInt(keys::MyAvatarWin) + 1;
  // Saved before the result is known. ScoreBoxEffect compares the value with 3: a stored 2 becomes
  // 3 and the battle is still a sure win, while a stored 3 becomes 4 and the outfits decide.
  store.setInt(keys::MyAvatarWin, First3TimeMyAvatarWin);
  store.flush();

  for (const auto& control :
       {controls_.levelButton, controls_.moreGameButton, controls_.playGameButton,
        controls_.sponsorButton, controls_.infoButton, purse_.coinPanel}) {
    control->setOpacity(0);
  }
  // Opacity 0 is not enough here, as the panel carries a label and a spinning coin; making it
  // invisible hides those children too.
  purse_.coinPanel->setVisible(false);
  clock_.opponentAvatar->setPosition(410, 1594 + GameLayerPositionY);
  clock_.opponentDoneBadge->setPosition(1579, 883);
  clock_.clockBox->setPosition(1582, 836);

  // Must precede OppositeCharEnter, which moves the opponent built here, and the reveal, which
  // counts its layers.
  OppositeCharCreate();
  character_.character->runAction(
      Spawn::create(MoveTo::create(0.5f, {167, 509}), ScaleTo::create(0.5f, kDressCharacterScale)));

  // An opponent that is done enters at once. Otherwise the clock runs and the waiting popup plays
  // for about 7.8 s (0.5 + 5 + 1.5 + 0.8) before it brings the opponent in.
  if (isOpponentDone()) {
    OppositeCharEnter();
  } else {
    scheduleClockTick(1);
    OppBetlTimePopupOpn();
  }
}

// Builds the opponent offstage and dresses it by chance. Visibility matters beyond looks: from the
// fourth battle on, the reveal scores each side by its visible layers.
void MakeUpDressUp::OppositeCharCreate() {
  opponent_.opponent = addSprite(*controls_.contentLayer, "MD_Body.png",
                                 {kOpponentPlace.x + kOffstage, kOpponentPlace.y});
  // The negative x scale mirrors the figure so that it faces the player. Later scaling must keep
  // the sign, as celebrate does with -0.25.
  opponent_.opponent->setScale(-kDressCharacterScale, kDressCharacterScale);
  addSprite(*opponent_.opponent, "DP_Char_Shadow.png", kShadowPoint, -1)->setScale(2);
  addSprite(*opponent_.opponent, "MD_WhitePart.png", kWhitePartPoint, -1);

  for (int k = 1; k <= kTools; ++k) {
    auto layer = addSprite(*opponent_.opponent, printfText("MP_UseItmes_%d_1.png", k), {});
    layer->setVisible(false);
    if (isAlwaysOnMakeup(k)) {
      layer->setPicture(printfText("MP_UseItmes_%d_0.png", k));
      layer->setVisible(true);
    }
    // Comes after the defaults, because a drawn style has to override both the picture and the
    // visibility set above.
    drawOptionalStyle(*layer, "MP_UseItmes_%d_%d.png", k);
    opponent_.opponentMakeupLayer[static_cast<std::size_t>(k)] = layer;
  }
  // The layers were added without a position, so they are placed in one go once all of them exist.
  placeLayers(opponent_.opponentMakeupLayer, kMakeupLayerPoints, kMakeupZ);

  for (int k = 1; k <= kDressCategories; ++k) {
    auto layer = addSprite(*opponent_.opponent, printfText("DP_UseItmes_%d_1.png", k), {});
    // Layers 1, 4 and 6 show style 1 unless another style is drawn; the other layers stay hidden
    // without a draw.
    layer->setVisible(k == 1 || k == 4 || k == 6);
    drawOptionalStyle(*layer, "DP_UseItmes_%d_%d.png", k);
    opponent_.opponentDressLayer[static_cast<std::size_t>(k)] = layer;
  }
  placeLayers(opponent_.opponentDressLayer, kDressLayerPoints, kDressZ);
  opponent_.opponentDressLayer[1]->setVisible(true);
  opponent_.opponentDressLayer[4]->setVisible(true);

  // A two-piece outfit (layers 2 and 3) replaces the dress of layer 1.
  if (opponent_.opponentDressLayer[2]->isVisible() ||
      opponent_.opponentDressLayer[3]->isVisible()) {
    // One drawn half is enough to switch. If layer 2 drew style 7 and layer 3 drew nothing, layer
    // 3 appears in style 1, so the opponent is never left with half an outfit.
    opponent_.opponentDressLayer[1]->setVisible(false);
    opponent_.opponentDressLayer[2]->setVisible(true);
    opponent_.opponentDressLayer[3]->setVisible(true);
  }
}

// --- Waiting for the opponent ---

void MakeUpDressUp::OppBetlTimePopupOpn() {
  using namespace engine;
  // Plays a fixed wait: the popup opens, the clock ticks for 5 s, a bell rings, and 1.5 s later
  // the popup closes and the opponent enters. The sequence does not ask again whether the opponent
  // is done.
  opponent_.isWaitingForOpponent = true;
  playEffect("pop up Window open.mp3");
  blockInput(*controls_.background, 0.6f);
  opponent_.opponentTimingPopup->runAction(
      Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, 1)),
                       CallFunc::create([] { playEffect("ClockSFX.mp3", true); }), Delay::create(5),
                       CallFunc::create([] {
                         // Ends the looping clock sound. It stops every other effect as well, so
                         // the bell has to be started after it.
                         audio().stopAllEffects();
                         playEffect("BellSfx.mp3");
                       }),
                       Delay::create(1.5f), CallFunc::create([this] {
                         stopClock();
                         playEffect("pop up Window close.mp3");
                         opponent_.opponentTimingPopup->runAction(Sequence::create(
                             EaseBackIn::create(ScaleTo::create(0.8f, 0)), CallFunc::create([this] {
                               // Waiting ends only when the popup has shrunk away, and the
                               // time's-up popup is cancelled before the entrance starts.
                               opponent_.isWaitingForOpponent = false;
                               cancelTimesUpPopup();
                               OppositeCharEnter();
                             })));
                       })));
}

// --- The opponent's entrance ---

void MakeUpDressUp::OppositeCharEnter() {
  using namespace engine;
  opponent_.vsBadge->setVisible(true);
  playEffect("BonuseSFX.mp3");
  // The particle system was built stopped; this starts its burst behind the badge's entrance.
  reveal_.winnerPart->resetSystem();
  opponent_.vsBadge->runAction(ScaleTo::create(0.5f, 1));
  opponent_.opponent->runAction(
      Sequence::create(EaseBackOut::create(MoveTo::create(0.5f, {490, 560 - 50})),
                       Delay::create(0.5f), CallFunc::create([this] {
                         playEffect("NewEntrySFX.mp3");
                         // The score panel comes down from its parked place, and 1 s after it
                         // arrives ScoreBoxEffect starts the first comparison. The later
                         // comparisons are chained from there.
                         reveal_.scoreStarPanel->runAction(
                             Sequence::create(MoveTo::create(0.5f, {315, 1023}), Delay::create(1),
                                              CallFunc::create([this] { ScoreBoxEffect(); })));
                       })));
}

// Returns true for any touch while the popup is open, including one that misses both buttons, so
// the caller can keep it from reaching the screen behind. False means the popup is closed and the
// touch is still free.
bool MakeUpDressUp::touchOpponentStylingPopup(engine::Vec2 location) {
  if (!opponent_.isOpponentStylingPopupOpen) {
    return false;
  }
  if (isTouchOnActive(*opponent_.restyleButton, location)) {
    resetClock();
    tapSound();
    blockInput(*controls_.background, 1.5f);
    pressBounce(
        *opponent_.restyleButton, 1,
        [this] {
          // Cleared after the press bounce, not on touch, so touches stay claimed while the button
          // is still moving.
          opponent_.isOpponentStylingPopupOpen = false;
          // Blocks input again because the panels return only after a further 0.5 s.
          blockInput(*controls_.background, 1.5f);
          // The popup goes at once; the closing sound and the styling panels follow 0.5 s later.
          opponent_.opponentStylingPopup->setScale(0);
          runAction(engine::Sequence::create(engine::Delay::create(0.5f),
                                             engine::CallFunc::create([this] {
                                               playEffect(kCloseSound);
                                               SidePanelToolVisible();
                                             })));
        },
        0.9f, 0.3f);
  } else if (isTouchOnActive(*opponent_.submitAnywayButton, location)) {
    tapSound();
    blockInput(*controls_.background, 1.5f);
    pressBounce(
        *opponent_.submitAnywayButton, 1,
        [this] {
          opponent_.isOpponentStylingPopupOpen = false;
          blockInput(*controls_.background, 1.5f);
          opponent_.opponentStylingPopup->setScale(0);
          // Submitting early leads to the same battle view as a finished round; whether the
          // opponent still needs time is decided there.
          BettleViewOpen();
        },
        0.9f, 0.3f);
  }
  return true;
}

// Clears only the flag. A waiting sequence already running on the popup would carry on.
void MakeUpDressUp::stopWaitingForOpponent() {
  opponent_.isWaitingForOpponent = false;
}
