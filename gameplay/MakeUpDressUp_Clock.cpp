#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameState.h"
#include "gameplay/DressUpLayout.h"
#include "gameplay/DressUpParts.h"
#include "gameplay/DressUpText.h"
#include "gameplay/MakeUpDressUp.h"
#include "screens/common/InputGuard.h"
#include "screens/common/PressBounce.h"
#include "screens/common/TapSound.h"
#include "screens/common/TouchInput.h"
#include "screens/front/LoadingScreen.h"

namespace {

using namespace dressup;

constexpr const char* kTickKey = "StartTimer";
constexpr const char* kTimesUpKey = "TimesUpPopupOpn";
constexpr const char* kOpenSound = "pop up Window open.mp3";
constexpr const char* kCloseSound = "pop up Window close.mp3";

constexpr engine::Vec2 kAvatarPlace{410, 1094};
constexpr float kAvatarDrop = 500;
constexpr engine::Vec2 kClockBoxPlace{582, 836};
constexpr engine::Vec2 kDoneBadgePlace{579, 883};
constexpr engine::Vec2 kFlagOnAvatar{95, 10};
constexpr int kPopupZ = 20;

// The clock's text for M minutes and S seconds; a whole minute shows as the minute above.
std::string clockText(int minutes, int seconds) {
  if (seconds == 60) {
    return printfText("0%d::0%d", minutes + 1, 0);
  }
  return printfText(seconds > 9 ? "0%d::%d" : "0%d::0%d", minutes, seconds);
}

}  // namespace

// --- Build ---

void MakeUpDressUp::buildBattleClock() {
  using namespace engine;
  opponentAvatar = addSprite(*contentLayer, printfText("Avatar_%d.png", OppositeBattleAvatar),
                             {kAvatarPlace.x, kAvatarPlace.y + kAvatarDrop}, 10);
  opponentAvatar->setScale(0.7f);
  addSprite(*opponentAvatar, printfText("Avatar_Flag_%d.png", OppositeBattleFlag), kFlagOnAvatar);

  clockBox =
      addSprite(*contentLayer, "TimeBox.png", {kClockBoxPlace.x, kClockBoxPlace.y + kOffstage}, 10);
  clockBox->setScale(0);
  clockLabel = TextLabel::create("02::00", kFont, 35);
  clockLabel->setPosition(clockBox->contentSize().width / 2, clockBox->contentSize().height / 2);
  clockBox->addChild(clockLabel);

  opponentDoneBadge = addSprite(*contentLayer, "Opposite_Time_Done.png", kDoneBadgePlace, 10);
  opponentDoneBadge->setScale(0);

  opponentAvatar->runAction(Sequence::create(
      EaseBackOut::create(MoveTo::create(0.5f, kAvatarPlace)), CallFunc::create([this] {
        clockBox->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, 1)),
                                             CallFunc::create([this] { StartTimer(); })));
      })));
}

void MakeUpDressUp::buildTimePopups() {
  const auto parked = [this](const std::string& board, const std::string& button,
                             engine::Vec2 buttonAt) {
    ParkedPopup popup;
    popup.layer = engine::Layer::create();
    popup.layer->setPosition(GameLayerPositionX, GameLayerPositionY + kParked);
    addChild(popup.layer, kPopupZ);
    popup.backdrop = addSprite(*popup.layer, "Transprant.png", kPopupBoardPlace);
    popup.backdrop->setOpacity(0);
    addSprite(*popup.layer, board, kPopupBoardPlace);
    popup.button = addSprite(*popup.layer, button, buttonAt);
    makeInert(*popup.button);
    return popup;
  };
  timesUpPopup = parked("TimesUp_Popup.png", "TimesUp_Submit.png", {320, 480});
  timesUpVideoButton = addSprite(*timesUpPopup.layer, "MoreCoin_WatchVideo_Buttob.png", {320, 370});
  makeInert(*timesUpVideoButton);
  timesUpVideoButton->runAction(pulse(0.5f, 0.5f, PulseBack::kEaseBackIn, 0));
  timeCompletePopup = parked("TimeCompletePopup.png", "TimeComplete_GoBtn.png", {320, 400});
  noticePopup = parked("InternationalMode_Popup.png", "OkayBtn.png", {320, 400});
}

// --- The clock ---

void MakeUpDressUp::stopClock() {
  unschedule(kTickKey);
}

void MakeUpDressUp::scheduleClockTick(float seconds) {
  scheduleOnce(
      kTickKey, [this](float) { StartTimer(); }, seconds);
}

void MakeUpDressUp::slideClockBoxIn() {
  clockBox->runAction(
      engine::EaseExponentialOut::create(engine::MoveTo::create(0.6f, kClockBoxPlace)));
}

void MakeUpDressUp::liftClockBox() {
  clockBox->runAction(engine::MoveBy::create(0.5f, {0, 500}));
  stopClock();
}

void MakeUpDressUp::dropClockBox() {
  clockBox->setPosition(kClockBoxPlace.x, kClockBoxPlace.y + kOffstage);
  clockBox->runAction(engine::MoveTo::create(0.5f, kClockBoxPlace));
  scheduleClockTick(1);
}

bool MakeUpDressUp::isOpponentDone() const {
  return opponentDoneBadge && opponentDoneBadge->scaleX() != 0;
}

void MakeUpDressUp::StartTimer() {
  using namespace engine;
  // Expired is final: a tick asked for later (waiting for the opponent, say) leaves 00::00 as it
  // is. Only a reward video that puts time on the clock brings it back.
  if (timerMinutes == 0 && timerSeconds == 0) {
    return;
  }
  --timerSeconds;
  if (timerSeconds == 0) {
    if (timerMinutes == 0) {
      clockLabel->setText("00::00");
      opponentClockLabel->setText("00::00");
      previewButton->setVisible(false);
      stopClock();
      if (!isWaitingForOpponent) {
        scheduleOnce(
            kTimesUpKey, [this](float) { TimesUpPopupOpn(); }, 1);
      }
      return;
    }
    --timerMinutes;
    timerSeconds = 60;
  }
  if (timerMinutes == 2) {
    timerMinutes = 1;
  }
  if (timerMinutes == 1 && timerSeconds == 10) {
    opponentDoneBadge->runAction(EaseElasticOut::create(ScaleTo::create(0.5f, 1), 0.3f));
    playEffect("BellSfx.mp3");
  }
  const std::string text = clockText(timerMinutes, timerSeconds);
  clockLabel->setText(text);
  opponentClockLabel->setText(text);
  scheduleClockTick(1);
}

// --- Popups ---

namespace {

// Brings a parked popup to the game-layer origin; its backdrop fades in and its buttons wake.
void openParked(MakeUpDressUp::ParkedPopup& popup, engine::Node& guard,
                std::vector<std::shared_ptr<engine::Sprite>> buttons,
                std::function<void()> whenOpen = {}) {
  using namespace engine;
  playEffect(kOpenSound);
  blockInput(guard, 0.6f);
  auto backdrop = popup.backdrop;
  popup.layer->runAction(Sequence::create(
      EaseBackOut::create(MoveTo::create(0.5f, {GameLayerPositionX, GameLayerPositionY})),
      CallFunc::create([backdrop, buttons = std::move(buttons), whenOpen = std::move(whenOpen)] {
        backdrop->runAction(FadeTo::create(0.5f, 255));
        for (const auto& button : buttons) {
          makeActive(*button);
        }
        if (whenOpen) {
          whenOpen();
        }
      })));
}

// Parks a popup again: the closing sound, then the layer rises out of view and `then` runs.
void parkAgain(MakeUpDressUp::ParkedPopup& popup, std::function<void()> then) {
  using namespace engine;
  playEffect(kCloseSound);
  popup.layer->runAction(Sequence::create(EaseBackIn::create(MoveBy::create(0.5f, {0, kParked})),
                                          CallFunc::create(std::move(then))));
}

// The common close: the backdrop fades, input waits, and 0.5 s later the popup parks.
void dismissParked(MakeUpDressUp::ParkedPopup& popup, engine::Node& guard,
                   std::function<void()> then) {
  using namespace engine;
  popup.backdrop->runAction(FadeTo::create(0.5f, 0));
  blockInput(guard, 1.5f);
  popup.layer->runAction(Sequence::create(
      Delay::create(0.5f), CallFunc::create([&popup, then = std::move(then)]() mutable {
        parkAgain(popup, std::move(then));
      })));
}

void pulseGoButton(engine::Node& button) {
  button.runAction(pulse(0.4f, 0.3f, PulseBack::kPlain, 1));
}

}  // namespace

void MakeUpDressUp::TimesUpPopupOpn() {
  for (const auto& part : {previewPanel, previewBack, previewShare, previewSubmit}) {
    part->setVisible(false);
    part->setOpacity(0);
  }
  isTimesUpPopupOpen = true;
  openParked(timesUpPopup, *background, {timesUpPopup.button, timesUpVideoButton});
}

void MakeUpDressUp::TimesUpPopupClose() {
  previewButton->setVisible(true);
  isTimesUpPopupOpen = false;
  dismissParked(timesUpPopup, *background, [this] { StartTimer(); });
  playEffect("Sparkle_5.mp3");
}

void MakeUpDressUp::TimesComplPopupOpn() {
  isTimeCompletePopupOpen = true;
  openParked(timeCompletePopup, *background, {}, [this] {
    makeActive(*timeCompletePopup.button);
    pulseGoButton(*timeCompletePopup.button);
  });
}

void MakeUpDressUp::InterPopupOpn() {
  isNoticePopupOpen = true;
  openParked(noticePopup, *background, {}, [this] {
    makeActive(*noticePopup.button);
    pulseGoButton(*noticePopup.button);
  });
}

bool MakeUpDressUp::touchBattlePopups(engine::Vec2 location) {
  if (isOpponentStylingPopupOpen) {
    if (isTouchOnActive(*restyleButton, location)) {
      timerMinutes = 2;
      timerSeconds = 60;
      tapSound();
      blockInput(*background, 1.5f);
      pressBounce(
          *restyleButton, 1,
          [this] {
            isOpponentStylingPopupOpen = false;
            blockInput(*background, 1.5f);
            // The popup goes at once; the closing sound and the styling panels follow 0.5 s later.
            opponentStylingPopup->setScale(0);
            runAction(engine::Sequence::create(engine::Delay::create(0.5f),
                                               engine::CallFunc::create([this] {
                                                 playEffect(kCloseSound);
                                                 SidePanelToolVisible();
                                               })));
          },
          0.9f, 0.3f);
    } else if (isTouchOnActive(*submitAnywayButton, location)) {
      tapSound();
      blockInput(*background, 1.5f);
      pressBounce(
          *submitAnywayButton, 1,
          [this] {
            isOpponentStylingPopupOpen = false;
            blockInput(*background, 1.5f);
            opponentStylingPopup->setScale(0);
            BettleViewOpen();
          },
          0.9f, 0.3f);
    }
    return true;
  }
  if (isTimeCompletePopupOpen) {
    if (isTouchOnActive(*timeCompletePopup.button, location)) {
      tapSound();
      blockInput(*background, 1.5f);
      timeCompletePopup.button->stopAllActions();
      timeCompletePopup.button->setScale(1);
      pressBounce(
          *timeCompletePopup.button, 1,
          [this] {
            isTimeCompletePopupOpen = false;
            // The battle ends here, without a result and without coins.
            dismissParked(timeCompletePopup, *background, [] {
              engine::Director::instance().replaceScene(LoadingScreen::createScene());
            });
          },
          0.9f, 0.3f);
    }
    return true;
  }
  if (isTimesUpPopupOpen) {
    if (isTouchOnActive(*timesUpPopup.button, location)) {
      tapSound();
      blockInput(*background, 1.5f);
      SidePanelOutside();
      pressBounce(
          *timesUpPopup.button, 1,
          [this] {
            isTimesUpPopupOpen = false;
            dismissParked(timesUpPopup, *background, [this] { viewComplete(); });
          },
          0.9f, 0.3f);
    } else if (isTouchOnActive(*timesUpVideoButton, location)) {
      tapSound();
      blockInput(*background, 1.5f);
      timesUpVideoButton->runAction(dressup::squashPress(0.3f, [this] {
        isRewardVideoCall = false;
        requestScreenRewardVideo();
      }));
    }
    return true;
  }
  if (isNoticePopupOpen) {
    if (isTouchOnActive(*noticePopup.button, location)) {
      tapSound();
      noticePopup.backdrop->runAction(engine::FadeTo::create(0.6f, 0));
      blockInput(*background, 1.5f);
      noticePopup.button->stopAllActions();
      noticePopup.button->setScale(1);
      pressBounce(
          *noticePopup.button, 1,
          [this] {
            parkAgain(noticePopup, [this] {
              isNoticePopupOpen = false;
              SidePanelToolVisible();
            });
          },
          0.9f, 0.3f);
    }
    return true;
  }
  return false;
}

void MakeUpDressUp::cancelTimesUpPopup() {
  unschedule(kTimesUpKey);
}

// --- The submit decision ---

void MakeUpDressUp::viewComplete() {
  bool untouched = true;
  for (int c = 1; c <= 6; ++c) {
    untouched = untouched && !dressApplied[static_cast<std::size_t>(c)];
  }
  for (int t = 1; t <= kTools; ++t) {
    untouched = untouched && !toolApplied[static_cast<std::size_t>(t)];
  }
  // The flag says where this call came from; it is spent here, whatever the branch, so that a
  // later call from the time-up popup is not taken for a press of Submit.
  const bool fromSubmitButton = isBattleSubmitPressed;
  isBattleSubmitPressed = false;
  if (untouched && !fromSubmitButton) {
    TimesComplPopupOpn();
    return;
  }
  stopClock();
  if (untouched) {
    if (isOpponentDone()) {
      OppDPRunnPopupOpn();
    } else {
      InterPopupOpn();
    }
  } else if (isOpponentDone()) {
    BettleViewOpen();
  } else {
    OppDPRunnPopupOpn();
  }
}
