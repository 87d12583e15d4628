/*
 * Shows over the game what it asked of the host, as short toasts and at most one modal overlay at
 * a time. update() drives it: it reads the calls logged since its last run, opens what they ask
 * for, drops old toasts and ends overlays whose time is up. click(), back() and dismiss() end an
 * overlay early. All endings go through close(), which tells the cover listener when an ad has
 * gone. draw() and click() share layout(), so both need the same screen rectangle for buttons to
 * react where they are seen.
 */
#include "desktop/host_overlays.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/text_box.h"
#include "platform/HostMethods.h"

namespace desktop {

namespace {

bool inside(const SDL_Rect& r, int x, int y) {
  const SDL_Point p{x, y};
  return SDL_PointInRect(&p, &r) == SDL_TRUE;
}

// With no '(' the search gives npos and substr returns the whole text, so a bare name counts as
// the method.
std::string_view methodOf(std::string_view call) {
  return call.substr(0, call.find('('));
}

// The argument of "METHOD(ARGUMENT)".
std::string_view argumentOf(std::string_view call) {
  const std::size_t open = call.find('(');
  if (open == std::string_view::npos || !call.ends_with(')')) {
    return {};
  }
  // "openURL(abc)" has 12 characters with '(' at 7, so this takes 12 - 7 - 2 = 3 characters from
  // 8: "abc". Only the first '(' and the last ')' count, so the argument may hold brackets itself.
  return call.substr(open + 1, call.size() - open - 2);
}

constexpr SDL_Color kCloseFill{180, 60, 60, 255};

}  // namespace

// Reading starts at the log's present position, so calls made before the overlays existed open
// nothing.
HostOverlays::HostOverlays(simhost::Host& host, AdOffers offers, Answering answering)
    : host_(host),
      offers_(offers),
      answering_(answering),
      callsSeen_(host.callLog().since(0).next) {}

std::string HostOverlays::toastText(std::string_view call) {
  const std::string_view method = methodOf(call);
  if (method == hostmethods::shareLink.name || method == hostmethods::ShareGameLink.name) {
    return "Share";
  }
  if (method == hostmethods::Review_Popup.name) {
    return "Rate the game";
  }
  if (method == hostmethods::moreApps.name) {
    return "More games";
  }
  if (method == hostmethods::showVideoSponsorAdsMethod.name) {
    return "Sponsor video";
  }
  if (method == "openURL") {
    return "Open " + std::string(argumentOf(call));
  }
  return {};
}

std::string HostOverlays::rewardVideoText(double left) {
  // Rounding up shows 4.2 as 5 and keeps "1 second" until the time is really up. The lower bound
  // stops a late draw from showing a negative count.
  const int seconds = std::max(static_cast<int>(std::ceil(left)), 0);
  return "Reward video\n\n" + std::to_string(seconds) + (seconds == 1 ? " second" : " seconds") +
         " left\n\nClose it now and you get no reward";
}

bool HostOverlays::isCovering() const {
  return modal_ && modal_->kind != Kind::kExitDialog;
}

void HostOverlays::update(double seconds) {
  now_ = seconds;
  const simhost::CallLog::Recent recent = host_.callLog().since(callsSeen_);
  for (const std::string& call : recent.calls) {
    open(call, seconds);
  }
  // Moving the mark on here means that the next update handles only newer calls.
  callsSeen_ = recent.next;
  std::erase_if(toasts_, [seconds](const Toast& t) { return t.until <= seconds; });
  if (!modal_) {
    return;
  }
  const double shown = seconds - modal_->openedAt;
  // Under a script a reward video closes after 1 second, short of the 5 it needs, so only the
  // player's branch below pays.
  if (answering_ == Answering::kScript) {
    // The exit dialog does not hold the game up: the script's next touch closes it.
    if (modal_->kind != Kind::kExitDialog && shown >= kScriptBeatSeconds) {
      close();
    }
  } else if (modal_->kind == Kind::kRewardVideo && shown >= kRewardVideoSeconds) {
    // The SDK pays from a thread of its own before the video goes; the game acts on it at its
    // next frame, once it is back.
    deliver(simhost::RewardEvent::kEarned);
    close();
  }
}

void HostOverlays::open(const std::string& call, double seconds) {
  // A call that has a toast text never reaches the overlay choices below.
  if (std::string text = toastText(call); !text.empty()) {
    toasts_.push_back({std::move(text), seconds + kToastSeconds});
    return;
  }
  // The call is dropped rather than queued, since update() moves its mark past it.
  if (modal_) {
    return;  // one overlay at a time, as one activity covers the game
  }
  const std::string_view method = methodOf(call);
  if (method == hostmethods::interstitialAd.name && offers_.interstitial) {
    modal_ = Modal{Kind::kInterstitial, seconds};
  } else if (method == hostmethods::ShowAlertAD.name) {
    modal_ = Modal{Kind::kOverlayAd, seconds};
  } else if (method == hostmethods::RewardVideoAD.name) {
    // With no video on offer a player's game is told at once that loading failed. Under a script
    // nothing is sent, as the script speaks for the SDK.
    if (offers_.rewardVideo) {
      modal_ = Modal{Kind::kRewardVideo, seconds};
    } else if (answering_ == Answering::kPlayer) {
      deliver(simhost::RewardEvent::kFailedToLoad);
    }
  } else if (method == hostmethods::AlertDialougeBox.name) {
    modal_ = Modal{Kind::kExitDialog, seconds};
  }
  // No overlay was open on entry, so covering here means that this very call opened an ad.
  if (isCovering() && coverListener_) {
    coverListener_(true);
  }
}

void HostOverlays::close() {
  // This must be read before the reset, which makes isCovering() false. The listener runs after
  // the reset, so it finds the overlay already gone.
  const bool covered = isCovering();
  modal_.reset();
  if (covered && coverListener_) {
    coverListener_(false);
  }
}

void HostOverlays::deliver(simhost::RewardEvent event) {
  host_.deliverReward(event);
  if (rewardListener_) {
    rewardListener_(event);
  }
}

// On a 1000 by 1500 screen at the origin, button is 200, the panel is 800 by 375 at (100, 500),
// Close sits at (767, 33), Yes at (200, 725) and No at (600, 725).
HostOverlays::Layout HostOverlays::layout(const SDL_Rect& screen) {
  const int w = screen.w;
  const int h = screen.h;
  const int button = std::max(w / 5, 40);
  Layout l;
  l.panel = {screen.x + w / 10, screen.y + h / 3, w * 8 / 10, h / 4};
  l.close = {screen.x + w - button - w / 30, screen.y + w / 30, button, button / 2};
  l.yes = {l.panel.x + l.panel.w / 8, l.panel.y + l.panel.h - button * 3 / 4, button, button / 2};
  l.no = {l.panel.x + l.panel.w - l.panel.w / 8 - button, l.yes.y, button, button / 2};
  return l;
}

bool HostOverlays::click(int x, int y, const SDL_Rect& screen) {
  if (!modal_) {
    return false;
  }
  const Layout l = layout(screen);
  if (modal_->kind == Kind::kExitDialog) {
    if (inside(l.yes, x, y)) {
      // Only Yes sets this flag, and nothing here clears it; back() and dismiss() leave it as it
      // is, which makes them a No.
      quit_ = true;
      close();
    } else if (inside(l.no, x, y)) {
      close();
    }
  } else if (inside(l.close, x, y)) {
    close();  // a reward video closed early pays nothing
  }
  // A click that misses the buttons is still taken, so it cannot reach the game behind.
  return true;
}

bool HostOverlays::back() {
  if (!modal_) {
    return false;
  }
  close();
  return true;
}

void HostOverlays::dismiss() {
  if (modal_) {
    close();
  }
}

void HostOverlays::draw(SDL_Renderer* renderer, render::Fonts& fonts,
                        const SDL_Rect& screen) const {
  // A null rectangle turns clipping off, so a clip left by earlier drawing cannot cut the
  // overlays.
  SDL_RenderSetClipRect(renderer, nullptr);
  const Layout l = layout(screen);
  const int text = std::max(screen.h / 40, 10);
  if (modal_) {
    switch (modal_->kind) {
      case Kind::kInterstitial:
      case Kind::kOverlayAd:
        drawTextBox(renderer, fonts, screen, {25, 30, 45, 240},
                    modal_->kind == Kind::kInterstitial ? "Interstitial ad" : "Overlay ad",
                    text * 2);
        drawTextBox(renderer, fonts, l.close, kCloseFill, "Close", text);
        break;
      case Kind::kRewardVideo:
        drawTextBox(renderer, fonts, screen, {20, 40, 30, 240}, "", text);
        // The time left comes from now_, which update() sets, so the countdown stands still if
        // only draw() is called.
        drawTextBox(renderer, fonts, l.panel, {30, 70, 50, 250},
                    rewardVideoText(kRewardVideoSeconds - (now_ - modal_->openedAt)), text * 3 / 2);
        drawTextBox(renderer, fonts, l.close, kCloseFill, "Close", text);
        break;
      case Kind::kExitDialog:
        drawTextBox(renderer, fonts, screen, {0, 0, 0, 150}, "", text);
        drawTextBox(renderer, fonts, l.panel, {50, 50, 60, 250}, "Exit the game?", text * 3 / 2);
        drawTextBox(renderer, fonts, l.yes, {60, 140, 70, 255}, "Yes", text);
        drawTextBox(renderer, fonts, l.no, kCloseFill, "No", text);
        break;
    }
  }
  const int height = text * 5 / 2;
  // Toasts are drawn over any modal, the oldest lowest, each newer one a step higher. With text 20
  // the height is 50 and the step 62, which leaves a gap of 12.
  int y = screen.y + screen.h - screen.h / 8;
  for (const Toast& toast : toasts_) {
    drawTextBox(renderer, fonts, {screen.x + screen.w / 5, y, screen.w * 3 / 5, height},
                {30, 30, 30, 220}, toast.text, text);
    y -= height * 5 / 4;
  }
}

}  // namespace desktop
