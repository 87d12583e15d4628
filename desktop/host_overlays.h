#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/Host.h"
#include "render/resources.h"
#include "render/sdl.h"

namespace desktop {

// Which of the ad SDK's offers the simulated host makes.
struct AdOffers {
  bool interstitial = true;
  bool rewardVideo = true;
};

// Who answers what the overlays show. A player closes ads, watches videos to their end and
// chooses in the exit dialog; under a script, the script answers for the SDK, so a video never
// pays by itself and anything the script does not close is closed after a beat, as a player
// would close it before going on.
enum class Answering { kPlayer, kScript };

// The host activity and the ad SDK made visible over the game: interstitial and overlay ads the
// player closes, a reward video that counts down and pays through the SDK's callbacks, the exit
// dialog, and short toasts saying what the game asked the host for. A full-screen ad covers the
// game's activity as on a phone: the cover listener hears when one starts and stops covering.
// All times are the host's (real) seconds: the game's clock stands while it is covered.
class HostOverlays {
 public:
  static constexpr double kRewardVideoSeconds = 5;
  static constexpr double kToastSeconds = 2;
  // How long an overlay shows under a script before it is closed for the script.
  static constexpr double kScriptBeatSeconds = 1;

  HostOverlays(simhost::Host& host, AdOffers offers, Answering answering = Answering::kPlayer);

  void setCoverListener(std::function<void(bool covering)> listener) {
    coverListener_ = std::move(listener);
  }
  // Hears every reward callback the overlays deliver for the SDK.
  void setRewardListener(std::function<void(simhost::RewardEvent)> listener) {
    rewardListener_ = std::move(listener);
  }

  // Opens what the host calls since the last update ask for, and runs the countdowns.
  void update(double seconds);
  // While one shows, the game hears no touch.
  bool isModal() const { return modal_.has_value(); }
  // An ad over the whole screen: the game is in the background behind it.
  bool isCovering() const;
  // A click at output pixel (x, y), the device's screen being `screen`; false when no overlay
  // took it.
  bool click(int x, int y, const SDL_Rect& screen);
  // The back key, as a phone's dismisses a dialog: closes what shows as its No or Close button;
  // false when nothing showed, and the key is the game's.
  bool back();
  // Closes what shows as a player going on would: Close, or No; a video pays nothing.
  void dismiss();
  // The exit dialog's Yes was pressed.
  bool quitRequested() const { return quit_; }
  void draw(SDL_Renderer* renderer, render::Fonts& fonts, const SDL_Rect& screen) const;

  struct Layout {
    SDL_Rect panel;  // the dialog's, and the reward video's text
    SDL_Rect close;  // on ads
    SDL_Rect yes;    // on the exit dialog
    SDL_Rect no;
  };
  // Where the dialog and the buttons sit on the device's screen `screen` (output pixels).
  static Layout layout(const SDL_Rect& screen);
  // What a toast says for a host call, in words; empty for a call that shows no toast.
  static std::string toastText(std::string_view call);
  // What the reward video says `left` seconds before it pays.
  static std::string rewardVideoText(double left);

 private:
  enum class Kind { kInterstitial, kOverlayAd, kRewardVideo, kExitDialog };
  struct Modal {
    Kind kind;
    double openedAt = 0;
  };
  struct Toast {
    std::string text;
    double until = 0;
  };
  void open(const std::string& call, double seconds);
  void close();
  void deliver(simhost::RewardEvent event);

  simhost::Host& host_;
  AdOffers offers_;
  Answering answering_;
  std::function<void(bool)> coverListener_;
  std::function<void(simhost::RewardEvent)> rewardListener_;
  std::uint64_t callsSeen_ = 0;
  double now_ = 0;
  std::optional<Modal> modal_;
  std::deque<Toast> toasts_;
  bool quit_ = false;
};

}  // namespace desktop
