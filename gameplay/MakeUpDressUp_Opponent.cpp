#include <array>
#include <cstddef>
#include <string>

#include "app/GameState.h"
#include "gameplay/DressUpLayout.h"
#include "gameplay/DressUpParts.h"
#include "gameplay/DressUpText.h"
#include "gameplay/MakeUpDressUp.h"
#include "screens/common/InputGuard.h"

namespace {

using namespace dressup;

constexpr int kPopupZ = 20;

// The opponent stands here once it has come in; it waits 1000 units to the right.
constexpr engine::Vec2 kOpponentPlace{490, 509};

// The opponent's layers sit on its body where the player's do; only their z-orders differ.
constexpr std::array<int, 9> kMakeupZ{0, 0, -1, 0, 0, 0, 5, 3, 5};
constexpr std::array<int, 11> kDressZ{0, 2, 2, 2, 1, 0, 3, 3, 2, 2, -5};

// Puts layers 1..N at `points` with `z`; element 0 of each is unused.
template <class Layers, std::size_t N>
void placeLayers(Layers& layers, const std::array<engine::Vec2, N>& points,
                 const std::array<int, N>& z) {
  for (std::size_t k = 1; k < N; ++k) {
    layers[k]->setPosition(points[k]);
    layers[k]->setLocalZOrder(z[k]);
  }
}

// One optional layer of the opponent's look: on a draw of 1 from 1..2 it shows one of its 15
// styles, drawn uniformly.
void drawOptionalStyle(engine::Sprite& layer, const char* pattern, int k) {
  if (engine::randomInt(1, 2) == 1) {
    layer.setPicture(printfText(pattern, k, engine::randomInt(1, 15)));
    layer.setVisible(true);
  }
}

bool isAlwaysOnMakeup(int k) {
  return k == 2 || k == 4 || k == 5 || k == 6;
}

}  // namespace

// --- Build ---

void MakeUpDressUp::buildOpponentPopups() {
  opponentStylingPopup = addSprite(*contentLayer, "OpPoDP_Popup.png", kPopupBoardPlace, kPopupZ);
  opponentStylingPopup->setScale(0);
  const engine::Size board = opponentStylingPopup->contentSize();
  restyleButton =
      addSprite(*opponentStylingPopup, "OpPoDP_Popup_Restyle.png", {board.width / 2, 230});
  submitAnywayButton =
      addSprite(*opponentStylingPopup, "OpPoDP_Popup_Submit_Anyway.png", {board.width / 2, 130});
  makeInert(*restyleButton);
  makeInert(*submitAnywayButton);

  opponentTimingPopup = addSprite(*contentLayer, "Opp_TimingPopup.png", kPopupBoardPlace, kPopupZ);
  opponentTimingPopup->setScale(0);
  const engine::Size timing = opponentTimingPopup->contentSize();
  auto caption = engine::TextLabel::create("Remaining Time:", kFont, 30);
  caption->setTextColor({255, 140, 0, 255});
  caption->setPosition(timing.width / 2, timing.height / 2 + 20);
  opponentTimingPopup->addChild(caption);
  opponentClockLabel = engine::TextLabel::create("02::00", kFont, 30);
  opponentClockLabel->setTextColor({0, 0, 0, 255});
  opponentClockLabel->setPosition(timing.width / 2, timing.height / 2 - 30);
  opponentTimingPopup->addChild(opponentClockLabel);

  vsBadge = addSprite(*contentLayer, "BettleVS.png", {325, 170}, 15);
  vsBadge->setScale(0);
}

// --- The opponent-still-styling popup ---

void MakeUpDressUp::OppDPRunnPopupOpn() {
  using namespace engine;
  isOpponentStylingPopupOpen = true;
  playEffect("pop up Window open.mp3");
  blockInput(*background, 0.6f);
  opponentStylingPopup->runAction(
      Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, 1)), CallFunc::create([this] {
                         makeActive(*restyleButton);
                         makeActive(*submitAnywayButton);
                       })));
}

// --- The battle view ---

void MakeUpDressUp::BettleViewOpen() {
  using namespace engine;
  if (isBattleViewOpened) {
    return;
  }
  isBattleViewOpened = true;
  currentDressCategory = 2;
  auto& store = settings();
  BattleGamePlay1 = store.getInt("BattleGamePlay") + 1;
  store.setInt("BattleGamePlay", BattleGamePlay1);
  store.flush();
  // From here on the value is the number of the battle being revealed, won or lost.
  First3TimeMyAvatarWin = store.getInt("MyAvatarWin") + 1;
  store.setInt("MyAvatarWin", First3TimeMyAvatarWin);
  store.flush();

  for (const auto& control :
       {levelButton, moreGameButton, playGameButton, sponsorButton, infoButton, coinPanel}) {
    control->setOpacity(0);
  }
  coinPanel->setVisible(false);
  opponentAvatar->setPosition(410, 1594 + GameLayerPositionY);
  opponentDoneBadge->setPosition(1579, 883);
  clockBox->setPosition(1582, 836);

  OppositeCharCreate();
  character->runAction(
      Spawn::create(MoveTo::create(0.5f, {167, 509}), ScaleTo::create(0.5f, kDressCharacterScale)));

  if (isOpponentDone()) {
    OppositeCharEnter();
  } else {
    scheduleClockTick(1);
    OppBetlTimePopupOpn();
  }
}

void MakeUpDressUp::OppositeCharCreate() {
  opponent =
      addSprite(*contentLayer, "MD_Body.png", {kOpponentPlace.x + kOffstage, kOpponentPlace.y});
  opponent->setScale(-kDressCharacterScale, kDressCharacterScale);
  addSprite(*opponent, "DP_Char_Shadow.png", kShadowPoint, -1)->setScale(2);
  addSprite(*opponent, "MD_WhitePart.png", kWhitePartPoint, -1);

  for (int k = 1; k <= kTools; ++k) {
    auto layer = addSprite(*opponent, printfText("MP_UseItmes_%d_1.png", k), {});
    layer->setVisible(false);
    if (isAlwaysOnMakeup(k)) {
      layer->setPicture(printfText("MP_UseItmes_%d_0.png", k));
      layer->setVisible(true);
    }
    drawOptionalStyle(*layer, "MP_UseItmes_%d_%d.png", k);
    opponentMakeupLayer[static_cast<std::size_t>(k)] = layer;
  }
  placeLayers(opponentMakeupLayer, kMakeupLayerPoints, kMakeupZ);

  for (int k = 1; k <= kDressCategories; ++k) {
    auto layer = addSprite(*opponent, printfText("DP_UseItmes_%d_1.png", k), {});
    layer->setVisible(k == 1 || k == 4 || k == 6);
    drawOptionalStyle(*layer, "DP_UseItmes_%d_%d.png", k);
    opponentDressLayer[static_cast<std::size_t>(k)] = layer;
  }
  placeLayers(opponentDressLayer, kDressLayerPoints, kDressZ);
  opponentDressLayer[1]->setVisible(true);
  opponentDressLayer[4]->setVisible(true);

  // A two-piece outfit (layers 2 and 3) replaces the dress of layer 1.
  if (opponentDressLayer[2]->isVisible() || opponentDressLayer[3]->isVisible()) {
    opponentDressLayer[1]->setVisible(false);
    opponentDressLayer[2]->setVisible(true);
    opponentDressLayer[3]->setVisible(true);
  }
}

// --- Waiting for the opponent ---

void MakeUpDressUp::OppBetlTimePopupOpn() {
  using namespace engine;
  isWaitingForOpponent = true;
  playEffect("pop up Window open.mp3");
  blockInput(*background, 0.6f);
  opponentTimingPopup->runAction(
      Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, 1)),
                       CallFunc::create([] { playEffect("ClockSFX.mp3", true); }), Delay::create(5),
                       CallFunc::create([] {
                         audio().stopAllEffects();
                         playEffect("BellSfx.mp3");
                       }),
                       Delay::create(1.5f), CallFunc::create([this] {
                         stopClock();
                         playEffect("pop up Window close.mp3");
                         opponentTimingPopup->runAction(Sequence::create(
                             EaseBackIn::create(ScaleTo::create(0.8f, 0)), CallFunc::create([this] {
                               isWaitingForOpponent = false;
                               cancelTimesUpPopup();
                               OppositeCharEnter();
                             })));
                       })));
}

// --- The opponent's entrance ---

void MakeUpDressUp::OppositeCharEnter() {
  using namespace engine;
  vsBadge->setVisible(true);
  playEffect("BonuseSFX.mp3");
  winnerPart->resetSystem();
  vsBadge->runAction(ScaleTo::create(0.5f, 1));
  opponent->runAction(Sequence::create(EaseBackOut::create(MoveTo::create(0.5f, {490, 560 - 50})),
                                       Delay::create(0.5f), CallFunc::create([this] {
                                         playEffect("NewEntrySFX.mp3");
                                         scoreStarPanel->runAction(Sequence::create(
                                             MoveTo::create(0.5f, {315, 1023}), Delay::create(1),
                                             CallFunc::create([this] { ScoreBoxEffect(); })));
                                       })));
}
