// The battle clock of the dress-up screen and its time popups: time-up, time-complete and notice.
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

// A key ties a scheduled call to its cancellation: stopClock drops the pending tick by this one,
// and cancelTimesUpPopup drops the delayed popup by the next.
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
  // The clock stores a full minute as 60 seconds of the minute below, so 1 and 60 read "02::00",
  // while 1 and 9 read "01::09". The leading zero is fixed text, so minutes must stay below 10.
  if (seconds == 60) {
    return printfText("0%d::0%d", minutes + 1, 0);
  }
  return printfText(seconds > 9 ? "0%d::%d" : "0%d::0%d", minutes, seconds);
}

}  // namespace

// --- Build ---

void MakeUpDressUp::buildBattleClock() {
  using namespace engine;
  // The avatar starts 500 above its place, at y 1594, and drops in below.
  clock_.opponentAvatar =
      addSprite(*controls_.contentLayer, printfText("Avatar_%d.png", OppositeBattleAvatar),
                {kAvatarPlace.x, kAvatarPlace.y + kAvatarDrop}, 10);
  clock_.opponentAvatar->setScale(0.7f);
  addSprite(*clock_.opponentAvatar, printfText("Avatar_Flag_%d.png", OppositeBattleFlag),
            kFlagOnAvatar);

  clock_.clockBox = addSprite(*controls_.contentLayer, "TimeBox.png",
                              {kClockBoxPlace.x, kClockBoxPlace.y + kOffstage}, 10);
  // The box starts both offstage and at scale 0. The sequence below only restores its scale;
  // slideClockBoxIn or dropClockBox moves it to its place.
  clock_.clockBox->setScale(0);
  clock_.clockLabel = TextLabel::create("02::00", kFont, 35);
  clock_.clockLabel->setPosition(clock_.clockBox->contentSize().width / 2,
                                 clock_.clockBox->contentSize().height / 2);
  clock_.clockBox->addChild(clock_.clockLabel);

  clock_.opponentDoneBadge =
      addSprite(*controls_.contentLayer, "Opposite_Time_Done.png", kDoneBadgePlace, 10);
  // Scale 0 does more than hide the badge: isOpponentDone reads it as "not done yet".
  clock_.opponentDoneBadge->setScale(0);

  // The steps are chained: the avatar lands after 0.5 s, the box grows for another 0.5 s, and only
  // then does the first tick run.
  clock_.opponentAvatar->runAction(Sequence::create(
      EaseBackOut::create(MoveTo::create(0.5f, kAvatarPlace)), CallFunc::create([this] {
        clock_.clockBox->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, 1)),
                                                    CallFunc::create([this] { StartTimer(); })));
      })));
}

void MakeUpDressUp::buildTimePopups() {
  // Builds a popup kParked above its open position, with a clear backdrop and an inert button;
  // openParked reverses all three.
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
  clock_.timesUpPopup = parked("TimesUp_Popup.png", "TimesUp_Submit.png", {320, 480});
  // This button belongs to the popup's layer and travels with it, but ParkedPopup has no field for
  // it, so TimesUpPopupOpn must list it for waking.
  clock_.timesUpVideoButton =
      addSprite(*clock_.timesUpPopup.layer, "MoreCoin_WatchVideo_Buttob.png", {320, 370});
  makeInert(*clock_.timesUpVideoButton);
  clock_.timesUpVideoButton->runAction(pulse(0.5f, 0.5f, PulseBack::kEaseBackIn, 0));
  clock_.timeCompletePopup = parked("TimeCompletePopup.png", "TimeComplete_GoBtn.png", {320, 400});
  clock_.noticePopup = parked("InternationalMode_Popup.png", "OkayBtn.png", {320, 400});
}

// --- The clock ---

void MakeUpDressUp::stopClock() {
  // Only the pending tick is dropped. The minutes and seconds stay, so a later scheduleClockTick
  // continues from the same time.
  unschedule(kTickKey);
}

void MakeUpDressUp::scheduleClockTick(float seconds) {
  // Each call books a single tick, and StartTimer books the next. The clock therefore stops as
  // soon as one tick returns early.
  scheduleOnce(
      kTickKey, [this](float) { StartTimer(); }, seconds);
}

void MakeUpDressUp::slideClockBoxIn() {
  clock_.clockBox->runAction(
      engine::EaseExponentialOut::create(engine::MoveTo::create(0.6f, kClockBoxPlace)));
}

void MakeUpDressUp::liftClockBox() {
  clock_.clockBox->runAction(engine::MoveBy::create(0.5f, {0, 500}));
  stopClock();
}

void MakeUpDressUp::dropClockBox() {
  // The lift was a relative move, so the box is put at a known height before it drops. Counting
  // resumes a second later.
  clock_.clockBox->setPosition(kClockBoxPlace.x, kClockBoxPlace.y + kOffstage);
  clock_.clockBox->runAction(engine::MoveTo::create(0.5f, kClockBoxPlace));
  scheduleClockTick(1);
}

void MakeUpDressUp::resetClock() {
  // The first tick turns 2:60 into 2:59, which StartTimer pulls down to 1:59. The full run is thus
  // 120 ticks.
  clock_.timerMinutes = 2;
  clock_.timerSeconds = 60;
}

void MakeUpDressUp::giveVideoTime() {
  // Sets the time without starting the clock. It must happen before the next StartTimer call,
  // which returns at once at 0:00.
  clock_.timerMinutes = 0;
  clock_.timerSeconds = 20;
}

bool MakeUpDressUp::isOpponentDone() const {
  // A badge that was never built counts as not done. Otherwise any scale but 0 means done, even
  // midway through its pop-in.
  return clock_.opponentDoneBadge && clock_.opponentDoneBadge->scaleX() != 0;
}

void MakeUpDressUp::StartTimer() {
  using namespace engine;
  // Expired is final: a tick asked for later (waiting for the opponent, say) leaves 00::00 as it
  // is. Only a reward video that puts time on the clock brings it back.
  if (clock_.timerMinutes == 0 && clock_.timerSeconds == 0) {
    return;
  }
  // While the clock runs, the stored seconds go from 60 down to 1; a 0 is kept only once time is
  // up.
  --clock_.timerSeconds;
  if (clock_.timerSeconds == 0) {
    if (clock_.timerMinutes == 0) {
      clock_.clockLabel->setText("00::00");
      opponent_.opponentClockLabel->setText("00::00");
      // The preview button goes away with the time; TimesUpPopupClose shows it again.
      controls_.previewButton->setVisible(false);
      stopClock();
      // A player already waiting for the opponent gets no time-up popup. For others it opens a
      // second later, and cancelTimesUpPopup can still stop it until then.
      if (!opponent_.isWaitingForOpponent) {
        scheduleOnce(
            kTimesUpKey, [this](float) { TimesUpPopupOpn(); }, 1);
      }
      return;
    }
    // Borrows a minute: 1:01 becomes 0:60, which clockText shows as "01::00".
    --clock_.timerMinutes;
    clock_.timerSeconds = 60;
  }
  if (clock_.timerMinutes == 2) {
    // Reached right after resetClock, whose 2:60 stands for two minutes, not three.
    clock_.timerMinutes = 1;
  }
  if (clock_.timerMinutes == 1 && clock_.timerSeconds == 10) {
    // At 1:10, 50 ticks into a full run, the opponent counts as done, and isOpponentDone answers
    // true from then on.
    clock_.opponentDoneBadge->runAction(EaseElasticOut::create(ScaleTo::create(0.5f, 1), 0.3f));
    playEffect("BellSfx.mp3");
  }
  const std::string text = clockText(clock_.timerMinutes, clock_.timerSeconds);
  clock_.clockLabel->setText(text);
  opponent_.opponentClockLabel->setText(text);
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
  // Input is blocked a little longer than the 0.5 s slide, and the buttons wake only after
  // landing, so a tap can't hit a moving popup.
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
  // The rise is relative and undoes openParked's move exactly, so call it only on an open popup;
  // on a parked one it would add another kParked.
  popup.layer->runAction(Sequence::create(EaseBackIn::create(MoveBy::create(0.5f, {0, kParked})),
                                          CallFunc::create(std::move(then))));
}

// The common close: the backdrop fades, input waits, and 0.5 s later the popup parks.
void dismissParked(MakeUpDressUp::ParkedPopup& popup, engine::Node& guard,
                   std::function<void()> then) {
  using namespace engine;
  popup.backdrop->runAction(FadeTo::create(0.5f, 0));
  // The wait and the rise take 0.5 s each, so the 1.5 s block outlasts the whole close.
  blockInput(guard, 1.5f);
  // The popup is captured by reference and must outlive the action, which holds for the members of
  // clock_. The lambda is mutable so that it can move the callback out, and it is meant to run
  // once.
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
  // The preview controls are hidden and also made fully transparent, so whoever shows them again
  // must restore the opacity too.
  for (const auto& part : {controls_.previewPanel, controls_.previewBack, controls_.previewShare,
                           controls_.previewSubmit}) {
    part->setVisible(false);
    part->setOpacity(0);
  }
  // Set before the slide starts, so touchBattlePopups already swallows touches while the popup is
  // on its way.
  clock_.isTimesUpPopupOpen = true;
  openParked(clock_.timesUpPopup, *controls_.background,
             {clock_.timesUpPopup.button, clock_.timesUpVideoButton});
}

void MakeUpDressUp::TimesUpPopupClose() {
  controls_.previewButton->setVisible(true);
  clock_.isTimesUpPopupOpen = false;
  // The countdown resumes only once the popup has parked, and only if there is time on the clock;
  // at 0:00 StartTimer does nothing.
  dismissParked(clock_.timesUpPopup, *controls_.background, [this] { StartTimer(); });
  playEffect("Sparkle_5.mp3");
}

void MakeUpDressUp::TimesComplPopupOpn() {
  clock_.isTimeCompletePopupOpen = true;
  // The button list is empty because the callback wakes the button itself, together with its
  // pulse, once the popup has landed.
  openParked(clock_.timeCompletePopup, *controls_.background, {}, [this] {
    makeActive(*clock_.timeCompletePopup.button);
    pulseGoButton(*clock_.timeCompletePopup.button);
  });
}

void MakeUpDressUp::InterPopupOpn() {
  clock_.isNoticePopupOpen = true;
  openParked(clock_.noticePopup, *controls_.background, {}, [this] {
    makeActive(*clock_.noticePopup.button);
    pulseGoButton(*clock_.noticePopup.button);
  });
}

// Returns true when a popup has claimed the touch. An open popup claims it even if no button was
// hit, so nothing behind it reacts. The order of the checks decides which popup wins if several
// flags are set.
bool MakeUpDressUp::touchBattlePopups(engine::Vec2 location) {
  if (touchOpponentStylingPopup(location)) {
    return true;
  }
  if (clock_.isTimeCompletePopupOpen) {
    if (isTouchOnActive(*clock_.timeCompletePopup.button, location)) {
      tapSound();
      blockInput(*controls_.background, 1.5f);
      // The pulse is stopped and the scale put back to 1, so the press bounce starts from the
      // button's resting size.
      clock_.timeCompletePopup.button->stopAllActions();
      clock_.timeCompletePopup.button->setScale(1);
      pressBounce(
          *clock_.timeCompletePopup.button, 1,
          [this] {
            clock_.isTimeCompletePopupOpen = false;
            // The battle ends here, without a result and without coins.
            dismissParked(clock_.timeCompletePopup, *controls_.background, [] {
              engine::Director::instance().replaceScene(LoadingScreen::createScene());
            });
          },
          0.9f, 0.3f);
    }
    return true;
  }
  if (clock_.isTimesUpPopupOpen) {
    if (isTouchOnActive(*clock_.timesUpPopup.button, location)) {
      tapSound();
      blockInput(*controls_.background, 1.5f);
      SidePanelOutside();
      pressBounce(
          *clock_.timesUpPopup.button, 1,
          [this] {
            clock_.isTimesUpPopupOpen = false;
            // viewComplete runs after the popup has parked. The submit flag is clear on this
            // route, so an untouched character leads to the time-complete popup.
            dismissParked(clock_.timesUpPopup, *controls_.background, [this] { viewComplete(); });
          },
          0.9f, 0.3f);
    } else if (isTouchOnActive(*clock_.timesUpVideoButton, location)) {
      tapSound();
      blockInput(*controls_.background, 1.5f);
      // Watching a video leaves the popup open and its flag set; TimesUpPopupClose is what clears
      // it.
      clock_.timesUpVideoButton->runAction(dressup::squashPress(0.3f, [this] {
        isRewardVideoCall = false;
        requestScreenRewardVideo();
      }));
    }
    return true;
  }
  if (clock_.isNoticePopupOpen) {
    if (isTouchOnActive(*clock_.noticePopup.button, location)) {
      tapSound();
      clock_.noticePopup.backdrop->runAction(engine::FadeTo::create(0.6f, 0));
      blockInput(*controls_.background, 1.5f);
      clock_.noticePopup.button->stopAllActions();
      clock_.noticePopup.button->setScale(1);
      pressBounce(
          *clock_.noticePopup.button, 1,
          [this] {
            // This popup skips dismissParked and its half-second wait, since its backdrop is
            // already fading. The flag is cleared only after parking, so touches stay claimed
            // until the side panel is called back.
            parkAgain(clock_.noticePopup, [this] {
              clock_.isNoticePopupOpen = false;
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
  // Works only during the one-second delay before the popup; once it has opened, this has no
  // effect.
  unschedule(kTimesUpKey);
}

// --- The submit decision ---

void MakeUpDressUp::submitBattle() {
  // The flag must be set before the call, because viewComplete reads and clears it there.
  clock_.isBattleSubmitPressed = true;
  viewComplete();
}

void MakeUpDressUp::viewComplete() {
  bool untouched = true;
  // Only dress categories 1 to 6 count, but every tool does. A character wearing nothing but a
  // category 8 item is still untouched.
  for (int c = 1; c <= 6; ++c) {
    untouched = untouched && !character_.dressApplied[static_cast<std::size_t>(c)];
  }
  for (int t = 1; t <= kTools; ++t) {
    untouched = untouched && !character_.toolApplied[static_cast<std::size_t>(t)];
  }
  // The flag says where this call came from; it is spent here, whatever the branch, so that a
  // later call from the time-up popup is not taken for a press of Submit.
  const bool fromSubmitButton = clock_.isBattleSubmitPressed;
  clock_.isBattleSubmitPressed = false;
  // Time ran out and nothing was put on: the battle ends through the time-complete popup, with no
  // comparison.
  if (untouched && !fromSubmitButton) {
    TimesComplPopupOpn();
    return;
  }
  // From here on the player has submitted or has something to show, so the countdown must not go
  // on behind the next screen.
  stopClock();
  // Submit was pressed on an untouched character, so the battle view isn't opened: with the
  // opponent still busy, the notice appears and then gives the side panel back.
  if (untouched) {
    if (isOpponentDone()) {
      OppDPRunnPopupOpn();
    } else {
      InterPopupOpn();
    }
  } else if (isOpponentDone()) {
    // Both sides are ready, which is the only case that goes straight to the battle view.
    BettleViewOpen();
  } else {
    OppDPRunnPopupOpn();
  }
}
