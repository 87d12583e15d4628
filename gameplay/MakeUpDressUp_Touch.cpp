// Every touch callback of the dress-up screen, its buttons, the information popup and the preview.
#include <functional>

#include "app/GameState.h"
#include "bridge/AdSponsor.h"
#include "bridge/NativeBridge.h"
#include "gameplay/DressUpLayout.h"
#include "gameplay/MakeUpDressUp.h"
#include "gameplay/PlayArea_NewScreen.h"
#include "platform/ProductSettings.h"
#include "screens/common/InputGuard.h"
#include "screens/common/PressBounce.h"
#include "screens/common/Sprites.h"
#include "screens/common/TapSound.h"
#include "screens/common/TouchInput.h"
#include "screens/front/Exit_PopUp_Ad_View.h"

using namespace dressup;

namespace {

// This screen's press bounce takes 0.3 s each way.
constexpr float kPressStepSeconds = 0.3f;

// A sprite button reacts while it is shown and active.
bool isPressed(const engine::Node& button, engine::Vec2 location) {
  return button.isVisible() && isTouchOnActive(button, location);
}

// The shorter press of the info and preview buttons: 0.3 s down, 0.2 s back.
void quickPress(engine::Node& button, std::function<void()> action) {
  // The resting scale is read at the press, so a second press in mid-bounce would take a shrunken
  // size as normal. Callers prevent that by blocking input or making the button inert first.
  const float s = button.scale();
  button.runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.9f * s),
                                            engine::ScaleTo::create(0.2f, s),
                                            engine::CallFunc::create(std::move(action))));
}

// The move is relative, so every slide out needs exactly one slide back with the opposite `dx`.
// Two slides in the same direction would leave the panel displaced by twice the distance.
engine::FiniteTimeActionPtr slidePanel(float dx, bool in) {
  auto move = engine::MoveBy::create(kSlideSeconds, {dx, 0});
  if (in) {
    return engine::EaseExponentialOut::create(std::move(move));
  }
  return engine::EaseExponentialIn::create(std::move(move));
}

}  // namespace

// `contentLayer` is tested as well because `cameraPass` runs its long sequence there rather than
// on the background.
bool MakeUpDressUp::isInputClosed() const {
  return isInputBlocked(*controls_.background) || isInputBlocked(*controls_.contentLayer);
}

// Buttons react when the finger goes down; the lists wait for `onTouchEnded`, which can tell a tap
// from a scroll. Open popups are asked first, and the main buttons get the touch only if no popup
// took it.
void MakeUpDressUp::onTouchBegan(const engine::Touch& touch) {
  if (isInputClosed()) {
    return;
  }
  // Stored before any routing, since the release measures its distance from this point.
  controls_.touchBeganPoint = convertToNodeSpace(touch.location);
  if (!touchPopupButtons(touch.location)) {
    touchMainCases(touch.location);
  }
}

void MakeUpDressUp::onTouchMoved(const engine::Touch&) {
  // The lists scroll on their own.
}

// Touch ended chooses from the lists, for a tap: a touch that moved further is a scroll.
void MakeUpDressUp::onTouchEnded(const engine::Touch& touch) {
  // These states are tested again on release because the same touch may have changed them when it
  // began. Pressing the preview button sets `isPreviewMode` at once, so lifting that finger cannot
  // also choose a list item.
  if (isInputClosed() || controls_.isPreviewMode || score_.isScorePopupOpen ||
      controls_.isInfoPopupOpen || purse_.isMoreCoinPopupOpen) {
    return;
  }
  if (clock_.isTimeCompletePopupOpen || clock_.isTimesUpPopupOpen) {
    return;
  }
  const engine::Vec2 end = convertToNodeSpace(touch.location);
  const engine::Vec2 moved = end - controls_.touchBeganPoint;
  // The straight distance decides: 3 across and 4 up count as 5. A distance equal to `kTapRadius`
  // is already a scroll.
  if (std::hypot(moved.x, moved.y) >= kTapRadius) {
    return;
  }
  chooseFromLists(touch.location);
}

void MakeUpDressUp::onBackKey() {
  // The back key does nothing during a play.
}

// Routes the touch to the open popup, if any; only that popup's buttons are tested.
bool MakeUpDressUp::touchPopupButtons(engine::Vec2 location) {
  // Each open popup returns true even when the touch misses its buttons, which keeps the touch
  // from reaching the screen behind it.
  if (controls_.isInfoPopupOpen) {
    if (isPressed(*controls_.infoCloseButton, location)) {
      tapSound();
      // The block outlasts the closing: about 0.6 s of bounce and 0.8 s of shrinking pass before
      // `isInfoPopupOpen` is cleared.
      blockInput(*controls_.background, 3);
      controls_.infoBackdrop->runAction(engine::FadeTo::create(0.6f, 0));
      pressBounce(
          *controls_.infoCloseButton, 1,
          [this] {
            engine::audio().playEffect("pop up Window close.mp3");
            // Opening the popup stopped the clock, so a battle has to schedule its tick again.
            if (isBattleView) {
              scheduleClockTick(1);
            }
            controls_.infoPopup->runAction(engine::Sequence::create(
                engine::EaseBackIn::create(engine::ScaleTo::create(0.8f, 0)),
                engine::CallFunc::create([this] { controls_.isInfoPopupOpen = false; })));
          },
          0.9f, kPressStepSeconds);
    }
    return true;
  }
  // The battle popups come after the information popup but before the coin and score popups, so an
  // open one takes the touch from those two.
  if (touchBattlePopups(location)) {
    return true;
  }
  if (purse_.isMoreCoinPopupOpen) {
    if (isActiveControl(*purse_.moreCoinCloseButton) &&
        isTouchOn(*purse_.moreCoinCloseButton, location)) {
      closeMoreCoinPopup();
    } else if (isActiveControl(*purse_.moreCoinVideoButton) &&
               isTouchOn(*purse_.moreCoinVideoButton, location)) {
      touchMoreCoinVideo();
    }
    return true;
  }
  if (score_.isScorePopupOpen) {
    if (isPressed(*score_.continueLabel, location)) {
      touchContinue();
    } else if (isPressed(*score_.extraCoinButton, location)) {
      touchExtraCoins();
    }
    return true;
  }
  return false;
}

// Tests the buttons in a fixed order. The information and sponsor buttons end the routing; after
// the others the touch goes on to the preview test, the mode switch and the coin panel.
void MakeUpDressUp::touchMainCases(engine::Vec2 location) {
  // The battle's Next button is tested first; the touch goes on in either case.
  if (isBattleView) {
    touchBattleNext(location);
  }
  if (isPressed(*controls_.infoButton, location)) {
    tapSound();
    blockInput(*controls_.background, 1);
    // The clock stops at the press itself, so the 0.5 s bounce before the popup opens costs the
    // player no time.
    stopClock();
    quickPress(*controls_.infoButton, [this] { InformationPopOpen(); });
    return;
  }
  // A preview cannot start once `timerSeconds` is down to 1 or less.
  if (clock_.timerSeconds > 1 && isPressed(*controls_.previewButton, location)) {
    tapSound();
    makeInert(*controls_.previewButton);
    // Set now rather than in `startPreview`, which runs only after the 0.5 s press. Until then the
    // flag already shuts the lists, the mode switch and the coin panel.
    controls_.isPreviewMode = true;
    auto button = controls_.previewButton;
    quickPress(*controls_.previewButton, [this, button] {
      button->setVisible(false);
      startPreview();
    });
  } else if (isPressed(*controls_.levelButton, location)) {
    tapSound();
    blockInput(*controls_.background, 3);
    pressBounce(
        *controls_.levelButton, 1,
        [] {
          // Sound is paused before the new scene goes on top. Pushing keeps this screen on the
          // director's stack, so the look in progress is still there on return.
          engine::audio().pauseAllEffects();
          engine::audio().pauseBackgroundMusic();
          engine::Director::instance().pushScene(Exit_PopUp_Ad_View::createScene());
        },
        0.9f, kPressStepSeconds);
  } else if (isPressed(*controls_.playGameButton, location)) {
    tapSound();
    engine::Director::instance().pushScene(PlayArea_NewScreen::createScene());
  } else if (isPressed(*controls_.moreGameButton, location)) {
    tapSound();
    Bannerly::showMoreApps();
  } else if (isTouchOn(*controls_.sponsorButton, location)) {
    // Tested on its box alone, so it answers even while the preview hides it.
    engine::audio().playEffect("chat.mp3");
    AdSponsor::showVideoSponsorAds();
    return;
  }

  // During a preview only the preview buttons remain; returning here keeps the touch from the mode
  // switch and the coin panel.
  if (controls_.isPreviewMode) {
    touchPreviewPanel(location);
    return;
  }
  if (isPressed(*controls_.modeSwitchButton, location)) {
    engine::audio().playEffect(engine::randomInt(1, 2) == 1 ? "TapSFX3.mp3" : "TapSFX6.mp3");
    makeInert(*controls_.modeSwitchButton);
    blockInput(*controls_.background, 2);
    auto button = controls_.modeSwitchButton;
    // `switchMode` runs after the first shrink, while the button is still small. The button then
    // narrows to zero width and widens again, ending at full scale on both axes. It turns active
    // only at the end, 0.9 s after the press.
    button->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.3f, 0.8f), engine::CallFunc::create([this] { switchMode(); }),
        engine::EaseBackIn::create(engine::ScaleTo::create(0.3f, 0, 1)),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, 1, 1)),
        engine::CallFunc::create([button] { makeActive(*button); })));
  }
  // The coin panel sits on the screen layer and needs only to be active.
  if (isTouchOnActive(*purse_.coinPanel, location)) {
    tapSound();
    blockInput(*controls_.background, 1);
    // The three steps of the wobble take 0.5 s in all, so the 1 s block covers them until the
    // popup is asked to open.
    purse_.coinPanel->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.15f, 0.98f, 1.05f), engine::ScaleTo::create(0.15f, 1.05f, 0.98f),
        engine::ScaleTo::create(0.2f, 1, 1),
        engine::CallFunc::create([this] { MoreCoinPopupOpn(); })));
  }
}

// Picks the pressed button and its action first, then gives all three the same sound, input block
// and bounce. The buttons are tested one after another, so a touch starts one action at most.
void MakeUpDressUp::touchPreviewPanel(engine::Vec2 location) {
  std::function<void()> action;
  engine::Node* pressed = nullptr;
  if (isPressed(*controls_.previewBack, location)) {
    pressed = controls_.previewBack.get();
    // Undoes `startPreview`: `SidePanelToolVisible` brings the panels and the character back and
    // clears `isPreviewMode`.
    action = [this] {
      hidePreviewPanel();
      controls_.infoButton->setVisible(true);
      SidePanelToolVisible();
    };
  } else if (isPressed(*controls_.previewShare, location)) {
    pressed = controls_.previewShare.get();
    IsAdsPlay = true;
    action = [] { NativeBridge::openShareGameLink(product::kStorePageUrl); };
  } else if (isPressed(*controls_.previewSubmit, location)) {
    pressed = controls_.previewSubmit.get();
    // Unlike Back, this does not bring the side panels in again. For a single play `ScorePopup`
    // follows directly, and its own flag takes over the touches.
    action = [this] {
      hidePreviewPanel();
      if (isBattleView) {
        submitBattle();
      } else {
        ScorePopup();
      }
    };
  }
  // A miss makes no sound and does not block input.
  if (pressed == nullptr) {
    return;
  }
  tapSound();
  blockInput(*controls_.background, 1);
  pressBounce(*pressed, 1, std::move(action), 0.9f, kPressStepSeconds);
}

void MakeUpDressUp::hidePreviewPanel() {
  for (auto* part : {&controls_.previewPanel, &controls_.previewBack, &controls_.previewShare,
                     &controls_.previewSubmit}) {
    (*part)->setVisible(false);
  }
}

// Grows the popup from the zero scale given by `buildInfoPopup`. The flag is set first, so touches
// go to the popup while it is still growing, but the close button becomes active only after the
// 0.8 s growth.
void MakeUpDressUp::InformationPopOpen() {
  controls_.isInfoPopupOpen = true;
  engine::audio().playEffect("pop up Window open.mp3");
  blockInput(*controls_.background, 0.6f);
  controls_.infoPopup->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::EaseBackOut::create(engine::ScaleTo::create(0.8f, 1))),
      engine::CallFunc::create([this] {
        controls_.infoBackdrop->runAction(engine::FadeTo::create(0.3f, 255));
        makeActive(*controls_.infoCloseButton);
      })));
}

// Clears the screen for the preview in steps: the buttons vanish at once, the side panels slide
// out, and then the character is framed. `SidePanelToolVisible` is the way back, so a button
// hidden here needs its return considered there.
void MakeUpDressUp::startPreview() {
  controls_.previewButton->setVisible(false);
  controls_.infoButton->setVisible(false);
  if (isBattleView) {
    liftClockBox();
  }
  for (auto* button : {&controls_.levelButton, &controls_.playGameButton, &controls_.sponsorButton,
                       &controls_.moreGameButton, &controls_.modeSwitchButton, &purse_.coinPanel}) {
    (*button)->setVisible(false);
  }
  wardrobe_.categoryPanel->runAction(slidePanel(kOffstage, false));
  // Both panels slide for `kSlideSeconds`, so the follow-up hangs on one of them only; on both it
  // would run twice.
  wardrobe_.itemPanel->runAction(engine::Sequence::create(
      slidePanel(kOffstage, false), engine::CallFunc::create([this] { framePreviewCharacter(); })));
}

// Brings the character to where the preview shows it, then shows the look.
void MakeUpDressUp::framePreviewCharacter() {
  if (wardrobe_.isMakeupMode) {
    const engine::Vec2 place = isBattleView ? kDressCharacterPlace : kPreviewCharacterPlace;
    character_.character->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(1, kDressCharacterScale),
                              engine::MoveTo::create(1, place)),
        engine::CallFunc::create([this] { isBattleView ? showPreviewPanel() : cameraPass(); })));
  } else if (isBattleView) {
    showPreviewPanel();
  } else {
    character_.character->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::MoveTo::create(0.7f, kPreviewCharacterPlace)),
        engine::CallFunc::create([this] { cameraPass(); })));
  }
}

// Shows the look enlarged: the lower part first, then a pan up. Running on `contentLayer`, it
// keeps input closed until well after the panel shows.
void MakeUpDressUp::cameraPass() {
  const engine::Vec2 origin{GameLayerPositionX, GameLayerPositionY};
  // The panel shows after 0.5 + 0.5 + 0.5 + 2 + 0.5 = 4 s, and the last delay keeps the sequence
  // running until 6.87 s. The two relative moves do not cancel out: -300 and +650 leave the layer
  // 350 off vertically. The return therefore has to be an absolute move to `origin`.
  controls_.contentLayer->runAction(engine::Sequence::create(
      engine::Delay::create(0.5f),
      engine::Spawn::create(engine::ScaleTo::create(0.5f, 2),
                            engine::MoveBy::create(0.5f, {GameLayerPositionX, -300})),
      engine::Delay::create(0.5f), engine::MoveBy::create(2, {0, 650}),
      engine::Spawn::create(engine::ScaleTo::create(0.5f, 1), engine::MoveTo::create(0.5f, origin)),
      engine::CallFunc::create([this] { showPreviewPanel(); }), engine::Delay::create(2.87f)));
}

void MakeUpDressUp::showPreviewPanel() {
  for (auto* part : {&controls_.previewPanel, &controls_.previewBack, &controls_.previewShare,
                     &controls_.previewSubmit}) {
    (*part)->setVisible(true);
  }
  for (auto* part : {&controls_.previewPanel, &controls_.previewBack, &controls_.previewSubmit}) {
    makeActive(**part);
  }
  engine::audio().playEffect("LvlFinishSFX_3.mp3");
}

// Slides the side panels out like `startPreview`, but leaves the top buttons, the character and
// `isPreviewMode` alone. The slides need the same matching return.
void MakeUpDressUp::SidePanelOutside() {
  controls_.previewButton->setVisible(false);
  controls_.modeSwitchButton->setVisible(false);
  purse_.coinPanel->setVisible(false);
  wardrobe_.categoryPanel->runAction(slidePanel(kOffstage, false));
  wardrobe_.itemPanel->runAction(slidePanel(kOffstage, false));
}

// Reverses the preview: shows the buttons, slides both panels back by the distance they went out
// and returns the character to its working place. Calling it while the panels are already in would
// push them past their places, as the slides are relative.
void MakeUpDressUp::SidePanelToolVisible() {
  if (isBattleView) {
    dropClockBox();
  }
  for (auto* button :
       {&controls_.infoButton, &purse_.coinPanel, &controls_.levelButton, &controls_.playGameButton,
        &controls_.sponsorButton, &controls_.moreGameButton}) {
    (*button)->setVisible(true);
  }
  wardrobe_.categoryPanel->runAction(slidePanel(-kOffstage, true));
  wardrobe_.itemPanel->runAction(slidePanel(-kOffstage, true));
  if (isBattleView) {
    controls_.previewButton->setVisible(true);
    // The press that started the preview made this button inert, so showing it is not enough.
    makeActive(*controls_.previewButton);
  }
  controls_.modeSwitchButton->setVisible(true);
  // Lets list choices and the mode switch through again.
  controls_.isPreviewMode = false;
  // Only makeup mode changed the character's scale for the preview, so only this branch restores
  // it; dress mode needs just the move.
  if (wardrobe_.isMakeupMode) {
    character_.character->runAction(
        engine::Spawn::create(engine::ScaleTo::create(0.5f, kMakeupCharacterScale),
                              engine::MoveTo::create(0.5f, kMakeupCharacterPlace)));
  } else {
    character_.character->runAction(engine::MoveTo::create(0.5f, kDressCharacterPlace));
  }
}

void MakeUpDressUp::buildTopButtons() {
  // The table holds the addresses of the fields, so the loop can store each new sprite in its own
  // member.
  const std::pair<std::shared_ptr<engine::Sprite>*, const char*> column[] = {
      {&controls_.levelButton, "New_level_btn.png"},
      {&controls_.moreGameButton, "New_more-game.png"},
      {&controls_.playGameButton, "New_play-game.png"},
      {&controls_.sponsorButton, "New_youtube-button-.png"},
  };
  // Each button sits one gap below the one before, so the fourth is at `kTopButtonsTop` minus
  // three gaps. The column and the information button are built `kOffstage` away from their
  // resting places and still have to be moved in.
  float y = kTopButtonsTop;
  for (const auto& [field, picture] : column) {
    *field = addSprite(*controls_.contentLayer, picture, {kTopButtonsX - kOffstage, y}, 10);
    y -= kTopButtonsGap;
  }
  controls_.infoButton = addSprite(*controls_.contentLayer, "MK_InfoBtn.png",
                                   kInfoButtonPlace + engine::Vec2{0, kOffstage}, 10);
}

// Starts with scale 0 and a clear backdrop, the state `InformationPopOpen` animates from and
// closing returns to. The three sprites share order 18, so the order of adding them matters:
// backdrop, board, then close button.
void MakeUpDressUp::buildInfoPopup() {
  controls_.infoPopup = engine::Layer::create();
  controls_.infoPopup->setPosition(GameLayerPositionX, GameLayerPositionY);
  controls_.infoPopup->setScale(0);
  addChild(controls_.infoPopup, 50);
  controls_.infoBackdrop = addSprite(*controls_.infoPopup, "Transprant.png", kBackgroundPlace, 18);
  controls_.infoBackdrop->setOpacity(0);
  addSprite(*controls_.infoPopup, "InfoPopup.png", kPopupBoardPlace, 18);
  controls_.infoCloseButton =
      addSprite(*controls_.infoPopup, "InfoPopBtn.png", kInfoCloseButtonPlace, 18);
}

// The buttons have order 12 to lie above the panel at 11. All four parts stay hidden until
// `showPreviewPanel`.
void MakeUpDressUp::buildPreviewPanel() {
  controls_.previewPanel =
      addSprite(*controls_.contentLayer, "MD_Preview_Panel.png", kPreviewPanelPlace, 11);
  controls_.previewBack =
      addSprite(*controls_.contentLayer, "preview_Back.png", kPreviewBackPlace, 12);
  controls_.previewShare =
      addSprite(*controls_.contentLayer, "preview_Share.png", kPreviewSharePlace, 12);
  controls_.previewSubmit =
      addSprite(*controls_.contentLayer, "preview_Submit.png", kPreviewSubmitPlace, 12);
  for (auto* part : {&controls_.previewPanel, &controls_.previewBack, &controls_.previewShare,
                     &controls_.previewSubmit}) {
    (*part)->setVisible(false);
  }
  controls_.modeSwitchButton =
      addSprite(*controls_.contentLayer, "MD_RedirectBtn_1.png", kModeSwitchPlace, 2);
  // Zero scale and inert together mean the button can be neither seen nor pressed until both are
  // changed.
  controls_.modeSwitchButton->setScale(0);
  makeInert(*controls_.modeSwitchButton);
}
