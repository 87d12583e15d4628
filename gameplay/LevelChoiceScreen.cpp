/*
 * Builds the level board for either of its two roles and turns touches into level starts,
 * promotions, closing or sharing. The role is stored before anything else, since the place of the
 * close button and the handling of the video button depend on it. The sprites come next, because
 * the icon ad, the wobble and the touch handler all dereference them. A touch passes the input
 * guard kept on the background, then the promotional buttons, then the cards, and last the close
 * and share buttons. A chosen card retires the whole row of cards and hands over to enterPlay.
 */
#include "gameplay/LevelChoiceScreen.h"

#include <array>
#include <cstddef>
#include <string>

#include "app/GameState.h"
#include "app/LevelPlay.h"
#include "bridge/AdSponsor.h"
#include "screens/common/ButtonWobble.h"
#include "screens/common/ContentLayer.h"
#include "screens/common/IconAd.h"
#include "screens/common/InputGuard.h"
#include "screens/common/LevelTiles.h"
#include "screens/common/NewTag.h"
#include "screens/common/RewardVideo.h"
#include "screens/common/Sprites.h"
#include "screens/common/TapSound.h"
#include "screens/common/TouchInput.h"

namespace {

constexpr float kEntryGuardSeconds = 1.2f;
constexpr float kPromotionGuardSeconds = 0.5f;
// Only two levels exist; a card beyond them would have no place on the board.
constexpr std::array<engine::Vec2, 2> kCardPositions{{{323, 670}, {323, 270}}};
constexpr engine::Vec2 kNewTagOnCard{66, 266};
constexpr engine::Vec2 kClosePosition{576, 889};
// The screen the app opens on is the only scene, so closing it would end the game: its close
// button stays out of reach.
constexpr float kParkedCloseOffset = 1000;
constexpr engine::Vec2 kParkedIconFrame{-10000, -10000};
constexpr float kIconFrameX = 80;

// A square size counts as landscape.
bool isPortrait(engine::Size size) {
  return size.height > size.width;
}

}  // namespace

void LevelChoiceScreen::onUserEarnedReward() {
  recordRewardEarned();
}

bool LevelChoiceScreen::build(Role role) {
  role_ = role;
  Bannerly::hideBannerAds();
  Bannerly::hideIconAd();
  Bannerly::removeBannerlyRewardListener();
  setCustomScale();
  // The caches are emptied before the first sprite is made, so the pictures below don't pile up on
  // top of those cached for earlier screens.
  engine::spriteFrameCache().purge();
  engine::textureCache().purge();

  content_ = createContentLayer();
  addChild(content_);
  background_ = addSprite(*content_, "LS_BG.png", {320, 568});
  blockInput(*background_, kEntryGuardSeconds);
  loadLevelValues();
  addSprite(*content_, "PlayArea_popup.png", {323, 480});
  // Parked, the button sits at x 576 + 1000 = 1576, well beyond the 640-wide design.
  const float closeOffset = role == Role::kUnlockScreen ? kParkedCloseOffset : 0;
  close_ =
      addSprite(*content_, "New_close.png", {kClosePosition.x + closeOffset, kClosePosition.y});
  // Both limits matter: with MaxLevel at 1 there is one card, and with MaxLevel at 5 the loop
  // still stops at two, before it would index past kCardPositions.
  for (int level = 1; level <= MaxLevel && level <= static_cast<int>(kCardPositions.size());
       ++level) {
    auto card = addSprite(*content_, "LevelScreenLevel_" + std::to_string(level) + ".png",
                          kCardPositions[static_cast<std::size_t>(level - 1)]);
    auto tag = createNewTag(level);
    tag->setPosition(kNewTagOnCard);
    card->addChild(tag);
    cards_.push_back(std::move(card));
  }
  // This creates the icon frame and the three buttons that placeIconAd and the wobble use next, so
  // it has to run before them.
  addPromotions();
  placeIconAd();
  scheduleUIBtnRandomScale(*this, {wobbleCandidate(*moreGames_, WobbleKind::kJelly),
                                   wobbleCandidate(*video_, WobbleKind::kJelly),
                                   wobbleCandidate(*share_, WobbleKind::kJelly),
                                   wobbleCandidate(*iconFrame_, WobbleKind::kPulse)});
  listenForTouches(*this, [this](const engine::Touch& touch) { touchBegan(touch); });
  enableInput(true);
  return true;
}

void LevelChoiceScreen::setCustomScale() {
  // Each axis is the design size over a 768 x 1024 reference, turned to match the orientation.
  // With both sizes portrait, x is 640 / 768 = 0.83 and y is 1136 / 1024 = 1.11; isIphone5 then
  // makes them 0.67 and 1.44.
  const bool portraitDesign = isPortrait(screenSize);
  CustomScaleX = (portraitDesign ? 640.0f : 1136.0f) /
                 (CurscreenSize.width < CurscreenSize.height ? 768.0f : 1024.0f);
  CustomScaleY = (portraitDesign ? 1136.0f : 640.0f) /
                 (CurscreenSize.width > CurscreenSize.height ? 768.0f : 1024.0f);
  if (isIphone5) {
    CustomScaleX *= 0.8f;
    CustomScaleY *= 1.3f;
  }
}

// The promotional row keeps to the bottom of the design, wherever the content layer sits.
void LevelChoiceScreen::addPromotions() {
  // These are children of the screen, not of content_, so GameLayerPositionY is added by hand to
  // their heights.
  video_ = addSprite(*this, "New_Youtube_Btn.png", {430, GameLayerPositionY + 1080}, 12);
  moreGames_ = addSprite(*this, "New_more-game.png", {560, GameLayerPositionY + 1075});
  share_ = addSprite(*this, "New_Whatsapp.png", {310, GameLayerPositionY + 1080});
  iconFrame_ = addSprite(*this, "Icon_Frame.png", kParkedIconFrame, 10);
}

void LevelChoiceScreen::placeIconAd() {
  const float iconAdHeight = isPortrait(CurscreenSize) ? 1040 : 580;
  // The spot is given in design units and stretched to the visible area on each axis: with a
  // design width of 640 and a visible width of 768, x becomes 80 * 768 / 640 = 96.
  showIconAdInFrame(*iconFrame_, {kIconFrameX * ViewResolutionSize.width / screenSize.width,
                                  iconAdHeight * ViewResolutionSize.height / screenSize.height});
}

void LevelChoiceScreen::touchBegan(const engine::Touch& touch) {
  if (isInputBlocked(*background_)) {
    return;
  }
  const engine::Vec2 at = touch.location;
  if (!promotionTouched(at)) {
    return;
  }
  // The sizes are checked before indexing because build makes fewer than two cards when MaxLevel
  // is below 2.
  if (!cards_.empty() && isTouchOnActive(*cards_[0], at)) {
    choice_ = 1;
  } else if (cards_.size() > 1 && isTouchOnActive(*cards_[1], at)) {
    choice_ = 2;
  }
  if (choice_ != 0) {
    chooseLevel(choice_);
    return;
  }
  if (isTouchOn(*close_, at)) {
    close();
  } else if (isTouchOn(*share_, at)) {
    share();
  }
}

// The video button depends on the role. In the popup it is tested first and uses up the touch; on
// the unlock screen it is tested after more games, starts the input guard and returns true, so the
// same touch goes on to the cards.
bool LevelChoiceScreen::promotionTouched(engine::Vec2 at) {
  if (role_ == Role::kPlayAreaPopup && isTouchOn(*video_, at)) {
    engine::audio().playEffect("chat.mp3");
    AdSponsor::showVideoSponsorAds();
    return false;
  }
  if (isTouchOnActive(*moreGames_, at)) {
    tapSound();
    blockInput(*background_, kPromotionGuardSeconds);
    Bannerly::showMoreApps();
  } else if (role_ == Role::kUnlockScreen && isTouchOnActive(*video_, at)) {
    tapSound();
    blockInput(*background_, kPromotionGuardSeconds);
    AdSponsor::showVideoSponsorAds();
  }
  return true;
}

// These cards count no start.
void LevelChoiceScreen::chooseLevel(int choice) {
  // The cards stop moving and turn inert before the ads and the change of screen, so the row is
  // retired while those are under way.
  for (const auto& card : cards_) {
    card->stopAllActions();
    makeInert(*card);
  }
  Bannerly::hideIconAd();
  Bannerly::showInterstitialAds();
  Bannerly::showBannerAdsTop();
  // Cleared before leaving: touchBegan starts a level whenever choice_ is not 0, so a kept value
  // would let a later touch anywhere start this level again. The parameter still holds the number
  // for enterPlay.
  choice_ = 0;
  enterPlay(choice);
}

void LevelChoiceScreen::close() {
  engine::audio().playEffect("bubble pop.mp3");
  Bannerly::hideIconAd();
  // build hid the banner, so it is brought back for the scene underneath before this one is
  // popped.
  Bannerly::showBannerAdsTop();
  engine::Director::instance().popScene();
}

void LevelChoiceScreen::share() {
  engine::audio().playEffect("bubble pop.mp3");
  AdSponsor::setFirebaseEvent("WhatsappClick");
  AdSponsor::shareGame();
}
