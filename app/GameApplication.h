#pragma once

#include "platform/engine.h"

// The application object the engine drives: launch, background and foreground.
class GameApplication : public engine::Application {
 public:
  // The portrait design every screen is laid out on.
  static constexpr engine::Size designSize{640, 1136};

  void initSurfaceAttributes() override;
  // Fits the design to the window, initialises the store, analytics and open mode, starts
  // the music and runs the first screen.
  bool applicationDidFinishLaunching() override;
  // Stops the frame loop, mutes both channels and flushes the store.
  void applicationDidEnterBackground() override;
  // Restarts the frame loop and restores each channel whose switch is on.
  void applicationWillEnterForeground() override;

  // Asks the host how the application was opened; a host without the method leaves 0.
  int isOpenFromList();

  // One step of the banner squeeze: a node still at vertical scale 1 is shrunk from its
  // bottom edge by the banner's share of the window height.
  static void GetBannerHeight(engine::Node* node);
};

// The host activity mutes and unmutes the game through these native methods, named by the
// host's rule for the native methods of product::kHostActivityClassPath. The host may call
// them on any thread; the work is handed to the main thread and runs at the next frame.
extern "C" {
void Java_org_stylegame_app_AppActivity_soundOn();
void Java_org_stylegame_app_AppActivity_soundOff();
}
