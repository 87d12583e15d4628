#include "desktop/host_overlays.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "render/ads.h"

namespace desktop {

namespace {

bool inside(const SDL_Rect& r, int x, int y) {
  const SDL_Point p{x, y};
  return SDL_PointInRect(&p, &r) == SDL_TRUE;
}

std::string_view methodOf(std::string_view call) {
  return call.substr(0, call.find('('));
}

// Calls the player only hears about.
bool isToastCall(std::string_view method) {
  for (const std::string_view toast : {"shareLink", "ShareGameLink", "Review_Popup", "moreApps",
                                       "showVideoSponsorAdsMethod", "openURL"}) {
    if (method == toast) {
      return true;
    }
  }
  return false;
}

}  // namespace

HostOverlays::HostOverlays(simhost::Host& host, AdOffers offers)
    : host_(host), offers_(offers), callsSeen_(host.callLog().since(0).next) {}

void HostOverlays::update(double seconds) {
  now_ = seconds;
  const simhost::CallLog::Recent recent = host_.callLog().since(callsSeen_);
  for (const std::string& call : recent.calls) {
    open(call, seconds);
  }
  callsSeen_ = recent.next;
  std::erase_if(toasts_, [seconds](const Toast& t) { return t.until <= seconds; });
  if (modal_ && modal_->kind == Kind::kRewardVideo &&
      seconds - modal_->openedAt >= kRewardVideoSeconds) {
    modal_.reset();
    // The SDK pays from a thread of its own; the game acts on it at its next frame.
    host_.deliverReward(simhost::RewardEvent::kEarned);
  }
}

void HostOverlays::open(const std::string& call, double seconds) {
  const std::string_view method = methodOf(call);
  if (isToastCall(method)) {
    toasts_.push_back({call, seconds + kToastSeconds});
    return;
  }
  if (modal_) {
    return;  // one overlay at a time, as one activity covers the game
  }
  if (method == "interstitialAd" && offers_.interstitial) {
    modal_ = Modal{Kind::kInterstitial, seconds};
  } else if (method == "ShowAlertAD") {
    modal_ = Modal{Kind::kOverlayAd, seconds};
  } else if (method == "RewardVideoAD") {
    if (offers_.rewardVideo) {
      modal_ = Modal{Kind::kRewardVideo, seconds};
    } else {
      host_.deliverReward(simhost::RewardEvent::kFailedToLoad);
    }
  } else if (method == "AlertDialougeBox") {
    modal_ = Modal{Kind::kExitDialog, seconds};
  }
}

HostOverlays::Layout HostOverlays::layout(int width, int height) {
  const int button = std::max(width / 6, 40);
  Layout l;
  l.panel = {width / 10, height / 3, width * 8 / 10, height / 4};
  l.close = {width - button - width / 30, width / 30, button, button / 2};
  l.yes = {l.panel.x + l.panel.w / 8, l.panel.y + l.panel.h - button * 3 / 4, button, button / 2};
  l.no = {l.panel.x + l.panel.w - l.panel.w / 8 - button, l.yes.y, button, button / 2};
  return l;
}

bool HostOverlays::click(int x, int y, int width, int height) {
  if (!modal_) {
    return false;
  }
  const Layout l = layout(width, height);
  if (modal_->kind == Kind::kExitDialog) {
    if (inside(l.yes, x, y)) {
      quit_ = true;
      modal_.reset();
    } else if (inside(l.no, x, y)) {
      modal_.reset();
    }
  } else if (inside(l.close, x, y)) {
    // A reward video closed early pays nothing.
    modal_.reset();
  }
  return true;
}

void HostOverlays::draw(SDL_Renderer* renderer, render::Fonts& fonts) const {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  SDL_RenderSetClipRect(renderer, nullptr);
  const Layout l = layout(width, height);
  const int text = std::max(height / 40, 10);
  if (modal_) {
    switch (modal_->kind) {
      case Kind::kInterstitial:
      case Kind::kOverlayAd: {
        const char* caption =
            modal_->kind == Kind::kInterstitial ? "Interstitial ad" : "Overlay ad";
        render::drawCaptionBox(renderer, fonts, {0, 0, width, height}, {25, 30, 45, 240}, caption,
                               text * 2);
        render::drawCaptionBox(renderer, fonts, l.close, {180, 60, 60, 255}, "Close", text);
        break;
      }
      case Kind::kRewardVideo: {
        const int left =
            static_cast<int>(std::ceil(kRewardVideoSeconds - (now_ - modal_->openedAt)));
        const std::string caption = "Reward video\n" + std::to_string(std::max(left, 0)) + " s";
        render::drawCaptionBox(renderer, fonts, {0, 0, width, height}, {20, 40, 30, 240},
                               caption.c_str(), text * 2);
        render::drawCaptionBox(renderer, fonts, l.close, {180, 60, 60, 255}, "Close", text);
        break;
      }
      case Kind::kExitDialog: {
        render::drawCaptionBox(renderer, fonts, {0, 0, width, height}, {0, 0, 0, 150}, "", text);
        render::drawCaptionBox(renderer, fonts, l.panel, {50, 50, 60, 250}, "Exit the game?",
                               text * 3 / 2);
        render::drawCaptionBox(renderer, fonts, l.yes, {60, 140, 70, 255}, "Yes", text);
        render::drawCaptionBox(renderer, fonts, l.no, {150, 60, 60, 255}, "No", text);
        break;
      }
    }
  }
  int y = height - height / 8;
  for (const Toast& toast : toasts_) {
    render::drawCaptionBox(renderer, fonts, {width / 8, y, width * 3 / 4, text * 2},
                           {30, 30, 30, 220}, toast.text.c_str(), text);
    y -= text * 5 / 2;
  }
}

}  // namespace desktop
