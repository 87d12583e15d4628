#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "desktop/desktop_options.h"
#include "desktop/dev_overlay.h"
#include "desktop/host_overlays.h"
#include "desktop/letterbox.h"
#include "engine/automation.h"
#include "render/frame_renderer.h"
#include "render/sdl.h"
#include "runner.h"
#include "screenshots.h"

namespace desktop {

class SessionRecorder;

// The game's window: the device's screen letterboxed into a window that can be resized and
// made full screen, the host's overlays over it, and the desktop's input turned into the
// phone's: the mouse as the finger and its wheel, Escape as the back key, the window's focus
// (and a full-screen ad) as the app's foreground.
class GameWindow {
 public:
  GameWindow(const DesktopOptions& options, playtest::Runner& runner, render::Reports& reports);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Handles what is pending; false once the player closed the window or said Yes to leaving.
  bool handlePending();
  // Blocks for the next event, at most `milliseconds`, and handles it; false once closed.
  bool waitForEvent(int milliseconds);
  bool isOpen() const { return !closed_ && !overlays_.quitRequested(); }

  // Updates the overlays on the host's clock, draws everything and shows it.
  void show();
  // Opens what the game's last host calls ask for and runs the overlays' clocks.
  void updateOverlays() { overlays_.update(hostSeconds()); }
  // One engine frame, timed for the developer's overlay and counted for the recording.
  void stepGame();
  // A frame a script stepped took `seconds` of real time.
  void noteScriptFrame(double seconds) { dev_.stepped(1, seconds); }
  // What playtest draws for the frame, whatever the window's size: the device's pixels.
  void screenshot(const std::filesystem::path& file);
  // A script's finger, delivered exactly as written; an overlay the script did not close is
  // closed first, as a player would before touching the game.
  void scriptTouch(engine::Automation::TouchPhase phase, int id, engine::Vec2 devicePixel);
  // While an ad covers the game, the overlays are what moves.
  bool isCovered() const { return overlays_.isCovering(); }

  void setRecorder(SessionRecorder* recorder) { recorder_ = recorder; }

 private:
  void handle(const SDL_Event& event);
  void mouseButton(const SDL_MouseButtonEvent& button);
  void key(const SDL_KeyboardEvent& key);
  void windowEvent(const SDL_WindowEvent& window);
  void setFullscreen(bool on);
  // Why the game is away from the screen: the window's focus, and an ad covering it.
  void setAway(bool focusAway, bool adCovering);
  Letterbox letterbox() const;
  void queueTouch(engine::Automation::TouchPhase phase, engine::Vec2 devicePixel);
  double hostSeconds() const;

  playtest::Runner& runner_;
  engine::Size device_;
  std::optional<double> speed_;  // of the host's clock under a script; nothing: as fast as can be
  HostOverlays overlays_;
  playtest::AdTracker ads_;
  render::WindowPtr window_;
  render::RendererPtr renderer_;
  std::unique_ptr<render::FrameRenderer> frame_;
  std::unique_ptr<playtest::Screenshots> screenshots_;
  DevOverlay dev_;
  SessionRecorder* recorder_ = nullptr;
  std::filesystem::path screenshotStem_;
  int screenshotsTaken_ = 0;
  bool fingerDown_ = false;
  bool backTakenByOverlay_ = false;  // its release is the overlay's too
  bool focusAway_ = false;
  bool adCovering_ = false;
  bool sentBackground_ = false;
  bool closed_ = false;
};

}  // namespace desktop
