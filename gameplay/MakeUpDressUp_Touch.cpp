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
  const float s = button.scale();
  button.runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.9f * s),
                                            engine::ScaleTo::create(0.2f, s),
                                            engine::CallFunc::create(std::move(action))));
}

engine::FiniteTimeActionPtr slidePanel(float dx, bool in) {
  auto move = engine::MoveBy::create(kSlideSeconds, {dx, 0});
  if (in) {
    return engine::EaseExponentialOut::create(std::move(move));
  }
  return engine::EaseExponentialIn::create(std::move(move));
}

}  // namespace

bool MakeUpDressUp::isInputClosed() const {
  return isInputBlocked(*background) || isInputBlocked(*contentLayer);
}

void MakeUpDressUp::onTouchBegan(const engine::Touch& touch) {
  if (isInputClosed()) {
    return;
  }
  touchBeganPoint = convertToNodeSpace(touch.location);
  if (!touchPopupButtons(touch.location)) {
    touchMainCases(touch.location);
  }
}

void MakeUpDressUp::onTouchMoved(const engine::Touch&) {
  // The lists scroll on their own.
}

void MakeUpDressUp::onBackKey() {
  // The back key does nothing during a play.
}

// Routes the touch to the open popup, if any; only that popup's buttons are tested.
bool MakeUpDressUp::touchPopupButtons(engine::Vec2 location) {
  if (isInfoPopupOpen) {
    if (isPressed(*infoCloseButton, location)) {
      tapSound();
      blockInput(*background, 3);
      infoBackdrop->runAction(engine::FadeTo::create(0.6f, 0));
      pressBounce(
          *infoCloseButton, 1,
          [this] {
            engine::audio().playEffect("pop up Window close.mp3");
            if (isBattleView) {
              scheduleClockTick(1);
            }
            infoPopup->runAction(engine::Sequence::create(
                engine::EaseBackIn::create(engine::ScaleTo::create(0.8f, 0)),
                engine::CallFunc::create([this] { isInfoPopupOpen = false; })));
          },
          0.9f, kPressStepSeconds);
    }
    return true;
  }
  if (touchBattlePopups(location)) {
    return true;
  }
  if (isMoreCoinPopupOpen) {
    if (isActiveControl(*moreCoinCloseButton) && isTouchOn(*moreCoinCloseButton, location)) {
      closeMoreCoinPopup();
    } else if (isActiveControl(*moreCoinVideoButton) && isTouchOn(*moreCoinVideoButton, location)) {
      touchMoreCoinVideo();
    }
    return true;
  }
  if (isScorePopupOpen) {
    if (isPressed(*continueLabel, location)) {
      touchContinue();
    } else if (isPressed(*extraCoinButton, location)) {
      touchExtraCoins();
    }
    return true;
  }
  return false;
}

void MakeUpDressUp::touchMainCases(engine::Vec2 location) {
  // The battle's Next button is tested first; the touch goes on in either case.
  if (isBattleView) {
    touchBattleNext(location);
  }
  if (isPressed(*infoButton, location)) {
    tapSound();
    blockInput(*background, 1);
    stopClock();
    quickPress(*infoButton, [this] { InformationPopOpen(); });
    return;
  }
  if (timerSeconds > 1 && isPressed(*previewButton, location)) {
    tapSound();
    makeInert(*previewButton);
    isPreviewMode = true;
    auto button = previewButton;
    quickPress(*previewButton, [this, button] {
      button->setVisible(false);
      startPreview();
    });
  } else if (isPressed(*levelButton, location)) {
    tapSound();
    blockInput(*background, 3);
    pressBounce(
        *levelButton, 1,
        [] {
          engine::audio().pauseAllEffects();
          engine::audio().pauseBackgroundMusic();
          engine::Director::instance().pushScene(Exit_PopUp_Ad_View::createScene());
        },
        0.9f, kPressStepSeconds);
  } else if (isPressed(*playGameButton, location)) {
    tapSound();
    engine::Director::instance().pushScene(PlayArea_NewScreen::createScene());
  } else if (isPressed(*moreGameButton, location)) {
    tapSound();
    Bannerly::showMoreApps();
  } else if (isTouchOn(*sponsorButton, location)) {
    // Tested on its box alone, so it answers even while the preview hides it.
    engine::audio().playEffect("chat.mp3");
    AdSponsor::showVideoSponsorAds();
    return;
  }

  if (isPreviewMode) {
    touchPreviewPanel(location);
    return;
  }
  if (isPressed(*modeSwitchButton, location)) {
    engine::audio().playEffect(engine::randomInt(1, 2) == 1 ? "TapSFX3.mp3" : "TapSFX6.mp3");
    makeInert(*modeSwitchButton);
    blockInput(*background, 2);
    auto button = modeSwitchButton;
    button->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.3f, 0.8f), engine::CallFunc::create([this] { switchMode(); }),
        engine::EaseBackIn::create(engine::ScaleTo::create(0.3f, 0, 1)),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, 1, 1)),
        engine::CallFunc::create([button] { makeActive(*button); })));
  }
  // The coin panel sits on the screen layer and needs only to be active.
  if (isTouchOnActive(*coinPanel, location)) {
    tapSound();
    blockInput(*background, 1);
    coinPanel->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.15f, 0.98f, 1.05f), engine::ScaleTo::create(0.15f, 1.05f, 0.98f),
        engine::ScaleTo::create(0.2f, 1, 1),
        engine::CallFunc::create([this] { MoreCoinPopupOpn(); })));
  }
}

void MakeUpDressUp::touchPreviewPanel(engine::Vec2 location) {
  std::function<void()> action;
  engine::Node* pressed = nullptr;
  if (isPressed(*previewBack, location)) {
    pressed = previewBack.get();
    action = [this] {
      hidePreviewPanel();
      infoButton->setVisible(true);
      SidePanelToolVisible();
    };
  } else if (isPressed(*previewShare, location)) {
    pressed = previewShare.get();
    IsAdsPlay = true;
    action = [] { NativeBridge::openShareGameLink(product::kStorePageUrl); };
  } else if (isPressed(*previewSubmit, location)) {
    pressed = previewSubmit.get();
    action = [this] {
      hidePreviewPanel();
      if (isBattleView) {
        isBattleSubmitPressed = true;
        viewComplete();
      } else {
        ScorePopup();
      }
    };
  }
  if (pressed == nullptr) {
    return;
  }
  tapSound();
  blockInput(*background, 1);
  pressBounce(*pressed, 1, std::move(action), 0.9f, kPressStepSeconds);
}

void MakeUpDressUp::hidePreviewPanel() {
  for (auto* part : {&previewPanel, &previewBack, &previewShare, &previewSubmit}) {
    (*part)->setVisible(false);
  }
}

void MakeUpDressUp::InformationPopOpen() {
  isInfoPopupOpen = true;
  engine::audio().playEffect("pop up Window open.mp3");
  blockInput(*background, 0.6f);
  infoPopup->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::EaseBackOut::create(engine::ScaleTo::create(0.8f, 1))),
      engine::CallFunc::create([this] {
        infoBackdrop->runAction(engine::FadeTo::create(0.3f, 255));
        makeActive(*infoCloseButton);
      })));
}

void MakeUpDressUp::startPreview() {
  previewButton->setVisible(false);
  infoButton->setVisible(false);
  if (isBattleView) {
    liftClockBox();
  }
  for (auto* button : {&levelButton, &playGameButton, &sponsorButton, &moreGameButton,
                       &modeSwitchButton, &coinPanel}) {
    (*button)->setVisible(false);
  }
  categoryPanel->runAction(slidePanel(kOffstage, false));
  itemPanel->runAction(engine::Sequence::create(
      slidePanel(kOffstage, false), engine::CallFunc::create([this] { framePreviewCharacter(); })));
}

// Brings the character to where the preview shows it, then shows the look.
void MakeUpDressUp::framePreviewCharacter() {
  if (isMakeupMode) {
    const engine::Vec2 place = isBattleView ? kDressCharacterPlace : kPreviewCharacterPlace;
    character->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(1, kDressCharacterScale),
                              engine::MoveTo::create(1, place)),
        engine::CallFunc::create([this] { isBattleView ? showPreviewPanel() : cameraPass(); })));
  } else if (isBattleView) {
    showPreviewPanel();
  } else {
    character->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::MoveTo::create(0.7f, kPreviewCharacterPlace)),
        engine::CallFunc::create([this] { cameraPass(); })));
  }
}

// Shows the look enlarged: the lower part first, then a pan up. Running on `contentLayer`, it
// keeps input closed until well after the panel shows.
void MakeUpDressUp::cameraPass() {
  const engine::Vec2 origin{GameLayerPositionX, GameLayerPositionY};
  contentLayer->runAction(engine::Sequence::create(
      engine::Delay::create(0.5f),
      engine::Spawn::create(engine::ScaleTo::create(0.5f, 2),
                            engine::MoveBy::create(0.5f, {GameLayerPositionX, -300})),
      engine::Delay::create(0.5f), engine::MoveBy::create(2, {0, 650}),
      engine::Spawn::create(engine::ScaleTo::create(0.5f, 1), engine::MoveTo::create(0.5f, origin)),
      engine::CallFunc::create([this] { showPreviewPanel(); }), engine::Delay::create(2.87f)));
}

void MakeUpDressUp::showPreviewPanel() {
  for (auto* part : {&previewPanel, &previewBack, &previewShare, &previewSubmit}) {
    (*part)->setVisible(true);
  }
  for (auto* part : {&previewPanel, &previewBack, &previewSubmit}) {
    makeActive(**part);
  }
  engine::audio().playEffect("LvlFinishSFX_3.mp3");
}

void MakeUpDressUp::SidePanelOutside() {
  previewButton->setVisible(false);
  modeSwitchButton->setVisible(false);
  coinPanel->setVisible(false);
  categoryPanel->runAction(slidePanel(kOffstage, false));
  itemPanel->runAction(slidePanel(kOffstage, false));
}

void MakeUpDressUp::SidePanelToolVisible() {
  if (isBattleView) {
    dropClockBox();
  }
  for (auto* button :
       {&infoButton, &coinPanel, &levelButton, &playGameButton, &sponsorButton, &moreGameButton}) {
    (*button)->setVisible(true);
  }
  categoryPanel->runAction(slidePanel(-kOffstage, true));
  itemPanel->runAction(slidePanel(-kOffstage, true));
  if (isBattleView) {
    previewButton->setVisible(true);
    makeActive(*previewButton);
  }
  modeSwitchButton->setVisible(true);
  isPreviewMode = false;
  if (isMakeupMode) {
    character->runAction(
        engine::Spawn::create(engine::ScaleTo::create(0.5f, kMakeupCharacterScale),
                              engine::MoveTo::create(0.5f, kMakeupCharacterPlace)));
  } else {
    character->runAction(engine::MoveTo::create(0.5f, kDressCharacterPlace));
  }
}
