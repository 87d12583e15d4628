/*
 * Shows the game in an SDL window and turns desktop events into touches, keys and wheel turns for
 * the engine's dispatcher. Mouse presses, Escape and the wheel are checked against the host's
 * overlays first; what reaches the game is also written to the recorder when one is set. Drawing
 * goes from the game's frame through the ads and overlays to the developer's overlay. Flags such
 * as fingerDown_, backTakenByOverlay_ and sentBackground_ pair each beginning with its end, so
 * that the game gets no release or foreground call without the press or background call before it.
 */
#include "desktop/window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <iostream>

#include "desktop/icon.h"
#include "desktop/session_recorder.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "render/ads.h"
#include "render/screenshot.h"

namespace desktop {

namespace {

constexpr int kFinger = 1;
constexpr int kIconSize = 64;

engine::Director& director() {
  return engine::Director::instance();
}

// Picks the largest scale that fits the device into 92% of the display's usable area, never above
// 1. For a 1080 by 1920 device on 1920 by 1040 usable, height gives about 0.498 and width about
// 1.64, so 0.498 wins. Without usable bounds it settles for 0.5.
float fittingZoom(engine::Size device) {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    return 0.5f;
  }
  const float zoom = std::min(0.92f * static_cast<float>(usable.h) / device.height,
                              0.92f * static_cast<float>(usable.w) / device.width);
  return std::min(zoom, 1.0f);
}

// A steady clock never steps back when the system time is changed, so differences between two
// readings hold.
double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Hidden nodes count too; with no running scene the count is 0.
std::size_t nodeCount() {
  engine::Scene* scene = director().runningScene();
  return scene == nullptr ? 0 : engine::drawOrder(*scene, engine::HiddenNodes::kInclude).size();
}

void queueFinger(engine::Automation::TouchPhase phase, int id, engine::Vec2 devicePixel) {
  engine::EventDispatcher& input = director().eventDispatcher();
  switch (phase) {
    case engine::Automation::TouchPhase::kBegan:
      input.queueTouchBegan(id, devicePixel);
      break;
    case engine::Automation::TouchPhase::kMoved:
      input.queueTouchMoved(id, devicePixel);
      break;
    case engine::Automation::TouchPhase::kEnded:
      input.queueTouchEnded(id, devicePixel);
      break;
  }
}

SDL_Rect toSdl(const PixelRect& r) {
  return {r.x, r.y, r.w, r.h};
}

}  // namespace

// A player's session is fixed at real speed and its overlays wait for the player's answers;
// otherwise the speed comes from the options and may be empty, which hostSeconds() turns into a
// factor of 1000.
GameWindow::GameWindow(const DesktopOptions& options, playtest::Runner& runner,
                       render::Reports& reports)
    : runner_(runner),
      device_(options.device),
      speed_(options.player() ? std::optional<double>(1.0) : options.speed),
      overlays_(runner.host(), {options.interstitial.value_or(true), options.rewardVideo},
                options.player() ? Answering::kPlayer : Answering::kScript),
      screenshotStem_(options.record ? options.record->stem() : "screenshot") {
  const float zoom = options.zoom.value_or(fittingZoom(device_));
  window_.reset(SDL_CreateWindow(
      "Styling game", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
      static_cast<int>(device_.width * zoom), static_cast<int>(device_.height * zoom),
      SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) {
    throw render::SdlError("cannot open the window");
  }
  SDL_SetWindowMinimumSize(window_.get(), 90, 160);
  const render::SurfacePtr icon = drawIcon(kIconSize);
  SDL_SetWindowIcon(window_.get(), icon.get());
  const Uint32 flags = options.softwareRenderer ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, flags));
  if (!renderer_) {
    // A machine without a usable accelerated renderer still gets a window, drawn in software; only
    // when that fails too does the constructor throw.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!renderer_) {
    throw render::SdlError("cannot draw into the window");
  }
  // Built on the raw renderer pointer, so frame_ must stay declared after renderer_: members are
  // destroyed in reverse order.
  frame_ = std::make_unique<render::FrameRenderer>(renderer_.get(), reports);
  // Room for a screen's pictures at a phone's memory, beside its texts and effects.
  frame_->pictures().setBudget(std::size_t{80} << 20);
  screenshots_ = std::make_unique<playtest::Screenshots>(device_, std::cerr);
  dev_.setShown(options.overlay);
  // Passes the current focus state along, so an ad opening or closing changes only its own reason
  // for being away. Nothing is recorded here, unlike for focus changes.
  overlays_.setCoverListener([this](bool covering) { setAway(focusAway_, covering); });
  overlays_.setRewardListener([this](simhost::RewardEvent event) {
    if (recorder_ != nullptr && event == simhost::RewardEvent::kEarned) {
      recorder_->line("sdk reward-earned");
    } else if (recorder_ != nullptr && event == simhost::RewardEvent::kFailedToLoad) {
      recorder_->line("sdk reward-failed");
    }
  });
}

GameWindow::~GameWindow() = default;

// Scales the absolute clock reading: at speed 2, three real seconds are six host seconds. Changing
// speed_ while running would therefore make the host's time jump.
double GameWindow::hostSeconds() const {
  // Under a script, the host's clock runs at the script's speed, so a beat is a beat.
  return steadySeconds() * speed_.value_or(1000.0);
}

// Takes both sizes because mouse events come in window points while drawing uses output pixels,
// and these differ on high-DPI displays. It is computed anew on each call, so a resize needs no
// handling of its own.
Letterbox GameWindow::letterbox() const {
  int points[2] = {0, 0};
  int pixels[2] = {0, 0};
  SDL_GetWindowSize(window_.get(), &points[0], &points[1]);
  SDL_GetRendererOutputSize(renderer_.get(), &pixels[0], &pixels[1]);
  return Letterbox(device_, {static_cast<float>(points[0]), static_cast<float>(points[1])},
                   {static_cast<float>(pixels[0]), static_cast<float>(pixels[1])});
}

void GameWindow::show() {
  overlays_.update(hostSeconds());
  const double started = steadySeconds();
  // The game and its ads draw in a viewport limited to the device's screen; the overlays get the
  // whole output back and are told where that screen lies.
  const SDL_Rect screen = toSdl(letterbox().screen());
  SDL_RenderSetViewport(renderer_.get(), &screen);
  frame_->draw(director());
  // The scale turns device pixels into output pixels: a screen 540 wide for a 1080-wide device
  // gives 0.5.
  render::drawAds(renderer_.get(), frame_->fonts(),
                  ads_.follow(runner_.host(), runner_.bannerHeightAnswer()),
                  static_cast<float>(screen.w) / device_.width);
  SDL_RenderSetViewport(renderer_.get(), nullptr);
  overlays_.draw(renderer_.get(), frame_->fonts(), screen);
  const double drawn = steadySeconds();
  // Taken before the developer's overlay is drawn and the frame presented, so neither counts
  // towards the drawing time.
  dev_.drew(drawn, drawn - started, frame_->counters(), nodeCount());
  dev_.draw(renderer_.get(), frame_->fonts(), screen);
  SDL_RenderPresent(renderer_.get());
}

void GameWindow::stepGame() {
  const double started = steadySeconds();
  director().step();
  dev_.stepped(1, steadySeconds() - started);
  // Counted after the step, so input recorded earlier stands before this frame in the recording.
  if (recorder_ != nullptr) {
    recorder_->frameStepped();
  }
}

void GameWindow::screenshot(const std::filesystem::path& file) {
  screenshots_->take(runner_, file);
}

void GameWindow::setFullscreen(bool on) {
  SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// The two reasons are merged into one background and one foreground call. If focus is lost and
// then an ad covers the game, only the first sends the background; if focus returns first, the
// foreground waits until the ad is gone. Without an application the reasons are still remembered.
void GameWindow::setAway(bool focusAway, bool adCovering) {
  focusAway_ = focusAway;
  adCovering_ = adCovering;
  GameApplication* app = runner_.application();
  if (app == nullptr) {
    return;
  }
  const bool away = focusAway_ || adCovering_;
  // Only what the window sent is taken back: a script's own background stays the script's.
  if (away && !sentBackground_ && director().isAnimating()) {
    // Set before the call, so a setAway() reached from inside it would not send the background
    // twice.
    sentBackground_ = true;
    app->applicationDidEnterBackground();
  } else if (!away && sentBackground_) {
    sentBackground_ = false;
    app->applicationWillEnterForeground();
  }
}

// The player's finger has one fixed id and is recorded; scriptTouch() takes any id and records
// nothing.
void GameWindow::queueTouch(engine::Automation::TouchPhase phase, engine::Vec2 devicePixel) {
  queueFinger(phase, kFinger, devicePixel);
  if (recorder_ != nullptr) {
    recorder_->touch(phase, devicePixel);
  }
}

void GameWindow::scriptTouch(engine::Automation::TouchPhase phase, int id,
                             engine::Vec2 devicePixel) {
  // Only a new touch closes an overlay; moves and releases leave it open.
  if (phase == engine::Automation::TouchPhase::kBegan) {
    overlays_.dismiss();
  }
  queueFinger(phase, id, devicePixel);
}

// An overlay that takes the press leaves fingerDown_ false, so the matching release does not reach
// the game either. A press on the bars beside the screen is ignored, but a release there still
// ends a touch, clamped to the screen.
void GameWindow::mouseButton(const SDL_MouseButtonEvent& button) {
  if (button.button != SDL_BUTTON_LEFT) {
    return;
  }
  const Letterbox box = letterbox();
  const engine::Vec2 point{static_cast<float>(button.x), static_cast<float>(button.y)};
  if (button.type == SDL_MOUSEBUTTONDOWN) {
    const engine::Vec2 pixel = box.toOutput(point);
    if (overlays_.click(static_cast<int>(pixel.x), static_cast<int>(pixel.y),
                        toSdl(box.screen()))) {
      return;
    }
    if (const auto device = box.toDevice(point)) {
      fingerDown_ = true;
      queueTouch(engine::Automation::TouchPhase::kBegan, *device);
    }
  } else if (fingerDown_) {
    fingerDown_ = false;
    queueTouch(engine::Automation::TouchPhase::kEnded, box.toDeviceClamped(point));
  }
}

void GameWindow::key(const SDL_KeyboardEvent& key) {
  const SDL_Keycode code = key.keysym.sym;
  const bool down = key.type == SDL_KEYDOWN;
  // Key repeats are skipped, so holding F11 or F3 does not flip the setting back and forth.
  if (down && key.repeat == 0) {
    if (code == SDLK_F11 || (code == SDLK_RETURN && (key.keysym.mod & KMOD_ALT) != 0)) {
      setFullscreen((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0);
      return;
    }
    if (code == SDLK_F3) {
      dev_.toggle();
      return;
    }
    if (code == SDLK_F12) {
      // stem() drops folder and extension: recording to "runs/a.play" names the first picture
      // "a-1.png".
      std::filesystem::path file = screenshotStem_;
      file += "-" + std::to_string(++screenshotsTaken_) + ".png";
      screenshot(file);
      if (recorder_ != nullptr) {
        recorder_->line("screenshot " + file.string());
      }
      return;
    }
  }
  if (code != SDLK_ESCAPE || key.repeat != 0) {
    return;
  }
  // A phone's back key dismisses the dialog or ad over the game; the game never hears it.
  if (down && overlays_.back()) {
    backTakenByOverlay_ = true;
    return;
  }
  // The game never got this press, so it must not get the release.
  if (!down && backTakenByOverlay_) {
    backTakenByOverlay_ = false;
    return;
  }
  engine::EventDispatcher& input = director().eventDispatcher();
  if (down) {
    input.queueKeyPressed(engine::kKeyBack);
  } else {
    input.queueKeyReleased(engine::kKeyBack);
  }
  if (recorder_ != nullptr) {
    recorder_->key(engine::kKeyBack, down);
  }
}

// Compares sentBackground_ before and after, so a line is recorded only when this focus change
// really reached the game. Losing focus while an ad has already sent the background records
// nothing.
void GameWindow::windowEvent(const SDL_WindowEvent& window) {
  if (window.event == SDL_WINDOWEVENT_FOCUS_LOST && !focusAway_) {
    const bool wasSent = sentBackground_;
    setAway(true, adCovering_);
    if (recorder_ != nullptr && sentBackground_ && !wasSent) {
      recorder_->line("background");
    }
  } else if (window.event == SDL_WINDOWEVENT_FOCUS_GAINED && focusAway_) {
    const bool wasSent = sentBackground_;
    setAway(false, adCovering_);
    if (recorder_ != nullptr && wasSent && !sentBackground_) {
      recorder_->line("foreground");
    }
  }
}

void GameWindow::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouseButton(event.button);
      break;
    case SDL_MOUSEMOTION:
      // Motion matters only during a touch; a drag beyond the screen is clamped, so the touch goes
      // on.
      if (fingerDown_) {
        const engine::Vec2 point{static_cast<float>(event.motion.x),
                                 static_cast<float>(event.motion.y)};
        queueTouch(engine::Automation::TouchPhase::kMoved, letterbox().toDeviceClamped(point));
      }
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0;
      int y = 0;
      // The pointer's position is asked for separately, and a turn over the bars or under a modal
      // overlay is dropped.
      SDL_GetMouseState(&x, &y);
      const auto device = letterbox().toDevice({static_cast<float>(x), static_cast<float>(y)});
      if (device && !overlays_.isModal() && event.wheel.preciseY != 0) {
        // SDL reports reversed values when the system flips scrolling; negating them gives both
        // settings the same sign, so a flipped 1.5 becomes -1.5.
        const float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                  ? -event.wheel.preciseY
                                  : event.wheel.preciseY;
        director().eventDispatcher().queueWheel(*device, notches);
        if (recorder_ != nullptr) {
          recorder_->wheel(*device, notches);
        }
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(event.key);
      break;
    case SDL_WINDOWEVENT:
      windowEvent(event.window);
      break;
    default:
      break;
  }
}

// Empties the queue even after a close request, and only then reports whether the window is open.
bool GameWindow::handlePending() {
  for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
    handle(event);
  }
  return isOpen();
}

// Sleeps for the first event only, then handles the rest that piled up without waiting. Once
// closed it does not block at all.
bool GameWindow::waitForEvent(int milliseconds) {
  SDL_Event event;
  if (isOpen() && SDL_WaitEventTimeout(&event, milliseconds) != 0) {
    handle(event);
  }
  return handlePending();
}

}  // namespace desktop
