#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "host/Host.h"
#include "render/resources.h"
#include "render/sdl.h"

namespace desktop {

// Which of the ad SDK's offers the simulated host makes.
struct AdOffers {
  bool interstitial = true;
  bool rewardVideo = true;
};

// The host activity and the ad SDK made visible over the game: interstitial and overlay ads the
// player closes, a reward video that counts down and pays through the SDK's callbacks, the exit
// dialog, and short toasts naming the share, rating, more-apps and sponsor-video calls.
class HostOverlays {
 public:
  static constexpr double kRewardVideoSeconds = 5;
  static constexpr double kToastSeconds = 2;

  HostOverlays(simhost::Host& host, AdOffers offers);

  // Opens what the host calls since the last update ask for, and runs the reward video's
  // countdown; `seconds` is the engine's clock.
  void update(double seconds);
  // While one shows, the game hears no input.
  bool isModal() const { return modal_.has_value(); }
  // A click at output pixel (x, y) on an output `width` x `height`; false when no overlay took it.
  bool click(int x, int y, int width, int height);
  // The exit dialog's Yes was pressed.
  bool quitRequested() const { return quit_; }
  void draw(SDL_Renderer* renderer, render::Fonts& fonts) const;

  struct Layout {
    SDL_Rect panel;
    SDL_Rect close;  // on ads
    SDL_Rect yes;    // on the exit dialog
    SDL_Rect no;
  };
  // Where the dialog and the buttons sit on an output of `width` x `height`.
  static Layout layout(int width, int height);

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

  simhost::Host& host_;
  AdOffers offers_;
  std::uint64_t callsSeen_ = 0;
  double now_ = 0;
  std::optional<Modal> modal_;
  std::deque<Toast> toasts_;
  bool quit_ = false;
};

}  // namespace desktop
