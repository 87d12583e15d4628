#pragma once

#include <org_stylegame_app_AppActivity.h>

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

// The host activity (product::kHostActivityClassPath) mutes and unmutes the game through its
// natives soundOn and soundOff, declared from that class by javac. The host may call them on
// any thread; the work is handed to the main thread and runs at the next frame. A host in C++
// calls them by the same names without the JNI arguments, which they do not use.
inline void Java_org_stylegame_app_AppActivity_soundOn() {
  Java_org_stylegame_app_AppActivity_soundOn(nullptr, nullptr);
}
inline void Java_org_stylegame_app_AppActivity_soundOff() {
  Java_org_stylegame_app_AppActivity_soundOff(nullptr, nullptr);
}
