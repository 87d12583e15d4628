/*
 * Builds the level screen and routes touches to its controls. init() puts the pictures on one
 * scaled content layer and starts the touch listener after that, so the handlers can use the built
 * members without testing them. A touch has to pass the input guard kept on the background, then
 * goes to an open popup, the profile button and coin panel, the promotions and last the level
 * cards. The more-coins popup keeps the touch to itself, while the rate popup lets it go on.
 * Choosing a card ends in enterPlay(), and the profile is pushed on top so that this screen waits
 * beneath it.
 */
#include "screens/meta/LevelScreen.h"

#include <string>

#include "app/GameState.h"
#include "app/LevelPlay.h"
#include "app/StoredKeys.h"
#include "bridge/AdSponsor.h"
#include "bridge/Analytics.h"
#include "bridge/Bannerly.h"
#include "bridge/NativeBridge.h"
#include "screens/common/BottomMask.h"
#include "screens/common/ButtonWobble.h"
#include "screens/common/ContentLayer.h"
#include "screens/common/IconAd.h"
#include "screens/common/InputGuard.h"
#include "screens/common/LevelTiles.h"
#include "screens/common/NewTag.h"
#include "screens/common/PressBounce.h"
#include "screens/common/ScreenFactory.h"
#include "screens/common/TapSound.h"
#include "screens/common/TouchInput.h"
#include "screens/meta/MetaWidgets.h"
#include "screens/meta/SettingPanel.h"
#include "screens/meta/UserProfile.h"

namespace {

// The reward-video layer draws nothing; it is parked far above the view.
constexpr float kRewardVideoLayerY = 1500000;
// Where the icon-ad frame waits while no icon ad is loaded.
constexpr engine::Vec2 kOutOfView{-10000, -10000};
// checkRate() compares for equality, so the popup opens when LevelRateCount stands at exactly 5,
// not at 6 or more.
constexpr int kRateReturns = 5;

// numbered("LevelScreenLevel_", 2) gives "LevelScreenLevel_2.png".
std::string numbered(const char* prefix, int n) {
  return prefix + std::to_string(n) + ".png";
}

// The top row follows the top of the view on devices taller than the design.
engine::Vec2 topRow(float x, float y) {
  return {x, y + GameLayerPositionY};
}

}  // namespace

engine::ScenePtr LevelScreen::createScene() {
  return createScreenScene<LevelScreen>();
}

bool LevelScreen::init() {
  setAnalyticsScreen("LevelScreen");
  Bannerly::hideIconAd();
  Bannerly::hideBannerAds();
  Bannerly::removeBannerlyRewardListener();

  loadLevelValues();
  isBattleView = false;
  // SettingPanel::HideItemParent() pays the video coins only while this flag is set.
  isLevelScreenOpn = true;
  IscomeFromMS = false;

  // The purge has to come before the first sprite below is made, so that it does not empty the
  // caches of pictures this screen has just loaded.
  engine::spriteFrameCache().purge();
  engine::textureCache().purge();

  rewardVideoLayer = createScreen<SettingPanel>();
  // It must be a direct child of this screen: the panel finds the screen to pay by casting its
  // parent() to LevelScreen, and under another node the reward would be dropped without a message.
  addChild(rewardVideoLayer, -20);
  rewardVideoLayer->setPositionY(rewardVideoLayer->position().y + kRewardVideoLayerY);

  contentLayer = createContentLayer();
  contentLayer->setScale(meanScreenScale());
  addChild(contentLayer, 2);

  // The flag is used up here, so the music restarts once per arrival that sets it. Playback starts
  // even with music off; only the volume call depends on isMusicOn.
  if (IscomeFromLS) {
    IscomeFromLS = false;
    auto& audio = engine::audio();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("BGMusic.mp3", true);
    if (isMusicOn) {
      audio.setBackgroundMusicVolume(MusicSound);
    }
  }

  // Besides being the backdrop, this sprite carries the input guard: the blockInput() and
  // isInputBlocked() calls of this screen name it, so it must exist before touches are heard.
  background = addSprite(*contentLayer, "LS_BG.png", {320, 568});
  coverVisibleArea(*background);
  buildIconAdFrame();
  buildPromotions();
  buildLevelCards();
  buildProfileButton();
  buildCoinPanel();
  // The popup copies the content layer's scale, so it is built after that layer has been scaled.
  buildMoreCoinPopup();
  engine::audio().playEffect("Tool Entry & Exit 1.mp3");
  checkRate();
  addBottomMask(*this);

  // The candidates are dereferenced here, so this call must stay behind buildIconAdFrame() and
  // buildPromotions().
  scheduleUIBtnRandomScale(*this, {wobbleCandidate(*moreGamesButton, WobbleKind::kJelly),
                                   wobbleCandidate(*sponsorVideoButton, WobbleKind::kJelly),
                                   wobbleCandidate(*shareButton, WobbleKind::kJelly),
                                   wobbleCandidate(*iconAdFrame, WobbleKind::kPulse)});
  listenForTouches(*this, [this](const engine::Touch& touch) { onTouchBegan(touch); });
  enableInput(true);
  return true;
}

void LevelScreen::buildIconAdFrame() {
  iconAdFrame = addSprite(*contentLayer, "Icon_Frame.png", kOutOfView, 10);
  // When this returns false the stored position keeps its former value.
  if (showIconAdInFrame(*iconAdFrame, {90, 1030 + LongdeviceScaleYDiff})) {
    // The profile puts the icon ad back here when it closes.
    const engine::Vec2 onScreen =
        convertToNodeSpace(contentLayer->convertToWorldSpace(iconAdFrame->position()));
    // The casts drop the fraction, so 90.7 is kept as 90.
    StoreiconadX = static_cast<float>(static_cast<int>(onScreen.x));
    StoreiconadY = static_cast<float>(static_cast<int>(onScreen.y));
  }
}

void LevelScreen::buildPromotions() {
  sponsorVideoButton = addSprite(*contentLayer, "New_Youtube_Btn.png", topRow(443, 965), 12);
  shareButton = addSprite(*contentLayer, "New_Whatsapp.png", topRow(333, 965), 12);
  moreGamesButton = addSprite(*contentLayer, "New_more-game.png", topRow(553, 965), 10);

  auto stars = engine::ParticleSystem::create("LvlStarParticle1.plist");
  stars->setPosition(320, 568);
  contentLayer->addChild(stars);

  auto board = addSprite(*contentLayer, "PlayArea_popup.png", {323, 370});
  // The two axes scale differently, about 0.83 across and 1.11 up, which stretches a 768 x 1024
  // picture over the 640 x 1136 design.
  board->setScale(640.0f / 768.0f, 1136.0f / 1024.0f);
}

void LevelScreen::buildLevelCards() {
  // Levels count from 1, so entry 0 is an unused filler here and in levelCards and newTags. A
  // further card needs a larger kCardCount and one more position.
  constexpr std::array<engine::Vec2, kCardCount + 1> kCardPositions{{{}, {323, 630}, {323, 220}}};
  for (int level = 1; level <= kCardCount; ++level) {
    auto& card = levelCards[level];
    card = addSprite(*contentLayer, numbered("LevelScreenLevel_", level), kCardPositions[level]);
    auto& tag = newTags[level];
    tag = createNewTag(level);
    tag->setPosition(66, 266);
    tag->setScale(1);
    card->addChild(tag);
  }
}

void LevelScreen::buildProfileButton() {
  profileButton = addSprite(*contentLayer, "LevelS_Profile.png", topRow(300, 1077));
  redDot = addSprite(*profileButton, "DMComplateDot.png", {211, 50});
  // The profile clears this stored flag when it opens and plays its level-up effect, so a screen
  // built after that starts without the dot.
  redDot->setVisible(engine::settings().getBool(keys::isLevelIncrease));
}

void LevelScreen::buildCoinPanel() {
  coinPanel = addSprite(*contentLayer, "Makeup_CoinPanel.png", topRow(528, 1077), 10);
  const engine::Size panel = coinPanel->contentSize();
  coinLabel = engine::TextLabel::create(std::to_string(CountCoin), "BRITANIC.TTF", 30);
  coinLabel->setPosition(panel.width / 2, panel.height / 2);
  coinPanel->addChild(coinLabel);
  addSpinningCoin(*coinPanel, {29, 34})->setScale(1.5f * meanScreenScale());
}

// Resetting the count makes the popup wait for another five. Once the review is marked as done the
// condition fails and the count is left as it is.
void LevelScreen::checkRate() {
  if (LevelRateCount == kRateReturns && !NativeBridge::GetKeystashBool(keys::IsRivewDone)) {
    LevelRateCount = 0;
    RatePopupOpen();
  }
}

void LevelScreen::onTouchBegan(const engine::Touch& touch) {
  if (isInputBlocked(*background)) {
    return;
  }
  const engine::Vec2 at = touch.location;
  if (isRatePopupOpen) {
    // The level screen's own controls beneath the rate popup still react.
    touchRatePopup(at);
  }
  if (isMoreCoinPopupOpen) {
    touchMoreCoinPopup(at);
    // The touch ends here even if it hit neither popup button, which keeps the controls under the
    // popup from reacting.
    return;
  }
  // The order matters: a hit on the profile button or the coin panel short-circuits, so the
  // promotions and cards are not tested for that touch.
  if (touchProfileOrCoinPanel(at) || touchPromotions(at)) {
    return;
  }
  touchLevelCards(at);
}

bool LevelScreen::touchProfileOrCoinPanel(engine::Vec2 at) {
  if (isTouchOnActive(*profileButton, at)) {
    tapSound();
    blockInput(*background, 1);
    pressBounce(
        *profileButton, 1,
        [this] {
          // This screen stays on the scene stack and init() does not run again on return, so the
          // dot, set up there from the store, has to be hidden by hand.
          engine::Director::instance().pushScene(UserProfile::createScene());
          redDot->runAction(
              engine::Sequence::create(engine::Delay::create(0.2f), engine::Hide::create()));
        },
        0.9f, 0.15f);
    return true;
  }
  if (isTouchOnActive(*coinPanel, at)) {
    tapSound();
    blockInput(*background, 1);
    // The squash lasts 0.15 + 0.15 + 0.2 = 0.5 s, inside the one-second guard, and the popup opens
    // when it ends.
    squash(*coinPanel, {{{0.98f, 1.05f, 0.15f}, {1.05f, 0.98f, 0.15f}, {1, 1, 0.2f}}},
           [this] { MoreCoinPopupOpn(); });
    return true;
  }
  return false;
}

// The promotions have no guard, no press animation and no opacity test.
bool LevelScreen::touchPromotions(engine::Vec2 at) {
  if (isTouchOn(*sponsorVideoButton, at)) {
    engine::audio().playEffect("chat.mp3");
    AdSponsor::showVideoSponsorAds();
    return true;
  }
  if (isTouchOn(*moreGamesButton, at)) {
    // The dispatch goes on past the more-games button.
    engine::audio().playEffect("tap.mp3");
    Bannerly::showMoreApps();
  }
  if (isTouchOn(*shareButton, at)) {
    engine::audio().playEffect("bubble pop.mp3");
    AdSponsor::setFirebaseEvent("WhatsappClick");
    AdSponsor::shareGame();
    return true;
  }
  return false;
}

// The loop does not stop at a hit; it relies on chooseLevel() making both cards inert, so the
// other card fails its test.
void LevelScreen::touchLevelCards(engine::Vec2 at) {
  for (int level = 1; level <= kCardCount; ++level) {
    if (isTouchOnActive(*levelCards[level], at)) {
      chooseLevel(level);
    }
  }
}

void LevelScreen::chooseLevel(int level) {
  chosenLevel = level;
  // Both cards die at the first choice, so a second touch cannot start a second play.
  for (int card = 1; card <= kCardCount; ++card) {
    levelCards[card]->stopAllActions();
    makeInert(*levelCards[card]);
  }
  Bannerly::hideIconAd();
  Bannerly::showInterstitialAds();
  Bannerly::showBannerAdsTop();
  countLevelStart(level);
  enterPlay(level);
  // The choice is held only while the calls above run; 0 stands for no level, since levels start
  // at 1.
  chosenLevel = 0;
}
